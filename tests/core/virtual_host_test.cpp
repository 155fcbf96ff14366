// SPDX-License-Identifier: MIT
#include "tests/support/virtual_host.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <vector>

namespace vz::test {
namespace {

// Three handlers are nested here. The outer one waits from 100 to 600; the one due at 300 runs
// within that wait and waits until 350 itself; the one due at 320 runs inside both. Nested waits
// overlap and do not add up, so the outer handler still ends at 600 and not at 650.
TEST(VirtualHost, HandlerInsideAnotherHandlersWaitRunsAtItsInstant) {
  VirtualHost host;
  std::vector<std::pair<const char*, double>> log;
  host.start([] {});
  host.at(100, [&] {
    log.push_back({"outer begins", host.now()});
    host.wait_with_events(500);
    log.push_back({"outer ends", host.now()});
  });
  host.at(300, [&] {
    log.push_back({"inner begins", host.now()});
    host.wait_with_events(50);  // a wait nested in a wait
    log.push_back({"inner ends", host.now()});
  });
  host.at(320, [&] { log.push_back({"innermost", host.now()}); });
  host.run_until(1000);
  const std::vector<std::pair<const char*, double>> expected = {{"outer begins", 100},
                                                                {"inner begins", 300},
                                                                {"innermost", 320},
                                                                {"inner ends", 350},
                                                                {"outer ends", 600}};
  ASSERT_EQ(log.size(), expected.size());
  for (std::size_t i = 0; i < log.size(); ++i) {
    // The labels are C strings, so they are compared by content; comparing the pairs directly
    // would compare pointers.
    EXPECT_STREQ(log[i].first, expected[i].first);
    EXPECT_DOUBLE_EQ(log[i].second, expected[i].second) << log[i].first;
  }
}

// The quiet wait runs from 10 to 110 and lets no event in. The one due at 50 is kept, runs when
// the wait is over and sees 110 as the current time.
TEST(VirtualHost, QuietWaitHoldsEventsUntilTheNextChanceToRun) {
  VirtualHost host;
  double ran_at = -1;
  host.start([] {});
  host.at(10, [&] { host.wait_quiet(100); });
  host.at(50, [&] { ran_at = host.now(); });
  host.run_until(500);
  EXPECT_DOUBLE_EQ(ran_at, 110);
}

// Ticks that fall due while the handler runs are not lost, nor piled up: one comes
// as soon as it returns, unless the timer was stopped meanwhile.
TEST(VirtualHost, TickDueDuringItsHandlerComesOnceRightAfter) {
  // The first tick comes at 100 and its handler lasts until 450. The ticks due at 200, 300 and 400
  // collapse into one, which runs at 450 and lasts until 800, where the next follows. The run
  // stops at 820, in the middle of that third call.
  const struct {
    const char* label;
    bool stop_inside;
    std::vector<double> starts;
  } cases[] = {
      {"running on", false, {100, 450, 800}},
      {"stopped inside", true, {100}},
  };
  for (const auto& c : cases) {
    VirtualHost host;
    int depth = 0, max_depth = 0;
    std::vector<double> starts;
    host.start([&] {
      host.bind_timer(TimerId::tim_fuego, [&] {
        // Counts calls in progress. A maximum of 1 shows that the handler is not entered again
        // during its own wait, although other events may run there.
        max_depth = std::max(max_depth, ++depth);
        starts.push_back(host.now());
        host.wait_with_events(350);  // longer than the interval: three ticks fall due
        // The timer is stopped after the wait, when a tick is already due, so stopping has to
        // discard that tick as well.
        if (c.stop_inside) host.enable_timer(TimerId::tim_fuego, false);
        --depth;
      });
      host.set_timer_interval(TimerId::tim_fuego, 100);
      host.enable_timer(TimerId::tim_fuego, true);
    });
    host.run_until(820);
    EXPECT_EQ(max_depth, 1) << c.label;
    EXPECT_EQ(starts, c.starts) << c.label;
  }
}

TEST(VirtualHost, StopsMidWaitAndGoesOn) {
  VirtualHost host;
  bool inside = false, done = false;
  host.start([] {});
  host.at(0, [&] {
    inside = true;
    host.wait_with_events(1000);
    inside = false;
    done = true;
  });
  // Returns while the handler is still inside its wait. The next run picks it up there, and it
  // finishes at 1000.
  host.run_until(500);
  EXPECT_DOUBLE_EQ(host.now(), 500);
  EXPECT_TRUE(inside);
  host.run_until(1500);
  EXPECT_TRUE(done);
  EXPECT_DOUBLE_EQ(host.now(), 1500);
}

TEST(VirtualHost, RunsUntilAConditionHolds) {
  VirtualHost host;
  int count = 0;
  host.start([&] {
    host.bind_timer(TimerId::t_joy, [&] { ++count; });
    host.set_timer_interval(TimerId::t_joy, 10);
    host.enable_timer(TimerId::t_joy, true);
  });
  // The fifth tick of a 10 ms timer falls at 50, and the clock stops there and does not run on to
  // the limit.
  EXPECT_TRUE(host.run_until([&] { return count == 5; }, 10000));
  EXPECT_DOUBLE_EQ(host.now(), 50);
  // The limit is an instant and not a duration: starting from 50, the run gives up at 100, not at
  // 150.
  EXPECT_FALSE(host.run_until([&] { return count < 0; }, 100));
  EXPECT_DOUBLE_EQ(host.now(), 100);
}

TEST(VirtualHost, DialogsAreAnsweredFromTheScript) {
  VirtualHost host;
  MsgResult first{}, second{};
  std::string typed;
  host.answer_message("Are you sure?", MsgResult::no, 2000);
  host.answer_input("name", "Zoë");
  host.start([&] {
    first = host.message_box({"Are you sure?", "exit", MsgIcon::question, MsgButtons::yes_no});
    typed = host.input_box("Please, type your name", "New", "???");
  });
  host.run_until(2000);
  EXPECT_EQ(first, MsgResult::no);
  EXPECT_EQ(typed, "Zoë");
  EXPECT_DOUBLE_EQ(host.now(), 2000);  // the user took two seconds to answer
  // A box without a scripted answer is reported as a test failure. The macro expects that failure
  // and catches it whichever thread raises it. The box is still recorded and answered with ok, so
  // the handler can go on.
  EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
      {
        host.at(2500, [&] {
          second = host.message_box({"Surprise", "", MsgIcon::information, MsgButtons::ok});
        });
        host.run_until(3000);
      },
      "unexpected message box: Surprise");
  EXPECT_EQ(second, MsgResult::ok);
  EXPECT_EQ(host.messages.size(), 2u);
}

TEST(VirtualHost, SynchronousSoundLastsItsLength) {
  VirtualHost host;
  host.set_program_dir(VZ_BUILD_DIR);
  // The first call holds up the handler for the 2040 ms the sound lasts, so the second starts that
  // much later. The third finds the second still playing and gives way. Each call is logged,
  // whether it was played or not, with the file name as requested and without its directory.
  host.start([&] {
    host.play_sound(host.program_dir() + "lk-vbf4.DAT", SoundMode::sync);  // found without case
    host.play_sound(host.program_dir() + "lk-vt4.DAT", SoundMode::async);
    host.play_sound(host.program_dir() + "lk-vb4.DAT", SoundMode::async_no_stop);  // dropped
    host.play_sound(host.program_dir() + "missing.DAT", SoundMode::sync);
  });
  host.run_until(5000);
  ASSERT_EQ(host.sounds.size(), 4u);
  EXPECT_EQ(host.sounds[0].file, "lk-vbf4.DAT");
  EXPECT_EQ(host.sounds[1].at_ms, host.sounds[0].at_ms + 2040);
  EXPECT_TRUE(host.sounds[1].played);
  EXPECT_FALSE(host.sounds[2].played);
  EXPECT_FALSE(host.sounds[3].played);
}

TEST(VirtualHost, LocalTimeFollowsVirtualTimeAcrossMidnight) {
  VirtualHost host;
  host.set_local_time(23, 59, 30);
  host.set_designators("vorm.", "nachm.");
  EXPECT_EQ(host.local_time().hour, 23);
  EXPECT_EQ(host.ampm_designator(), "nachm.");
  // 45 seconds after 23:59:30 it is 00:00:15. Hour, seconds since midnight and designator must all
  // change with the day.
  host.run_until(45000);
  const LocalTime t = host.local_time();
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.minute, 0);
  EXPECT_EQ(t.second, 15);
  EXPECT_DOUBLE_EQ(host.seconds_since_midnight(), 15);
  EXPECT_EQ(host.ampm_designator(), "vorm.");
}

TEST(VirtualHost, QuitEndsTheProgramFromDeepInside) {
  VirtualHost host;
  bool after = false;
  host.start([] {});
  host.at(10, [&] {
    host.wait_with_events(100);
    after = true;
  });
  // Runs inside the wait that lasts from 10 to 110. The handler that is waiting must not be
  // resumed, so its last line is never reached.
  host.at(50, [&] { host.quit(EXIT_SUCCESS); });
  host.run_until(1000);
  EXPECT_TRUE(host.ended());
  EXPECT_FALSE(after);  // nothing runs on after the program has ended
}

}  // namespace
}  // namespace vz::test
