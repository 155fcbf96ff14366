#include "platform/sound_player.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "posix/clock.h"
#include "posix/files.h"

namespace vz {

struct SoundPlayer::Impl {
  std::thread opener;  // opening audio can take a while: done on a thread of its own
  bool opening = false;
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec spec{};
  std::map<std::string, std::vector<Uint8>> cache;  // samples in the device's format
  double busy_until_ms = 0;
  std::string last_file;

  bool audio = false;  // SDL's audio part started

  void start() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!audio) qCWarning(lc_audio) << "no audio:" << SDL_GetError();
    open_device();
  }

  void open_device() {
    if (!audio || device) return;
    SDL_AudioSpec want{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &spec, 0);
    if (!device) {
      qCWarning(lc_audio) << "no audio device:" << SDL_GetError();
      return;
    }
    SDL_PauseAudioDevice(device, 0);
  }

  const std::vector<Uint8>* samples(const std::string& path) {
    auto it = cache.find(path);
    if (it != cache.end()) return &it->second;
    SDL_AudioSpec file_spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &file_spec, &buf, &len)) {
      qCWarning(lc_audio) << "cannot play" << path.c_str() << ":" << SDL_GetError();
      return nullptr;
    }
    SDL_AudioCVT cvt;
    std::vector<Uint8> out;
    if (SDL_BuildAudioCVT(&cvt, file_spec.format, file_spec.channels, file_spec.freq, spec.format,
                          spec.channels, spec.freq) >= 0) {
      out.assign(buf, buf + len);
      out.resize(static_cast<std::size_t>(len) * cvt.len_mult);
      cvt.len = static_cast<int>(len);
      cvt.buf = out.data();
      if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) out.clear();
      out.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : static_cast<int>(len)));
    }
    SDL_FreeWAV(buf);
    return &cache.emplace(path, std::move(out)).first->second;
  }
};

SoundPlayer::SoundPlayer() : impl_(std::make_unique<Impl>()) {}

void SoundPlayer::begin_opening() {
  if (impl_->opening) return;
  impl_->opening = true;
  impl_->opener = std::thread([this] {
    impl_->start();
    // SDL frees what it keeps per thread (its error text) only for threads it made.
    SDL_TLSCleanup();
  });
}

SoundPlayer::~SoundPlayer() {
  if (impl_->opener.joinable()) impl_->opener.join();
  if (impl_->device) SDL_CloseAudioDevice(impl_->device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundPlayer::finish_opening() {
  if (!impl_->opening) {
    impl_->opening = true;
    impl_->start();
  }
  if (impl_->opener.joinable()) impl_->opener.join();
}

void SoundPlayer::close_if_idle() {
  finish_opening();
  if (!impl_->device || monotonic_now_ms() < impl_->busy_until_ms) return;
  // An open device keeps SDL's audio thread feeding it silence: close it between sounds.
  SDL_CloseAudioDevice(impl_->device);
  impl_->device = 0;
}

void SoundPlayer::play(const std::string& path, SoundMode mode) {
  finish_opening();
  impl_->open_device();
  const double now = monotonic_now_ms();
  const bool busy = now < impl_->busy_until_ms;
  if (mode == SoundMode::async_no_stop && busy) return;
  // The length decides the rhythm, so it is taken from the file even without a device.
  impl_->last_file = path;
  const double length = wav_length_ms(path);
  if (length <= 0) return;
  impl_->busy_until_ms = now + length;
  if (impl_->device) {
    if (const auto* data = impl_->samples(path); data && !data->empty()) {
      // No more than the length the pauses are measured by.
      const SDL_AudioSpec& spec = impl_->spec;
      const std::size_t frame = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
      const std::size_t bytes =
          std::min(data->size(), static_cast<std::size_t>(length / 1000 * spec.freq + 1) * frame);
      SDL_ClearQueuedAudio(impl_->device);
      SDL_QueueAudio(impl_->device, data->data(), static_cast<Uint32>(bytes));
    }
  }
  if (mode == SoundMode::sync) sleep_until_ms(now + length);
}

const std::string& SoundPlayer::last_file() const {
  return impl_->last_file;
}

}  // namespace vz
