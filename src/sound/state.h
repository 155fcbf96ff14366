// SPDX-License-Identifier: MIT
#pragma once

namespace vz {

struct SoundState {
  int sound_on = 0;
  int sound_busy = 0;
  int snd_flags = 0;
  double last_point_snd_ms = 0;
};

}  // namespace vz
