// SPDX-License-Identifier: MIT
#pragma once
// SDL and the sound server's client library, loaded when first used rather than with
// the program: neither is needed for the first frame, and SDL (with its twenty-odd
// libraries) not at all until a sound plays or the joystick is polled.

#include <SDL.h>
#include <pulse/pulseaudio.h>

// clang-format off
#define VZ_SDL_FUNCTIONS(X)                                                                  \
  X(SDL_BuildAudioCVT) X(SDL_ClearQueuedAudio) X(SDL_CloseAudioDevice) X(SDL_ConvertAudio)   \
  X(SDL_FreeWAV) X(SDL_GameControllerClose) X(SDL_GameControllerEventState)                  \
  X(SDL_GameControllerGetAxis) X(SDL_GameControllerGetButton)                                \
  X(SDL_GameControllerGetJoystick) X(SDL_GameControllerOpen) X(SDL_GetAudioDeviceStatus)     \
  X(SDL_GetError) X(SDL_GetTicks) X(SDL_InitSubSystem) X(SDL_IsGameController)               \
  X(SDL_JoystickClose) X(SDL_JoystickEventState) X(SDL_JoystickGetAttached)                  \
  X(SDL_JoystickGetAxis) X(SDL_JoystickGetButton) X(SDL_JoystickGetHat)                      \
  X(SDL_JoystickNumAxes) X(SDL_JoystickNumButtons) X(SDL_JoystickNumHats) X(SDL_JoystickOpen) \
  X(SDL_JoystickUpdate) X(SDL_LoadWAV_RW) X(SDL_NumJoysticks) X(SDL_OpenAudioDevice)         \
  X(SDL_PauseAudioDevice) X(SDL_QueueAudio) X(SDL_QuitSubSystem) X(SDL_RWFromFile)           \
  X(SDL_SetHint) X(SDL_TLSCleanup)

#define VZ_PULSE_FUNCTIONS(X)                                                                \
  X(pa_context_connect) X(pa_context_disconnect) X(pa_context_errno) X(pa_context_get_state) \
  X(pa_context_new) X(pa_context_set_state_callback) X(pa_context_unref)                     \
  X(pa_operation_unref) X(pa_stream_connect_playback) X(pa_stream_cork)                      \
  X(pa_stream_disconnect) X(pa_stream_flush) X(pa_stream_get_state) X(pa_stream_is_corked)   \
  X(pa_stream_new) X(pa_stream_set_state_callback) X(pa_stream_unref) X(pa_stream_write)     \
  X(pa_strerror) X(pa_threaded_mainloop_free) X(pa_threaded_mainloop_get_api)                \
  X(pa_threaded_mainloop_lock) X(pa_threaded_mainloop_new) X(pa_threaded_mainloop_signal)    \
  X(pa_threaded_mainloop_start) X(pa_threaded_mainloop_stop) X(pa_threaded_mainloop_unlock)  \
  X(pa_threaded_mainloop_wait)
// clang-format on

namespace vz {

#define VZ_LATE_POINTER(name) decltype(&::name) name = nullptr;
struct SdlLib {
  VZ_SDL_FUNCTIONS(VZ_LATE_POINTER)
};
struct PulseLib {
  VZ_PULSE_FUNCTIONS(VZ_LATE_POINTER)
};
#undef VZ_LATE_POINTER

// The library's functions, loaded at the first call from any thread; nullptr when the
// library or one of its functions is missing.
const SdlLib* sdl_lib();
const PulseLib* pulse_lib();
// Whether SDL is loaded already, without loading it.
bool sdl_loaded();

}  // namespace vz
