// SPDX-License-Identifier: MIT
#include <QMouseEvent>
#include <utility>

#include "dialogs/about.h"
#include "tests/platform/dialogs_fixture.h"

namespace vz::test {
namespace {

using AboutWindowTest = DialogsTest;

// Sends one left-button event to the middle of the widget and returns after it is handled. The
// held buttons describe the state after the event, as Qt reports them: left on a press, none on a
// release. sendEvent does not take ownership, so the event can live on the stack.
void mouse(QWidget* w, QEvent::Type type) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST_F(AboutWindowTest, OpensBesideTheMainWindowWithItsVersionLinksAndCredits) {
  const QString first = "https://example.org/velmora-zolt";
  const QString second = "https://example.org/kvo-simulators";
  // The call returns once the window has closed, and each step runs on a later timer tick than the
  // one before, so the checks after the call see the state that closing leaves.
  open(Dialog::about,
       {
           [&](QDialog& w) {
             EXPECT_EQ(w.windowTitle(), "About...");
             EXPECT_EQ(w.size(), QSize(294, 205));
             // The fixture puts the main window at (120, 90), so the dialog is expected at (205,
             // 153).
             EXPECT_EQ(w.pos(), main.pos() + QPoint(85, 63));
             EXPECT_EQ(child(w, "Label4")->text().toStdString(), version_text());
             EXPECT_EQ(child(w, "Label5")->text(), "Lisbon 2024-2026");
             EXPECT_TRUE(host.timer_enabled(TimerId::about_status));
             QLabel* link = child(w, "Label3");
             EXPECT_EQ(link->text(), first);
             EXPECT_EQ(link->toolTip(), first);
             EXPECT_FALSE(child<QWidget>(w, "credits")->isVisible());
             EXPECT_EQ(child<QWidget>(w, "main_panel")->y(), -4);
             // The bouncing icon lives in the link strip, in the strip's coordinates.
             QWidget* icon = child<QWidget>(w, "Image10");
             QWidget* strip = child<QWidget>(w, "link_strip");
             EXPECT_EQ(strip->geometry(), QRect(8, 152, 269, 45));
             EXPECT_EQ(icon->parentWidget(), strip);
             // The position is fractional in the machine while widgets sit on whole pixels: 13 1/3
             // must come out as 13. sync_view carries the new value over to the widget.
             for (const auto& [left, x] : {std::pair{4.0, 4}, std::pair{13 + 1 / 3.0, 13}}) {
               m.dialogs.about.icon_left = left;
               host.sync_view();
               EXPECT_EQ(icon->geometry(), QRect(x, 24, 32, 32));
             }
             click(w, "2");
           },
           [&](QDialog& w) {
             QLabel* link = child(w, "Label3");
             EXPECT_EQ(link->text(), second);
             EXPECT_EQ(link->toolTip(), second);
             mouse(link, QEvent::MouseButtonPress);
             mouse(link, QEvent::MouseButtonRelease);
             // Comparing the whole list also proves that one press and release open the link just
             // once.
             EXPECT_EQ(host.opened, std::vector<std::string>{second.toStdString()});
             // The logo slides the panel down to the credits.
             QLabel* logo = child(w, "Image1");
             // Press and release each put up their own picture. After the release the panel has
             // gone from -4 to 146, 150 pixels down, and the credits are visible.
             mouse(logo, QEvent::MouseButtonPress);
             EXPECT_TRUE(same_picture(logo->pixmap(), art.element("ui", "about_logo_0", 1)));
             mouse(logo, QEvent::MouseButtonRelease);
             EXPECT_TRUE(same_picture(logo->pixmap(), art.element("ui", "about_logo_1", 1)));
             EXPECT_TRUE(child<QWidget>(w, "credits")->isVisible());
             EXPECT_EQ(child<QWidget>(w, "main_panel")->y(), 146);
             // What the machine changes shows at the next sync, as its timers do.
             m.dialogs.about.status_label = "For more information";
             host.sync_view();
             EXPECT_EQ(child(w, "Label5")->text(), "For more information");
             click(w, "OK");
           },
       });
  // The status timer was seen running while the window was open, so this shows that closing stops
  // it.
  EXPECT_FALSE(host.timer_enabled(TimerId::about_status));
  EXPECT_FALSE(host.timer_enabled(TimerId::about_icon));
  // Opened again, it starts afresh.
  open(Dialog::about, {
                          [&](QDialog& w) {
                            // The first run ended on the second link with the panel at 146, so the
                            // first link and -4 here show that opening resets both.
                            EXPECT_EQ(child(w, "Label4")->text().toStdString(), version_text());
                            EXPECT_EQ(child(w, "Label3")->text(), first);
                            EXPECT_EQ(child<QWidget>(w, "main_panel")->y(), -4);
                            click(w, "OK");
                          },
                      });
}

}  // namespace
}  // namespace vz::test
