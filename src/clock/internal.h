// SPDX-License-Identifier: MIT
#pragma once
// Helpers shared by the clock side's own sources.

namespace vz {

struct Machine;

// Whether the local time is in the alarm minute (alarm hour and minute, 24-hour).
bool is_alarm_minute(Machine& m);
// Seconds from a seconds-since-midnight stamp to now; a stamp taken before the last
// midnight counts on from it instead of coming out negative.
double seconds_since(Machine& m, double stamp);
// A complete TIME press and release, as the automatic returns to the clock make it.
void press_time(Machine& m);

}  // namespace vz
