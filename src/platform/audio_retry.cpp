// SPDX-License-Identifier: MIT
#include "platform/audio_retry.h"

namespace vz {

std::string AudioRetry::failed(double now_ms, const std::string& why) {
  std::string line;
  switch (state_) {
    case State::unknown:
      state_ = State::missing;
      line = "no audio device: " + why;
      break;
    case State::working:
      state_ = State::lost;
      lost_at_ms_ = now_ms;
      next_ms_ = now_ms;  // it may be back already
      // Returning here skips the delay set at the end, so due() already holds at this same time.
      return "audio device lost: " + why;
    case State::lost:
      if (now_ms - lost_at_ms_ >= kQuickForMs) {
        state_ = State::missing;
        line = "audio device still missing: " + why;
      }
      break;
    case State::missing:
      break;
  }
  // Uses the state as the switch left it: after a loss at 10000 ms, a failure at 14900 waits until
  // 15400, but one at 15000 turns to missing and waits until 18000.
  next_ms_ = now_ms + (state_ == State::lost ? kQuickMs : kCalmMs);
  return line;
}

std::string AudioRetry::opened() {
  // Taken before the state is overwritten; a first opening, from unknown, returns no line.
  const bool was_gone = state_ == State::lost || state_ == State::missing;
  state_ = State::working;
  return was_gone ? "audio device back" : "";
}

}  // namespace vz
