// SPDX-License-Identifier: MIT
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt_host.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

// Qt passes over a timer whose slot is still running. The host delivers one of
// the ticks that fell due meanwhile as soon as the handler returns, before any
// other event, unless the handler stopped the timer.
TEST(QtHostTimers, TickDueDuringItsHandlerComesOnceRightAfter) {
  test::TempDir config;
  ::setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
  const struct {
    const char* label;
    bool stop_inside;
    std::vector<std::string> log;
  } cases[] = {
      {"running on", false, {"tick", "long tick ends", "tick", "next event"}},
      {"stopped inside", true, {"tick", "long tick ends", "next event"}},
  };
  for (const auto& c : cases) {
    QtHost host(QStringList{"LK-Zolt"});
    std::vector<std::string> log;
    host.bind_timer(TimerId::tim_fuego, [&] {
      log.push_back("tick");
      if (log.size() > 1) return;
      host.wait_with_events(350);  // three ticks fall due
      QTimer::singleShot(0, [&] { log.push_back("next event"); });
      if (c.stop_inside) host.enable_timer(TimerId::tim_fuego, false);
      log.push_back("long tick ends");
    });
    host.set_timer_interval(TimerId::tim_fuego, 100);
    host.enable_timer(TimerId::tim_fuego, true);
    QEventLoop loop;
    QTimer::singleShot(600, &loop, &QEventLoop::quit);
    loop.exec();
    host.enable_timer(TimerId::tim_fuego, false);
    // Later ticks come in their own time, after the event.
    if (!c.stop_inside && log.size() > c.log.size()) log.resize(c.log.size());
    EXPECT_EQ(log, c.log) << c.label;
  }
}

// Start-up enables the joystick poll (1 ms) from the stored settings and works on
// for a while before it first lets events run; the first poll is slow, as it
// starts the joystick reader. However overdue the timer is by then, and however
// long its first tick takes, events still get their turn.
TEST(QtHostTimers, OverdueBeforeTheEventLoopFirstRuns) {
  test::TempDir config;
  ::setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
  const struct {
    const char* label;
    bool slow_first_tick;
    bool reads_joystick;  // as the real poll does
    bool device;          // a joystick plugged in
  } cases[] = {
      {"quick ticks", false, false, false},
      {"slow first tick", true, false, false},
      {"the joystick reader, no device", false, true, false},
      {"the joystick reader, a device plugged in", false, true, true},
  };
  for (const auto& c : cases) {
    SDL_Joystick* device = nullptr;
    if (c.device) {
      ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
      device =
          SDL_JoystickOpen(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0));
      ASSERT_NE(device, nullptr) << SDL_GetError();
    }
    {
      QtHost host(QStringList{"LK-Zolt"});
      int ticks = 0;
      host.bind_timer(TimerId::t_joy, [&] {
        ++ticks;
        if (c.reads_joystick) host.joystick_status();
        if (c.slow_first_tick && ticks == 1) host.wait_quiet(30);
        // A handler looping for ever would hang the test: it ends here instead.
        if (ticks == 10000) host.enable_timer(TimerId::t_joy, false);
      });
      host.set_timer_interval(TimerId::t_joy, 1);
      host.enable_timer(TimerId::t_joy, true);
      host.wait_quiet(20);  // the rest of start-up
      bool posted_ran = false;
      QTimer::singleShot(0, [&] { posted_ran = true; });
      host.do_events();
      EXPECT_LE(ticks, 2) << c.label << ": one event break, one tick and at most one due meanwhile";
      // It polls on in its own time, between other events: looked for until it has, for
      // long enough that a loaded machine (sanitizers, tests side by side) gets there too.
      QEventLoop loop;
      QTimer look;
      QObject::connect(&look, &QTimer::timeout, [&] {
        if (ticks > 2 && posted_ran) loop.quit();
      });
      look.start(10);
      QTimer::singleShot(5000, &loop, &QEventLoop::quit);
      loop.exec();
      EXPECT_TRUE(posted_ran) << c.label;
      EXPECT_TRUE(host.timer_enabled(TimerId::t_joy)) << c.label;
      EXPECT_GT(ticks, 2) << c.label;
      host.enable_timer(TimerId::t_joy, false);
    }
    if (device) {
      SDL_JoystickClose(device);
      SDL_JoystickDetachVirtual(0);
      SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
  }
}

// Another copy of the program holds the settings file: the write waits for it with
// the window alive, its events running. A handler that runs meanwhile and changes
// the same setting again came later, and its value is the one kept.
TEST(QtHostSettings, EventsRunWhileAWriteWaitsForTheFile) {
  test::TempDir config;
  ::setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
  QtHost host(QStringList{"LK-Zolt"});
  const std::string file = IniStore::default_path();
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  const int other = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  bool event_ran = false;
  {
    QObject scope;  // no timer outlives the test
    QTimer::singleShot(50, &scope, [&] {
      event_ran = true;
      host.settings().save("Setup", "Brightness", "0");
    });
    QTimer::singleShot(300, &scope, [&] { ::flock(other, LOCK_UN); });  // the other copy lets go
    EXPECT_TRUE(host.settings().save("Setup", "Brightness", "1"));
  }
  ::close(other);
  EXPECT_TRUE(event_ran) << "the window froze while the write waited";
  EXPECT_EQ(IniStore(file).get("Setup", "Brightness"), "0");
}

}  // namespace
}  // namespace vz
