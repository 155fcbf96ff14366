// SPDX-License-Identifier: MIT
#pragma once
// SDL's subsystems and hints are not made for two threads at once, and the audio
// output opens on a thread of its own: each start or stop of a subsystem holds this.

#include <mutex>

namespace vz {

inline std::mutex& sdl_lock() {
  static std::mutex lock;
  return lock;
}

}  // namespace vz
