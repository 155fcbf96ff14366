// SPDX-License-Identifier: MIT
#pragma once
// Plays one WAV file at a time, in the three modes the program uses.

#include <functional>
#include <memory>
#include <string>

#include "core/host.h"

namespace vz {

class SoundPlayer {
 public:
  SoundPlayer();
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Synchronous plays block (without letting events run) for the sound's length,
  // with or without an audio device. Failures are ignored.
  void play(const std::string& path, SoundMode mode);
  // Lets the audio output rest when nothing plays; the next play wakes it.
  void close_if_idle();
  // Starts opening the audio output on a thread of its own. A play never waits for
  // that longer than a moment: until the output is open, plays are silent.
  void begin_opening();
  // The file the last play call read (empty before the first).
  const std::string& last_file() const;
  // Told each sound's file and the moment (monotonic ms) it was handed to the output.
  void set_play_observer(std::function<void(const std::string&, double)> observe);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz
