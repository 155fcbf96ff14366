#include "platform/ini_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "shell/settings.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

namespace fs = std::filesystem;

class IniStoreTest : public ::testing::Test {
 protected:
  std::string path() const { return dir.str() + "/cfg/Lumatik/Velmora-Zolt Simulator.ini"; }
  test::TempDir dir;
};

TEST_F(IniStoreTest, EverySectionAndKeyRoundTrips) {
  std::vector<SettingWrite> writes;
  for (const KeyDef& def : key_table()) {
    for (int n = def.count ? 1 : 0; n <= def.count; ++n) {
      writes.push_back({std::string(def.section), key_name(def, n),
                        std::string(def.key) + "=" + std::to_string(n) + " x"});
    }
  }
  {
    IniStore store(path());
    for (const SettingWrite& w : writes) ASSERT_TRUE(store.save(w.section, w.key, w.value));
  }
  IniStore fresh(path());  // what a restarted program reads
  for (const SettingWrite& w : writes) {
    EXPECT_EQ(fresh.get(w.section, w.key), w.value) << w.section << "/" << w.key;
  }
  const std::string text = dir.read("cfg/Lumatik/Velmora-Zolt Simulator.ini");
  EXPECT_NE(text.find("[General]\n"), std::string::npos);
  EXPECT_NE(text.find("\nExtended HiScore="), std::string::npos);
}

TEST_F(IniStoreTest, AwkwardValuesRoundTrip) {
  const std::string values[] = {"",
                                " leading and trailing ",
                                "a=b",
                                "back\\slash",
                                "two\nlines\r",
                                "[not a section]",
                                ";not a comment",
                                "ZOË",
                                std::string("nul\0in", 6)};
  IniStore store(path());
  for (int i = 0; i < static_cast<int>(std::size(values)); ++i) {
    ASSERT_TRUE(store.save("State", "Slot_" + std::to_string(i), values[i]));
  }
  IniStore fresh(path());
  for (int i = 0; i < static_cast<int>(std::size(values)); ++i) {
    EXPECT_EQ(fresh.get("State", "Slot_" + std::to_string(i)), values[i]);
  }
  EXPECT_EQ(fresh.get("State", "Slot_99"), "");
  EXPECT_EQ(fresh.get("Nowhere", "Slot_1"), "");
}

TEST_F(IniStoreTest, SeveralKeysInOneUpdate) {
  IniStore store(path());
  ASSERT_TRUE(store.save("State", "Stamp1", "old-stamp"));
  const SettingWrite both[] = {{"State", "Stamp1", "123456"}, {"State", "Slot_1", "00100200300"}};
  ASSERT_TRUE(store.save_all(both));
  IniStore fresh(path());
  EXPECT_EQ(fresh.get("State", "Stamp1"), "123456");
  EXPECT_EQ(fresh.get("State", "Slot_1"), "00100200300");
}

TEST_F(IniStoreTest, ChangesMadeByAnotherWriterAreSeen) {
  IniStore a(path()), b(path());
  ASSERT_TRUE(a.save("Alarm", "Hora", "7"));
  EXPECT_EQ(b.get("Alarm", "Hora"), "7");
  ASSERT_TRUE(b.save("Alarm", "Minuto", "30"));
  EXPECT_EQ(a.get("Alarm", "Minuto"), "30");
  ASSERT_TRUE(a.save("Alarm", "Active", "1"));  // keeps b's key
  EXPECT_EQ(IniStore(path()).get("Alarm", "Minuto"), "30");
}

TEST_F(IniStoreTest, DamagedFileKeepsWhatCanBeRead) {
  std::string garbage = "\x01\xff\xfe[[[\n=novalue\nkey without section=1\n";
  for (int i = 0; i < 200; ++i) garbage += static_cast<char>((i * 37) % 256);
  static constexpr char kTail[] =
      "\n[Alarm]\nHora=7\n\xff\xfe\x00junk\n[Setup\nBrightness=1\n[HiScores]\nGameA=12";
  garbage.append(kTail, sizeof kTail - 1);
  dir.write("cfg/Lumatik/Velmora-Zolt Simulator.ini", garbage);  // truncated: no final newline
  IniStore store(path());
  EXPECT_EQ(store.get("Alarm", "Hora"), "7");
  EXPECT_EQ(store.get("Setup", "Brightness"), "");  // its header is broken
  EXPECT_EQ(store.get("HiScores", "GameA"), "12");
  ASSERT_TRUE(store.save("Alarm", "Minuto", "5"));
  IniStore fresh(path());
  EXPECT_EQ(fresh.get("Alarm", "Hora"), "7");
  EXPECT_EQ(fresh.get("HiScores", "GameA"), "12");
  EXPECT_EQ(fresh.get("Alarm", "Minuto"), "5");
}

TEST_F(IniStoreTest, ReadOnlyDirectoryReportsTheFailureAndKeepsTheFile) {
  const fs::path folder = fs::path(path()).parent_path();
  {
    IniStore store(path());
    ASSERT_TRUE(store.save("Setup", "Brightness", "0"));
  }
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  fs::permissions(path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  if (::geteuid() == 0) {
    // Root writes anywhere: check as an ordinary user instead.
    const std::string cmd = "setpriv --reuid=65534 --regid=65534 --clear-groups " +
                            std::string(VZ_STORE_PROBE) + " '" + path() + "'";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the probe should report the failed write";
  } else {
    IniStore store(path());
    EXPECT_FALSE(store.save("Setup", "Brightness", "1"));
    EXPECT_EQ(store.get("Setup", "Brightness"), "0");  // memory still matches the file
  }
  EXPECT_EQ(IniStore(path()).get("Setup", "Brightness"), "0");
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename(), "Velmora-Zolt Simulator.ini") << "left a temporary file";
  }
}

TEST_F(IniStoreTest, TempFilesLeftByEndedRunsAreRemovedAtStart) {
  const fs::path folder = fs::path(path()).parent_path();
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  ::waitpid(ended, nullptr, 0);
  const std::string base = "Velmora-Zolt Simulator.ini.";
  const struct {
    std::string name;
    bool stays;
  } files[] = {
      {base + "a1B2c3", false},  // an earlier version's temp file
      {base + std::to_string(ended) + ".tmp", false},
      {base + std::to_string(::getppid()) + ".tmp", true},  // a running program's write
      {base + "bak", true},
      {"Other.ini.a1B2c3", true},
  };
  for (const auto& f : files) dir.write("cfg/Lumatik/" + f.name, "x");
  IniStore store(path());
  for (const auto& f : files) EXPECT_EQ(fs::exists(folder / f.name), f.stays) << f.name;
  ASSERT_TRUE(store.save("Alarm", "Hora", "7"));
  EXPECT_EQ(IniStore(path()).get("Alarm", "Hora"), "7");
}

TEST_F(IniStoreTest, NewFileFollowsTheUmaskAndAnExistingFileKeepsItsMode) {
  const mode_t saved = ::umask(077);
  {
    IniStore store(path());
    ASSERT_TRUE(store.save("Setup", "Brightness", "1"));
  }
  EXPECT_EQ(fs::status(path()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  ::umask(022);
  fs::permissions(path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  {
    IniStore store(path());
    ASSERT_TRUE(store.save("Setup", "Brightness", "0"));
  }
  EXPECT_EQ(fs::status(path()).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::remove(path());
  {
    IniStore store(path());
    ASSERT_TRUE(store.save("Setup", "Brightness", "0"));
  }
  EXPECT_EQ(fs::status(path()).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::others_read);
  ::umask(saved);
}

TEST(IniStorePath, FollowsXdgConfigHome) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old ? old : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_CONFIG_HOME", "/some/where", 1);
  EXPECT_EQ(IniStore::default_path(), "/some/where/Lumatik/Velmora-Zolt Simulator.ini");
  ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  ::setenv("HOME", "/home/u", 1);
  EXPECT_EQ(IniStore::default_path(), "/home/u/.config/Lumatik/Velmora-Zolt Simulator.ini");
  ::setenv("HOME", home.c_str(), 1);
  if (old) {
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
}  // namespace vz
