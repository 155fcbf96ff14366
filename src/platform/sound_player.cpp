// SPDX-License-Identifier: MIT
#include "platform/sound_player.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <thread>
#include <vector>

#include "platform/audio_output.h"
#include "platform/audio_retry.h"
#include "platform/late_libs.h"
#include "platform/log.h"
#include "posix/clock.h"
#include "posix/files.h"

namespace vz {

namespace {

void log_change(const std::string& line) {
  if (!line.empty()) qCWarning(lc_audio) << line.c_str();
}

// The file's samples in the output's format, no longer than `length_ms` (the length
// the pauses are measured by); empty when it cannot be played.
std::vector<std::uint8_t> load_samples(const std::string& path, double length_ms) {
  const SdlLib* sdl = sdl_lib();
  if (!sdl) {
    qCWarning(lc_audio) << "cannot play" << path.c_str() << ": SDL cannot be loaded";
    return {};
  }
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!sdl->SDL_LoadWAV_RW(sdl->SDL_RWFromFile(path.c_str(), "rb"), 1, &spec, &buf, &len)) {
    qCWarning(lc_audio) << "cannot play" << path.c_str() << ":" << sdl->SDL_GetError();
    return {};
  }
  std::vector<std::uint8_t> out;
  SDL_AudioCVT cvt;
  if (sdl->SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1,
                             kAudioRate) >= 0) {
    out.assign(buf, buf + len);
    out.resize(static_cast<std::size_t>(len) * cvt.len_mult);
    cvt.len = static_cast<int>(len);
    cvt.buf = out.data();
    if (cvt.needed && sdl->SDL_ConvertAudio(&cvt) != 0) out.clear();
    out.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : static_cast<int>(len)));
  }
  sdl->SDL_FreeWAV(buf);
  const auto frames = static_cast<std::size_t>(length_ms / 1000 * kAudioRate + 1);
  out.resize(std::min(out.size(), frames * 2));
  return out;
}

}  // namespace

// What an attempt to open the audio output found.
struct Opened {
  std::unique_ptr<AudioOutput> output;
  std::string why;
};

struct SoundPlayer::Impl {
  // How long a play waits for an attempt to open the output: long enough for a sound
  // server that is there, short enough not to upset the game's rhythm.
  static constexpr double kAttemptWaitMs = 25;

  std::unique_ptr<AudioOutput> output;
  AudioRetry retry;
  // Opening can take a while (a server that takes the connection but does not answer:
  // over a minute): done on a thread of its own, which owns all it uses, so that a
  // player let go need not wait for it.
  std::thread opener;
  std::future<Opened> opening;
  bool began = false;    // the first attempt has begun
  bool overdue = false;  // the attempt under way outlasted a play's wait
  std::map<std::string, std::vector<std::uint8_t>> cache;
  double busy_until_ms = 0;
  std::string last_file;
  std::function<void(const std::string&, double)> observe;

  void begin() {
    began = true;
    overdue = false;
    std::promise<Opened> result;
    opening = result.get_future();
    opener = std::thread([result = std::move(result)]() mutable {
      Opened found;
      found.output = open_audio_output(found.why);
      // SDL frees what it keeps per thread (its error text) only for threads it made;
      // without SDL (the sound server's output) there is nothing to free.
      if (sdl_loaded()) sdl_lib()->SDL_TLSCleanup();
      result.set_value(std::move(found));
    });
  }

  // Takes over what the attempt under way found, once it has ended (waiting up to
  // `wait_ms` for that).
  void collect(double wait_ms) {
    if (!opening.valid() || opening.wait_for(std::chrono::duration<double, std::milli>(wait_ms)) !=
                                std::future_status::ready) {
      return;
    }
    opener.join();
    Opened found = opening.get();
    output = std::move(found.output);
    log_change(output ? retry.opened() : retry.failed(monotonic_now_ms(), found.why));
  }

  // The output to play on: the one open, else one opened now if the pace allows.
  // Each attempt is waited for once, a moment; one that takes longer counts as
  // failed for now, and is taken over by a later call when it ends.
  AudioOutput* ready_output(double now) {
    if (!output && !opening.valid() && retry.due(now)) begin();
    if (!output && opening.valid() && !overdue) {
      collect(kAttemptWaitMs);
      if (opening.valid()) {
        overdue = true;
        log_change(retry.failed(now, "sound server: no answer"));
      }
    }
    return output.get();
  }

  void lose(double now) {
    log_change(retry.failed(now, output->why()));
    output.reset();
  }

  const std::vector<std::uint8_t>* samples(const std::string& path, double length_ms) {
    auto [it, added] = cache.try_emplace(path);
    if (added) it->second = load_samples(path, length_ms);
    return it->second.empty() ? nullptr : &it->second;
  }
};

SoundPlayer::SoundPlayer() : impl_(std::make_unique<Impl>()) {}

SoundPlayer::~SoundPlayer() {
  Impl& d = *impl_;
  if (!d.opener.joinable()) return;
  // An attempt still waiting for a server that does not answer ends on its own.
  if (d.opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    d.opener.join();
  } else {
    d.opener.detach();
  }
}

void SoundPlayer::begin_opening() {
  if (!impl_->began) impl_->begin();
}

void SoundPlayer::close_if_idle() {
  Impl& d = *impl_;
  d.collect(0);
  if (d.output && monotonic_now_ms() >= d.busy_until_ms) d.output->rest();
}

void SoundPlayer::play(const std::string& path, SoundMode mode) {
  Impl& d = *impl_;
  d.collect(0);
  const double now = monotonic_now_ms();
  const bool busy = now < d.busy_until_ms;
  if (mode == SoundMode::async_no_stop && busy) return;
  // The length decides the rhythm, so it is taken from the file even without a device.
  d.last_file = path;
  const double length = wav_length_ms(path);
  if (length <= 0) return;
  d.busy_until_ms = now + length;
  if (const auto* data = d.samples(path, length)) {
    bool played = false;
    // An output found lost is tried again at once: it may be back already.
    for (int tries = 0; tries < 2 && !played; ++tries) {
      AudioOutput* out = d.ready_output(now);
      if (!out) break;
      played = out->start(*data);
      if (!played) d.lose(now);
    }
    qCDebug(lc_audio, "play %s at %.3f%s", path.substr(path.rfind('/') + 1).c_str(), now,
            played ? "" : " (no device)");
    if (played && d.observe) d.observe(path, now);
  }
  if (mode == SoundMode::sync) sleep_until_ms(now + length);
}

const std::string& SoundPlayer::last_file() const {
  return impl_->last_file;
}

void SoundPlayer::set_play_observer(std::function<void(const std::string&, double)> observe) {
  impl_->observe = std::move(observe);
}

}  // namespace vz
