// SPDX-License-Identifier: MIT
#pragma once
// Where the sound player's samples go: a stream of the user's sound server
// (PulseAudio, or PipeWire's PulseAudio server), or else an audio device through
// SDL. Samples are always kAudioRate Hz, mono, 16-bit in the machine's byte order.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vz {

inline constexpr int kAudioRate = 22050;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Stops whatever plays and plays these samples; false when the output has failed
  // (why() says how).
  virtual bool start(const std::vector<std::uint8_t>& samples) = 0;
  // Nothing plays: the output stops its work until the next start.
  virtual void rest() = 0;
  virtual std::string why() const = 0;
};

// Opens the sound server's stream, else SDL's audio device (only SDL's when
// SDL_AUDIODRIVER names a driver). Blocks while it connects; nullptr and the
// reasons in `why` when neither opens.
std::unique_ptr<AudioOutput> open_audio_output(std::string& why);

}  // namespace vz
