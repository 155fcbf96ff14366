// SPDX-License-Identifier: MIT
// Listens to what a PulseAudio server plays (the default sink's monitor) and says
// which of the given sounds it heard, when and how whole:
//   vz_sound_probe [--source NAME] WAV...
//   vz_sound_probe --now     prints the monotonic clock, in ms, and ends
// It prints "recording MS" each time the sink's sound has begun to come (it waits for
// a server that is not there yet, and records again after a restart), then a line
// per sound:
//   NAME START_MS LENGTH_MS EXPECTED_MS HZ GAPS LONGEST_GAP_MS whole|cut
// NAME is the file's name in lower case ("?" for a sound that is none of them),
// START_MS on CLOCK_MONOTONIC, EXPECTED_MS the file's own length, GAPS the silences
// inside it that the file does not have.
#include <SDL.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "posix/clock.h"
#include "tests/support/sound_scan.h"

namespace {

using vz::test::HeardSound;
using vz::test::SoundTemplate;
using vz::test::Tone;

constexpr int kRate = 44100;
constexpr int kChunk = kRate / 200;  // 5 ms: a sound's start is placed to about that

bool load_template(const std::string& path, SoundTemplate& out) {
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) return false;
  SDL_AudioCVT cvt;
  SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, spec.freq);
  std::vector<Uint8> bytes(buf, buf + len);
  SDL_FreeWAV(buf);
  bytes.resize(static_cast<std::size_t>(len) * std::max(1, cvt.len_mult));
  cvt.len = static_cast<int>(len);
  cvt.buf = bytes.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
  bytes.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : static_cast<int>(len)));
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<Uint8*>(samples.data()));
  out.tones = vz::test::tones_of(samples, spec.freq);
  std::string name = path.substr(path.rfind('/') + 1);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  out.name = name;
  return !out.tones.empty();
}

// Records until the server goes away, printing what it heard.
void record(pa_simple* s, const std::vector<SoundTemplate>& known) {
  vz::test::ToneTracker tracker(kRate);
  vz::test::SoundMatcher matcher(known);
  std::vector<std::int16_t> chunk(kChunk);
  // Sample n left the sink at offset + n / rate: the earliest any chunk was read at,
  // less the samples before its end.
  double offset = std::numeric_limits<double>::max();
  std::int64_t samples = 0;
  std::vector<Tone> tones;
  std::vector<HeardSound> heard;
  auto print = [&] {
    for (const HeardSound& h : heard) {
      std::printf("%s %.1f %.1f %.1f %.0f %d %.1f %s\n", h.name.c_str(), offset + h.start * 1e3,
                  h.length * 1e3, h.expected * 1e3, h.hz, h.gaps, h.longest_gap * 1e3,
                  h.whole ? "whole" : "cut");
    }
    std::fflush(stdout);
    heard.clear();
  };
  int error = 0;
  while (pa_simple_read(s, chunk.data(), chunk.size() * 2, &error) >= 0) {
    if (samples == 0) {
      // A null sink renders two seconds ahead until a client asks for less: its first
      // samples for this probe come once it keeps time.
      std::printf("recording %.1f\n", vz::monotonic_now_ms());
    }
    samples += kChunk;
    offset = std::min(offset, vz::monotonic_now_ms() - samples * 1e3 / kRate);
    tracker.feed(chunk.data(), chunk.size(), tones);
    for (const Tone& t : tones) matcher.add(t, heard);
    tones.clear();
    if (!tracker.sounding()) matcher.quiet(tracker.now(), heard);
    print();
  }
  tracker.finish(tones);
  for (const Tone& t : tones) matcher.add(t, heard);
  matcher.finish(heard);
  print();
}

}  // namespace

int main(int argc, char** argv) {
  std::string source = "@DEFAULT_MONITOR@";
  std::vector<SoundTemplate> known;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--now") {
      std::printf("%.1f\n", vz::monotonic_now_ms());
      return 0;
    }
    if (arg == "--source" && i + 1 < argc) {
      source = argv[++i];
      continue;
    }
    SoundTemplate t;
    if (!load_template(arg, t)) {
      std::fprintf(stderr, "vz_sound_probe: no tones in %s\n", arg.c_str());
      return 2;
    }
    known.push_back(std::move(t));
  }
  const pa_sample_spec spec{PA_SAMPLE_S16NE, kRate, 1};
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<std::uint32_t>(-1);
  attr.fragsize = kChunk * 2;
  for (;;) {
    int error = 0;
    pa_simple* s = pa_simple_new(nullptr, "vz_sound_probe", PA_STREAM_RECORD, source.c_str(),
                                 "probe", &spec, nullptr, &attr, &error);
    if (!s) {
      // No server yet, or it is restarting.
      vz::sleep_until_ms(vz::monotonic_now_ms() + 50);
      continue;
    }
    record(s, known);
    pa_simple_free(s);
  }
}
