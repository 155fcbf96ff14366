#include <gtest/gtest.h>

#include <QEventLoop>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <optional>
#include <string>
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
