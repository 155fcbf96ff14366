// SPDX-License-Identifier: MIT
#include <array>
#include <utility>

#include "clock/clock.h"
#include "core/machine.h"
#include "engine/engine.h"

namespace vz {

namespace {

using Track = std::array<int, 101>;

// Track codes besides the path positions 1..21.
constexpr int kUpperBalcony = -1;
constexpr int kLowerBalcony = -2;
constexpr int kLowerEmpties = -20;
constexpr int kFallen = 200;

constexpr int kOpening = 40;  // where the opening starts in every track
constexpr int kOpeningEnd = 63;

void fill(Track& t, int first, int last, int value) {
  for (int i = first; i <= last; ++i) t[i] = value;
}

// Entries first..last hold their index plus `offset`.
void fill_path(Track& t, int first, int last, int offset) {
  for (int i = first; i <= last; ++i) t[i] = i + offset;
}

// Keeps the codes, and the 22 and 23 that close a track, from being used as an index into tipo.
bool on_path(int v) {
  return v >= 1 && v <= 21;
}

// k has to be at least 1, as the entry before it tells what to hide. At entry 21 of track 1 the
// value is 22, off the path, so position 21 is hidden and nothing new is shown.
void step_track(Machine& m, const Track& track, int k, bool third) {
  Scene& s = m.scene;
  const int v = track[k];
  const int p = track[k - 1];
  if (v == kUpperBalcony) s.tip_bal[1].show();
  if (v == kLowerBalcony) s.tip_bal[2].show();
  // Jumps from the upper balcony enter the path at 1 and those from the lower at 3, so the balcony
  // empties as the jump begins.
  if (v == 1) s.tip_bal[1].hide();
  if (v == 3) s.tip_bal[2].hide();
  if (third && v == kLowerEmpties) s.tip_bal[2].hide();
  if (on_path(p)) s.tipo[p].hide();
  if (on_path(v)) s.tipo[v].show();
  if (v == kFallen) {
    s.muerto[3].show();
    s.muerto[4].show();
  }
  if (p == kFallen) {
    s.muerto[3].hide();
    s.muerto[4].hide();
  }
}

// Adds one to a loop index and wraps it from above `last` back to `first`.
void advance(int& idx, int first, int last) {
  if (++idx > last) idx = first;
}

}  // namespace

// Has to run before demo(), which would otherwise step through empty tracks.
void input_demo(Machine& m) {
  ClockState& c = m.clock;
  c.demo_cami = {};
  const std::pair<int, int> cami[] = {{0, 2},  {1, 2},  {2, 2},  {3, 1},  {5, 2},
                                      {6, 3},  {10, 2}, {40, 1}, {41, 1}, {42, 1},
                                      {47, 2}, {52, 1}, {56, 2}, {61, 1}};
  for (const auto& [i, v] : cami) c.demo_cami[i] = v;

  Track& t1 = c.demo_tipo1;
  t1 = {};
  t1[1] = kLowerBalcony;
  fill_path(t1, 2, 22, 1);
  fill(t1, 40, 41, kUpperBalcony);
  // Entries 42..53 become positions 1..12; the fall follows at 54, and the step to the empty entry
  // 55 clears it.
  fill_path(t1, 42, 53, -41);
  t1[54] = kFallen;
  fill(t1, 56, 57, kLowerBalcony);
  fill_path(t1, 61, 70, -58);

  Track& t2 = c.demo_tipo2;
  t2 = {};
  fill(t2, 7, 11, kLowerBalcony);
  fill_path(t2, 12, 32, -9);
  fill(t2, 46, 50, kLowerBalcony);
  fill_path(t2, 51, 71, -48);

  Track& t3 = c.demo_tipo3;
  t3 = {};
  fill(t3, 17, 21, kLowerBalcony);
  t3[22] = kLowerEmpties;
  t3[50] = kUpperBalcony;
  fill_path(t3, 51, 61, -50);
  t3[62] = kFallen;
}

void demo(Machine& m) {
  ClockState& c = m.clock;
  // Both are zero at first and after restart_demo(); the loop below never brings them back to 0.
  if (c.demo_idx_cami == 0 && c.demo_idx_1 == 0) {
    c.demo_idx_cami = c.demo_idx_1 = c.demo_idx_2 = c.demo_idx_3 = kOpening;
  }
  const bool opening = c.demo_idx_cami >= kOpening;
  ++c.demo_idx_1;
  if (opening) {
    ++c.demo_idx_2;
    ++c.demo_idx_3;
    if (++c.demo_idx_cami > kOpeningEnd) {
      // Into the loop; the jumpers on the path carry on, each on the other track.
      c.demo_idx_cami = 5;
      // Step 63 left jumpers at 5 on track 1 and at 15 on track 2. Entry 15 moves 15 to 16 on
      // track 1 and 5 to 6 on track 2, so neither jumps.
      c.demo_idx_1 = c.demo_idx_2 = c.demo_idx_3 = 15;
    }
  } else {
    // Tracks 1 and 2 take 20 steps a round, track 3 and the stretcher 10, so the whole scene
    // repeats after 20.
    if (c.demo_idx_1 > 21) c.demo_idx_1 = 2;
    advance(c.demo_idx_2, 12, 31);
    advance(c.demo_idx_3, 17, 26);
    advance(c.demo_idx_cami, 2, 11);
  }
  step_track(m, c.demo_tipo1, c.demo_idx_1, false);
  step_track(m, c.demo_tipo2, c.demo_idx_2, false);
  step_track(m, c.demo_tipo3, c.demo_idx_3, true);
  // An entry of 0 leaves the stretcher where it is.
  if (const int pos = c.demo_cami[c.demo_idx_cami]; pos != 0) put_stretcher(m, pos);
}

}  // namespace vz
