// SPDX-License-Identifier: MIT
#pragma once
// A fresh machine on the virtual-time host, with a program directory holding the
// files the program needs, and helpers that schedule input at virtual instants.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/machine.h"
#include "input/mouse.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_host.h"

namespace vz::test {

// Puts the files the program checks at start-up into `dir`.
void fill_program_dir(const TempDir& dir);

// The options menu's item of that name as it would be shown now; throws when the
// menu has no such item.
MenuLine menu_item(const Machine& m, const char* name);

class MachineTest : public ::testing::Test {
 protected:
  MachineTest();

  // Runs the start-up on the machine thread (at the current virtual instant) and,
  // unless told otherwise, the click on the start picture; returns 10 ms later.
  void boot(bool click_start = true);

  // Mouse on the device's buttons at virtual instant t.
  void press(double t, DeviceButton b, int shift = 0);
  void release(double t, DeviceButton b, int shift = 0);
  void tap(double t, DeviceButton b, double hold_ms = 100);  // press, then release
  void click(double t, DeviceButton b);  // press, release and click (the small buttons)
  // Keyboard: Windows key codes (81 Q, 80 P, 49 "1"...).
  void key_down(double t, int code);
  void key_up(double t, int code);
  void key(double t, int code, double hold_ms = 100);
  void type(double t, char32_t ch);

  // What the display shows.
  std::vector<int> lit_tipos() const;  // lit path positions
  bool stretcher_at(int k) const;
  std::string digits() const;  // the three right-hand digit pictures, ' ' when blank

  TempDir dir;
  VirtualHost host;
  Machine m{host};
};

}  // namespace vz::test
