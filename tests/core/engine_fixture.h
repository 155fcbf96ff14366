// SPDX-License-Identifier: MIT
#pragma once
// A machine with a game running inside the GAME button's release handler.

#include <functional>
#include <utility>

#include "core/machine.h"
#include "display/display.h"
#include "engine/engine.h"
#include "tests/support/machine_fixture.h"

namespace vz::test {

// Press and release instants of the game button used by GameTest::start_game.
inline constexpr double kPress = 100, kRelease = 200;

// The instant of phase p (1..3) of cycle n, while the pace is still 200 ms: a
// 300 ms start pause, then a pause before each phase.
constexpr double phase_at(int cycle, int phase) {
  return kRelease + 300 + 600.0 * (cycle - 1) + 200.0 * phase;
}

class GameTest : public MachineTest {
 protected:
  // Boots, presses GAME A (1) or GAME B (2) at kPress and lets it go at kRelease;
  // the game then runs inside that release. The extended high-score tables are off.
  void start_game(int game) {
    host.store().set("Setup", "Extended HiScore", "0");
    boot();
    const DeviceButton b = game == 1 ? DeviceButton::game_a : DeviceButton::game_b;
    press(kPress, b);
    host.at(kRelease, [this, b] {
      device_mouse_up(m, b, 0);
      loop_returned_at = host.now();
    });
  }

  // Puts a jumper state at path position k, segment included (machine thread only).
  void put_tipo(int k, int v) {
    m.engine.tipo_state[k] = v;
    m.scene.tipo[k].visible = v != 0;
  }

  // Moves the stretcher without pressing a button (machine thread only).
  void place_stretcher(int k) {
    m.engine.cami_pos = k;
    mueve_cami(m);
  }

  void at(double t, std::function<void()> fn) { host.at(t, std::move(fn)); }

  // When the release handler, and with it the game loop, returned; -1 while running.
  double loop_returned_at = -1;
};

}  // namespace vz::test
