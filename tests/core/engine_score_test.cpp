// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "sound/sound.h"
#include "tests/core/engine_fixture.h"

namespace vz::test {
namespace {

class ScoreTest : public GameTest {
 protected:
  // Starts Game A and lets its last life fall at the end of the first cycle; returns
  // the instant of that fall.
  double lose_the_last_life() {
    start_game(1);
    const double fall = phase_at(1, 3);
    at(fall - 50, [&] {
      put_tipo(4, 1);
      place_stretcher(3);
      m.engine.lives = 1;
    });
    return fall;
  }
};

struct PaceAfter {
  int points;  // points scored in this game
  double step_ms;
};

TEST_F(ScoreTest, PaceFollowsTheScore) {
  boot();
  std::vector<EngineState> after(1002);
  at(1000, [&] {
    host.enable_timer(TimerId::tim_fuego, false);  // as during a game
    m.sound.sound_on = 0;
    EngineState& e = m.engine;
    e.score = e.score_rolled = e.accel_on = e.spawn_hold = 0;
    e.step_ms = 200;
    e.accel_ms = 0;
    e.lives = 3;
    for (int n = 1; n <= 1001; ++n) {
      add_point(m);
      after[n] = e;
    }
  });
  host.run_until(2000);

  const PaceAfter table[] = {
      {1, 199.667},    {2, 199.334},   {29, 190.343},  {30, 190},  {99, 190},  {100, 200},
      {101, 199.334},  {129, 180.686}, {130, 180},     {199, 180}, {200, 200}, {229, 171.029},
      {230, 170},      {300, 190},     {329, 161.029}, {330, 160}, {400, 180}, {429, 151.029},
      {430, 150},      {500, 170},     {529, 141.029}, {530, 140}, {600, 160}, {629, 131.029},
      {630, 130},      {700, 150},     {729, 121.029}, {730, 120}, {800, 140}, {829, 111.029},
      {830, 110},      {900, 130},     {929, 101.029}, {930, 100}, {999, 100}, {1000, 200},
      {1001, 199.667},
  };
  for (const PaceAfter& row : table) {
    EXPECT_NEAR(after[row.points].step_ms, row.step_ms, 1e-6) << row.points << " points";
  }

  // Each hundred holds newcomers back; the wrap past 999 lets them come freely again.
  EXPECT_EQ(after[99].spawn_hold, 0);
  EXPECT_EQ(after[100].spawn_hold, 1);
  EXPECT_EQ(after[999].score, 999);
  EXPECT_EQ(after[999].score_rolled, 0);
  EXPECT_EQ(after[1000].score, 0);
  EXPECT_EQ(after[1000].score_rolled, 1);
  EXPECT_EQ(after[1000].spawn_hold, 0);
  EXPECT_EQ(after[1000].accel_on, 0);
  EXPECT_EQ(after[1001].score, 1);
  EXPECT_EQ(after[1001].score_rolled, 1);
  EXPECT_EQ(digits(), "  1");
}

struct Bonus {
  int score_before;
  int lives;
  bool blinks;
};

class BonusTest : public GameTest, public ::testing::WithParamInterface<Bonus> {};

// The point at T sounds after 40 ms and returns 20 ms later; the bonus then waits
// 50 ms, and each of its 9 blinks is 100 ms, the blink sound, 100 ms.
TEST_P(BonusTest, BlinksNineTimesAndRestoresTheLives) {
  const Bonus c = GetParam();
  constexpr double kT = 1000, kBlink = 40, kFirstBlink = kT + 60 + 50 + 100;
  host.set_sound_length("lk-vbl4.DAT", kBlink);
  boot();
  at(kT, [&] {
    host.enable_timer(TimerId::tim_fuego, false);  // as during a game
    m.engine.score = c.score_before;
    m.engine.lives = c.lives;
    m.scene.miss.visible = c.lives < 3;
    m.scene.angel[1].visible = c.lives < 3;
    m.scene.angel[2].visible = c.lives < 2;
    add_point(m);
  });
  const auto blink_at = [&](int k) { return kFirstBlink + k * (200 + kBlink); };
  if (c.blinks) {
    for (int k = 0; k < 9; ++k) {
      host.run_until(blink_at(k) + kBlink + 1);  // just after the toggle
      const bool shown = k % 2 == 1;
      EXPECT_EQ(m.scene.miss.visible, shown) << "blink " << k;
      EXPECT_EQ(m.scene.angel[1].visible, shown) << "blink " << k;
      EXPECT_EQ(m.scene.angel[2].visible, c.lives == 1 && shown) << "blink " << k;
    }
  }
  host.run_until(blink_at(9) + 100);

  int blink_sounds = 0;
  for (const VirtualHost::SoundPlay& s : host.sounds) {
    if (s.file != "lk-vbl4.DAT") continue;
    EXPECT_EQ(s.mode, SoundMode::sync);
    EXPECT_DOUBLE_EQ(s.at_ms, blink_at(blink_sounds));
    ++blink_sounds;
  }
  EXPECT_EQ(blink_sounds, c.blinks ? 9 : 0);
  EXPECT_EQ(m.engine.lives, c.blinks ? 3 : c.lives);
  EXPECT_EQ(m.scene.miss.visible, !c.blinks && c.lives < 3);
  EXPECT_EQ(m.scene.angel[1].visible, !c.blinks && c.lives < 3);
  EXPECT_FALSE(m.scene.angel[3].visible);
}

INSTANTIATE_TEST_SUITE_P(Scores, BonusTest,
                         ::testing::Values(Bonus{199, 2, true}, Bonus{199, 1, true},
                                           Bonus{499, 2, true}, Bonus{199, 3, false},
                                           Bonus{299, 2, false}, Bonus{599, 1, false}));

// A miss at the right place with the game going on: sound, markers, the two pauses.
TEST_F(ScoreTest, MissShowsItselfAndPausesTheGame) {
  start_game(1);
  const double fall = phase_at(1, 1);
  at(fall - 50, [&] {
    put_tipo(18, 1);
    m.engine.jumpers_out = 1;
  });
  host.run_until(fall + 1);
  EXPECT_EQ(m.engine.lives, 2);
  EXPECT_EQ(m.engine.jumpers_out, 0);
  EXPECT_TRUE(m.scene.muerto[5].visible && m.scene.muerto[6].visible);
  EXPECT_FALSE(m.scene.miss.visible);  // the markers come after the miss sound's hold

  const double marked = fall + 40 + 900;
  host.run_until(marked + 1);
  EXPECT_EQ(m.engine.miss_running, 1);
  EXPECT_TRUE(m.scene.miss.visible);
  EXPECT_TRUE(m.scene.angel[1].visible);
  EXPECT_FALSE(m.scene.angel[2].visible);
  host.run_until(marked + 800 + 1);
  EXPECT_FALSE(m.scene.muerto[5].visible);
  EXPECT_EQ(m.engine.miss_running, 1);
  host.run_until(marked + 1100 + 1);
  EXPECT_EQ(m.engine.miss_running, 0);
  EXPECT_EQ(m.engine.game_mode, 1);
  EXPECT_FALSE(host.timer_enabled(TimerId::tim_fuego));
  // The game goes on: phase 2 follows one pause after the miss.
  EXPECT_EQ(m.scene.s_fuego.pic, m.display.banks.i_fuego[0]);
  host.run_until(marked + 1100 + 200 + 1);
  EXPECT_NE(m.scene.s_fuego.pic, m.display.banks.i_fuego[0]);
}

TEST_F(ScoreTest, GameOverLightsTheLastMarkerAfterItsSound) {
  host.set_sound_length("lk-vbf4.DAT", 1000);
  const double fall = lose_the_last_life();
  host.run_until(fall + 200 + 500);  // inside the game-over sound
  EXPECT_EQ(m.engine.game_mode, 0);
  EXPECT_EQ(m.records.recording_game, 1);
  EXPECT_EQ(m.sound.sound_busy, 1);
  EXPECT_FALSE(m.scene.angel[3].visible);
  EXPECT_FALSE(m.scene.miss.visible);
  host.run_until(fall + 1200 + 1);  // right after it
  EXPECT_EQ(m.sound.sound_busy, 0);
  EXPECT_TRUE(m.scene.angel[3].visible);
  EXPECT_TRUE(m.scene.miss.visible);
  EXPECT_DOUBLE_EQ(m.clock.game_over_at, 10 * 3600 + (fall + 1200) / 1000);
  EXPECT_EQ(host.sounds.back().file, "lk-vbf4.DAT");
}

// Streamed WAVs mark "length unknown" with the largest data size: the game-over
// sound still lasts only as long as its samples, and the game ends.
TEST_F(ScoreTest, AGameOverSoundWhoseHeaderPromisesHoursStillEndsTheGame) {
  std::string wav = dir.read("LK-Vbf4.Dat");
  const std::size_t data = wav.find("data");
  ASSERT_NE(data, std::string::npos);
  wav.replace(data + 4, 4, "\xff\xff\xff\xff");
  dir.write("LK-Vbf4.Dat", wav);
  const double length = (wav.size() - data - 8) * 1000.0 / 44100;  // 16-bit mono at 22050 Hz
  const double fall = lose_the_last_life();
  host.run_until(fall + 200 + length + 1);
  EXPECT_EQ(m.sound.sound_busy, 0);
  EXPECT_EQ(m.records.recording_game, 0) << "the result is recorded";
  EXPECT_TRUE(m.scene.angel[3].visible);
}

TEST_F(ScoreTest, AclDuringAMissLeavesThePictureAndTheClockTick) {
  start_game(1);
  const double fall = phase_at(1, 1);
  at(fall - 50, [&] { put_tipo(18, 1); });
  at(fall + 1000, [&] {  // as ACL does during the miss pause
    m.engine.game_mode = 0;
    m.clock.acl_state = 1;
  });
  host.run_until(fall + 5000);
  EXPECT_EQ(m.engine.miss_running, 0);
  EXPECT_TRUE(m.scene.muerto[5].visible);
  EXPECT_FALSE(host.timer_enabled(TimerId::tim_fuego));
  EXPECT_DOUBLE_EQ(loop_returned_at, fall + 40 + 900 + 800 + 300);
  EXPECT_EQ(m.records.recording_game, 0);
}

}  // namespace
}  // namespace vz::test
