// SPDX-License-Identifier: MIT
#include "platform/joystick_reader.h"

#include <algorithm>

#include "platform/late_libs.h"
#include "platform/log.h"
#include "platform/sdl_lock.h"

namespace vz {

namespace {

constexpr Sint16 kFullLeft = SDL_JOYSTICK_AXIS_MIN;
constexpr Sint16 kFullRight = SDL_JOYSTICK_AXIS_MAX;
// Without a device in use, devices are looked for this often rather than on every
// poll: plugging one in is still noticed well within a second.
constexpr Uint32 kScanMs = 100;

// -32768..32767 onto 0..6, 3 the centre: the inner half of the travel stays 2..4
// (no input for the poll); past about half way it reads 0/1 or 5/6.
char axis_digit(int value) {
  const int digit = (7 * 16384 + 3 * value) / 32768;
  return static_cast<char>('0' + std::clamp(digit, 0, 6));
}

// A pressed direction pad wins over the stick it sits beside.
int with_pad(int stick, bool low, bool high) {
  if (low) return kFullLeft;
  if (high) return kFullRight;
  return stick;
}

}  // namespace

struct JoystickReader::Impl {
  const SdlLib* sdl = sdl_lib();
  bool started = false;
  SDL_GameController* pad = nullptr;  // set when the device in use is a game controller
  SDL_Joystick* stick = nullptr;      // the device in use (the controller's own joystick)
  Uint32 last_scan_ms = 0;
  bool scanned = false;
  std::string text = "X3Y3B0";  // reused: the poll asks every millisecond

  void close() {
    if (pad) {
      sdl->SDL_GameControllerClose(pad);
    } else if (stick) {
      sdl->SDL_JoystickClose(stick);
    }
    pad = nullptr;
    stick = nullptr;
  }

  // Whether it is time to look for devices again.
  bool scan_due() {
    const Uint32 now = sdl->SDL_GetTicks();
    if (scanned && now - last_scan_ms < kScanMs) return false;
    scanned = true;
    last_scan_ms = now;
    return true;
  }

  void open_first() {
    if (sdl->SDL_NumJoysticks() < 1) return;
    if (sdl->SDL_IsGameController(0)) {
      pad = sdl->SDL_GameControllerOpen(0);
      stick = pad ? sdl->SDL_GameControllerGetJoystick(pad) : nullptr;
    } else {
      stick = sdl->SDL_JoystickOpen(0);
    }
    if (!stick) qCWarning(lc_input) << "cannot open the joystick:" << sdl->SDL_GetError();
  }

  void read(int& x, int& y, int& button) {
    if (pad) {
      auto held = [this](SDL_GameControllerButton b) {
        return sdl->SDL_GameControllerGetButton(pad, b) != 0;
      };
      x = with_pad(sdl->SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
                   held(SDL_CONTROLLER_BUTTON_DPAD_LEFT), held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
      y = with_pad(sdl->SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY),
                   held(SDL_CONTROLLER_BUTTON_DPAD_UP), held(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
      button = held(SDL_CONTROLLER_BUTTON_A) ? 1 : held(SDL_CONTROLLER_BUTTON_B) ? 2 : 0;
      return;
    }
    const int axes = sdl->SDL_JoystickNumAxes(stick);
    const Uint8 hat = sdl->SDL_JoystickNumHats(stick) > 0 ? sdl->SDL_JoystickGetHat(stick, 0) : 0;
    x = with_pad(axes > 0 ? sdl->SDL_JoystickGetAxis(stick, 0) : 0, hat & SDL_HAT_LEFT,
                 hat & SDL_HAT_RIGHT);
    y = with_pad(axes > 1 ? sdl->SDL_JoystickGetAxis(stick, 1) : 0, hat & SDL_HAT_UP,
                 hat & SDL_HAT_DOWN);
    const int buttons = sdl->SDL_JoystickNumButtons(stick);
    button = buttons > 0 && sdl->SDL_JoystickGetButton(stick, 0)   ? 1
             : buttons > 1 && sdl->SDL_JoystickGetButton(stick, 1) ? 2
                                                                   : 0;
  }
};

JoystickReader::JoystickReader() : impl_(std::make_unique<Impl>()) {
  const SdlLib* sdl = impl_->sdl;
  if (!sdl) {
    qCWarning(lc_input) << "no joystick support: SDL cannot be loaded";
    return;
  }
  {
    const std::lock_guard lock(sdl_lock());
    sdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // There is no SDL window to have the focus: read the device all the same.
    sdl->SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    impl_->started = sdl->SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0;
  }
  if (!impl_->started) {
    qCWarning(lc_input) << "no joystick support:" << sdl->SDL_GetError();
    return;
  }
  // States are read directly; queued events would only pile up unread.
  sdl->SDL_JoystickEventState(SDL_IGNORE);
  sdl->SDL_GameControllerEventState(SDL_IGNORE);
}

JoystickReader::~JoystickReader() {
  if (!impl_->started) return;
  impl_->close();
  const std::lock_guard lock(sdl_lock());
  impl_->sdl->SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

bool JoystickReader::available() {
  return impl_->started;
}

std::string JoystickReader::status() {
  Impl& d = *impl_;
  std::string& t = d.text;
  t[1] = t[3] = '3';
  t[5] = '0';
  if (!d.started || (!d.stick && !d.scan_due())) return t;
  // Reads every open device and notices devices plugged in or pulled out.
  d.sdl->SDL_JoystickUpdate();
  if (d.stick && !d.sdl->SDL_JoystickGetAttached(d.stick)) {
    d.close();
    return t;  // centred at once, so a held direction is let go
  }
  if (!d.stick) d.open_first();
  if (!d.stick) return t;
  int x = 0, y = 0, button = 0;
  d.read(x, y, button);
  t[1] = axis_digit(x);
  t[3] = axis_digit(y);
  t[5] = static_cast<char>('0' + button);
  return t;
}

bool JoystickReader::at_rest() const {
  const std::string& t = impl_->text;
  auto centred = [](char digit) { return digit >= '2' && digit <= '4'; };
  return centred(t[1]) && centred(t[3]) && t[5] == '0';
}

}  // namespace vz
