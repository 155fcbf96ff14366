// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "input/input_dialog.h"
#include "tests/support/machine_fixture.h"

namespace vz::test {
namespace {

// Exercises the input setup dialog by calling its load and click handlers and checking where each
// choice ends up: the dialog's captions, the machine's input state and the Setup section of the
// store. The handlers run as host events through run(). Function assignments stay in the dialog
// until input_ok_click puts them in joy_map and stores them, while the direction-key flag changes
// in memory on the click itself.
class InputDialogTest : public MachineTest {
 protected:
  void SetUp() override { boot(); }
  template <typename F>
  void run(F f) {
    // Queues f at the current virtual time and moves on by 1 ms, so the handler runs as an event
    // and its results can be read once run() returns.
    host.at(host.now(), f);
    host.run_for(1);
  }
  std::string captions() const {
    // Element 0 is skipped because the inputs are numbered from 1: character i - 1 of the result
    // belongs to input i.
    const auto& c = m.input.dialog.input_captions;
    return std::string(c.begin() + 1, c.end());
  }
};

TEST_F(InputDialogTest, FirstOpeningAndOkStoreTheDefaultMap) {
  run([&] { input_dialog_load(m); });
  EXPECT_FALSE(m.input.dialog.check1);
  EXPECT_EQ(captions(), "RR-LL-");  // buttons 1 and 2, up, down, left, right
  run([&] { input_ok_click(m); });
  EXPECT_TRUE(m.input.dialog.closed);
  auto& s = host.store();
  EXPECT_EQ(s.get("Setup", "Joy_Def"), "1");
  // The same map as the captions, in stored form: R is 2, L is 1 and no function is 0.
  const char* expected[] = {"2", "2", "0", "1", "1", "0"};
  for (int i = 1; i <= 6; ++i)
    EXPECT_EQ(s.get("Setup", "Joy_Eq" + std::to_string(i)), expected[i - 1]);
  EXPECT_EQ(s.get("Setup", "Use Joystick"), "0");
  EXPECT_EQ(s.get("Setup", "Use DirectionKeys"), "0");
}

TEST_F(InputDialogTest, CursorKeysSteerAfterOk) {
  run([&] {
    input_dialog_load(m);
    input_check1_click(m, true);
  });
  EXPECT_EQ(m.input.use_dir_keys, 1);  // in memory at once
  EXPECT_EQ(m.input.key_left, 81);     // the keys change on Ok
  run([&] { input_ok_click(m); });
  EXPECT_EQ(m.input.key_left, 37);
  EXPECT_EQ(m.input.key_right, 39);
  EXPECT_EQ(host.store().get("Setup", "Use DirectionKeys"), "1");
}

TEST_F(InputDialogTest, AssigningFunctionsAndEnablingThePoll) {
  run([&] {
    input_dialog_load(m);
    input_button_click(m, 6);  // stick right
    input_list_click(m, 2);
    input_button_click(m, 1);
    input_list_click(m, 0);
    input_list_click(m, 1);  // no input selected any more: nothing changes
    input_option_click(m, true);
  });
  // Starting from RR-LL-, input 6 goes from - to R and input 1 from R to -, which gives -R-LLR.
  EXPECT_EQ(captions(), "-R-LLR");
  run([&] { input_ok_click(m); });
  EXPECT_EQ(m.input.joy_map[6], 2);
  EXPECT_EQ(m.input.joy_map[1], 0);
  EXPECT_TRUE(host.timer_enabled(TimerId::t_joy));
  EXPECT_EQ(host.store().get("Setup", "Use Joystick"), "1");
  run([&] {
    input_dialog_load(m);  // a saved map is not replaced by the defaults
    input_clear_click(m);
  });
  EXPECT_EQ(captions(), "------");
}

TEST_F(InputDialogTest, TipsNameTheKeys) {
  host.answer_message("The real machine is handled with both hands");
  run([&] { input_tips_click(m); });
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text,
            "The real machine is handled with both hands, so, for a more realistic experience "
            "use the [Q][P] key configuration.\r\nAs well, if you have a joypad, use the default "
            "configuration (to handle the game like the real one)\n\r\rFor more information "
            "about joystick setup, see the Readme.txt file");
  EXPECT_EQ(host.messages[0].icon, MsgIcon::information);
}

TEST_F(InputDialogTest, PanelOrNoticeByReader) {
  // The second pass loads the dialog again on the same machine, so each load has to set both flags
  // and cannot rely on their earlier values.
  for (bool reader : {true, false}) {
    host.has_joystick_reader = reader;
    run([&] { input_dialog_load(m); });
    EXPECT_EQ(m.input.dialog.joystick_panel_visible, reader);
    EXPECT_EQ(m.input.dialog.notice_visible, !reader);
  }
}

}  // namespace
}  // namespace vz::test
