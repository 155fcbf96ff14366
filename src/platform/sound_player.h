#pragma once
// Plays one WAV file at a time, in the three modes the program uses.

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
  // Closes the audio device when nothing plays; the next play opens it again.
  void close_if_idle();
  // Starts SDL's audio part on a thread of its own.
  void begin_opening();
  // Waits until SDL's audio part has started (starting it here if it has not begun).
  void finish_opening();
  // The file the last play call read (empty before the first).
  const std::string& last_file() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz
