// SPDX-License-Identifier: MIT
#pragma once
// Reads the first joystick or game controller through SDL, as the status text the
// program's poll understands.

#include <memory>
#include <string>

namespace vz {

class JoystickReader {
 public:
  JoystickReader();
  ~JoystickReader();
  JoystickReader(const JoystickReader&) = delete;
  JoystickReader& operator=(const JoystickReader&) = delete;

  // Whether the reader could start.
  bool available();
  // "X" axis digit, "Y" axis digit, "B" button (0 none, 1 or 2): a centred
  // "X3Y3B0" when no device is attached. Cheap enough to call every millisecond;
  // devices plugged in or pulled out are noticed here.
  std::string status();
  // Whether the last status read was centred with no button: a poll then does nothing.
  bool at_rest() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz
