// SPDX-License-Identifier: MIT
#include "posix/ini_store.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/settings.h"
#include "tests/support/env_var.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Each test gets its own temporary folder. put() and file() plant and read the raw bytes without
// going through the store, so a test can check exactly what a store reads and what it leaves on
// disk.
class IniStoreTest : public ::testing::Test {
 protected:
  std::string path() const { return dir.str() + "/cfg/Lumatik/Velmora-Zolt Simulator.ini"; }
  void put(const std::string& text) const { dir.write(kFile, text); }
  std::string file() const { return dir.read(kFile); }
  // This must name the same file as path(): put() and file() reach it relative to dir, while the
  // store gets the full path.
  static constexpr const char* kFile = "cfg/Lumatik/Velmora-Zolt Simulator.ini";
  test::TempDir dir;
};

// Every kind of line ending, with and without a byte-order mark, reads the same,
// and a write keeps the file's own style.
TEST_F(IniStoreTest, ByteOrderMarkAndEveryLineEndingAreRead) {
  const struct {
    const char* name;
    std::string eol;
  } endings[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}, {"LF CR", "\n\r"}};
  for (const auto& e : endings) {
    for (const std::string bom : {"", "\xEF\xBB\xBF"}) {
      SCOPED_TRACE(std::string(e.name) + (bom.empty() ? "" : " with a byte-order mark"));
      const std::string n = e.eol;
      const std::string before = bom + "[HiScores]" + n + "GameA=12" + n + "GameB=34" + n + n +
                                 "[Alarm]" + n + "Hora=7" + n;
      put(before);
      IniStore store(path());
      EXPECT_EQ(store.get("HiScores", "GameA"), "12");
      EXPECT_EQ(store.get("HiScores", "GameB"), "34");
      EXPECT_EQ(store.get("Alarm", "Hora"), "7");
      ASSERT_TRUE(store.save("Alarm", "Minuto", "5"));
      // [Alarm] is the last section, so its new key lands at the end of the file; in the CR LF
      // round the added line is "Minuto=5\r\n", and the byte-order mark stays in front as part of
      // the old text.
      EXPECT_EQ(file(), before + "Minuto=5" + n);
      // A second store has to read from the disk, so it proves what was written and not what the
      // first one remembers.
      IniStore fresh(path());
      EXPECT_EQ(fresh.get("HiScores", "GameA"), "12");
      EXPECT_EQ(fresh.get("Alarm", "Minuto"), "5");
    }
  }
}

// What the reader cannot place stays as it stands, and a write touches only the
// lines of the keys it writes.
TEST_F(IniStoreTest, AWriteChangesOnlyTheLinesOfItsKeys) {
  const std::string head =
      "; kept by hand\n"
      "stray=before any section\n"
      "[Extended_HiScores_A\n"  // a broken header: its keys cannot be placed
      "Score1=120\n"
      "Name1=ABC\n"
      "\n"
      "[Alarm]\n"
      "  Hora =  7 \n"
      "junk \x01\xff with no equals sign\n"
      "Active=1\n";
  // The s suffix keeps the zero byte and what follows it; a plain literal turned into a
  // std::string would end there.
  const std::string tail = "[HiScores]\nGameA=5\nGameA=9\nnul\0byte\n"s +
                           "[Alarm]\nMinuto=3\n[HiScores]\nGameB=2";  // cut short
  put(head + tail);
  IniStore store(path());
  EXPECT_EQ(store.get("Extended_HiScores_A", "Score1"), "");
  // Spaces around the key are dropped but those of the value are kept: "  Hora =  7 " reads as key
  // "Hora" with value "  7 ".
  EXPECT_EQ(store.get("Alarm", "Hora"), "  7 ");
  EXPECT_EQ(store.get("HiScores", "GameA"), "9");  // the last of a key given twice
  EXPECT_EQ(store.get("Alarm", "Minuto"), "3");    // a section given twice reads as one
  EXPECT_EQ(store.get("HiScores", "GameB"), "2");

  // One write for each situation: a key to change, a new key in a section given twice, a key given
  // twice, a new key after a last line without an ending, and a section whose only header is
  // broken.
  const SettingWrite writes[] = {{"Alarm", "Active", "0"},
                                 {"Alarm", "Joy", "new"},
                                 {"HiScores", "GameA", "10"},
                                 {"HiScores", "GameC", "1"},
                                 {"Extended_HiScores_A", "Score1", "0"}};
  ASSERT_TRUE(store.save_all(writes));
  // Of the two GameA lines only the last changes, since that is the one that reads. Joy goes to
  // the second [Alarm] block, GameB=2 gets its missing line ending before GameC follows, and a
  // whole [Extended_HiScores_A] header is added at the end while the broken one stays.
  std::string expected = head + "[HiScores]\nGameA=5\nGameA=10\nnul\0byte\n"s +
                         "[Alarm]\nMinuto=3\nJoy=new\n[HiScores]\nGameB=2\nGameC=1\n"
                         "[Extended_HiScores_A]\nScore1=0\n";
  expected.replace(expected.find("Active=1"), 8, "Active=0");
  EXPECT_EQ(file(), expected);
  IniStore fresh(path());
  for (const SettingWrite& w : writes) EXPECT_EQ(fresh.get(w.section, w.key), w.value) << w.key;
  EXPECT_EQ(fresh.get("Alarm", "Hora"), "  7 ");
}

// A store of a megabyte: every key reads back, and a write leaves the rest alone.
TEST_F(IniStoreTest, AMegabyteStoreReadsAndWritesWhole) {
  std::string text = "[HiScores]\nGameA=77\n[Filler]\n";
  constexpr int kKeys = 100000;
  for (int i = 0; i < kKeys; ++i)
    text += "Key" + std::to_string(i) + "=value " + std::to_string(i) + "\n";
  ASSERT_GT(text.size(), 1000000u);
  put(text);
  IniStore store(path());
  EXPECT_EQ(store.get("HiScores", "GameA"), "77");
  // Checks 101 keys spread over the file, from Key0 to Key99700, rather than all of them.
  for (int i = 0; i < kKeys; i += 997) {
    EXPECT_EQ(store.get("Filler", "Key" + std::to_string(i)), "value " + std::to_string(i));
  }
  ASSERT_TRUE(store.save("HiScores", "GameA", "78"));
  ASSERT_TRUE(store.save("Setup", "Brightness", "1"));
  std::string expected = text;
  // Old and new line have the same length of 8, and the first match is the file's second line;
  // [Setup] does not exist yet, so it goes at the end.
  expected.replace(expected.find("GameA=77"), 8, "GameA=78");
  expected += "[Setup]\nBrightness=1\n";
  EXPECT_EQ(file(), expected);
  EXPECT_EQ(IniStore(path()).get("Filler", "Key99999"), "value 99999");
}

// Whatever bytes the file holds, a write only adds to them.
TEST_F(IniStoreTest, RandomBytesSurviveAWrite) {
  // The fixed seed gives the same bytes on each run, so a failing round can be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 50; ++round) {
    // The length runs from 0 to 1999. The table of 12 characters below is split into two literals
    // because "\xEFa" would be read as one hex escape.
    std::string bytes(rng() % 2000, '\0');
    // Biased towards the characters that mean something to the reader.
    for (char& c : bytes)
      c = rng() % 4 ? "[]=;#\\\r\n \t\xEF"
                      "a"[rng() % 12]
                    : static_cast<char>(rng());
    put(bytes);
    IniStore store(path());
    ASSERT_TRUE(store.save("Zz_Test", "Key", "v"));
    const std::string after = file();
    // Only the old bytes are compared, as a line ending may have to come between them and the new
    // section.
    EXPECT_EQ(after.substr(0, bytes.size()), bytes) << "round " << round;
    EXPECT_EQ(IniStore(path()).get("Zz_Test", "Key"), "v") << "round " << round;
  }
}

TEST_F(IniStoreTest, EverySectionAndKeyRoundTrips) {
  std::vector<SettingWrite> writes;
  for (const KeyDef& def : key_table()) {
    // A count of 0 marks a key without a number and gives one round with n = 0; a count of 3 gives
    // n = 1, 2 and 3.
    for (int n = def.count ? 1 : 0; n <= def.count; ++n) {
      // The value names its own key and number, so a value that ends up under another key of its
      // section shows; the equals sign and the space inside it must survive too.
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
  // A key with a space in its name is written as it stands.
  EXPECT_NE(text.find("\nExtended HiScore="), std::string::npos);
}

TEST_F(IniStoreTest, AwkwardValuesRoundTrip) {
  // The values hold what the file's syntax could take for its own: equals signs, brackets, a
  // semicolon, line ends. A raw line end would split the entry, so the store has to write it in
  // another form. The last value gives its length because the constructor would otherwise stop at
  // the zero byte.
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
  // A missing key or section reads as an empty string, the same as the empty value kept in Slot_0,
  // so get() alone cannot tell them apart.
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
  // Values are text, so the leading zeros must come back.
  EXPECT_EQ(fresh.get("State", "Slot_1"), "00100200300");
}

// Every start saves the brightness it read: a value the file already holds is not
// written again (a write costs an fsync), but a value another program changed is.
TEST_F(IniStoreTest, ASaveOfTheValuesTheFileHoldsLeavesItAlone) {
  put("[Options]\nBrightness=1\nSound=1\n");
  // A write puts a new file in the place of the old one, so an unchanged inode number shows that
  // nothing was written. 0 stands for a file that cannot be examined.
  const auto inode = [&] {
    struct stat st {};
    return ::stat(path().c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const ino_t first = inode();
  IniStore store(path());
  const SettingWrite same[] = {{"Options", "Brightness", "1"}, {"Options", "Sound", "1"}};
  ASSERT_TRUE(store.save_all(same));
  EXPECT_EQ(inode(), first);

  // A second store changes the value behind the first one's back. The first still remembers 1, so
  // its save must compare with the file, not with its memory, or the 0 would stay.
  IniStore(path()).save("Options", "Brightness", "0");
  ASSERT_TRUE(store.save("Options", "Brightness", "1"));
  EXPECT_EQ(file(), "[Options]\nBrightness=1\nSound=1\n");
  // One value that differs is enough for a write, and the one that is already there must not
  // appear twice.
  const SettingWrite one_new[] = {{"Options", "Sound", "1"}, {"Options", "Speed", "2"}};
  ASSERT_TRUE(store.save_all(one_new));
  EXPECT_EQ(file(), "[Options]\nBrightness=1\nSound=1\nSpeed=2\n");
}
TEST_F(IniStoreTest, ChangesMadeByAnotherWriterAreSeen) {
  // Both stores are opened before the file exists, so whatever they read later has to come from a
  // new look at the file.
  IniStore a(path()), b(path());
  ASSERT_TRUE(a.save("Alarm", "Hora", "7"));
  EXPECT_EQ(b.get("Alarm", "Hora"), "7");
  ASSERT_TRUE(b.save("Alarm", "Minuto", "30"));
  EXPECT_EQ(a.get("Alarm", "Minuto"), "30");
  ASSERT_TRUE(a.save("Alarm", "Active", "1"));  // keeps b's key
  EXPECT_EQ(IniStore(path()).get("Alarm", "Minuto"), "30");
}

// Programs writing one file at once: each write keeps the keys the others wrote,
// and what a transaction reads is not changed by another write before its own.
TEST_F(IniStoreTest, ProgramsOnOneFileLoseNoWrite) {
  // Three writers add 1 to the shared count 40 times each, so it must end at 120; an addition made
  // from an outdated reading would leave it lower.
  constexpr int kWriters = 3, kRounds = 40;
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    // The child opens its own store after the fork, so none is shared between processes. It leaves
    // through _exit, which runs no destructors, and so never touches the fixture's folder or the
    // rest of the test.
    if (pid == 0) {
      IniStore store(path());
      bool saved = true;
      for (int i = 1; i <= kRounds; ++i) {
        saved &= store.save("Own", "Writer" + std::to_string(w), std::to_string(i));
        // Reading and saving the count must happen in one transaction: two writers that both read
        // 5 would otherwise both save 6.
        store.transaction([&] {
          // The first reading is an empty string, which atoi turns into 0.
          const int count = std::atoi(store.get("Shared", "Count").c_str());
          saved &= store.save("Shared", "Count", std::to_string(count + 1));
        });
      }
      ::_exit(saved ? 0 : 1);
    }
    ASSERT_GT(pid, 0);
    writers.push_back(pid);
  }
  for (const pid_t pid : writers) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The exit status is the child's only report, since the parent does not see a check that fails
    // in another process.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
  }
  IniStore fresh(path());
  for (int w = 0; w < kWriters; ++w) {
    EXPECT_EQ(fresh.get("Own", "Writer" + std::to_string(w)), std::to_string(kRounds));
  }
  EXPECT_EQ(fresh.get("Shared", "Count"), std::to_string(kWriters * kRounds));
  for (const auto& entry : fs::directory_iterator(fs::path(path()).parent_path())) {
    EXPECT_EQ(entry.path().filename(), "Velmora-Zolt Simulator.ini") << "left a file behind";
  }
}

// A program stopped (a terminal's Ctrl+Z) while it holds the file, with what it
// read in hand: the other gives up waiting and records its entry; the stopped one,
// continued, finds the file changed since it read it and records its entry beside
// the other's, not over it.
TEST_F(IniStoreTest, AProgramStoppedWhileItHoldsTheFileLosesNobodysEntry) {
  put("[Records]\nNames=\n");
  // Adds a name to the list inside one transaction. between() runs after the reading and before
  // the save, just where another program's write would make the reading outdated.
  const auto record = [](IniStore& store, const std::string& name,
                         const std::function<void()>& between) {
    bool saved = false;
    store.transaction([&] {
      const std::string names = store.get("Records", "Names");
      between();
      // The result is assigned, not combined with the earlier one, so if the transaction runs its
      // body again the last attempt counts.
      saved = store.save("Records", "Names", names + name + ";");
    });
    return saved;
  };
  const pid_t a = ::fork();
  if (a == 0) {
    IniStore store(path());
    bool stopped = false;
    const bool saved = record(store, "AAA", [&] {
      // exchange() returns false only the first time, so A stops once. When its transaction runs
      // the body again after B's write, it must go straight through, or the last waitpid would
      // never return.
      if (!std::exchange(stopped, true)) ::raise(SIGSTOP);
    });
    ::_exit(saved ? 0 : 1);
  }
  ASSERT_GT(a, 0);
  int status = 0;
  // WUNTRACED makes waitpid return for a stopped child as well as an ended one, so B begins only
  // when A has its reading in hand.
  ASSERT_EQ(::waitpid(a, &status, WUNTRACED), a);
  ASSERT_TRUE(WIFSTOPPED(status)) << "A ended early";
  IniStore b(path());
  EXPECT_TRUE(record(b, "BBB", [] {}));
  EXPECT_EQ(IniStore(path()).get("Records", "Names"), "BBB;");
  ::kill(a, SIGCONT);
  ASSERT_EQ(::waitpid(a, &status, 0), a);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "A's write failed";
  // A first read an empty list; saving from that would leave "AAA;" alone. The order shows that A
  // read the list again and added its name after B's.
  EXPECT_EQ(IniStore(path()).get("Records", "Names"), "BBB;AAA;");
}

TEST_F(IniStoreTest, DamagedFileKeepsWhatCanBeRead) {
  std::string garbage = "\x01\xff\xfe[[[\n=novalue\nkey without section=1\n";
  // 37 and 256 share no factor, so the 200 bytes are all different, with zero and a line feed
  // among them.
  for (int i = 0; i < 200; ++i) garbage += static_cast<char>((i * 37) % 256);
  static constexpr char kTail[] =
      "\n[Alarm]\nHora=7\n\xff\xfe\x00junk\n[Setup\nBrightness=1\n[HiScores]\nGameA=12";
  // The tail holds a zero byte, so its length comes from sizeof, less the literal's closing zero;
  // appending it as a plain string would cut it off before [Setup.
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
    // The file has to be made while the folder can still be written.
    ASSERT_TRUE(store.save("Setup", "Brightness", "0"));
  }
  // Without write permission on the folder no temporary file can be made in it, and the file
  // itself is made read-only next, so neither replacing it nor writing into it can succeed.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  fs::permissions(path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  if (::geteuid() == 0) {
    // Root writes anywhere: check as an ordinary user instead.
    const std::string cmd = "setpriv --reuid=65534 --regid=65534 --clear-groups " +
                            std::string(VZ_STORE_PROBE) + " '" + path() + "'";
    // system() returns a wait status, not the exit code, so it has to be taken apart; the probe
    // answers 3 when its write fails.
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
  // A child that ends at once supplies a process number that no longer runs. It must be waited
  // for, because until then the ended child still counts as a process.
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  ::waitpid(ended, nullptr, 0);
  const std::string base = "Velmora-Zolt Simulator.ini.";
  // The name decides. After this file's own base, a suffix like a1B2c3 or the number of an ended
  // process marks a leftover; a running process's number or "bak" does not, and a file with
  // another base is not touched.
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
  // Opening the store does the removal, before anything is read or saved.
  IniStore store(path());
  for (const auto& f : files) EXPECT_EQ(fs::exists(folder / f.name), f.stays) << f.name;
  ASSERT_TRUE(store.save("Alarm", "Hora", "7"));
  EXPECT_EQ(IniStore(path()).get("Alarm", "Hora"), "7");
}

TEST_F(IniStoreTest, NewFileFollowsTheUmaskAndAnExistingFileKeepsItsMode) {
  // The umask belongs to the whole process, so the old one is kept and put back at the end for the
  // tests that follow.
  const mode_t saved = ::umask(077);
  {
    IniStore store(path());
    ASSERT_TRUE(store.save("Setup", "Brightness", "1"));
  }
  // A new file asks for 0666, and the umask 077 leaves 0600 of it.
  EXPECT_EQ(fs::status(path()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  ::umask(022);
  // 0640 is a mode that neither umask gives a new file, so finding it after the save proves that
  // it was carried over to the replacement.
  fs::permissions(path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  {
    IniStore store(path());
    ASSERT_TRUE(store.save("Setup", "Brightness", "0"));
  }
  EXPECT_EQ(fs::status(path()).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // With the file gone the next save makes a new one, and 0666 under umask 022 gives 0644.
  fs::remove(path());
  {
    IniStore store(path());
    ASSERT_TRUE(store.save("Setup", "Brightness", "0"));
  }
  EXPECT_EQ(fs::status(path()).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::others_read);
  ::umask(saved);
}

// The folders the program makes for its file are the user's alone; one that was
// there already keeps its mode.
TEST_F(IniStoreTest, FoldersItMakesAreTheUsersAlone) {
  // Under this umask plain folder creation would give 0755, so 0700 can only come from the store
  // itself.
  const mode_t saved = ::umask(022);
  const fs::perms open_folder = fs::perms::owner_all | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec;
  fs::create_directories(dir.path() / "home/.config");
  fs::permissions(dir.path() / "home/.config", open_folder);
  const struct {
    std::string file;
    std::vector<std::string> made;  // the folders the store makes
  } cases[] = {
      {"home/.config/Lumatik/Velmora-Zolt Simulator.ini", {"home/.config/Lumatik"}},
      {"home/xdg/deeper/Lumatik/Velmora-Zolt Simulator.ini",
       {"home/xdg", "home/xdg/deeper", "home/xdg/deeper/Lumatik"}},
  };
  for (const auto& c : cases) {
    IniStore store((dir.path() / c.file).string());
    ASSERT_TRUE(store.save("Setup", "Brightness", "1")) << c.file;
    for (const std::string& folder : c.made) {
      EXPECT_EQ(fs::status(dir.path() / folder).permissions(), fs::perms::owner_all) << folder;
    }
  }
  EXPECT_EQ(fs::status(dir.path() / "home/.config").permissions(), open_folder);
  ::umask(saved);
}

// A settings file kept elsewhere and linked in (as dotfile managers do) is read and
// written through its link: the target gets the writes, the link stays. A link put
// in place of the temporary file is not followed.
TEST_F(IniStoreTest, ALinkedFileIsReadAndWrittenThroughTheLink) {
  const fs::path target = dir.path() / "dotfiles/vz.ini";
  const fs::path victim = dir.path() / "victim";
  // The link is tried with a full and with a relative target. The relative one counts from the
  // folder the link is in, so two steps up from cfg/Lumatik lead to dotfiles.
  for (const fs::path& link_to : {target, fs::path("../../dotfiles/vz.ini")}) {
    SCOPED_TRACE(link_to.string());
    dir.write("dotfiles/vz.ini", "[HiScores]\nGameA=40\n");
    dir.write("victim", "keep");
    fs::create_directories(fs::path(path()).parent_path());
    // The second round finds the link of the first, and create_symlink fails on a name that
    // exists; remove() takes away the link, not its target.
    fs::remove(path());
    fs::create_symlink(link_to, path());
    IniStore store(path());
    EXPECT_EQ(store.get("HiScores", "GameA"), "40");
    // The temporary file belongs beside the target, not beside the link, and carries this
    // process's number. The link planted under that name leads to victim, so writing through it
    // would destroy the text "keep".
    fs::create_symlink(victim, target.string() + "." + std::to_string(::getpid()) + ".tmp");
    ASSERT_TRUE(store.save("Setup", "Brightness", "1"));
    ASSERT_TRUE(store.save("HiScores", "GameA", "50"));
    EXPECT_TRUE(fs::is_symlink(path()));
    EXPECT_EQ(dir.read("dotfiles/vz.ini"), "[HiScores]\nGameA=50\n[Setup]\nBrightness=1\n");
    EXPECT_EQ(dir.read("victim"), "keep");
    EXPECT_EQ(IniStore(path()).get("Setup", "Brightness"), "1");
    // One entry in each folder means that the planted link is gone too.
    for (const fs::path& folder : {target.parent_path(), fs::path(path()).parent_path()}) {
      EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
          << "left a file behind in " << folder;
    }
  }
}

TEST(IniStorePath, FollowsXdgConfigHome) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // The value is copied because setenv may make the pointer from getenv invalid; afterwards old
  // only tells whether the variable was set.
  const std::string saved = old ? old : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_CONFIG_HOME", "/some/where", 1);
  EXPECT_EQ(IniStore::default_path(), "/some/where/Lumatik/Velmora-Zolt Simulator.ini");
  ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  ::setenv("HOME", "/home/u", 1);
  // A relative XDG_CONFIG_HOME is ignored, which leaves .config under HOME.
  EXPECT_EQ(IniStore::default_path(), "/home/u/.config/Lumatik/Velmora-Zolt Simulator.ini");
  ::setenv("HOME", home.c_str(), 1);
  // Unset and empty are different states, so a variable that was not set is removed again.
  if (old) {
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

// With no home in the environment (a service, `env -i`), the settings are still the
// user's: in the home directory the user database gives, wherever the program starts.
TEST(IniStorePath, WithoutHomeInTheEnvironmentTheUsersHome) {
  const passwd* user = ::getpwuid(::getuid());
  ASSERT_NE(user, nullptr);
  // The path is copied at once, since a later getpwuid call may overwrite the record it returned.
  const std::string own = std::string(user->pw_dir) + "/.config/Lumatik/Velmora-Zolt Simulator.ini";
  // A null pointer stands for an unset variable. An empty HOME counts as unset, and a full
  // XDG_CONFIG_HOME is enough without any home.
  const struct {
    const char* home;
    const char* xdg;
    std::string path;
  } cases[] = {
      {nullptr, nullptr, own},
      {"", nullptr, own},
      {nullptr, "relative/ignored", own},
      {nullptr, "/some/where", "/some/where/Lumatik/Velmora-Zolt Simulator.ini"},
      {"/home/u", nullptr, "/home/u/.config/Lumatik/Velmora-Zolt Simulator.ini"},
  };
  for (const auto& c : cases) {
    const test::EnvVar home("HOME", c.home), xdg("XDG_CONFIG_HOME", c.xdg);
    EXPECT_EQ(IniStore::default_path(), c.path)
        << "HOME " << (c.home ? c.home : "unset") << ", XDG_CONFIG_HOME "
        << (c.xdg ? c.xdg : "unset");
  }
}

}  // namespace
}  // namespace vz
