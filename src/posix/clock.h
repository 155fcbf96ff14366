// SPDX-License-Identifier: MIT
#pragma once
// The monotonic clock of the real host, and a sleep that lets nothing run.

namespace vz {

double monotonic_now_ms();
// Sleeps to an absolute deadline on the monotonic clock (no busy loop).
void sleep_until_ms(double deadline_ms);

}  // namespace vz
