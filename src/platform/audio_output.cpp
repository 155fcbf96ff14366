// SPDX-License-Identifier: MIT
#include "platform/audio_output.h"

#include <dlfcn.h>

#include <cstdlib>

#include "platform/late_libs.h"
#include "platform/sdl_lock.h"

namespace vz {

namespace {

constexpr char kStreamOwner[] = "Velmora-Zolt Simulator";

// The libraries' functions, once their outputs' open() has found them loaded.
const PulseLib& pa() {
  return *pulse_lib();
}
const SdlLib& sdl() {
  return *sdl_lib();
}

// A stream of the sound server. Each sound is written whole the moment it starts,
// so it plays on however late this program runs: the server plays what it holds.
class PulseOutput final : public AudioOutput {
 public:
  static std::unique_ptr<PulseOutput> open(std::string& why);
  ~PulseOutput() override;
  bool start(const std::vector<std::uint8_t>& samples) override;
  void rest() override;
  std::string why() const override;

 private:
  class Lock {
   public:
    explicit Lock(pa_threaded_mainloop* loop) : loop_(loop) {
      pa().pa_threaded_mainloop_lock(loop_);
    }
    ~Lock() { pa().pa_threaded_mainloop_unlock(loop_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    pa_threaded_mainloop* loop_;
  };

  PulseOutput() = default;
  bool connect();  // with the loop locked
  bool ready() const;
  static void wake(pa_threaded_mainloop* loop) { pa().pa_threaded_mainloop_signal(loop, 0); }

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
};

void forget(pa_operation* op) {
  if (op) pa().pa_operation_unref(op);
}

std::unique_ptr<PulseOutput> PulseOutput::open(std::string& why) {
  if (!pulse_lib()) {
    why = "sound server: its client library cannot be loaded";
    return nullptr;
  }
  std::unique_ptr<PulseOutput> out(new PulseOutput);
  out->loop_ = pa().pa_threaded_mainloop_new();
  if (!out->loop_) {
    why = "sound server: out of memory";
    return nullptr;
  }
  out->context_ = pa().pa_context_new(pa().pa_threaded_mainloop_get_api(out->loop_), kStreamOwner);
  if (!out->context_ || pa().pa_threaded_mainloop_start(out->loop_) < 0) {
    why = "sound server: cannot start its client";
    return nullptr;
  }
  bool connected = false;
  {
    const Lock lock(out->loop_);
    connected = out->connect();
  }
  if (!connected) {
    why = out->why();
    return nullptr;
  }
  return out;
}

bool PulseOutput::connect() {
  auto on_change = [](auto*, void* loop) { wake(static_cast<pa_threaded_mainloop*>(loop)); };
  pa().pa_context_set_state_callback(context_, on_change, loop_);
  // Never start a server of its own: the user's is the one to use.
  if (pa().pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
  for (pa_context_state_t s; (s = pa().pa_context_get_state(context_)) != PA_CONTEXT_READY;) {
    if (!PA_CONTEXT_IS_GOOD(s)) return false;
    pa().pa_threaded_mainloop_wait(loop_);
  }
  const pa_sample_spec spec{PA_SAMPLE_S16NE, kAudioRate, 1};
  stream_ = pa().pa_stream_new(context_, "sounds", &spec, nullptr);
  if (!stream_) return false;
  pa().pa_stream_set_state_callback(stream_, on_change, loop_);
  // No prebuffering: a sound shorter than the buffer starts at once.
  pa_buffer_attr attr{};
  attr.maxlength = attr.tlength = attr.minreq = attr.fragsize = static_cast<std::uint32_t>(-1);
  attr.prebuf = 0;
  if (pa().pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_START_CORKED, nullptr,
                                      nullptr) < 0) {
    return false;
  }
  for (pa_stream_state_t s; (s = pa().pa_stream_get_state(stream_)) != PA_STREAM_READY;) {
    if (!PA_STREAM_IS_GOOD(s)) return false;
    pa().pa_threaded_mainloop_wait(loop_);
  }
  return true;
}

PulseOutput::~PulseOutput() {
  if (!loop_) return;
  pa().pa_threaded_mainloop_stop(loop_);
  if (stream_) {
    pa().pa_stream_disconnect(stream_);
    pa().pa_stream_unref(stream_);
  }
  if (context_) {
    pa().pa_context_disconnect(context_);
    pa().pa_context_unref(context_);
  }
  pa().pa_threaded_mainloop_free(loop_);
}

bool PulseOutput::ready() const {
  return pa().pa_context_get_state(context_) == PA_CONTEXT_READY &&
         pa().pa_stream_get_state(stream_) == PA_STREAM_READY;
}

bool PulseOutput::start(const std::vector<std::uint8_t>& samples) {
  const Lock lock(loop_);
  if (!ready()) return false;
  // The server drops what it still holds, then plays the new sound from its start.
  forget(pa().pa_stream_flush(stream_, nullptr, nullptr));
  if (pa().pa_stream_write(stream_, samples.data(), samples.size(), nullptr, 0,
                           PA_SEEK_RELATIVE_ON_READ) < 0) {
    return false;
  }
  if (pa().pa_stream_is_corked(stream_) == 1)
    forget(pa().pa_stream_cork(stream_, 0, nullptr, nullptr));
  return true;
}

void PulseOutput::rest() {
  // A corked stream keeps neither this program nor the server busy.
  const Lock lock(loop_);
  if (ready() && pa().pa_stream_is_corked(stream_) == 0) {
    forget(pa().pa_stream_cork(stream_, 1, nullptr, nullptr));
  }
}

std::string PulseOutput::why() const {
  const Lock lock(loop_);
  return std::string("sound server: ") + pa().pa_strerror(pa().pa_context_errno(context_));
}

// ALSA writes each of its failures to stderr, and SDL leaves it to do so; the
// player reports failures itself. SDL loads the same library, so the handler set
// here is the one it gets.
extern "C" void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

void silence_alsa() {
  static const bool done = [] {
    // Kept loaded: the handler must stay.
    if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
      using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
      using SetHandler = int (*)(Handler);
      if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(ignore_alsa_error);
      }
    }
    return true;
  }();
  (void)done;
}

// An audio device through SDL: ALSA's, or the driver SDL_AUDIODRIVER names.
class SdlOutput final : public AudioOutput {
 public:
  static std::unique_ptr<SdlOutput> open(std::string& why) {
    if (!sdl_lib()) {
      why = "SDL: cannot be loaded";
      return nullptr;
    }
    silence_alsa();
    {
      const std::lock_guard lock(sdl_lock());
      sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
      // Started afresh each time, so that SDL chooses its driver again.
      if (sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("SDL: ") + sdl().SDL_GetError();
        return nullptr;
      }
    }
    std::unique_ptr<SdlOutput> out(new SdlOutput);
    if (!out->open_device()) {
      why = out->why_;
      return nullptr;
    }
    return out;
  }

  ~SdlOutput() override {
    if (device_) sdl().SDL_CloseAudioDevice(device_);
    const std::lock_guard lock(sdl_lock());
    sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool start(const std::vector<std::uint8_t>& samples) override {
    if (!device_ && !open_device()) return false;
    if (sdl().SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
      why_ = "SDL: the audio device stopped";
      return false;
    }
    sdl().SDL_ClearQueuedAudio(device_);
    if (sdl().SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size())) != 0) {
      why_ = std::string("SDL: ") + sdl().SDL_GetError();
      return false;
    }
    return true;
  }

  void rest() override {
    // An open device keeps SDL's audio thread feeding it silence.
    if (device_) sdl().SDL_CloseAudioDevice(device_);
    device_ = 0;
  }

  std::string why() const override { return why_; }

 private:
  SdlOutput() = default;

  bool open_device() {
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    device_ = sdl().SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device_) {
      why_ = std::string("SDL: ") + sdl().SDL_GetError();
      return false;
    }
    sdl().SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  SDL_AudioDeviceID device_ = 0;
  std::string why_;
};

}  // namespace

std::unique_ptr<AudioOutput> open_audio_output(std::string& why) {
  why.clear();
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (!driver || !*driver) {
    if (auto out = PulseOutput::open(why)) return out;
    why += "; ";
  }
  std::string sdl_why;
  if (auto out = SdlOutput::open(sdl_why)) return out;
  why += sdl_why;
  return nullptr;
}

}  // namespace vz
