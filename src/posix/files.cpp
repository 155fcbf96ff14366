// SPDX-License-Identifier: MIT
#include "posix/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace vz {

namespace fs = std::filesystem;

namespace {
// Finds a file by name whatever its case, reads a file through without keeping its bytes, and
// times the samples of a WAV file. The three share no state; a miss shows as nullopt, false or 0.
// The timing walks the chunks in file order and needs the format before the samples.
bool same_nocase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

std::optional<std::string> find_file_nocase(const std::string& dir, const std::string& name) {
  std::error_code ec;
  const fs::path exact = fs::path(dir) / name;
  // The exact name wins, so directory order matters only among names that differ in case.
  if (fs::is_regular_file(exact, ec)) return exact.string();
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (same_nocase(entry.path().filename().string(), name) && entry.is_regular_file(ec)) {
      return entry.path().string();
    }
  }
  return std::nullopt;
}

bool read_whole_file(const std::string& path) {
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  char buf[65536];
  ssize_t n;
  while ((n = ::read(in, buf, sizeof buf)) != 0) {
    // An interrupted read is tried again; another error leaves n negative, and the result is
    // false.
    if (n < 0 && errno != EINTR) break;
  }
  ::close(in);
  return n == 0;
}

double wav_length_ms(const std::string& path) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  // Opened at its end, the file gives its size here.
  const std::streamoff file_size = f.tellg();
  f.seekg(0);
  char riff[12];
  if (!f.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4)) {
    return 0;
  }
  // The headers' fields are little-endian.
  const auto le = [](const char* p, int bytes) {
    std::uint32_t v = 0;
    // From the highest byte down: 44 AC gives 0xAC, then 0xAC44 = 44100.
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(p[i]);
    return v;
  };
  double bytes_per_s = 0;
  char chunk[8];
  while (f.read(chunk, 8)) {
    const std::uint32_t size = le(chunk + 4, 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      char fmt[16];
      if (!f.read(fmt, 16)) return 0;
      // Samples play at the sample rate, frame by frame, whatever the header's byte
      // rate says; only compressed formats need that byte rate.
      const std::uint32_t tag = le(fmt, 2);
      const bool linear = tag == 1 || tag == 3 || tag == 6 || tag == 7 || tag == 0xFFFE;
      // 44100 frames a second of 4 bytes each make 176400 bytes a second.
      bytes_per_s = linear ? static_cast<double>(le(fmt + 4, 4)) * le(fmt + 12, 2) : le(fmt + 8, 4);
      // Sixteen bytes are read already, and an odd-sized chunk has a pad byte: size 18 skips 2
      // more.
      f.seekg(static_cast<std::streamoff>(size) - 16 + (size & 1), std::ios::cur);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Zero also when the samples come before any format chunk.
      if (bytes_per_s <= 0) return 0;
      // Streamed files give 0xFFFFFFFF for "length unknown"; cut files give less than they say.
      const std::streamoff present = std::min<std::streamoff>(size, file_size - f.tellg());
      // 88200 bytes at 176400 a second give 500 ms.
      return std::min(static_cast<double>(present) * 1000.0 / bytes_per_s, kMaxSoundMs);
    } else {
      f.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);
    }
  }
  return 0;
}

}  // namespace vz
