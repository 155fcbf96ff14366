// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "records/records.h"
#include "tests/support/machine_fixture.h"

namespace vz::test {
namespace {

class ScoreScreenTest : public MachineTest {
 protected:
  ScoreScreenTest() {
    boot();
    host.run_until(10);
  }

  // Starts the slide at virtual instant t.
  void slide(double t) {
    host.at(t, [this] {
      fill_scoretable(m, 1);
      display_scorescreen(m);
      ended_at = host.now();
    });
  }

  double ended_at = -1;
};

TEST_F(ScoreScreenTest, SlideLetsEventsRunOnlyBetweenItsSteps) {
  slide(1000);
  struct Seen {
    double ran_at;
    double bar_height;
    int drawing;
  };
  std::vector<Seen> seen;
  for (double t : {1000.0, 1100.0, 1505.0, 1940.0}) {
    host.at(t, [&] {
      seen.push_back({host.now(), m.scene.scores.bar_height[3], m.records.scores_drawing});
    });
  }
  host.run_until(1000);
  // While the bars cover the table the screen is already up.
  EXPECT_TRUE(m.scene.scores.visible);
  for (int b = 0; b <= 6; ++b) {
    EXPECT_TRUE(m.scene.scores.bar_visible[b]);
    EXPECT_EQ(m.scene.scores.bar_left[b], b <= 2 ? 28 : 20);
  }
  host.run_until(3000);
  // 250 ms, then 35 steps of 20 ms, each followed by an event break.
  EXPECT_DOUBLE_EQ(ended_at, 1950);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_DOUBLE_EQ(seen[0].ran_at, 1000);  // the break right after the screen shows
  EXPECT_DOUBLE_EQ(seen[0].bar_height, 13);
  EXPECT_DOUBLE_EQ(seen[1].ran_at, 1270);  // not during the opening pause
  EXPECT_DOUBLE_EQ(seen[2].ran_at, 1510);
  EXPECT_NEAR(seen[2].bar_height, 13 - 13 / 3.0, 1e-9);
  EXPECT_DOUBLE_EQ(seen[3].ran_at, 1950);
  EXPECT_NEAR(seen[3].bar_height, 4 / 3.0, 1e-9);
  for (const Seen& s : seen) EXPECT_EQ(s.drawing, 1);
  EXPECT_EQ(m.records.scores_drawing, 0);
  EXPECT_TRUE(m.scene.scores.visible);
  for (bool bar : m.scene.scores.bar_visible) EXPECT_FALSE(bar);
}

// Each pause of the slide is measured from its start, so pauses that end late on a
// busy machine do not add up.
TEST_F(ScoreScreenTest, SlideKeepsItsTimetableWhenPausesRunLate) {
  double t = 1000;
  for (double late : {0.0, 3.0, 15.0}) {
    host.wait_overshoot_ms = late;
    slide(t);
    host.run_until(t + 2000);
    EXPECT_DOUBLE_EQ(ended_at - t, 950 + late) << late << " ms late";
    t += 2000;
  }
}

TEST_F(ScoreScreenTest, SlideIsCutShort) {
  const struct {
    const char* label;
    int menu_open;
    double hide_at;  // < 0: not hidden
    double ends_at;
    bool visible_after;
  } cases[] = {
      {"menu open", 1, -1, 1050, true},
      {"hidden during the slide", 0, 1300, 1310, false},
      {"hidden before the opening pause", 0, 1000, 1010, false},
  };
  double t = 1000;
  for (const auto& c : cases) {
    m.display.menu_open = c.menu_open;
    slide(t);  // first, so a hide at its start instant comes in its first event break
    if (c.hide_at >= 0) host.at(c.hide_at - 1000 + t, [this] { m.scene.scores.visible = false; });
    host.run_until(t + 2000);
    EXPECT_DOUBLE_EQ(ended_at - t, c.ends_at - 1000) << c.label;
    EXPECT_EQ(m.scene.scores.visible, c.visible_after) << c.label;
    EXPECT_EQ(m.records.scores_drawing, 0) << c.label;
    t += 2000;
  }
}

TEST_F(ScoreScreenTest, FillShowsTheTableAndClearsTheMarks) {
  m.records.ext_b.name[2] = "ZOË";
  m.records.ext_b.score[2] = 7;
  ScoreScreen& s = m.scene.scores;
  s.underlined[2] = true;
  s.extra_row_visible = true;
  host.at(100, [this] { fill_scoretable(m, 2); });
  host.run_until(100);
  EXPECT_EQ(s.title, "Best Players (Game B)");
  EXPECT_EQ(s.names[2], "ZOË");
  EXPECT_EQ(s.points[2], "7");  // no padding
  EXPECT_FALSE(s.underlined[2]);
  EXPECT_FALSE(s.extra_row_visible);
}

TEST_F(ScoreScreenTest, Label7ExplainsTheScreen) {
  host.answer_message("doesn't exist in the real machine");
  host.at(100, [this] { Label7_Click(m); });
  host.run_until(100);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text,
            "This ranking screen doesn't exist in the real machine.\n\rYou can enable/disable "
            "this extra feature by clicking the 'Options -> Extended high scores' menu.");
  EXPECT_EQ(host.messages[0].icon, MsgIcon::information);
  EXPECT_EQ(host.messages[0].caption, "Velmora-Zolt Simulator");
}

}  // namespace
}  // namespace vz::test
