// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/art.h"
#include "platform/log.h"
#include "platform/qt_host.h"
#include "platform/sound_player.h"
#include "posix/ini_store.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

std::vector<std::string>* g_seen = nullptr;

void record(QtMsgType type, const QMessageLogContext& context, const QString&) {
  if (g_seen && type == QtWarningMsg) g_seen->push_back(context.category);
}

// The categories are quiet by default; switched on, each failure says so once.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen = &seen;
    previous_ = qInstallMessageHandler(record);
  }
  void TearDown() override {
    QLoggingCategory::setFilterRules("");
    qInstallMessageHandler(previous_);
    g_seen = nullptr;
  }
  std::vector<std::string> seen;
  QtMessageHandler previous_ = nullptr;
};

TEST_F(LogTest, QuietUnlessSwitchedOn) {
  for (const QLoggingCategory* c : {&lc_audio(), &lc_settings(), &lc_art(), &lc_input()}) {
    EXPECT_FALSE(c->isWarningEnabled()) << c->categoryName();
  }
  ArtLibrary art;
  art.element("ui", "no_such_picture", 1);
  EXPECT_TRUE(seen.empty());
}

TEST_F(LogTest, EachFailureWarnsInItsCategory) {
  QLoggingCategory::setFilterRules("vz.*.warning=true");

  ArtLibrary art;
  art.element("ui", "no_such_picture", 1);
  EXPECT_EQ(seen, std::vector<std::string>{"vz.art"});

  // A settings file under a plain file cannot be written.
  test::TempDir dir;
  std::ofstream(dir.str() + "/plain") << "x";
  IniStore store(dir.str() + "/plain/settings.ini");
  LoggedStore logged(store);
  seen.clear();
  EXPECT_FALSE(logged.save("Setup", "Brightness", "1"));
  EXPECT_EQ(seen, std::vector<std::string>{"vz.settings"});

  // A settings file that cannot be read (here a folder stands in its place) is
  // reported once, however often the program reads or writes.
  std::filesystem::create_directories(dir.str() + "/folder/settings.ini");
  IniStore unreadable(dir.str() + "/folder/settings.ini");
  LoggedStore logged_unreadable(unreadable);
  seen.clear();
  EXPECT_EQ(logged_unreadable.get("HiScores", "GameA"), "");
  EXPECT_FALSE(logged_unreadable.save("Setup", "Brightness", "1"));
  EXPECT_EQ(logged_unreadable.get("Setup", "Brightness"), "");
  EXPECT_FALSE(logged_unreadable.save("Setup", "Brightness", "0"));
  EXPECT_EQ(seen, std::vector<std::string>{"vz.settings"});

  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  seen.clear();
  {
    SoundPlayer player;
    player.play((std::filesystem::path(VZ_BUILD_DIR) / "LK-Vt4.Dat").string(), SoundMode::async);
  }
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(seen, std::vector<std::string>{"vz.audio"});
}

}  // namespace
}  // namespace vz
