// SPDX-License-Identifier: MIT
#include "platform/keymap.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <string_view>

#include "platform/x_display.h"

namespace vz {

namespace {

// X keycodes of the main row's 1 to 9 and 0.
constexpr unsigned kMainRowFirst = 10, kMainRowLast = 19;

// The letters of a US keyboard's three rows and the X keycodes they start at.
constexpr struct {
  unsigned first;
  std::string_view letters;
} kLetterRows[] = {{24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};

constexpr std::uint32_t kLatinSmallA = 0x61, kLatinSmallZ = 0x7a;  // XK_a, XK_z

char letter_at_place(unsigned keycode) {
  for (const auto& row : kLetterRows) {
    if (keycode >= row.first && keycode < row.first + row.letters.size()) {
      return row.letters[keycode - row.first];
    }
  }
  return 0;
}

bool latin_small(std::uint32_t sym) {
  return sym >= kLatinSmallA && sym <= kLatinSmallZ;
}

// Whether group g (0 or 1) of the map types Latin letters on the letter keys.
bool latin_group(const CoreKeymap& map, int g) {
  for (const auto& row : kLetterRows) {
    for (unsigned k = row.first; k < row.first + row.letters.size(); ++k) {
      if (latin_small(map.sym(k, 2 * g))) return true;
    }
  }
  return false;
}

}  // namespace

std::uint32_t CoreKeymap::sym(unsigned keycode, int column) const {
  // A map of one or two columns holds the first group alone.
  if (column >= per_key) column %= 2;
  if (keycode < first || column >= per_key) return 0;
  const std::size_t at = (keycode - first) * static_cast<std::size_t>(per_key) + column;
  return at < syms.size() ? syms[at] : 0;
}

char latin_letter(const CoreKeymap& map, unsigned x11_keycode, std::uint32_t keysym) {
  if (keysym == 0) return 0;
  // The group the key's symbol came from.
  int group = -1;
  for (int g = 0; g < 2 && group < 0; ++g) {
    if (map.sym(x11_keycode, 2 * g) == keysym || map.sym(x11_keycode, 2 * g + 1) == keysym) {
      group = g;
    }
  }
  if (group < 0 || latin_group(map, group)) return 0;
  const int other = 1 - group;
  if (latin_group(map, other)) {
    const std::uint32_t sym = map.sym(x11_keycode, 2 * other);
    return latin_small(sym) ? static_cast<char>('A' + (sym - kLatinSmallA)) : 0;
  }
  return letter_at_place(x11_keycode);
}

int key_code_of(const QKeyEvent& e) {
  // X and Wayland keycodes tell the main row's digits by their place.
  static const QString platform = QGuiApplication::platformName();
  static const bool x11 = platform == QLatin1String("xcb");
  static const bool keycodes = x11 || platform.startsWith(QLatin1String("wayland"));
  const unsigned keycode = keycodes ? e.nativeScanCode() : 0;
  const int code = windows_key_code(e.key(), e.modifiers(), keycode);
  if (code != 0 || !keycodes) return code;
  // Letter keys' codes are their capital letters.
  if (x11) return latin_letter(core_keymap(), keycode, e.nativeVirtualKey());
  // Wayland shows a client no keymap to look into: a letter of another script goes
  // by the key's place.
  const QString text = e.text();
  return text.size() == 1 && text[0].isLetter() ? letter_at_place(keycode) : 0;
}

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
