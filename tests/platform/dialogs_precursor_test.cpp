// SPDX-License-Identifier: MIT
#include "tests/platform/dialogs_fixture.h"

namespace vz::test {
namespace {

using PrecursorWindowTest = DialogsTest;

// The labels are told apart by content, not by name: the loop tries each label of the window, and
// a single match sets its flag for good, so neither their order nor further labels matter. The
// notice must match to the letter, and the picture is compared with the one from the art.
TEST_F(PrecursorWindowTest, ShowsThePictureWithItsNoticeAndCloses) {
  open(Dialog::precursor, {
                              [&](QDialog& w) {
                                bool notice = false, picture = false;
                                for (QLabel* l : w.findChildren<QLabel*>()) {
                                  notice |= l->text() ==
                                            "Notice: This is only a static image, the game is not "
                                            "simulated.";
                                  picture |= same_picture(l->pixmap(),
                                                          art.element("precursor", "precursor", 1));
                                }
                                EXPECT_TRUE(notice);
                                EXPECT_TRUE(picture);
                                click(w, "Close");
                              },
                          });
}

}  // namespace
}  // namespace vz::test
