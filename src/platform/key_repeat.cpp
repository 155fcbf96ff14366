// SPDX-License-Identifier: MIT
#include "platform/key_repeat.h"

#include <utility>

namespace vz {

std::optional<KeyRelease> ReleaseHold::hold(const KeyRelease& r) {
  return std::exchange(held_, r);
}

std::optional<KeyRelease> ReleaseHold::press(unsigned scan, unsigned long time) {
  // Without a scan code (a synthetic event) nothing can be paired.
  if (held_ && scan != 0 && held_->scan == scan && held_->time == time) {
    held_.reset();
    return std::nullopt;
  }
  return take();
}

std::optional<KeyRelease> ReleaseHold::take() {
  return std::exchange(held_, std::nullopt);
}

}  // namespace vz
