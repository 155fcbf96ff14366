// SPDX-License-Identifier: MIT
// The joystick reader's status text, whatever it says: one poll moves the stretcher
// at most one place and keeps it on the device, and the poll at rest that follows
// lets every button go.
#include <cstdlib>
#include <string>

#include "display/display.h"
#include "engine/engine.h"
#include "input/input.h"
#include "input/input_dialog.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz;
  using namespace vz::fuzz;
  FuzzMachine fm;
  Machine& m = fm.m;
  const std::string status(as_text(data, size));
  fm.run([&] {
    input_defaults(m);  // buttons to the right, stick left to the left
    m.engine.game_mode = 1;
    m.engine.cami_pos = 2;
    mueve_cami(m);
    fm.host.joystick = status;
    t_joy_Timer(m);
    const int moved = m.engine.cami_pos;
    check(moved >= 1 && moved <= 3 && std::abs(moved - 2) <= 1,
          "stretcher moved to " + std::to_string(moved));
    fm.host.joystick = "X3Y3B0";
    t_joy_Timer(m);
    const InputState& in = m.input;
    check(in.joy_left_held == 0 && in.joy_right_held == 0, "a joystick input still held at rest");
    check(m.engine.left_down == 0 && m.engine.right_down == 0,
          "a device button still down at rest");
    check(m.engine.cami_pos == moved, "the stretcher moved at rest");
  });
  return 0;
}
