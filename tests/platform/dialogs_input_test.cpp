// SPDX-License-Identifier: MIT
#include <QCheckBox>
#include <QListWidget>

#include "input/input_dialog.h"
#include "tests/platform/dialogs_fixture.h"

namespace vz::test {
namespace {

using InputWindowTest = DialogsTest;

// Each case sets two things. The reader decides whether the two notice labels or the joystick
// panel show, never both, and the view decides where the window opens.
TEST_F(InputWindowTest, NoticeOrJoystickPanelByReaderAndPlaceByView) {
  const struct {
    bool reader;
    bool black;  // the black view, where the menu item "Show window" is disabled
    QPoint offset;
  } cases[] = {
      {false, false, {37, -13}},
      {true, true, {33, 33}},
  };
  m.shell.device_started = 1;
  for (const auto& c : cases) {
    host.reader = c.reader;
    m.display.chrome.black_background = c.black;
    open(Dialog::input, {
                            [&](QDialog& w) {
                              EXPECT_EQ(w.windowTitle(), "Velmora-Zolt Simulator (Input)");
                              EXPECT_EQ(w.size(), QSize(382, 255));
                              // The place is relative to the main window: with that at (100, 100),
                              // the first case expects (137, 87) and the second (133, 133).
                              EXPECT_EQ(w.pos(), main.pos() + c.offset);
                              EXPECT_EQ(child(w, "Label3")->isVisible(), !c.reader);
                              EXPECT_EQ(child(w, "Label4")->isVisible(), !c.reader);
                              EXPECT_EQ(child<QWidget>(w, "joystick_panel")->isVisible(), c.reader);
                              EXPECT_TRUE(button(w, "Tips.")->isVisible());
                              w.reject();  // Esc does not close it
                            },
                            [&](QDialog& w) { click(w, "Ok"); },
                        });
  }
}

// The change comes in two stages: the tick sets use_dir_keys at once, while the key codes and the
// stored settings wait for Ok.
TEST_F(InputWindowTest, CursorKeysTickedAndStoredByOk) {
  open(Dialog::input, {
                          [&](QDialog& w) {
                            // The box is found by its type alone, so the caption is checked as
                            // well before it is clicked.
                            auto* check1 = w.findChild<QCheckBox*>();
                            // The lines below use the pointer; a failed ASSERT returns from this
                            // step only, not from the whole test.
                            ASSERT_NE(check1, nullptr);
                            EXPECT_EQ(check1->text(), "Allow keyboard cursors control");
                            EXPECT_FALSE(check1->isChecked());
                            check1->click();
                            EXPECT_EQ(m.input.use_dir_keys, 1);
                            EXPECT_EQ(m.input.key_left, 81) << "only Ok changes the keys";
                            click(w, "Ok");
                          },
                      });
  EXPECT_EQ(m.input.key_left, 37);
  EXPECT_EQ(m.input.key_right, 39);
  EXPECT_EQ(host.settings().get("Setup", "Use DirectionKeys"), "1");
  // Ok writes the joystick setting too, although only the keyboard box was touched.
  EXPECT_EQ(host.settings().get("Setup", "Joy_Def"), "1");
}

// Assigning takes two clicks: the input button stays checked until a function is picked from the
// list, which gives it its new caption and releases it.
TEST_F(InputWindowTest, AnInputButtonThenAGameFunctionAssignsIt) {
  // The joystick panel shows only when there is a reader, so the input buttons need one.
  host.reader = true;
  const auto caption = [](QDialog& w, int input) {
    return child<QPushButton>(w, QString("input_%1").arg(input).toUtf8())->text();
  };
  open(Dialog::input, {
                          [&](QDialog& w) {
                            // A first opening sets the default map.
                            const char* defaults[] = {"", "R", "R", "-", "L", "L", "-"};
                            // The inputs are numbered from 1, so the empty entry at index 0 lets
                            // the number index the array directly.
                            for (int i = 1; i <= 6; ++i) EXPECT_EQ(caption(w, i), defaults[i]) << i;
                            auto* list = child<QListWidget>(w, "List1");
                            ASSERT_EQ(list->count(), 3);
                            EXPECT_EQ(list->item(1)->text(), "Left (L)");
                            child<QPushButton>(w, "input_3")->click();
                            EXPECT_TRUE(child<QPushButton>(w, "input_3")->isChecked());
                            // The signal is emitted by hand in place of a mouse click; row 1 is
                            // "Left (L)", hence the caption L.
                            emit list->itemClicked(list->item(1));
                            EXPECT_EQ(caption(w, 3), "L");
                            EXPECT_FALSE(child<QPushButton>(w, "input_3")->isChecked());
                            click(w, "Clear");
                            for (int i = 1; i <= 6; ++i) EXPECT_EQ(caption(w, i), "-") << i;
                            // Defaults replaces the cleared map, so the later choice for input 6
                            // is the only difference from the default map when Ok stores it.
                            click(w, "Defaults");
                            EXPECT_EQ(caption(w, 1), "R");
                            child<QPushButton>(w, "input_6")->click();
                            emit list->itemClicked(list->item(2));
                            click(w, "Ok");
                          },
                      });
  // The stored number matches the list row picked, here row 2; an input captioned "-" is stored as
  // 0, as input 3 shows.
  EXPECT_EQ(host.settings().get("Setup", "Joy_Eq6"), "2");
  EXPECT_EQ(host.settings().get("Setup", "Joy_Eq3"), "0");
}

}  // namespace
}  // namespace vz::test
