// SPDX-License-Identifier: MIT
// New people at the two windows of the building: how many may be in play and how
// likely a newcomer is rise with the score in fixed tiers. The ALARM set animation
// has newcomers of its own.
#include <array>

#include "core/machine.h"
#include "engine/engine.h"
#include "sound/sound.h"

namespace vz {

namespace {

struct Chance {
  int below;  // only while fewer than this many are in play
  int range;  // a draw in 0..range-1 ...
  int value;  // ... that must come out as this
};

struct Tier {
  int from_score;
  int wait_few, wait_many;  // range of the lower window's wait: under two in play / otherwise
  std::array<Chance, 2> chances;
};

constexpr Chance kNone{0, 0, 0};

// Below 10 points nobody new comes while anybody is in play.
constexpr Tier kTiers[] = {
    {10, 3, 8, {{{2, 4, 2}, kNone}}},      {20, 3, 8, {{{3, 4, 2}, kNone}}},
    {30, 6, 7, {{{3, 5, 2}, {4, 6, 2}}}},  {130, 6, 7, {{{4, 4, 2}, {5, 7, 2}}}},
    {230, 6, 7, {{{4, 4, 2}, {5, 6, 2}}}}, {330, 6, 7, {{{5, 4, 2}, {6, 5, 2}}}},
    {430, 6, 7, {{{5, 3, 1}, {6, 4, 2}}}}, {530, 6, 7, {{{6, 3, 1}, {7, 5, 2}}}},
    {630, 6, 7, {{{6, 3, 1}, {7, 4, 2}}}}, {730, 6, 7, {{{7, 3, 1}, {8, 5, 2}}}},
    {830, 6, 7, {{{7, 3, 1}, {8, 4, 2}}}}, {930, 6, 7, {{{7, 2, 0}, {8, 3, 1}}}},
};

const Tier* tier_of(const EngineState& e) {
  if (e.score_rolled == 1) return &kTiers[std::size(kTiers) - 1];
  const Tier* found = nullptr;
  for (const Tier& t : kTiers) {
    if (e.score >= t.from_score) found = &t;
  }
  return found;
}

int draw(Machine& m, int range) {
  return static_cast<int>(m.host.random() * range);
}

// Puts the newcomer at a window; `wait` is the countdown the lower window would get.
void place(Machine& m, int wait) {
  EngineState& e = m.engine;
  TipoStates& ts = e.tipo_state;
  if (wait < 2) wait = 2;
  const int r = draw(m, 2);
  // The lower window also takes somebody while the upper person is about to jump
  // and the new one will wait long.
  if (e.game_mode == 2 && ts[-2] == 0 && (e.force_low_slot == 1 || r == 1) &&
      (ts[-1] == 0 || (ts[-1] < 3 && wait > 4))) {
    ts[-2] = wait;
    m.scene.tip_bal[2].show();
  } else if (ts[-1] == 0) {
    ts[-1] = 2;
    m.scene.tip_bal[1].show();
  } else {
    return;
  }
  ++e.jumpers_out;
  step_tick(m);
}

}  // namespace

void al_set_addtipo(Machine& m) {
  EngineState& e = m.engine;
  TipoStates& t = e.tipo_state;
  m.host.reseed_from_time();
  int d = 3;
  if (e.jumpers_out < 1) {
    e.spawn_hold = 0;
    e.force_low_slot = 1;
  } else {
    d = 1 + draw(m, e.jumpers_out < 2 ? 3 : 7);
    e.force_low_slot = 0;
    if (!(draw(m, 6) == 2 && e.jumpers_out < 4)) return;
  }
  if (d < 2) d = 2;
  const bool heads = draw(m, 2) == 1;
  if (t[-2] == 0 && (heads || e.force_low_slot == 1) && (t[-1] == 0 || (d > 4 && t[-1] < 3))) {
    t[-2] = d;
    m.scene.tip_bal[2].show();
  } else if (t[-1] == 0 && e.jumpers_out < 3) {
    t[-1] = 2;
    m.scene.tip_bal[1].show();
  } else {
    return;
  }
  ++e.jumpers_out;
}

void addtipo(Machine& m) {
  EngineState& e = m.engine;
  m.host.reseed_from_time();
  if (e.jumpers_out < 1) {
    e.spawn_hold = 0;
    e.force_low_slot = 1;
    place(m, 2);
    return;
  }
  // A hold set at a hundred lasts until few are left (at exactly 350 only an empty
  // field ends it).
  if (e.spawn_hold == 1 && e.score < 350 && e.jumpers_out < 2) e.spawn_hold = 0;
  if (e.spawn_hold == 1 && e.score > 350 && e.jumpers_out < 3) e.spawn_hold = 0;
  if (e.spawn_hold == 1) return;

  const Tier* t = tier_of(e);
  if (!t) return;
  const int wait = draw(m, e.jumpers_out < 2 ? t->wait_few : t->wait_many) + 1;
  e.force_low_slot = 0;
  for (const Chance& c : t->chances) {
    if (c.range == 0) break;
    // Both halves are always evaluated: every chance takes its draw.
    const bool room = e.jumpers_out < c.below;
    const bool lucky = draw(m, c.range) == c.value;
    if (room && lucky) {
      place(m, wait);
      return;
    }
  }
}

}  // namespace vz
