// SPDX-License-Identifier: MIT
// A whole virtual day of the clock with the alarm armed: it rings once, in its
// minute, and the 988 ms tick shows every minute of the day once, in order, across
// noon and midnight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/core/clock_fixture.h"

namespace vz::test {
namespace {

struct AlarmCase {
  const char* name;
  int hour, minute;
  friend void PrintTo(const AlarmCase& c, std::ostream* os) { *os << c.name; }
};

class ClockDayTest : public ClockTest, public ::testing::WithParamInterface<AlarmCase> {
 protected:
  // What the digits show, as "hh:mm AM"; empty while a high-score table covers them
  // or the clock face is not up.
  std::string face() const {
    const Scene& s = m.scene;
    const PictureBanks& b = m.display.banks;
    if (s.scores.visible || m.clock.time_mode != 1 || m.clock.alarm_time_shown != 0) return {};
    auto digit = [&](int k) {
      return static_cast<char>(
          '0' + (std::find(b.i_digi.begin(), b.i_digi.end(), s.digit[k].pic) - b.i_digi.begin()));
    };
    std::string out = {s.digit[0].visible ? '1' : '0', digit(1), ':', digit(2), digit(3), ' '};
    return out + (s.ampm.pic == b.i_ampm[1] ? "PM" : "AM");
  }

  static std::string twelve_hour(int minute_of_day) {
    const int h = minute_of_day / 60 % 24;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d %s", h % 12 == 0 ? 12 : h % 12, minute_of_day % 60,
                  h < 12 ? "AM" : "PM");
    return text;
  }
};

TEST_P(ClockDayTest, RingsOnceInItsMinuteAndShowsEveryMinuteOnce) {
  const AlarmCase& alarm = GetParam();
  store_alarm(alarm.hour, alarm.minute, 1);
  constexpr int kStartMinute = 23 * 60 + 30;  // the day runs from 23:30 to 23:30
  boot_at(23, 30, 0.5);

  std::vector<std::string> shown;  // each new reading of the face
  int rings = 0;
  int done_before = m.clock.alarm_done;
  host.on_frame = [&] {
    const std::string now = face();
    if (!now.empty() && (shown.empty() || shown.back() != now)) shown.push_back(now);
    if (m.clock.alarm_done == 1 && done_before == 0) ++rings;
    done_before = m.clock.alarm_done;
  };
  host.run_until(when(23, 29, 59.9, 1));

  EXPECT_EQ(rings, 1);
  const int day = alarm.hour * 60 + alarm.minute < kStartMinute ? 1 : 0;
  const double minute_start = when(alarm.hour, alarm.minute, 0, day);
  int ring_sounds = 0;
  for (const VirtualHost::SoundPlay& p : host.sounds) {
    std::string file = p.file;
    for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (file != "lk-val4.dat") continue;
    ++ring_sounds;
    EXPECT_GE(p.at_ms, minute_start);
    // The minute is checked at the top of each turn; a turn begun in its last
    // moments still holds the bell out 0.75 s before its sound.
    EXPECT_LT(p.at_ms, minute_start + 60'000 + 750);
  }
  EXPECT_GT(ring_sounds, 10);  // the bell rings on for the rest of the minute
  EXPECT_EQ(m.clock.alarm_ringing, 0);

  std::vector<std::string> expected;
  for (int k = 0; k < 24 * 60; ++k) expected.push_back(twelve_hour(kStartMinute + k));
  ASSERT_EQ(shown.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    ASSERT_EQ(shown[k], expected[k]) << "reading " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Alarm, ClockDayTest,
                         ::testing::Values(AlarmCase{"Midnight", 0, 0}, AlarmCase{"Noon", 12, 0},
                                           AlarmCase{"LastMinute", 23, 59}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vz::test
