// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <tuple>

#include "dialogs/menu.h"
#include "display/display.h"
#include "engine/engine.h"
#include "tests/support/machine_fixture.h"

namespace vz::test {
namespace {

// Checks which sprites are lit and which picture each one holds, for the time, the score, the
// bell, the smoke and both brightness levels. Expected pictures are mostly looked up in
// m.display.banks, so apply_level_pictures has to fill the banks before anything is drawn or
// compared. The first fixture loads just those pictures and calls single display routines, while
// the brightness tests set up a fuller scene, switch the level and compare snapshots from
// lit_pictures. Those snapshots leave the level out, so the level is checked separately.
class DisplayTest : public MachineTest {
 protected:
  // Runs machine code at the current instant.
  template <typename F>
  void run(F f) {
    // Running for 0 ms carries out what is due now without moving the clock. The call has finished
    // when run returns, so f may capture the caller's locals by reference.
    host.at(host.now(), f);
    host.run_for(0);
  }
  void SetUp() override {
    // Starts the machine with the level 0 pictures alone instead of a full boot, so the tests see
    // only what they draw themselves.
    host.start([this] { apply_level_pictures(m, 0); });
  }
};

TEST_F(DisplayTest, ShowTime) {
  const struct {
    const char* digits;
    const char* designator;
    bool leading_one;
    int d1, d2, d3;
    // Index into i_ampm. "PM" and "p.m." give 1, while an empty text and "nachm." give 0.
    int pm;
  } cases[] = {
      {"12:05", "AM", true, 2, 0, 5, 0},     {"09:30", "PM", false, 9, 3, 0, 1},
      {"10:59", "p.m.", true, 0, 5, 9, 1},   {"01:00", "", false, 1, 0, 0, 0},
      {"11:11", "nachm.", true, 1, 1, 1, 0},  // no P in the text: the mark stays AM
  };
  for (const auto& c : cases) {
    run([&] { show_time(m, c.digits, c.designator); });
    const Scene& s = m.scene;
    // The tens of the hour is a segment that is either lit or dark, not a digit picture: "12:05"
    // lights it and puts 2, 0, 5 in the other three places, while "09:30" leaves it dark and shows
    // 9, 3, 0.
    EXPECT_EQ(s.digit[0].visible, c.leading_one) << c.digits;
    EXPECT_EQ(s.digit[1].pic, m.display.banks.i_digi[c.d1]) << c.digits;
    EXPECT_EQ(s.digit[2].pic, m.display.banks.i_digi[c.d2]) << c.digits;
    EXPECT_EQ(s.digit[3].pic, m.display.banks.i_digi[c.d3]) << c.digits;
    EXPECT_TRUE(s.points.visible && s.ampm.visible);
    EXPECT_EQ(s.ampm.pic, m.display.banks.i_ampm[c.pm]) << c.digits << " " << c.designator;
  }
}

// A zero is blanked only while no other digit stands to its left, and the last place is kept:
// "010" shows " 10", "100" stays whole and "000" still shows one 0.
TEST_F(DisplayTest, ShowScoreBlanksLeadingZeros) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {{"000", "  0"}, {"007", "  7"}, {"045", " 45"},
               {"100", "100"}, {"999", "999"}, {"010", " 10"}};
  for (const auto& c : cases) {
    run([&] { show_score(m, c.text); });
    EXPECT_EQ(digits(), c.shown) << c.text;
    // A score uses the three right-hand places, so the leading one, the points and the AM/PM mark
    // must be dark.
    EXPECT_FALSE(m.scene.digit[0].visible || m.scene.points.visible || m.scene.ampm.visible);
  }
}

TEST_F(DisplayTest, BlancDarkensEverySegment) {
  run([&] {
    // Places the stretcher with its bearers first, so that the stretcher_at checks below test
    // something do_blanc has removed.
    m.engine.cami_pos = 2;
    mueve_cami(m);
    // Lights every sprite beforehand; otherwise a segment that was dark from the start would pass
    // without do_blanc touching it.
    m.scene.for_each([](Sprite& s) { s.show(); });
    do_blanc(m);
  });
  const Scene& s = m.scene;
  for (int k = 1; k <= 21; ++k) EXPECT_FALSE(s.tipo[k].visible) << k;
  for (int k = 1; k <= 6; ++k) EXPECT_FALSE(s.muerto[k].visible) << k;
  for (int k = 1; k <= 3; ++k) {
    EXPECT_FALSE(s.angel[k].visible);
    EXPECT_TRUE(s.cami[k].visible) << "stretcher boxes stay, without bearers";
    EXPECT_FALSE(stretcher_at(k));
  }
  for (const Sprite* sp :
       {&s.miss, &s.sgame[1], &s.sgame[2], &s.digit[0], &s.digit[1], &s.digit[2], &s.digit[3],
        &s.points, &s.ampm, &s.bombero, &s.ank, &s.tip_bal[1], &s.tip_bal[2]}) {
    EXPECT_FALSE(sp->visible);
  }
  // The smoke is checked by its picture and not by its visibility: blanking leaves it on frame 0.
  EXPECT_EQ(s.s_fuego.pic, m.display.banks.i_fuego[0]);
}

// The bell needs alarm_on together with time_mode or alarm_set_mode, and is suppressed by a game
// or by a nonzero recording_game. Each row of the table changes one of these conditions.
TEST_F(DisplayTest, BellFollowsTheMode) {
  const struct {
    int alarm_on, time_mode, alarm_set_mode, game_mode, recording;
    bool shown;
  } cases[] = {{1, 1, 0, 0, 0, true},  {1, 0, 1, 0, 0, true},  {1, 0, 0, 0, 0, false},
               {1, 1, 0, 1, 0, false}, {1, 1, 0, 0, 2, false}, {0, 1, 0, 0, 0, false}};
  for (const auto& c : cases) {
    run([&] {
      m.clock.alarm_on = c.alarm_on;
      m.clock.time_mode = c.time_mode;
      m.clock.alarm_set_mode = c.alarm_set_mode;
      m.engine.game_mode = c.game_mode;
      m.records.recording_game = c.recording;
      // Begins with the opposite of the expected result, so ver_bombero has to switch the sprite
      // in each case and doing nothing fails.
      m.scene.bombero.visible = !c.shown;
      ver_bombero(m);
    });
    EXPECT_EQ(m.scene.bombero.visible, c.shown);
    if (c.shown) {
      EXPECT_EQ(m.scene.bombero.pic, m.display.banks.i_bombe[3]);
    }
  }
}

TEST_F(DisplayTest, SmokeNeverRepeatsAFrame) {
  std::vector<int> frames;
  run([&] {
    for (int i = 0; i < 2000; ++i) {
      mueve_fuego(m);
      frames.push_back(m.display.flame_frame);
    }
  });
  std::array<int, 9> seen{};
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // These bounds are asserted before the frame is used as an index into seen, which has nine
    // entries.
    ASSERT_GE(frames[i], 0);
    ASSERT_LE(frames[i], 8);
    ++seen[frames[i]];
    if (i > 0) {
      ASSERT_NE(frames[i], frames[i - 1]);
    }
  }
  // With 2000 moves over nine frames, each frame should turn up; one that never does points to a
  // range that is cut short.
  for (int f = 0; f <= 8; ++f) EXPECT_GT(seen[f], 0) << "frame " << f << " never shown";
  EXPECT_EQ(m.scene.s_fuego.pic, m.display.banks.i_fuego[frames.back()]);
}

TEST_F(DisplayTest, LevelMappingPutsEachLevelsPicturesOnEveryTarget) {
  // Each row pairs a reader with the picture expected at each level, given as art, index and
  // level. The readers are functions and not stored values because they must look again after each
  // switch. The index need not be the sprite's own number: angel[3] carries index 0 and digit[0]
  // carries digit picture 10.
  const struct {
    Pic (*target)(const Machine&);
    Pic level1, level0;
  } cases[] = {
      {[](const Machine& m) { return m.scene.tipo[5].pic; }, {Art::tipo, 5, 1}, {Art::tipo, 5, 0}},
      {[](const Machine& m) { return m.scene.tipo[21].pic; },
       {Art::tipo, 21, 1},
       {Art::tipo, 21, 0}},
      {[](const Machine& m) { return m.scene.muerto[1].pic; },
       {Art::muerto, 1, 1},
       {Art::muerto, 1, 0}},
      {[](const Machine& m) { return m.scene.muerto[6].pic; },
       {Art::muerto, 6, 1},
       {Art::muerto, 6, 0}},
      {[](const Machine& m) { return m.scene.angel[3].pic; },
       {Art::angel, 0, 1},
       {Art::angel, 0, 0}},
      {[](const Machine& m) { return m.scene.sgame[2].pic; },
       {Art::sgame, 2, 1},
       {Art::sgame, 2, 0}},
      {[](const Machine& m) { return m.scene.tip_bal[2].pic; },
       {Art::tip_bal, 2, 1},
       {Art::tip_bal, 2, 0}},
      {[](const Machine& m) { return m.scene.digit[0].pic; },
       {Art::digi, 10, 1},
       {Art::digi, 10, 0}},
      {[](const Machine& m) { return m.scene.points.pic; },
       {Art::points, 0, 1},
       {Art::points, 0, 0}},
      {[](const Machine& m) { return m.scene.miss.pic; }, {Art::miss, 0, 1}, {Art::miss, 0, 0}},
      {[](const Machine& m) { return m.scene.ank.pic; }, {Art::ank, 0, 1}, {Art::ank, 0, 0}},
      {[](const Machine& m) { return m.display.marco_pic; },
       {Art::front, 0, 1},
       {Art::front, 0, 0}},
      {[](const Machine& m) { return m.display.atras_pic; }, {Art::back, 0, 1}, {Art::back, 0, 0}},
      {[](const Machine& m) { return m.display.banks.i_digi[7]; },
       {Art::digi, 7, 1},
       {Art::digi, 7, 0}},
      {[](const Machine& m) { return m.display.banks.i_digi[11]; },
       {Art::digi, 11, 1},
       {Art::digi, 11, 0}},
      {[](const Machine& m) { return m.display.banks.i_ampm[1]; },
       {Art::ampm, 1, 1},
       {Art::ampm, 1, 0}},
      {[](const Machine& m) { return m.display.banks.i_bombe[4]; },
       {Art::bombe, 4, 1},
       {Art::bombe, 4, 0}},
      {[](const Machine& m) { return m.display.banks.i_fuego[8]; },
       {Art::fuego, 8, 1},
       {Art::fuego, 8, 0}},
      {[](const Machine& m) { return m.display.banks.i_cami[3][1]; },
       {Art::cami3, 1, 1},
       {Art::cami3, 1, 0}},
      {[](const Machine& m) { return m.display.banks.i_cami[1][0]; },
       {Art::cami1, 0, 1},
       {Art::cami1, 0, 0}},
      {[](const Machine& m) { return m.display.banks.i_botrojo[0]; },
       {Art::botrojo, 0, 1},
       {Art::botrojo, 0, 0}},
      {[](const Machine& m) { return m.display.banks.i_botfunc[1]; },
       {Art::botfunc, 1, 1},
       {Art::botfunc, 1, 0}},
      {[](const Machine& m) { return m.display.banks.i_botfino[0]; },
       {Art::botfino, 0, 1},
       {Art::botfino, 0, 0}},
  };
  // SetUp has already loaded level 0, so level 1 comes first to make a real change, and the second
  // pass then proves the way back.
  for (int level : {1, 0}) {
    run([&] { apply_level_pictures(m, level); });
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      EXPECT_EQ(cases[i].target(m), level ? cases[i].level1 : cases[i].level0)
          << "case " << i << " at level " << level;
    }
  }
}

// A scene with the pictures' levels left out: what is lit and with which picture.
std::vector<std::tuple<bool, Art, int>> lit_pictures(const Scene& s) {
  std::vector<std::tuple<bool, Art, int>> out;
  // The order is that of for_each, so the same position in two snapshots stands for the same
  // sprite. The comparisons below depend on this.
  s.for_each([&](const Sprite& sp) { out.emplace_back(sp.visible, sp.pic.art, sp.pic.index); });
  return out;
}

// The smoke shows frame 2 after a switch until the clock or the game next moves it.
void ignore_smoke(std::vector<std::tuple<bool, Art, int>>& after,
                  const std::vector<std::tuple<bool, Art, int>>& before) {
  // Both snapshots must have the same length, as before is indexed by the positions of after. Only
  // a smoke entry on frame 2 is replaced by its old value; any other smoke frame that differs
  // still fails the comparison.
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (std::get<1>(after[i]) == Art::fuego && std::get<2>(after[i]) == 2) after[i] = before[i];
  }
}

class BrightnessTest : public MachineTest {};

TEST_F(BrightnessTest, SwitchingTwiceRestoresEveryPictureAndWritesTwice) {
  boot();
  // The stored text is set to match what show_time draws, so the machine's record of the display
  // and the lit digits agree before the switch.
  host.at(50, [&] {
    m.display.disp_digits = "10:00";
    m.display.disp_ampm = "AM";
    show_time(m, "10:00", "AM");
  });
  host.run_until(100);
  const auto before = lit_pictures(m.scene);
  const Pic front = m.display.marco_pic;
  // Counted after booting, so that writes made during start-up do not enter the total checked at
  // the end.
  const auto writes = host.store().write_log.size();
  // The first switch goes through sol_Click and the second through the menu item, so both routes
  // have to toggle the same setting and keep the menu's check mark in step.
  host.at(200, [&] { sol_Click(m); });
  host.run_until(300);
  EXPECT_EQ(m.display.brightness, 1);
  EXPECT_TRUE(menu_item(m, "mnu_brillo").checked);
  EXPECT_EQ(m.display.sol_picture, 1);
  EXPECT_EQ(m.display.marco_pic.level, 1);
  EXPECT_EQ(m.scene.tipo[7].pic.level, 1);
  EXPECT_EQ(host.store().get("Setup", "Brightness"), "1");
  host.choose_menu("mnu_brillo");
  host.at(400, [&] { open_popup_menu(m); });
  host.run_until(500);
  EXPECT_EQ(m.display.brightness, 0);
  EXPECT_FALSE(menu_item(m, "mnu_brillo").checked);
  EXPECT_EQ(m.display.marco_pic, front);
  auto after = lit_pictures(m.scene);
  EXPECT_EQ(std::get<1>(after.back()), Art::botrojo);
  ignore_smoke(after, before);
  // Compared one by one and not as whole vectors, so that a failure names the sprite and its
  // picture.
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_TRUE(after[i] == before[i])
        << "sprite " << i << " art " << int(std::get<1>(after[i])) << " index "
        << std::get<2>(after[i]) << "/" << std::get<2>(before[i]);
  }
  // Exactly one store write for each of the two switches; writing other settings along with the
  // brightness would raise the count.
  EXPECT_EQ(host.store().write_log.size(), writes + 2);
  EXPECT_EQ(host.store().get("Setup", "Brightness"), "0");
}

enum class Mode { game, acl, alarm_set };

class BrightnessInModeTest : public MachineTest, public ::testing::WithParamInterface<Mode> {
 protected:
  // Puts the machine into the mode's display, as the mode's own routines leave it.
  void enter(Mode mode) {
    // Has to come first, since the pictures set below are taken from the banks this call fills.
    apply_level_pictures(m, 0);
    Scene& s = m.scene;
    const PictureBanks& b = m.display.banks;
    if (mode == Mode::game) {
      m.engine.game_mode = 1;
      m.engine.cami_pos = 3;
      mueve_cami(m);
      m.display.disp_digits = "045";
      show_score(m, "045");
      // Lights just a few segments, so the snapshot holds lit and dark ones and the switch could
      // go wrong in either direction.
      for (int k : {2, 9, 18}) s.tipo[k].show();
      for (Sprite* sp : {&s.miss, &s.angel[1], &s.sgame[1]}) sp->show();
      return;
    }
    m.clock.acl_state = mode == Mode::acl;
    m.clock.alarm_set_mode = mode == Mode::alarm_set;
    m.clock.alarm_on = 1;
    m.display.disp_digits = mode == Mode::acl ? "12:00" : "07:45";
    m.display.disp_ampm = mode == Mode::acl ? "AM" : "PM";
    show_time(m, m.display.disp_digits, m.display.disp_ampm);
    for (int k = 1; k <= 3; ++k) s.cami[k].pic = b.i_cami[k][1];
    s.bombero.show();
    s.bombero.pic = mode == Mode::acl ? b.i_bombe[2] : b.i_bombe[0];
    // Neither frame is 2, the one a switch may leave behind. In these two modes the test does not
    // excuse the smoke, so it has to return to exactly this frame.
    s.s_fuego.pic = mode == Mode::acl ? b.i_fuego[8] : b.i_fuego[0];
    // Done last, so that whatever show_time left dark is lit as well.
    if (mode == Mode::acl) s.for_each([](Sprite& sp) { sp.show(); });
  }
};

TEST_P(BrightnessInModeTest, KeepsLitWhatWasLit) {
  host.start([&] { enter(GetParam()); });
  // Read straight after start, when enter has already set the scene; the brightness click comes
  // later, at 20 ms.
  const auto before = lit_pictures(m.scene);
  host.at(20, [&] { sol_Click(m); });
  host.run_until(30);
  auto after = lit_pictures(m.scene);
  if (GetParam() == Mode::game) ignore_smoke(after, before);
  EXPECT_TRUE(after == before);
  // The snapshots ignore the level, so without these two checks a click that changed nothing would
  // pass.
  EXPECT_EQ(m.scene.digit[1].pic.level, 1);
  EXPECT_EQ(m.scene.cami[2].pic.level, 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, BrightnessInModeTest,
                         ::testing::Values(Mode::game, Mode::acl, Mode::alarm_set));

}  // namespace
}  // namespace vz::test
