#pragma once
// File operations of the real host, in plain C++ so the test host can share them.

#include <optional>
#include <string>

namespace vz {

// The regular file in `dir` whose name equals `name` without regard to ASCII case.
std::optional<std::string> find_file_nocase(const std::string& dir, const std::string& name);
bool copy_file_over(const std::string& from, const std::string& to);
bool delete_file_at(const std::string& path);
// Playing time of a RIFF WAVE file in ms; 0 when it is not one.
double wav_length_ms(const std::string& path);

}  // namespace vz
