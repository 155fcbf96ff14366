// SPDX-License-Identifier: MIT
#include "platform/help_window.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "core/machine.h"
#include "dialogs/help.h"
#include "platform/art.h"
#include "platform/fit_text.h"

namespace vz {

namespace {

// With `points` left at 0 the button keeps the font it inherits.
QPushButton* button(QWidget* parent, const QString& text, QRect place, double points = 0) {
  auto* b = new QPushButton(text, parent);
  b->setGeometry(place);
  b->setAutoDefault(false);
  if (points > 0) b->setFont(sans(points));
  return b;
}

}  // namespace

HelpWindow::HelpWindow(Machine& m, QtHost& host, ArtLibrary& art, QWidget* parent)
    : ProgramWindow(m, host, parent, "Velmora-Zolt Simulator (Help)", kClient), art_(art) {
  // Buttons made on picture1_ are placed in its coordinates, those made on the window in the
  // window's. "Readme.txt" at x 384 in picture1_ stands at 8 + 384 = 392 in the window, in line
  // with "What is New?", which ends 2 pixels above it.
  picture1_ = new QWidget(this);
  picture1_->setGeometry(8, 0, 481, 285);
  picture1_->setObjectName("Picture1");
  text_ = new QLabel(picture1_);
  text_->setGeometry(picture1_->rect());
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text_->setTextFormat(Qt::PlainText);
  text_->setObjectName("page_text");
  // Created after text_, so a visible manual page covers the text, while the buttons made later
  // stay on top of both.
  image1_ = new QLabel(picture1_);
  image1_->setGeometry(0, 2, 432, 281);
  image1_->setObjectName("Image1");
  image1_->hide();
  command6_ = button(picture1_, "<", {436, 124, 21, 25});
  command5_ = button(picture1_, ">", {456, 124, 21, 25});
  command7_ = button(picture1_, "Readme.txt", {384, 260, 77, 17}, 6.75);
  command8_ = button(this, "What is New?", {392, 241, 77, 17}, 6.75);
  QPushButton* command3 = button(this, "Close", {20, 296, 101, 25});
  command1_ = button(this, "Program Info.", {244, 296, 109, 25});
  command2_ = button(this, "Game Manual...", {360, 296, 109, 25});

  on_click(command1_, [this] { help_info_click(m_); });
  on_click(command2_, [this] { help_manual_click(m_); });
  on_click(command5_, [this] { help_next_click(m_); });
  on_click(command6_, [this] { help_prev_click(m_); });
  on_click(command7_, [this] { help_readme_click(m_); });
  on_click(command8_, [this] { help_whatsnew_click(m_); });
  on_click(command3, [this] { help_close_click(m_); });

  centre_on_screen(this);
  help_load(m_);
}

void HelpWindow::show_text(const QString& text, double points) {
  QString shown = text;
  shown.replace("\n\r", "\n\n");  // a paragraph break shows as an empty line
  // Compared after the replacement, because the label holds the replaced text. Without this test
  // the font would be fitted again at each sync.
  if (text_->text() == shown) return;
  // Starts from the window's font, not the label's, so the narrowing done for an earlier text is
  // not carried over.
  QFont f = font();
  if (points > 0) f.setPointSizeF(points);
  // The page area is narrower than the text printed at its size in some faces.
  text_->setFont(fitted(f, shown.split('\n'), text_->width()));
  text_->setText(shown);
}

// Copies the viewer's state into the widgets; the click handlers change m_ and leave the widgets
// to this method.
void HelpWindow::sync() {
  const HelpViewer& h = m_.dialogs.help;
  set_bold(command1_, h.info_bold);
  set_bold(command2_, h.manual_bold);
  command7_->setVisible(h.readme_visible);
  command8_->setVisible(h.whatsnew_visible);
  command6_->setVisible(h.prev_visible);
  command5_->setVisible(h.next_visible);
  show_text(QString::fromStdString(h.text), h.font_points);
  const int page = m_.dialogs.help_page;
  // The picture is fetched only when the page number changes; shown_page_ starts at -1, which
  // makes page 0 count as a change too.
  if (page != shown_page_) {
    shown_page_ = page;
    image1_->setPixmap(art_.element("manual", QString("page_%1").arg(page), devicePixelRatioF()));
  }
  image1_->setVisible(h.page_visible);
  finish_if(h.closed);
}

void HelpWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::Light));
  p.drawLine(0, 288, width(), 288);
  if (!first_paint_seen_) {
    // Handled after the paint: it may change what is shown.
    first_paint_seen_ = true;
    // The flag is set before this call is queued, so further paints do not queue it again. With
    // `this` as context, Qt drops the call if the window is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { act([this] { help_first_paint(m_); }); }, Qt::QueuedConnection);
  }
}

}  // namespace vz
