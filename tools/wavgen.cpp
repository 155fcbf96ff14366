// SPDX-License-Identifier: MIT
// Generates the program's six sound data files: piezo-beeper sounds as RIFF WAVE,
// mono, 22050 Hz, 16-bit. Usage: vz_wavgen OUTPUT_DIR
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Synthesises each sound from a list of notes and writes it to disk as one file. main holds the
// note tables and passes them one by one to write_wav, which has render append every note to a
// single sample buffer, then writes the header and the buffer. The buffer is filled first because
// the header needs its size.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Note {
  double hz;  // 0: silence
  double ms;
  double decay;  // envelope time constant in ms; 0 holds the level
};

// A band-limited square wave: the odd harmonics below the Nyquist frequency.
double square(double hz, double t) {
  // At 3200 Hz only k = 1 and 3 pass, as 5 * 3200 exceeds 11025; higher harmonics would alias.
  double v = 0;
  for (int k = 1; k * hz < kRate / 2.0; k += 2) v += std::sin(2 * kPi * k * hz * t) / k;
  return v * 4 / kPi;
}

void render(std::vector<std::int16_t>& out, const Note& n) {
  // Truncates, so 30 ms gives 661 samples, not 661.5.
  const int count = static_cast<int>(n.ms * kRate / 1000);
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double ms = t * 1000;
    // Phase restarts at zero for each note, so a 2 ms rise and a 3 ms fall keep the joins from
    // clicking.
    const double attack = std::min(1.0, ms / 2.0);
    const double release = std::min(1.0, (n.ms - ms) / 3.0);
    const double decay = n.decay > 0 ? std::exp(-ms / n.decay) : 1.0;
    // The hz test also protects square, whose loop would never end at 0 Hz. The 0.28 keeps peaks
    // far inside the 16-bit range.
    const double v = n.hz > 0 ? 0.28 * attack * release * decay * square(n.hz, t) : 0;
    out.push_back(static_cast<std::int16_t>(std::lround(v * 32767)));
  }
}

bool write_wav(const std::string& path, const std::vector<Note>& notes) {
  std::vector<std::int16_t> samples;
  for (const Note& n : notes) render(samples, n);
  const std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
  std::ofstream f(path, std::ios::binary);
  // Copies the bytes in host order; WAVE fields are little-endian, so the host must be too.
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  // Counts all that follows this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header,
  // then the samples.
  u32(36 + data);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(data);
  f.write(reinterpret_cast<const char*>(samples.data()), data);
  // Stream errors stick, so this one test also catches a failed open.
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vz_wavgen OUTPUT_DIR\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";

  std::vector<Note> warble;  // two tones alternating every 30 ms
  // 26 notes of 30 ms, starting at 3200 Hz, last 780 ms; the silence below rounds that to 800.
  for (int i = 0; i < 26; ++i) warble.push_back({i % 2 ? 2400.0 : 3200.0, 30, 0});
  warble.push_back({0, 20, 0});

  const struct {
    const char* name;
    std::vector<Note> notes;
  } sounds[] = {
      {"LK-Vt4.Dat", {{2500, 20, 8}}},   // step tick
      {"LK-Vb4.Dat", {{3000, 60, 30}}},  // point
      {"LK-Vbp4.Dat",
       {{1568, 220, 0},
        {0, 40, 0},
        {1319, 220, 0},
        {0, 40, 0},  // miss
        {1047, 280, 0}}},
      {"LK-Vbf4.Dat",
       {{1568, 240, 0},
        {0, 40, 0},
        {1397, 240, 0},
        {0, 40, 0},  // game over
        {1319, 240, 0},
        {0, 40, 0},
        {1175, 240, 0},
        {0, 40, 0},
        {1047, 380, 0},
        {0, 40, 0},
        {784, 500, 260}}},
      {"LK-Vbl4.Dat", {{2800, 300, 0}}},  // bonus blink
      {"LK-Val4.Dat", warble},            // alarm ring
  };
  for (const auto& s : sounds) {
    // The directory must already exist, since opening a file doesn't create it. The first failure
    // stops the run and leaves earlier files in place.
    if (!write_wav(dir + s.name, s.notes)) {
      std::fprintf(stderr, "vz_wavgen: cannot write %s%s\n", dir.c_str(), s.name);
      return 1;
    }
  }
  return 0;
}
