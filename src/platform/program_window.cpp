// SPDX-License-Identifier: MIT
#include "platform/program_window.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "platform/art.h"
#include "platform/qt_host.h"
#include "platform/x11_desktop.h"

namespace vz {

ProgramWindow::ProgramWindow(Machine& m, QtHost& host, QWidget* parent, const QString& caption,
                             QSize client)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_(m),
      host_(host) {
  setWindowTitle(caption);
  setFixedSize(client);
  setModal(true);
}

void ProgramWindow::run() {
  const int key = host_.add_window(this, [this] { sync(); });
  sync();
  exec();
  host_.remove_window(key);
}

void ProgramWindow::on_click(QAbstractButton* b, std::function<void()> handler) {
  connect(b, &QAbstractButton::clicked, this,
          [this, handler = std::move(handler)] { act(handler); });
}

void ProgramWindow::act(const std::function<void()>& handler) {
  handler();
  host_.sync_view();
}

void ProgramWindow::finish_if(bool closed) {
  if (closed && isVisible()) done(QDialog::Accepted);
}

void ProgramWindow::place_from_parent(QPoint offset) {
  const QWidget* main = parentWidget();
  if (main && main->isVisible()) {
    // A window's pos() is its frame's corner. The frame is not known before the
    // window is shown: the main window's stands in for it.
    const QSize frame = main->frameGeometry().size() - main->size();
    QRect outer(main->pos() + offset, size() + frame);
    if (const QScreen* s = main->screen()) {
      const QRect area = s->availableGeometry();
      // Kept inside the screen's available area; a top-left edge before the others.
      outer.moveLeft(
          std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width())));
      outer.moveTop(
          std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height())));
    }
    move(outer.topLeft());
  } else {
    centre_on_screen(this);
  }
}

namespace {

void centre_with_frame(QWidget* window, const QMargins& frame) {
  const QWidget* parent = window->parentWidget();
  const QScreen* s = parent ? parent->screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  QRect outer(QPoint(), window->size().grownBy(frame));
  outer.moveCenter(s->availableGeometry().center());
  // The client area's place: the window manager puts the frame around it.
  window->setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), window->size()));
}

// Centres a window again once the window manager has framed it.
class CentreWhenFramed : public QObject {
 public:
  explicit CentreWhenFramed(QWidget* window) : QObject(window) { window->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::Show) return false;
    auto* window = static_cast<QWidget*>(watched);
    // Once: a later showing (a restore from the task bar) finds the window where the
    // user may have moved it.
    window->removeEventFilter(this);
    // From the event loop: the window manager frames a window after it shows.
    QTimer::singleShot(0, window, [window] {
      if (const auto frame = frame_of(window)) centre_with_frame(window, *frame);
    });
    deleteLater();
    return false;
  }
};

}  // namespace

void centre_on_screen(QWidget* window) {
  const auto frame = expected_frame(window);
  centre_with_frame(window, frame.value_or(QMargins()));
  if (!frame) new CentreWhenFramed(window);
}

QFont sans(double points, bool italic, bool bold) {
  QFont f(QStringLiteral("Sans Serif"));
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(points);
  f.setItalic(italic);
  f.setBold(bold);
  return f;
}

QPixmap element_at(ArtLibrary& art, const QString& file, const QString& id, QSize size, qreal dpr) {
  const QPixmap natural = art.element(file, id, 1);
  const qreal scale = natural.width() > 0 ? qreal(size.width()) / natural.width() : 1;
  QPixmap p = art.element(file, id, dpr * scale);
  p.setDevicePixelRatio(dpr);
  return p;
}

void set_text(QLabel* l, const QString& text) {
  if (l->text() != text) l->setText(text);
}

void set_text_colour(QWidget* w, const QColor& colour) {
  QPalette pal = w->palette();
  if (pal.color(QPalette::WindowText) == colour) return;
  pal.setColor(QPalette::WindowText, colour);
  pal.setColor(QPalette::ButtonText, colour);
  w->setPalette(pal);
}

void set_bold(QWidget* w, bool bold) {
  QFont f = w->font();
  if (f.bold() == bold) return;
  f.setBold(bold);
  w->setFont(f);
}

}  // namespace vz
