// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "platform/audio_retry.h"

namespace vz {
namespace {

// The pace of attempts to open the audio output, and the log's lines, through a
// missing output at start, its arrival, a loss, a quick return, a loss that lasts and
// a late return. After each step the next attempt is due at `next_ms`, not before.
TEST(AudioRetry, CalmPaceAndOneLinePerChange) {
  enum Step { fail, open };
  const struct {
    Step step;
    double at_ms;
    const char* line;
    double next_ms;
  } script[] = {
      {fail, 0, "no audio device: refused", 3000},
      {fail, 3000, "", 6000},  // still missing: said once
      {fail, 6100, "", 9100},
      {open, 9100, "audio device back", 0},
      {fail, 20000, "audio device lost: refused", 20000},  // it may be back already
      {fail, 20001, "", 20501},
      {fail, 20501, "", 21001},
      {open, 21001, "audio device back", 0},
      {fail, 30000, "audio device lost: refused", 30000},
      {fail, 30000, "", 30500},
      {fail, 34600, "", 35100},
      {fail, 35100, "audio device still missing: refused", 38100},  // 5 s after the loss
      {fail, 38100, "", 41100},
      {open, 41100, "audio device back", 0},
      {open, 41200, "", 0},  // no change
  };
  AudioRetry retry;
  for (const auto& s : script) {
    SCOPED_TRACE(s.at_ms);
    const std::string line = s.step == fail ? retry.failed(s.at_ms, "refused") : retry.opened();
    EXPECT_EQ(line, s.line);
    if (s.step == open) continue;
    EXPECT_FALSE(retry.due(s.next_ms - 1));
    EXPECT_TRUE(retry.due(s.next_ms));
  }
}

}  // namespace
}  // namespace vz
