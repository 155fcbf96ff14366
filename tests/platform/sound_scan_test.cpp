// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/sound_scan.h"

namespace vz::test {
namespace {

// Builds recordings out of sine tones and silences and checks what the sound scanner makes of
// them. The same synthesis makes the reference sounds and the recordings, so no sound file is
// read. Samples go through a tone tracker, whose finished tones feed a matcher that names the
// sounds and measures their dropouts.
constexpr double kRate = 44100;

struct Note {
  double hz;  // 0: silence
  double ms;
};

// Each note restarts its sine at phase zero and its length is cut to whole samples: 20 ms gives
// 882, 7 ms gives 308.
std::vector<std::int16_t> render(const std::vector<Note>& notes) {
  std::vector<std::int16_t> out;
  for (const Note& n : notes) {
    const int count = static_cast<int>(n.ms * kRate / 1000);
    for (int i = 0; i < count; ++i) {
      const double v = n.hz > 0 ? 9000 * std::sin(2 * M_PI * n.hz * i / kRate) : 0;
      out.push_back(static_cast<std::int16_t>(std::lround(v)));
    }
  }
  return out;
}

std::vector<HeardSound> hear(const std::vector<Note>& recording) {
  // Order matters on a tie: after 100 ms of 1568 Hz, "miss" and "over" have got equally far, and
  // the matcher reports the one listed first.
  std::vector<SoundTemplate> known = {
      {"tick", tones_of(render({{2500, 20}}), kRate)},
      {"miss", tones_of(render({{1568, 220}, {0, 40}, {1319, 220}}), kRate)},
      {"over", tones_of(render({{1568, 240}, {0, 40}, {1397, 240}}), kRate)},
      {"warble", tones_of(render({{3200, 30}, {2400, 30}, {3200, 30}, {2400, 30}}), kRate)},
  };
  SoundMatcher matcher(known);
  ToneTracker tracker(kRate);
  std::vector<Tone> tones;
  std::vector<HeardSound> heard;
  const std::vector<std::int16_t> samples = render(recording);
  // Fed in chunks, as the probe records.
  for (std::size_t i = 0; i < samples.size(); i += 220) {
    tracker.feed(samples.data() + i, std::min<std::size_t>(220, samples.size() - i), tones);
    for (const Tone& t : tones) matcher.add(t, heard);
    tones.clear();
    // Must follow the adds: a tone just ended moves the matcher's last end forward, and without
    // that its own length would count as waiting time.
    if (!tracker.sounding()) matcher.quiet(tracker.now(), heard);
  }
  // A recording may stop in mid-tone, as the one ending on 1397 Hz does. The tracker has to give
  // up that tone before the matcher closes its open sounds.
  tracker.finish(tones);
  for (const Tone& t : tones) matcher.add(t, heard);
  matcher.finish(heard);
  return heard;
}

// The probe must see what a listener would notice, or the sound tests pass whatever
// comes out: each sound's name, whether it came whole, and silences that are not in
// its file.
TEST(SoundScan, NamesSoundsAndFindsDropouts) {
  struct Heard {
    std::string name;
    bool whole;
    int gaps;
    double longest_gap_ms;
  };
  // For the tick with a dropout, 8 ms heard is short of the 15 ms that counts as complete (20 less
  // 5 of slack), so the sound stays open; the 12 ms after the 7 ms silence complete it with one
  // gap.
  const struct {
    const char* what;
    std::vector<Note> recording;
    std::vector<Heard> expected;
  } cases[] = {
      {"a tick", {{0, 50}, {2500, 20}, {0, 50}}, {{"tick", true, 0, 0}}},
      {"a tick with a dropout",
       {{0, 50}, {2500, 8}, {0, 7}, {2500, 12}, {0, 50}},
       {{"tick", true, 1, 7}}},
      {"two tones, their silence 30 ms longer",
       {{0, 50}, {1568, 220}, {0, 70}, {1319, 220}, {0, 50}},
       {{"miss", true, 1, 30}}},
      {"two sounds that start alike",
       {{1568, 220}, {0, 40}, {1319, 220}, {0, 300}, {1568, 240}, {0, 40}, {1397, 240}},
       {{"miss", true, 0, 0}, {"over", true, 0, 0}}},
      {"a warble (changes of pitch, no silence)",
       {{0, 20}, {3200, 30}, {2400, 30}, {3200, 30}, {2400, 30}, {0, 20}},
       {{"warble", true, 0, 0}}},
      {"a miss cut off by a tick",
       {{1568, 100}, {2500, 20}, {0, 50}},
       {{"miss", false, 0, 0}, {"tick", true, 0, 0}}},
      {"a tone of no known sound", {{0, 20}, {700, 100}, {0, 20}}, {{"?", false, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<HeardSound> heard = hear(c.recording);
    // Stops the test on a mismatch, since the loop below indexes both lists.
    ASSERT_EQ(heard.size(), c.expected.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
      EXPECT_EQ(heard[i].name, c.expected[i].name);
      EXPECT_EQ(heard[i].whole, c.expected[i].whole);
      EXPECT_EQ(heard[i].gaps, c.expected[i].gaps);
      EXPECT_NEAR(heard[i].longest_gap * 1000, c.expected[i].longest_gap_ms, 1.5);
    }
  }
}

}  // namespace
}  // namespace vz::test
