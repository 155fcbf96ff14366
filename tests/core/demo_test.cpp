// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "clock/clock.h"
#include "display/display.h"
#include "tests/core/clock_fixture.h"

namespace vz::test {
namespace {

struct Frame {
  std::array<int, 4> idx;  // cami, 1, 2, 3
  std::vector<int> tipos;
  bool upper, lower, fallen;
  int stretcher;  // 0: none shown
};

class DemoTest : public ClockTest {
 protected:
  // Runs `steps` demonstration steps at once with the clock stopped, from the
  // indices the machine has (or from `start` when given), recording each step.
  std::vector<Frame> run_steps(int steps, const std::array<int, 4>* start = nullptr) {
    std::vector<Frame> frames;
    host.at(host.now() + 10, [&] {
      m.host.enable_timer(TimerId::tim_fuego, false);
      ClockState& c = m.clock;
      if (start) {
        do_blanc(m);
        c.demo_idx_cami = (*start)[0];
        c.demo_idx_1 = (*start)[1];
        c.demo_idx_2 = (*start)[2];
        c.demo_idx_3 = (*start)[3];
      }
      for (int i = 0; i < steps; ++i) {
        demo(m);
        frames.push_back(frame());
      }
    });
    host.run_for(20);
    return frames;
  }

  Frame frame() const {
    const ClockState& c = m.clock;
    Frame f{{c.demo_idx_cami, c.demo_idx_1, c.demo_idx_2, c.demo_idx_3},
            lit_tipos(),
            m.scene.tip_bal[1].visible,
            m.scene.tip_bal[2].visible,
            m.scene.muerto[3].visible && m.scene.muerto[4].visible,
            0};
    for (int k = 1; k <= 3; ++k) {
      if (stretcher_at(k)) f.stretcher = k;
    }
    return f;
  }
};

bool lit(const Frame& f, int k) {
  return std::find(f.tipos.begin(), f.tipos.end(), k) != f.tipos.end();
}

// Every jumper at a catch point has the bearers under him.
void expect_caught(const std::vector<Frame>& frames) {
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    EXPECT_FALSE(f.fallen) << "step " << i + 1;
    EXPECT_LT(f.idx[0], 40) << "step " << i + 1;
    for (const auto& [point, stretcher] : {std::pair{4, 1}, {12, 2}, {18, 3}}) {
      if (lit(f, point)) {
        EXPECT_EQ(f.stretcher, stretcher) << "step " << i + 1 << " at " << point;
      }
    }
  }
}

TEST_F(DemoTest, OpeningAfterTheMachineWasUsed) {
  boot_at(10, 0, 0);
  host.run_until(1000);
  const std::array<int, 4> zero{0, 0, 0, 0};
  const std::vector<Frame> f = run_steps(24, &zero);
  EXPECT_TRUE(f[0].upper);
  EXPECT_EQ(f[0].stretcher, 1);
  EXPECT_FALSE(f[12].fallen);
  EXPECT_TRUE(f[13].fallen);  // the 14th step
  EXPECT_FALSE(f[14].fallen);
  EXPECT_EQ(f[22].tipos, (std::vector<int>{5, 15}));
  EXPECT_EQ(f[23].idx, (std::array<int, 4>{5, 15, 15, 15}));
  EXPECT_EQ(f[23].tipos, (std::vector<int>{6, 16}));
}

TEST_F(DemoTest, LoopCatchesEveryJumper) {
  boot_at(10, 0, 0);
  host.run_until(1000);
  const std::array<int, 4> zero{0, 0, 0, 0};
  run_steps(24, &zero);
  const std::vector<Frame> loop = run_steps(200);
  expect_caught(loop);
  // Two jumpers ten steps apart go round the path; each reaches every catch point.
  int at_points = 0;
  for (const Frame& f : loop) at_points += lit(f, 4) + lit(f, 12) + lit(f, 18);
  EXPECT_EQ(at_points, 200 / 10 * 3);
  // Each jumper waited on the lower balcony for the five steps before.
  for (std::size_t i = 5; i < loop.size(); ++i) {
    if (!lit(loop[i], 3)) continue;
    EXPECT_FALSE(loop[i].lower) << "step " << i;
    for (std::size_t k = i - 5; k < i; ++k) EXPECT_TRUE(loop[k].lower) << "step " << k;
  }
}

class DemoStartTest : public DemoTest, public ::testing::WithParamInterface<int> {};

// Start-up picks one of eleven places inside the loop: no opening, nobody missed.
TEST_P(DemoStartTest, StartsInsideTheLoop) {
  const int r = GetParam();
  host.push_random({(r - 0.5) / 11});
  boot_at(10, 0, 0);  // its first tick makes the first step
  host.run_until(100);
  const ClockState& c = m.clock;
  EXPECT_GE(c.demo_idx_cami, 2);
  EXPECT_LE(c.demo_idx_cami, 11);
  EXPECT_LE(c.demo_idx_1, 21);
  EXPECT_LE(c.demo_idx_2, 31);
  EXPECT_LE(c.demo_idx_3, 26);
  expect_caught(run_steps(60));
}

INSTANTIATE_TEST_SUITE_P(StartSets, DemoStartTest, ::testing::Range(1, 12));

TEST_F(DemoTest, StandsStillInAlarmSetAndResumesWhereItStopped) {
  boot_at(10, 0, 0);
  host.run_until(3000);
  const std::array<int, 4> idx = run_steps(1)[0].idx;
  host.at(host.now() + 10, [&] { m.host.enable_timer(TimerId::tim_fuego, true); });
  press(host.now() + 100, DeviceButton::time);  // held: the demo goes on
  host.run_for(2000);
  const Frame held = frame();
  EXPECT_NE(held.idx, idx);
  release(host.now() + 10, DeviceButton::time);
  click(host.now() + 20, DeviceButton::alarm);
  host.run_for(100);
  const std::array<int, 4> stopped = frame().idx;
  host.run_for(5000);
  EXPECT_EQ(frame().idx, stopped);
}

}  // namespace
}  // namespace vz::test
