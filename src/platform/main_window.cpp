// SPDX-License-Identifier: MIT
#include "platform/main_window.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "core/machine.h"
#include "dialogs/bar.h"
#include "display/display.h"
#include "display/views.h"
#include "input/input.h"
#include "platform/art.h"
#include "platform/device_view.h"
#include "platform/geometry.h"
#include "platform/keymap.h"
#include "platform/qt_host.h"
#include "platform/x11_desktop.h"
#include "shell/shell.h"

namespace vz {

namespace {

// A title bar and the close function: no window menu, no minimise or maximise
// box (the bar's own buttons do that). A desktop that draws a close box for any
// window it may close shows one; without the close function KWin offers no way
// to close the window at all, and mutter ignores Alt+F4.
constexpr Qt::WindowFlags kCaptioned =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
constexpr Qt::WindowFlags kBorderless = Qt::Window | Qt::FramelessWindowHint;

QLabel* label(QWidget* parent, const QString& text, int x, int y, double points,
              const QColor& colour, bool bold = false) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setPointSizeF(points);
  f.setBold(bold);
  l->setFont(f);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, colour);
  l->setPalette(pal);
  l->adjustSize();
  l->move(x, y);
  l->setAttribute(Qt::WA_TransparentForMouseEvents);
  return l;
}

}  // namespace

MainWindow::MainWindow(Machine& m, QtHost& host, ArtLibrary& art)
    : QWidget(nullptr, kCaptioned),
      m_(m),
      host_(host),
      art_(art),
      keys_(new KeyEvents({key_code_of,
                           [this](int code, int shift, const QString& text) {
                             if (code) form_KeyDown(m_, code, shift);
                             for (const char32_t ch : text.toUcs4()) form_KeyPress(m_, ch);
                             sync_view();
                           },
                           [this](int code, int shift) {
                             form_KeyUp(m_, code, shift);
                             sync_view();
                           }},
                          this)) {
  setWindowTitle(QString::fromUtf8(kTitle));
  setFixedSize(Chrome::kClientWidth, Chrome::kClientHeight);
  setFocusPolicy(Qt::StrongFocus);
  fill_background(view_);
  // Every window of the program, message boxes and the manual alone included.
  QApplication::setWindowIcon(QIcon(art_.element("ui", "app_icon", 2)));

  label3_ = label(this, "Press [Esc] or click over the Lumatik logo to show the menu.", 12, 4, 8.25,
                  palette().color(QPalette::Disabled, QPalette::WindowText));

  marco_ = new QFrame(this);
  marco_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  marco_->setLineWidth(2);
  marco_->setGeometry(to_qrect(Chrome::kMarcoCaptioned));
  device_ = new DeviceView(m_, art_, marco_);
  device_->move(2, 2);
  connect(device_, &DeviceView::handled, this, &MainWindow::sync_view);

  box_ = new QLabel(this);
  box_->setGeometry(to_qrect(Chrome::kMarcoCaptioned));
  box_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  box_->setToolTip("Click here to begin...");
  box_->setAutoFillBackground(true);
  box_->installEventFilter(this);

  build_bar();
  host_.set_main_window(this);
  close_requests_ = std::make_unique<CloseRequests>(this, [this] { close_requested(); });
}

MainWindow::~MainWindow() = default;

QPushButton* MainWindow::bar_button(QWidget* strip, int x, int w, const QString& tooltip) {
  auto* b = new QPushButton(strip);
  b->setGeometry(x, 3, w, 29);
  b->setFocusPolicy(Qt::NoFocus);
  b->setIconSize(QSize(20, 20));
  if (!tooltip.isEmpty()) b->setToolTip(tooltip);
  return b;
}

void MainWindow::build_bar() {
  const qreal dpr = devicePixelRatioF();
  barra_ = new QWidget(this);
  barra_->setGeometry(6, 291, 453, 45);

  auto* panel = new QLabel(barra_);
  panel->setPixmap(art_.element("ui", "bar_panel", dpr));
  panel->setGeometry(0, 0, 69, 45);
  label(barra_, QString::fromUtf8("®"), 70, 1, 7, palette().color(QPalette::WindowText));
  // Embossed credits: a light copy under a dark one, a pixel apart.
  const QString maker = QString::fromStdString(credit_text(Credit::maker));
  const QString place = QString::fromStdString(credit_text(Credit::place));
  label(barra_, maker, 81, 5, 9.75, palette().color(QPalette::Light), true);
  label(barra_, maker, 80, 4, 9.75, palette().color(QPalette::Dark), true);
  label(barra_, place, 78, 25, 8, palette().color(QPalette::Light));
  label(barra_, place, 77, 24, 8, palette().color(QPalette::Dark));

  auto* strip = new QFrame(barra_);
  strip->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  strip->setLineWidth(1);
  strip->setGeometry(202, 1, 249, 39);

  QPushButton* about = bar_button(strip, 4, 25, "About...");
  about->setIcon(QIcon(art_.element("ui", "icon_about", dpr)));
  QPushButton* help = bar_button(strip, 32, 33, "");
  help->setText("Help");
  QFont small = help->font();
  small.setPointSizeF(6.75);
  help->setFont(small);
  command9_ = bar_button(strip, 72, 25, "Minimize");
  command9_->setIcon(QIcon(art_.element("ui", "icon_minimize", dpr)));
  command4_ = bar_button(strip, 100, 25, "Hide window");
  command4_->setIcon(QIcon(art_.element("ui", "icon_hide", dpr)));
  command2_ = bar_button(strip, 128, 25, "Maximize");
  command2_->setIcon(QIcon(art_.element("ui", "icon_maximize", dpr)));
  sol_ = bar_button(strip, 156, 25, "Brightness");
  QPushButton* exit = bar_button(strip, 188, 53, "");
  exit->setText("Exit");
  QFont nine = exit->font();
  nine.setPointSizeF(9);
  exit->setFont(nine);

  auto act = [this](QPushButton* b, void (*f)(Machine&)) {
    connect(b, &QPushButton::clicked, this, [this, f] {
      f(m_);
      sync_view();
    });
  };
  act(about, Command3_Click);
  act(help, Command13_Click);
  act(command4_, change_view);
  act(command2_, change_black);
  connect(command9_, &QPushButton::clicked, this, [this] { showMinimized(); });
  connect(sol_, &QPushButton::clicked, this, [this] {
    sol_Click(m_);
    sync_view();
  });
  act(exit, Command1_Click);
}

void MainWindow::apply_view() {
  const Chrome& c = m_.display.chrome;
  const View want = c.black_background ? View::black : c.shaped ? View::shaped : View::captioned;
  if (want == view_) return;
  // While the window is still made: after a change of flags Qt keeps an empty
  // mask to itself and the window would keep the old one.
  clearMask();
  // Where the program places its windows (X11) the window is taken down and put
  // up again, its outer corner where it was. Elsewhere (Wayland) the compositor
  // places a window each time it shows: the black view is the same window in
  // full screen, and only the shape, whose frame the compositor settles as the
  // window shows, takes it down.
  if (places_own_windows() || (view_ != View::black && want != View::black)) {
    // The black view comes and goes around the outer corner.
    if (places_own_windows() && view_ != View::black) {
      const Placement now = placement();
      // Right after a change of view the window manager may not have framed the
      // window yet: where it was put counts until it moves.
      if (!placed_at_ || now.client != *placed_at_) outer_corner_ = now.outer;
      if (view_ == View::captioned && now.client != now.outer) {
        frame_offset_ = now.client - now.outer;
      }
    }
    hide();
    // Shown again before the window manager has let it go, it would come back
    // where the window manager last had it.
    wait_until_withdrawn(this);
    // Where the compositor takes a window's mask for its input alone (Wayland), the
    // shaped view's outline shows through the window's transparency. Only there:
    // Qt 6.4 loses a see-through window's unchanged parts when the compositor
    // keeps a frame (a menu over it), and the other views are opaque. The window is
    // made anew below, with or without it.
    setAttribute(Qt::WA_TranslucentBackground, want == View::shaped && !places_own_windows());
    // The toolkit's own background goes with it; the palette's is painted all the same.
    setAttribute(Qt::WA_NoSystemBackground, false);
    setWindowFlags(want == View::captioned ? kCaptioned : kBorderless);
  }
  view_ = want;
  marco_->setFrameStyle(c.marco_border ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
  const int border = c.marco_border ? 2 : 0;
  fill_background(want);
  unsetCursor();
  // Out of full screen before the size changes: Qt's widget forgets the state
  // when it is resized, and would not ask the compositor to leave it.
  if (want != View::black) {
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
  }
  switch (want) {
    case View::captioned:
      setFixedSize(Chrome::kClientWidth, Chrome::kClientHeight);
      marco_->move(c.marco.x, c.marco.y);
      show_at(outer_corner_ + frame_offset_);
      break;
    case View::shaped: {
      setFixedSize(Scene::kWidth, Scene::kHeight);
      // The device picture at the window's corner, cut to its bevelled outline.
      marco_->move(-border, -border);
      QPolygon outline;
      for (const Point& p : make_region(1, 1, -4, -4)) outline << QPoint(p.x, p.y);
      // The picture's own rounded corners are cut away too.
      const QImage front = art_.picture(m_.display.marco_pic, 1).toImage();
      const QRegion opaque(QBitmap::fromImage(front.createAlphaMask()));
      setMask(QRegion(outline).intersected(opaque));
      show_at(outer_corner_);
      break;
    }
    case View::black: {
      if (!cross_) cross_.emplace(art_.element("ui", "cursor_cross", 1), 16, 16);
      setCursor(*cross_);
      setMinimumSize(0, 0);
      setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      marco_->move(c.marco.x, c.marco.y);
      // Without a window manager the window covers the screen by itself. On Wayland
      // the size alone counts: Qt 6.4 tells the compositor the window's size only as
      // it is set, not as full screen makes it, and sway then cuts the view down to
      // the captioned window's size at the next frame.
      setGeometry(screen() ? screen()->geometry() : QRect(0, 0, 1024, 768));
      // Full screen, not maximised: a tiling desktop tiles a maximised window.
      showFullScreen();
      break;
    }
  }
  label3_->setVisible(c.label3_visible);
  barra_->setVisible(c.barra_visible);
  activateWindow();
  setFocus();
}

void MainWindow::fill_background(View v) {
  QPalette pal = palette();
  const bool see_through = v == View::shaped && testAttribute(Qt::WA_TranslucentBackground);
  pal.setColor(QPalette::Window, v == View::black ? QColor(Qt::black)
                                 : see_through    ? QColor(Qt::transparent)
                                               : QApplication::palette().color(QPalette::Window));
  setPalette(pal);
  setAutoFillBackground(v != View::shaped);
}

void MainWindow::show_at(QPoint p) {
  if (places_own_windows()) {
    // Once minimised by the bar's button, the window would come back minimised.
    forget_minimised(this);
    // The client area's place: the window manager keeps it (static gravity) and
    // puts its frame around it.
    setGeometry(QRect(p, size()));
    placed_at_ = p;
  }
  show();
}

Placement MainWindow::placement() const {
  // Qt's own idea of it can be stale after the window manager framed the window anew.
  if (const auto p = x11_placement(this)) return *p;
  return Placement{geometry().topLeft(), frameGeometry().topLeft()};
}

void MainWindow::sync_view() {
  const Chrome& c = m_.display.chrome;
  apply_view();
  const QString caption = QString::fromStdString(c.caption);
  if (windowTitle() != caption) setWindowTitle(caption);
  // The start picture is drawn on a worker from the start: it is taken as late as
  // can be, when the window is about to show.
  if (c.box_visible && box_->pixmap().isNull()) {
    box_->setPixmap(art_.element("box", "box", devicePixelRatioF()));
  }
  if (box_->isVisible() != c.box_visible) box_->setVisible(c.box_visible);
  sol_->setEnabled(c.sol_enabled);
  command2_->setEnabled(c.command2_enabled);
  command4_->setEnabled(c.command4_enabled);
  command9_->setEnabled(c.command9_enabled);
  if (sol_shown_ != m_.display.sol_picture) {
    sol_shown_ = m_.display.sol_picture;
    sol_->setIcon(
        QIcon(art_.element("ui", sol_shown_ ? "icon_sun_1" : "icon_sun_0", devicePixelRatioF())));
  }
  device_->sync();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == box_ && e->type() == QEvent::Paint && !device_prepared_) {
    // The device's pictures are made on a worker once the first frame is out, and
    // are ready when the device is uncovered; the other level's when first shown.
    device_prepared_ = true;
    QTimer::singleShot(0, this, [this] {
      art_.prepare(bank_pictures(m_.display.brightness), devicePixelRatioF());
      art_.render_ahead("scores", "scores_bg", devicePixelRatioF());
    });
  }
  if (watched == box_ && e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    box_Click(m_);
    sync_view();
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

void MainWindow::keyPressEvent(QKeyEvent* e) {
  keys_->press(*e);
}

void MainWindow::keyReleaseEvent(QKeyEvent* e) {
  keys_->release(*e);
}

void MainWindow::changeEvent(QEvent* e) {
  // The keyboard went elsewhere: no press will pair with a held release.
  if (e->type() == QEvent::ActivationChange && !isActiveWindow()) keys_->let_go();
  QWidget::changeEvent(e);
}

void MainWindow::closeEvent(QCloseEvent* e) {
  // Only the exit question ends the program; a window that merely hid would
  // play on unseen.
  e->ignore();
  QMetaObject::invokeMethod(this, &MainWindow::close_requested, Qt::QueuedConnection);
}

void MainWindow::close_requested() {
  form_QueryUnload(m_);
  sync_view();
}

}  // namespace vz
