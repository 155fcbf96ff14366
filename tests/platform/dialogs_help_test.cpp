// SPDX-License-Identifier: MIT
#include <QScreen>

#include "dialogs/help.h"
#include "tests/platform/dialogs_fixture.h"

namespace vz::test {
namespace {

using HelpWindowTest = DialogsTest;

// Whether the window's outer frame is centred on the screen.
bool centred(const QDialog& w) {
  // frameGeometry() takes in the title bar and borders, and availableGeometry() leaves out the
  // screen space reserved for panels, so the check covers the whole window in the area it can
  // really use.
  const QPoint off =
      w.frameGeometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
  // QRect::center() gives whole pixels, so an odd difference in size can move the centre by one:
  // an offset of (1, 0) passes, while (1, 1) has length 2 and fails.
  return off.manhattanLength() <= 1;
}

// The steps build on each other: the first ends by switching to the manual, the second starts on
// its first page and ends with a refused reject(), and the third can click Close only because the
// window is still open.
TEST_F(HelpWindowTest, InfoPageThenTheManualPageByPageThenClose) {
  open(Dialog::help,
       {
           [&](QDialog& w) {
             EXPECT_EQ(w.windowTitle(), "Velmora-Zolt Simulator (Help)");
             EXPECT_EQ(w.size(), QSize(487, 326));
             EXPECT_TRUE(centred(w));
             EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
             // The count is 1 while the window is up and must be back at 0 once it has closed,
             // which the last check of this test reads.
             EXPECT_EQ(m.dialogs.help_painted, 1) << "the first paint was not reported";
             // Bold type marks the button of the page on show, so the two weights swap when the
             // manual opens.
             EXPECT_TRUE(button(w, "Program Info.")->font().bold());
             EXPECT_FALSE(button(w, "Game Manual...")->font().bold());
             EXPECT_TRUE(button(w, "Readme.txt")->isVisible());
             EXPECT_TRUE(button(w, "What is New?")->isVisible());
             EXPECT_FALSE(button(w, "<")->isVisible());
             EXPECT_FALSE(child(w, "Image1")->isVisible());
             const QString text = child(w, "page_text")->text();
             EXPECT_TRUE(text.startsWith('\n'));
             // A paragraph break shows as an empty line.
             EXPECT_TRUE(text.contains("Lumatik.\n\nQuick Instructions: \nTo start the game"));
             EXPECT_TRUE(text.endsWith("see the Readme.txt file"));
             // Every line fits beside the page area's buttons, whatever the face.
             const QFontMetrics fm(child(w, "page_text")->font());
             for (const QString& line : text.split('\n')) {
               EXPECT_LE(fm.horizontalAdvance(line), 481) << line.toStdString();
             }
             // The text starts with a newline, so the count equals the number of lines below that
             // first empty one.
             EXPECT_LE(fm.lineSpacing() * text.count('\n'), 241) << "runs under the buttons";
             click(w, "Game Manual...");
           },
           [&](QDialog& w) {
             EXPECT_FALSE(button(w, "Program Info.")->font().bold());
             EXPECT_TRUE(button(w, "Game Manual...")->font().bold());
             EXPECT_TRUE(button(w, "<")->isVisible());
             EXPECT_TRUE(button(w, ">")->isVisible());
             EXPECT_FALSE(button(w, "Readme.txt")->isVisible());
             EXPECT_FALSE(button(w, "What is New?")->isVisible());
             QLabel* page = child(w, "Image1");
             EXPECT_TRUE(page->isVisible());
             EXPECT_EQ(page->geometry(), QRect(0, 2, 432, 281));
             EXPECT_TRUE(same_picture(page->pixmap(), art.element("manual", "page_0", 1)));
             EXPECT_TRUE(child(w, "page_text")->text().isEmpty());
             // Each click moves on one page, from page_0 to page_2; the next step checks the
             // picture.
             click(w, ">");
             click(w, ">");
           },
           [&](QDialog& w) {
             EXPECT_TRUE(
                 same_picture(child(w, "Image1")->pixmap(), art.element("manual", "page_2", 1)));
             // QDialog turns the Esc key into reject(), so this call stands for the key.
             w.reject();  // Esc does not close it
           },
           [&](QDialog& w) { click(w, "Close"); },
       });
  EXPECT_TRUE(m.dialogs.help.closed);
  EXPECT_EQ(m.dialogs.help_painted, 0);
}

TEST_F(HelpWindowTest, OverAHiddenMainWindowItOpensOnTheManualByItself) {
  // The program's own flag and the Qt widget are separate states, so both are set to hidden.
  m.display.chrome.window_visible = false;
  main.hide();
  open(Dialog::help, {
                         [&](QDialog& w) {
                           EXPECT_EQ(w.parentWidget(), nullptr);
                           EXPECT_TRUE(centred(w));
                           EXPECT_TRUE(button(w, "Game Manual...")->font().bold());
                           // Pages count from 0, in step with the picture names: page 0 shows
                           // page_0.
                           EXPECT_EQ(m.dialogs.help_page, 0);
                           EXPECT_TRUE(same_picture(child(w, "Image1")->pixmap(),
                                                    art.element("manual", "page_0", 1)));
                           click(w, "Close");
                         },
                     });
}

}  // namespace
}  // namespace vz::test
