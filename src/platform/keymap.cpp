#include "platform/keymap.h"

namespace vz {

namespace {

// X keycodes of the main row's 1 to 9 and 0.
constexpr unsigned kMainRowFirst = 10, kMainRowLast = 19;

}  // namespace

int windows_key_code(int k, Qt::KeyboardModifiers modifiers, unsigned x11_keycode) {
  if (x11_keycode >= kMainRowFirst && x11_keycode <= kMainRowLast) {
    return x11_keycode == kMainRowLast ? 0x30
                                       : 0x31 + static_cast<int>(x11_keycode - kMainRowFirst);
  }
  if (k >= Qt::Key_0 && k <= Qt::Key_9) {
    if (modifiers & Qt::KeypadModifier) return 0x60 + (k - Qt::Key_0);
    // Known places elsewhere are not the main row's digits.
    return x11_keycode ? 0 : 0x30 + (k - Qt::Key_0);
  }
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return 0x41 + (k - Qt::Key_A);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 0x70 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Menu:
      return 93;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
      return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Shift:
      return 16;
    case Qt::Key_Control:
      return 17;
    case Qt::Key_Alt:
      return 18;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    default:
      return 0;
  }
}

int shift_state(Qt::KeyboardModifiers modifiers) {
  return ((modifiers & Qt::ShiftModifier) ? 1 : 0) | ((modifiers & Qt::ControlModifier) ? 2 : 0) |
         ((modifiers & Qt::AltModifier) ? 4 : 0);
}

}  // namespace vz
