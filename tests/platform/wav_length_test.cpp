// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "posix/files.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

void put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i) & 0xff);
}

void put16(std::string& s, std::uint16_t v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>(v >> 8);
}

struct Header {
  std::uint32_t sample_rate = 22050;
  std::uint32_t byte_rate = 44100;
  std::uint16_t format = 1;  // PCM
};

// A mono 16-bit file whose header gives `declared` data bytes, followed by
// `present` bytes of samples.
std::string wav(Header h, std::uint32_t declared, std::uint32_t present) {
  std::string s = "RIFF";
  put32(s, 36 + declared);
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, h.format);
  put16(s, 1);
  put32(s, h.sample_rate);
  put32(s, h.byte_rate);
  put16(s, 2);
  put16(s, 16);
  s += "data";
  put32(s, declared);
  return s + std::string(present, '\x10');
}

// A header can promise more than the file holds: the length comes from the
// samples present, and no sound lasts longer than the cap.
TEST(WavLength, ComesFromTheDataPresentAndIsCapped) {
  constexpr std::uint32_t kSecond = 44100;  // bytes of 16-bit samples at 22050 Hz
  constexpr std::uint16_t kAdpcm = 2;
  std::mt19937 rng(3);
  std::string noise(5000, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  const struct {
    const char* name;
    std::string file;
    double ms;
  } cases[] = {
      {"intact", wav({}, kSecond, kSecond), 1000},
      {"truncated", wav({}, 2 * kSecond, kSecond / 2), 500},
      {"data size unknown", wav({}, 0xFFFFFFFF, kSecond / 4), 250},
      // Samples play at their sample rate, whatever the byte rate says.
      {"byte rate 1", wav({.byte_rate = 1}, kSecond, kSecond), 1000},
      {"byte rate 0", wav({.byte_rate = 0}, kSecond, kSecond), 1000},
      {"sample rate 1", wav({.sample_rate = 1}, kSecond, kSecond), kMaxSoundMs},
      {"sample rate 0", wav({.sample_rate = 0}, kSecond, kSecond), 0},
      // Compressed samples: only the byte rate tells their length.
      {"compressed, byte rate 1", wav({.byte_rate = 1, .format = kAdpcm}, kSecond, kSecond),
       kMaxSoundMs},
      {"compressed, byte rate 0", wav({.byte_rate = 0, .format = kAdpcm}, kSecond, kSecond), 0},
      {"random bytes", noise, 0},
      {"random bytes after a header", wav({}, 0xFFFFFFFF, 0).substr(0, 12) + noise, 0},
      {"empty", "", 0},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    dir.write("sound.wav", c.file);
    EXPECT_DOUBLE_EQ(wav_length_ms(dir.str() + "/sound.wav"), c.ms) << c.name;
  }
}

// The cap leaves room for every sound the program ships.
TEST(WavLength, EveryShippedSoundIsShorterThanTheCap) {
  for (const char* f :
       {"LK-Val4.Dat", "LK-Vt4.Dat", "LK-Vb4.Dat", "LK-Vbf4.Dat", "LK-Vbl4.Dat", "LK-Vbp4.Dat"}) {
    const double ms = wav_length_ms((std::filesystem::path(VZ_BUILD_DIR) / f).string());
    EXPECT_GT(ms, 0) << f;
    EXPECT_LT(ms, kMaxSoundMs - 500) << f;
  }
}

}  // namespace
}  // namespace vz
