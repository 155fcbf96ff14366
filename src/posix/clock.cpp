// SPDX-License-Identifier: MIT
#include "posix/clock.h"

#include <cerrno>
#include <cmath>
#include <ctime>

namespace vz {

// Reading and sleeping share CLOCK_MONOTONIC, so a deadline is a monotonic_now_ms() reading plus a
// delay.
double monotonic_now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

void sleep_until_ms(double deadline_ms) {
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(std::floor(deadline_ms / 1000.0));
  ts.tv_nsec = static_cast<long>((deadline_ms - ts.tv_sec * 1000.0) * 1e6);
  if (ts.tv_nsec >= 1000000000L) {
    ts.tv_sec += 1;
    ts.tv_nsec -= 1000000000L;
  }
  // The deadline is absolute, so a sleep interrupted by a signal resumes without growing longer.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

}  // namespace vz
