// SPDX-License-Identifier: MIT
#pragma once
// File operations of the real host, in plain C++ so the test host can share them.

#include <optional>
#include <string>

namespace vz {

// The regular file in `dir` whose name equals `name` without regard to ASCII case.
std::optional<std::string> find_file_nocase(const std::string& dir, const std::string& name);
// Reads the file to its end; false when it cannot be opened or read.
bool read_whole_file(const std::string& path);
// No sound plays longer than this: the longest sound the program ships (game over,
// about 2 s) and a margin. A damaged header cannot hold the program up for longer.
inline constexpr double kMaxSoundMs = 3000;

// Playing time in ms of the samples a RIFF WAVE file holds (not what its header
// promises), at most kMaxSoundMs; 0 when it is not one or cannot be timed.
double wav_length_ms(const std::string& path);

}  // namespace vz
