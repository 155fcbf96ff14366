// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "dialogs/help.h"
#include "shell/shell.h"
#include "tests/support/machine_fixture.h"

namespace vz::test {
namespace {

// One start of the program from a program directory, with the help viewer
// loading and closing as its window does.
struct Start {
  struct Seen {  // what the viewer found when it opened
    bool window_visible;
    bool manual_bold;
    int page;
  };

  // The hook takes the place of the viewer's window: it loads the help, notes what it finds and
  // closes it again before returning. It captures this, so a Start must stay where it was built
  // and not be copied or moved.
  explicit Start(const std::string& dir) {
    host.set_program_dir(dir);
    host.on_dialog = [this](Dialog d) {
      ASSERT_EQ(d, Dialog::help);
      help_load(m);
      viewer =
          Seen{m.display.chrome.window_visible, m.dialogs.help.manual_bold, m.dialogs.help_page};
      help_close_click(m);
    };
  }
  void run(const std::string& args) {
    host.set_command_line(args);
    host.start([this] { form_load(m); });
    host.run_until(200);
  }

  // m is built from host and members are initialised in the order they are declared, so host has
  // to stay first.
  VirtualHost host;
  Machine m{host};
  std::optional<Seen> viewer;
};

using ManualTest = MachineTest;

TEST_F(ManualTest, TheSwitchShowsTheManualAloneAndEndsWithIt) {
  // The switch counts in either case, but only when it is the whole command line: with a word
  // after it the device starts as usual.
  const struct {
    const char* args;
    bool manual_only;
  } cases[] = {{"/MANUAL", true}, {"/manual", true}, {"/MANUAL now", false}, {"", false}};
  for (const auto& c : cases) {
    // Each case gets its own host and machine, because a program that has ended cannot serve the
    // next one.
    Start s(dir.str());
    s.run(c.args);
    EXPECT_EQ(s.host.ended(), c.manual_only) << c.args;
    if (c.manual_only) {
      EXPECT_EQ(s.host.exit_status(), EXIT_SUCCESS) << c.args;
    }
    if (!c.manual_only) {
      EXPECT_TRUE(s.host.dialogs.empty()) << c.args;
      EXPECT_TRUE(s.m.display.chrome.window_visible) << c.args;
      EXPECT_TRUE(s.host.timer_enabled(TimerId::tim_fuego)) << c.args << ": the device runs";
      continue;
    }
    EXPECT_EQ(s.host.dialogs, std::vector<Dialog>{Dialog::help}) << c.args;
    ASSERT_TRUE(s.viewer) << c.args;
    EXPECT_FALSE(s.viewer->window_visible) << c.args;
    EXPECT_TRUE(s.viewer->manual_bold) << c.args << ": opened on the manual";
    EXPECT_EQ(s.viewer->page, 0) << c.args;
    EXPECT_FALSE(s.host.timer_enabled(TimerId::tim_fuego)) << c.args << ": the device started";
  }
}

TEST_F(ManualTest, DisplayAndFileChecksComeFirst) {
  const struct {
    const char* what;
    const char* message;
    std::function<void(Start&)> spoil;
  } cases[] = {
      {"a small screen", "You need 640*480 and 16bit color depth",
       [](Start& s) {
         // Only the size falls short, since the 16 bit colour depth is what the message asks for.
         s.host.set_screen({600, 400, 16, 96});
       }},
      {"a missing file", "Unable to initialize program",
       [this](Start&) { std::filesystem::remove(dir.path() / "WhatsNew.txt"); }},
  };
  // The cases share one program directory, and the second removes a file from it for good. It has
  // to stay last, or later starts would fail on that file too.
  for (const auto& c : cases) {
    Start s(dir.str());
    c.spoil(s);
    s.host.answer_message(c.message);
    s.run("/MANUAL");
    EXPECT_TRUE(s.host.ended()) << c.what;
    EXPECT_EQ(s.host.exit_status(), EXIT_FAILURE) << c.what;
    EXPECT_EQ(s.host.messages.size(), 1u) << c.what;
    EXPECT_TRUE(s.host.dialogs.empty()) << c.what << ": the viewer showed";
  }
}

}  // namespace
}  // namespace vz::test
