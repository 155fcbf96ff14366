// SPDX-License-Identifier: MIT
#pragma once
// The machine on the clock side: booted at a chosen local time, with helpers that
// put it into a game or just after one the way the game's own handlers would.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "clock/clock.h"
#include "tests/support/machine_fixture.h"

namespace vz::test {

// A game press: the clock stops and the demonstration will start from its opening.
inline void start_game(Machine& mm) {
  mm.clock.demo_idx_cami = mm.clock.demo_idx_1 = mm.clock.demo_idx_2 = mm.clock.demo_idx_3 = 0;
  mm.clock.game_over_at = kNoReturnPending;
  mm.host.enable_timer(TimerId::tim_fuego, false);
  mm.clock.time_mode = 0;
  mm.engine.game_mode = 1;
}
// The last miss of a game: the result stays on screen and the clock ticks again.
inline void end_game(Machine& mm) {
  mm.engine.game_mode = 0;
  mm.clock.time_mode = 0;
  mm.scene.miss.show();
  mm.clock.game_over_at = mm.host.seconds_since_midnight();
  mm.host.enable_timer(TimerId::tim_fuego, true);
}

class ClockTest : public MachineTest {
 protected:
  // Boots at local time h:mi:s, which is virtual instant 0.
  void boot_at(int h, int mi, double s = 0, bool click_start = true) {
    boot_s_ = h * 3600.0 + mi * 60.0 + s;
    host.set_local_time(h, mi, s);
    boot(click_start);
  }
  // The virtual instant of local time h:mi:s, `day` days after the boot day.
  double when(int h, int mi, double s = 0, int day = 0) const {
    return (day * 86400.0 + h * 3600.0 + mi * 60.0 + s - boot_s_) * 1000.0;
  }
  void store_alarm(int h, int mi, int on) {
    host.store().set("Alarm", "Hora", std::to_string(h));
    host.store().set("Alarm", "Minuto", std::to_string(mi));
    host.store().set("Alarm", "Active", std::to_string(on));
  }

  // Runs until `cond` is seen, looking every `step_ms` (a ring runs inside one long
  // tick, so no finished event gives host.run_until a chance to look); false when it
  // never held up to `limit`.
  bool run_until_seen(const std::function<bool()>& cond, double limit, double step_ms = 50) {
    for (double t = host.now();; t = std::min(t + step_ms, limit)) {
      host.run_until(t);
      if (cond()) return true;
      if (t >= limit) return false;
    }
  }
  bool ringing() const { return m.clock.alarm_ringing == 1; }
  // Which rescuer picture the figure shows; -1 when it is hidden.
  int bombero_picture() const {
    if (!m.scene.bombero.visible) return -1;
    const auto& bank = m.display.banks.i_bombe;
    return static_cast<int>(std::find(bank.begin(), bank.end(), m.scene.bombero.pic) -
                            bank.begin());
  }

  // Every LCD segment, in a fixed order (the buttons are left out).
  std::vector<Sprite> segments() const {
    std::vector<Sprite> out;
    m.scene.for_each([&](const Sprite& s) { out.push_back(s); });
    out.resize(out.size() - 7);  // the seven device buttons come last
    return out;
  }
  // No segment lit: the stretcher boxes (always shown) hold no bearers, the smoke no puffs.
  bool screen_dark() const {
    for (int k = 1; k <= 3; ++k) {
      if (stretcher_at(k)) return false;
    }
    if (m.scene.s_fuego.pic != m.display.banks.i_fuego[0]) return false;
    for (const Sprite& s : segments()) {
      const Art a = s.pic.art;
      const bool always_shown =
          a == Art::cami1 || a == Art::cami2 || a == Art::cami3 || a == Art::fuego;
      if (s.visible && !always_shown) return false;
    }
    return true;
  }

  double boot_s_ = 0;
};

}  // namespace vz::test
