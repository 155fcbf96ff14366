// SPDX-License-Identifier: MIT
#pragma once
// When the sound player tries its audio output again, and what it tells the log.
// A lost output is tried again at once and then twice a second for a while (a sound
// server that restarts is back within a second); an output missing for longer, or
// from the start, only every few seconds. Attempts are made when a sound is asked
// for, so a program that plays nothing tries nothing.

#include <string>

namespace vz {

class AudioRetry {
 public:
  static constexpr double kQuickMs = 500;      // between attempts soon after a loss
  static constexpr double kQuickForMs = 5000;  // how long after a loss
  static constexpr double kCalmMs = 3000;      // between attempts after that

  // The output could not be opened, or failed while in use, at `now_ms`. Returns the
  // log line for a change of state ("" when the state stays the same).
  std::string failed(double now_ms, const std::string& why);
  // The output opened; returns the log line for a change of state.
  std::string opened();
  // Whether an attempt to open may start now.
  bool due(double now_ms) const { return now_ms >= next_ms_; }

 private:
  enum class State { unknown, working, lost, missing };
  State state_ = State::unknown;
  double lost_at_ms_ = 0;
  double next_ms_ = 0;
};

}  // namespace vz
