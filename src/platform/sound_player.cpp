#include "platform/sound_player.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <thread>
#include <vector>

#include "platform/audio_output.h"
#include "platform/audio_retry.h"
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
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) {
    qCWarning(lc_audio) << "cannot play" << path.c_str() << ":" << SDL_GetError();
    return {};
  }
  std::vector<std::uint8_t> out;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, kAudioRate) >=
      0) {
    out.assign(buf, buf + len);
    out.resize(static_cast<std::size_t>(len) * cvt.len_mult);
    cvt.len = static_cast<int>(len);
    cvt.buf = out.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) out.clear();
    out.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : static_cast<int>(len)));
  }
  SDL_FreeWAV(buf);
  const auto frames = static_cast<std::size_t>(length_ms / 1000 * kAudioRate + 1);
  out.resize(std::min(out.size(), frames * 2));
  return out;
}

}  // namespace

struct SoundPlayer::Impl {
  // How long a play waits for an attempt to open the output: long enough for a sound
  // server that is there, short enough not to upset the game's rhythm.
  static constexpr double kAttemptWaitMs = 25;

  std::unique_ptr<AudioOutput> output;
  AudioRetry retry;
  // Opening can take a while (a server that does not answer: seconds): done on a
  // thread of its own.
  std::thread opener;
  std::future<std::unique_ptr<AudioOutput>> opening;
  std::string opener_why;
  bool began = false;            // the first opening has begun
  bool first_collected = false;  // and its result has been taken over
  std::map<std::string, std::vector<std::uint8_t>> cache;
  double busy_until_ms = 0;
  std::string last_file;
  std::function<void(const std::string&, double)> observe;

  void begin() {
    began = true;
    std::promise<std::unique_ptr<AudioOutput>> result;
    opening = result.get_future();
    opener = std::thread([this, result = std::move(result)]() mutable {
      auto out = open_audio_output(opener_why);
      // SDL frees what it keeps per thread (its error text) only for threads it made.
      SDL_TLSCleanup();
      result.set_value(std::move(out));
    });
  }

  // Takes over what an opening under way found, once it has ended (waiting up to
  // `wait_ms` for that).
  void collect(double wait_ms) {
    if (!opening.valid() || opening.wait_for(std::chrono::duration<double, std::milli>(wait_ms)) !=
                                std::future_status::ready) {
      return;
    }
    opener.join();
    output = opening.get();
    log_change(output ? retry.opened() : retry.failed(monotonic_now_ms(), opener_why));
  }

  // The output to play on: the one open, else one opened now if the pace allows
  // (an attempt that takes longer is taken over by a later call).
  AudioOutput* ready_output(double now) {
    if (!output && !opening.valid() && retry.due(now)) {
      begin();
      collect(kAttemptWaitMs);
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
  if (impl_->opener.joinable()) impl_->opener.join();
}

void SoundPlayer::begin_opening() {
  if (!impl_->began) impl_->begin();
}

void SoundPlayer::finish_opening() {
  Impl& d = *impl_;
  if (!d.began) d.begin();
  if (d.opening.valid()) d.opening.wait();
  d.collect(0);
  d.first_collected = true;
}

void SoundPlayer::close_if_idle() {
  Impl& d = *impl_;
  d.collect(0);
  if (d.output && monotonic_now_ms() >= d.busy_until_ms) d.output->rest();
}

void SoundPlayer::play(const std::string& path, SoundMode mode) {
  Impl& d = *impl_;
  // The opening begun at start-up is waited for; later ones only for a moment.
  if (d.first_collected) {
    d.collect(0);
  } else {
    finish_opening();
  }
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
