#include "platform/joystick_reader.h"

namespace vz {

struct JoystickReader::Impl {};

JoystickReader::JoystickReader() : impl_(std::make_unique<Impl>()) {}
JoystickReader::~JoystickReader() = default;

bool JoystickReader::available() {
  return false;
}

std::string JoystickReader::status() {
  return "X3Y3B0";
}

}  // namespace vz
