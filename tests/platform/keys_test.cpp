// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_events.h"
#include "platform/key_repeat.h"
#include "platform/keymap.h"

namespace vz {
namespace {

constexpr unsigned kNone = 0;  // no X keycode: a platform without them

// Qt's key, its modifiers and the X keycode (evdev's + 8) to the program's code.
TEST(KeyCodes, PlaceForDigitsLetterForTheRest) {
  const struct {
    int qt_key;
    Qt::KeyboardModifiers mods;
    unsigned keycode;
    int code;
    const char* what;
  } cases[] = {
      {Qt::Key_1, Qt::NoModifier, 10, 49, "us 1"},
      {Qt::Key_Exclam, Qt::ShiftModifier, 10, 49, "us Shift+1"},
      {Qt::Key_Ampersand, Qt::NoModifier, 10, 49, "fr 1 key, unshifted"},
      {Qt::Key_1, Qt::ShiftModifier, 10, 49, "fr 1 key, shifted"},
      {Qt::Key_Eacute, Qt::NoModifier, 11, 50, "fr 2 key"},
      {Qt::Key_QuoteDbl, Qt::NoModifier, 12, 51, "fr 3 key"},
      {Qt::Key_QuoteDbl, Qt::ShiftModifier, 11, 50, "de Shift+2"},
      {Qt::Key_section, Qt::ShiftModifier, 12, 51, "de Shift+3"},
      {Qt::Key_0, Qt::NoModifier, 19, 0x30, "main-row 0"},
      {Qt::Key_1, Qt::KeypadModifier, 87, 0x61, "keypad 1"},
      {Qt::Key_1, Qt::NoModifier, 30, 0, "a 1 typed by another key"},
      {Qt::Key_1, Qt::NoModifier, kNone, 49, "1 without a keycode"},
      {Qt::Key_Q, Qt::NoModifier, 38, 81, "fr Q (where a US keyboard has A)"},
      {Qt::Key_A, Qt::NoModifier, 24, 65, "fr A (where a US keyboard has Q)"},
      {Qt::Key_Q, Qt::ShiftModifier, 24, 81, "us Shift+Q"},
      {Qt::Key_P, Qt::NoModifier, 33, 80, "P"},
      {Qt::Key_Escape, Qt::NoModifier, 9, 27, "Esc"},
      {Qt::Key_Menu, Qt::NoModifier, 135, 93, "context-menu key"},
      {Qt::Key_Left, Qt::NoModifier, 113, 37, "cursor left"},
      {Qt::Key_Right, Qt::NoModifier, 114, 39, "cursor right"},
      {Qt::Key_F11, Qt::NoModifier, 95, 122, "F11"},
      {Qt::Key_F12, Qt::NoModifier, 96, 123, "F12"},
      {Qt::Key_Eacute, Qt::NoModifier, 47, 0, "a key without a code"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(windows_key_code(c.qt_key, c.mods, c.keycode), c.code) << c.what;
  }
}

// The X server's core keyboard map for the three letter rows (keycodes 24 to 58),
// with one layout or two; each layout gives its keysyms at the places of a US
// keyboard's Q W E R T Y U I O P, A S D F G H J K L, Z X C V B N M.
CoreKeymap letter_rows(const std::vector<std::uint32_t>& first,
                       const std::vector<std::uint32_t>& second = {}) {
  static constexpr unsigned kPlaces[] = {24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 38, 39, 40,
                                         41, 42, 43, 44, 45, 46, 52, 53, 54, 55, 56, 57, 58};
  // Shifted: capitals of Latin letters (0x61..0x7a) and of Cyrillic ones (0x6c0..0x6df).
  auto shifted = [](std::uint32_t s) {
    return s >= 0x61 && s <= 0x7a ? s - 0x20 : s >= 0x6c0 && s <= 0x6df ? s + 0x20 : s;
  };
  CoreKeymap map;
  map.first = 8;
  map.per_key = 4;
  map.syms.assign(4 * (59 - 8), 0);
  const std::vector<std::uint32_t>& g2 = second.empty() ? first : second;
  for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
    const std::size_t at = (kPlaces[i] - 8) * 4;
    map.syms[at] = first[i];
    map.syms[at + 1] = shifted(first[i]);
    map.syms[at + 2] = g2[i];
    map.syms[at + 3] = shifted(g2[i]);
  }
  return map;
}

std::vector<std::uint32_t> latin(std::string_view places) {
  return {places.begin(), places.end()};
}

// Й Ц У К Е Н Г Ш Щ З, Ф Ы В А П Р О Л Д, Я Ч С М И Т Ь
const std::vector<std::uint32_t> kRussian = {
    0x6ca, 0x6c3, 0x6d5, 0x6cb, 0x6c5, 0x6ce, 0x6c7, 0x6db, 0x6dd, 0x6da, 0x6c6, 0x6d9, 0x6d7,
    0x6c1, 0x6d0, 0x6d2, 0x6cf, 0x6cc, 0x6c4, 0x6d1, 0x6de, 0x6d3, 0x6cd, 0x6c9, 0x6d4, 0x6d8};
// ; ς ε ρ τ υ θ ι ο π, α σ δ φ γ η ξ κ λ, ζ χ ψ ω β ν μ
const std::vector<std::uint32_t> kGreek = {
    0x3b,  0x7f3, 0x7e5, 0x7f1, 0x7f4, 0x7f5, 0x7e8, 0x7e9, 0x7ef, 0x7f0, 0x7e1, 0x7f2, 0x7e4,
    0x7f6, 0x7e3, 0x7e7, 0x7ee, 0x7ea, 0x7eb, 0x7e6, 0x7f7, 0x7f8, 0x7f9, 0x7e2, 0x7ed, 0x7ec};
const std::vector<std::uint32_t> kUs = latin("qwertyuiopasdfghjklzxcvbnm");
const std::vector<std::uint32_t> kFrench = latin("azertyuiopqsdfghjklwxcvbn,");

// A layout without Latin letters gives Q and P by the key's letter in its Latin
// group, or where it has none, by the key's place on a US keyboard.
TEST(KeyCodes, LatinLetterOfAKeyOnALayoutWithoutLatinLetters) {
  const CoreKeymap ru = letter_rows(kRussian), gr = letter_rows(kGreek);
  const CoreKeymap ru_fr = letter_rows(kRussian, kFrench), us_ru = letter_rows(kUs, kRussian);
  const CoreKeymap gr_us = letter_rows(kGreek, kUs), us = letter_rows(kUs);
  const CoreKeymap fr = letter_rows(kFrench);
  const struct {
    const CoreKeymap& map;
    unsigned keycode;
    std::uint32_t keysym;
    char letter;
    const char* what;
  } cases[] = {
      {ru, 24, 0x6ca, 'Q', "ru Й, by place"},
      {ru, 24, 0x6ea, 'Q', "ru Shift+Й"},
      {ru, 33, 0x6da, 'P', "ru З"},
      {ru, 38, 0x6c6, 'A', "ru Ф"},
      {gr, 24, 0x3b, 'Q', "gr ; on Q's key"},
      {gr, 33, 0x7f0, 'P', "gr π"},
      {ru_fr, 38, 0x6c6, 'Q', "ru Ф with fr as the Latin group"},
      {ru_fr, 24, 0x6ca, 'A', "ru Й with fr"},
      {ru_fr, 58, 0x6d8, 0, "ru Ь with fr's comma"},
      {us_ru, 24, 0x6ca, 'Q', "ru Й as the second group of us"},
      {gr_us, 24, 0x3b, 'Q', "gr ; with us"},
      {us, 47, 0x3b, 0, "us ; (a Latin layout)"},
      {fr, 58, 0x2c, 0, "fr , (a Latin layout)"},
      {ru, 24, 0xa4, 0, "a symbol the key does not have"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(latin_letter(c.map, c.keycode, c.keysym), c.letter) << c.what;
  }
}

// The X server's auto-repeat: a release and a press with the same timestamp.
TEST(ReleaseHold, PairsTheRepeatsReleaseWithItsPress) {
  ReleaseHold hold;
  const KeyRelease q{81, 0, 24, 1000};
  EXPECT_FALSE(hold.hold(q));
  EXPECT_FALSE(hold.press(24, 1000)) << "the repeat's release is dropped";
  EXPECT_FALSE(hold.take());

  // The finger lifts: no press follows, the release comes when its time is up.
  EXPECT_FALSE(hold.hold(KeyRelease{81, 0, 24, 1700}));
  const auto late = hold.take();
  ASSERT_TRUE(late);
  EXPECT_EQ(late->code, 81);
  EXPECT_FALSE(hold.take());
}

TEST(ReleaseHold, AnythingElseLetsTheReleaseGoFirst) {
  const struct {
    unsigned scan;
    unsigned long time;
    const char* what;
  } presses[] = {
      {24, 1001, "the same key pressed again later"},
      {33, 1000, "another key at the same instant"},
  };
  for (const auto& p : presses) {
    ReleaseHold hold;
    hold.hold(KeyRelease{81, 0, 24, 1000});
    const auto due = hold.press(p.scan, p.time);
    ASSERT_TRUE(due) << p.what;
    EXPECT_EQ(due->code, 81) << p.what;
  }
  ReleaseHold hold;
  hold.hold(KeyRelease{81, 0, 24, 1000});
  const auto first = hold.hold(KeyRelease{80, 0, 33, 1005});
  ASSERT_TRUE(first) << "a second release lets the first go";
  EXPECT_EQ(first->code, 81);
  // Events made up by a program carry no scan code and never pair.
  ReleaseHold synthetic;
  synthetic.hold(KeyRelease{81, 0, 0, 0});
  EXPECT_TRUE(synthetic.press(0, 0));
}

// A handler may run long: the release of GAME runs the whole game in an event loop
// of its own. Keys that come after it reach the program while it runs, in order.
TEST(KeyEvents, KeysAfterAReleaseThatRunsLongComeWhileItRuns) {
  std::vector<std::string> log;
  KeyEvents keys({[](const QKeyEvent& e) { return e.key(); },
                  [&](int code, int, const QString& text) {
                    log.push_back("down " + std::string(1, static_cast<char>(code)) + " '" +
                                  text.toStdString() + "'");
                  },
                  [&](int code, int) {
                    log.push_back("up " + std::string(1, static_cast<char>(code)));
                    if (code != Qt::Key_1) return;
                    QEventLoop game;
                    QTimer::singleShot(300, &game, &QEventLoop::quit);
                    game.exec();
                    log.push_back("game over");
                  }});
  auto send = [&](QEvent::Type type, int qt_key, unsigned scan, unsigned long time) {
    QKeyEvent e(type, qt_key, Qt::NoModifier, scan, 0, 0, QString(QChar(qt_key)).toLower());
    e.setTimestamp(time);
    type == QEvent::KeyPress ? keys.press(e) : keys.release(e);
  };
  send(QEvent::KeyPress, Qt::Key_1, 10, 1000);
  send(QEvent::KeyRelease, Qt::Key_1, 10, 1100);
  // P pressed while that release is still held back, and let go.
  send(QEvent::KeyPress, Qt::Key_P, 33, 1110);
  send(QEvent::KeyRelease, Qt::Key_P, 33, 1150);
  QTest::qWait(600);
  EXPECT_EQ(log,
            (std::vector<std::string>{"down 1 '1'", "up 1", "down P 'p'", "up P", "game over"}));
}

}  // namespace
}  // namespace vz
