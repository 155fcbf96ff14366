// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/sound.h"
#include "tests/support/machine_fixture.h"

namespace vz::test {
namespace {

using SoundTest = MachineTest;

// One call of snd_point and what should come of it; all times are in virtual milliseconds.
struct PointCall {
  double at;
  bool heard;
  double sounds_after;  // from the call, when heard
  double lasts;
};

// The point sound keeps a 100 ms window: a point inside it is silent and moves
// it on; a point just outside it waits 20 ms more before sounding.
TEST_F(SoundTest, PointSoundsNeedTheirDistance) {
  // Distances run from the previous call, plus its extra 20 ms if it had one. The call at 1400
  // comes 120 after 1280, so it sounds at 1460 and sets the mark to 1420. The call at 1600 is then
  // 180 away, and 1870 is 150 from 1720. Below 100 is silent, 100 up to 150 waits longer, and 150
  // or more is normal.
  const std::vector<PointCall> calls = {
      {1000, true, 40, 60},  // first of all
      {1060, false, 0, 60},  // 60 ms after the last sound started plus its 40 ms delay
      {1120, false, 0, 60},  // still inside the moved window
      {1280, true, 40, 60},  // 160 ms
      {1400, true, 60, 80},  // 120 ms: heard after an extra 20 ms
      {1600, true, 40, 60},  // 180 ms
      {1700, true, 60, 80},  // exactly 100 ms
      {1870, true, 40, 60},  // exactly 150 ms
  };
  boot();
  // Sized in advance, because each event writes to its own index.
  std::vector<double> lasted(calls.size());
  for (std::size_t i = 0; i < calls.size(); ++i) {
    host.at(calls[i].at, [&, i] {
      const double start = host.now();
      snd_point(m);
      lasted[i] = host.now() - start;
    });
  }
  host.run_until(3000);

  std::vector<double> heard_at;
  for (const VirtualHost::SoundPlay& s : host.sounds) {
    EXPECT_EQ(s.file, "lk-vb4.DAT");
    EXPECT_EQ(s.mode, SoundMode::async);
    EXPECT_TRUE(s.played);
    heard_at.push_back(s.at_ms);
  }
  std::vector<double> expected;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_DOUBLE_EQ(lasted[i], calls[i].lasts) << "call at " << calls[i].at;
    // Silent calls add nothing here, though they still take 60 ms. The first heard one gives 1000
    // + 40 = 1040.
    if (calls[i].heard) expected.push_back(calls[i].at + calls[i].sounds_after);
  }
  EXPECT_EQ(heard_at, expected);
}

// One sound routine, run with the sound on or off, and what it should do.
struct Effect {
  const char* name;
  void (*routine)(Machine&);
  int sound_on;
  // Synchronous sounds include the 500 ms file: gameover lasts 700, of which 200 are its own
  // waiting. The miss sound plays asynchronously and lasts 940 whether the sound is on or off,
  // whereas gameover, blink and alarm fall back on fixed pauses of 2000, 300 and 300.
  double lasts;
  bool busy_midway;
  const char* file;  // nullptr: nothing is played
  // Only compared when a file is expected, so the value in the silent cases has no effect.
  SoundMode mode;
  friend void PrintTo(const Effect& c, std::ostream* os) { *os << c.name; }
};

class EffectTest : public MachineTest, public ::testing::WithParamInterface<Effect> {};

// Every file is 500 ms long here.
TEST_P(EffectTest, PausesPlaysAndHolds) {
  const Effect c = GetParam();
  for (const char* f :
       {"lk-vt4.DAT", "lk-vb4.DAT", "lk-vbp4.DAT", "lk-vbf4.DAT", "lk-vbl4.DAT", "lk-val4.DAT"}) {
    host.set_sound_length(f, 500);
  }
  boot();
  // A routine that has not returned by the end of the run leaves -1, which matches no case.
  double lasted = -1;
  host.at(1000, [&] {
    m.sound.sound_on = c.sound_on;
    c.routine(m);
    lasted = host.now() - 1000;
  });
  // The ticks and the silent point take no time, so they have no midpoint to look at.
  if (c.lasts > 0) {
    host.run_until(1000 + c.lasts / 2);
    EXPECT_EQ(m.sound.sound_busy, c.busy_midway ? 1 : 0);
  }
  host.run_until(5000);
  EXPECT_DOUBLE_EQ(lasted, c.lasts);
  // Whatever the routine did midway, the busy mark must be cleared afterwards, or it would outlast
  // the sound.
  EXPECT_EQ(m.sound.sound_busy, 0);
  if (c.file) {
    ASSERT_EQ(host.sounds.size(), 1u);
    EXPECT_EQ(host.sounds[0].file, c.file);
    EXPECT_EQ(host.sounds[0].mode, c.mode);
    EXPECT_EQ(m.sound.snd_flags, static_cast<int>(c.mode));
  } else {
    EXPECT_TRUE(host.sounds.empty());
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Routines, EffectTest,
    ::testing::Values(
        Effect{"tick",          snd_tick,     1,    0, false, "lk-vt4.DAT",  SoundMode::async_no_stop},
        Effect{"point",         snd_point,    1,   60, false, "lk-vb4.DAT",  SoundMode::async},
        Effect{"miss",          snd_miss,     1,  940, true,  "lk-vbp4.DAT", SoundMode::async},
        Effect{"gameover",      snd_gameover, 1,  700, true,  "lk-vbf4.DAT", SoundMode::sync},
        Effect{"blink",         snd_blink,    1,  500, true,  "lk-vbl4.DAT", SoundMode::sync},
        Effect{"alarm",         snd_alarm,    1,  500, true,  "lk-val4.DAT", SoundMode::sync},
        Effect{"silentTick",    snd_tick,     0,    0, false, nullptr,       SoundMode::sync},
        Effect{"silentPoint",   snd_point,    0,    0, false, nullptr,       SoundMode::sync},
        Effect{"silentMiss",    snd_miss,     0,  940, true,  nullptr,       SoundMode::sync},
        Effect{"silentGameover",snd_gameover, 0, 2000, false, nullptr,       SoundMode::sync},
        Effect{"silentBlink",   snd_blink,    0,  300, false, nullptr,       SoundMode::sync},
        Effect{"silentAlarm",   snd_alarm,    0,  300, false, nullptr,       SoundMode::sync}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(SoundTest, MissRightAfterAPointWaitsLonger) {
  boot();
  double lasted = -1;
  host.at(1000, [&] {
    snd_point(m);  // sounds at 1040
    const double start = host.now();
    snd_miss(m);
    lasted = host.now() - start;
  });
  host.run_until(3000);
  // The point was called at 1000 and returned at 1060, so the miss comes only 60 ms after it. Its
  // usual 40 ms wait grows by another 40, and then come the 900 ms of holding.
  EXPECT_DOUBLE_EQ(lasted, 40 + 40 + 900);
  ASSERT_EQ(host.sounds.size(), 2u);
  EXPECT_DOUBLE_EQ(host.sounds[1].at_ms, 1060 + 80);
}

TEST_F(SoundTest, SwitchingSoundOffTellsWhatHappens) {
  boot();
  // Only one answer is queued, for switching off. Switching back on must open no message, which
  // the count of one at the end confirms.
  host.answer_message("Silence mode selected.");
  host.at(100, [&] { mnu_snd_Click(m); });
  host.run_until(200);
  EXPECT_EQ(m.sound.sound_on, 0);
  EXPECT_FALSE(menu_item(m, "mnu_snd").checked);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text,
            "Silence mode selected.\n\rNote: the sound will be automatically activated the next "
            "time you run this program. ");
  EXPECT_EQ(host.messages[0].icon, MsgIcon::information);
  EXPECT_EQ(host.messages[0].caption, kTitle);

  host.at(300, [&] { mnu_snd_Click(m); });
  host.run_until(400);
  EXPECT_EQ(m.sound.sound_on, 1);
  EXPECT_TRUE(menu_item(m, "mnu_snd").checked);
  EXPECT_EQ(host.messages.size(), 1u);
}

}  // namespace
}  // namespace vz::test
