// SPDX-License-Identifier: MIT
#include "platform/about_window.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/machine.h"
#include "dialogs/about.h"
#include "platform/art.h"
#include "platform/fit_text.h"
#include "shell/shell.h"

namespace vz {

namespace {

// Builds the about box and keeps it in step with the state in m_.dialogs.about. The constructor
// loads that state, then creates the credits and, over them, the main panel with the logo, labels
// and links. User input does not change the widgets directly: eventFilter and the button callbacks
// pass it to the about_ functions, and sync later copies the resulting texts, colours, positions
// and visibility into the widgets. Whatever sync sets therefore has only a provisional value while
// the window is being built.
constexpr int kIconTop = 24;
constexpr int kTextLeft = 50;

QLabel* label(QWidget* parent, const QString& text, QRect place,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(place);
  l->setAlignment(align);
  return l;
}

QLabel* picture(QWidget* parent, const QPixmap& pixmap, QPoint at) {
  auto* l = new QLabel(parent);
  l->setPixmap(pixmap);
  // The pixmap may hold more pixels than its size on screen: 64 by 64 pixels at a ratio of 2 take
  // up a 32 by 32 label.
  l->setGeometry(QRect(at, pixmap.deviceIndependentSize().toSize()));
  return l;
}

QFrame* frame(QWidget* parent, QRect place) {
  auto* f = new QFrame(parent);
  f->setFrameStyle(QFrame::Box | QFrame::Sunken);
  f->setGeometry(place);
  return f;
}

// The caller supplies the colour for TextColour::normal, since it differs by label: sync passes
// the palette's text colour for version and status, but blue for the link.
QColor colour_of(TextColour c, const QColor& normal) {
  switch (c) {
    case TextColour::normal:
      return normal;
    case TextColour::red:
      return QColor(255, 0, 0);
    case TextColour::yellow:
      return QColor(255, 255, 0);
    case TextColour::light_blue:
      return QColor(64, 128, 255);
    case TextColour::light_cyan:
      return QColor(0, 176, 208);
  }
  return normal;
}

QString qs(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

AboutWindow::AboutWindow(Machine& m, QtHost& host, ArtLibrary& art, QWidget* parent)
    : ProgramWindow(m, host, parent, "About...", kClient), art_(art) {
  // Set before the parts are built, because the link's underlined font and the OK button's size
  // are derived from font().
  setFont(sans(9.75, true));
  about_load(m_);
  place_from_parent({85, 63});
  // Qt stacks later siblings on top, so the credits must be created before the main panel that
  // covers them.
  build_credits();
  build_main_panel();
  watch_hover(this);
}

void AboutWindow::build_credits() {
  const qreal dpr = devicePixelRatioF();
  credits_picture_ = picture(this, art_.element("ui", "about_credits", dpr), {12, 4});
  credits_panel_ = new QFrame(this);
  credits_panel_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  credits_panel_->setGeometry(112, 4, 173, 119);
  credits_panel_->setObjectName("credits");
  auto* lines = new QVBoxLayout(credits_panel_);
  lines->setContentsMargins(6, 4, 6, 4);
  lines->setSpacing(2);
  // Created without a parent; adding it to the layout hands ownership to credits_panel_.
  auto* maker = new QLabel(qs(credit_text(Credit::maker)));
  maker->setFont(sans(9.75, true, true));
  set_text_colour(maker, QColor(0, 0, 128));
  lines->addWidget(maker);
  for (Credit c : {Credit::place, Credit::thanks, Credit::contact}) {
    auto* l = new QLabel(qs(credit_text(c)));
    l->setWordWrap(true);
    l->setFont(sans(7.5, true));
    lines->addWidget(l);
  }
  // Takes up the spare height, so the lines stay together at the top of the panel.
  lines->addStretch();
  author_ = label(this, qs(credit_text(Credit::author)), {12, 128, 276, 16});
  author_->setFont(sans(6.75, true));
}

void AboutWindow::build_main_panel() {
  const qreal dpr = devicePixelRatioF();
  // Only the x of 4 lasts: sync replaces the y with panel_top, which is how the panel slides.
  main_panel_ = frame(this, {4, -4, 285, 205});
  main_panel_->setAutoFillBackground(true);  // hides the credits behind it
  main_panel_->setObjectName("main_panel");

  // Both logo pictures are fetched now, so a press only has to swap one for the other.
  logo_released_ = art_.element("ui", "about_logo_1", dpr);
  logo_pressed_ = art_.element("ui", "about_logo_0", dpr);
  logo_ = picture(main_panel_, logo_released_, {108, 14});
  logo_->setObjectName("Image1");
  // The filter is installed without mouse tracking, so Qt sends the logo no moves unless a button
  // is held; it is here for press and release.
  logo_->installEventFilter(this);
  label(main_panel_, QString::fromUtf8("®"), {178, 12, 12, 14})->setFont(sans(7));

  QFrame* inner = frame(main_panel_, {8, 57, 269, 89});
  watch_hover(main_panel_);
  watch_hover(inner);
  picture(inner, element_at(art_, "ui", "app_icon", {32, 32}, dpr), {8, 8});
  const Qt::Alignment centred = Qt::AlignCenter;
  label(inner, kTitle, {44, 4, 217, 18}, centred)->setFont(sans(9.75, true, true));
  label(inner, qs(credit_text(Credit::tagline)), {44, 22, 221, 14}, centred)
      ->setFont(sans(6.75, true));
  // Version, status and link start empty and get their text from sync.
  version_ = label(inner, "", {44, 40, 217, 18}, centred);
  status_ = label(inner, "", {44, 62, 176, 18}, centred);
  version_->setObjectName("Label4");
  status_->setObjectName("Label5");
  auto* ok = new QPushButton("OK", inner);
  ok->setGeometry(226, 62, 37, 21);
  ok->setFont(sans(font().pointSizeF(), false, true));
  ok->setDefault(true);
  on_click(ok, [this] { about_ok_click(m_); });

  QFrame* strip = frame(main_panel_, {8, 152, 269, 45});
  strip->setObjectName("link_strip");
  watch_hover(strip);
  icon_ = picture(strip, element_at(art_, "ui", "about_icon", {32, 32}, dpr), {4, kIconTop});
  icon_->setObjectName("Image10");
  // The texts start right of the icon's bounce (its left edge reaches 13 px).
  QLabel* maker = label(strip, qs(credit_text(Credit::maker)), {kTextLeft, 4, 166, 18});
  watch_hover(maker);
  link_ = label(strip, "", {kTextLeft, 22, 263 - kTextLeft, 18});
  QFont underlined = font();
  underlined.setUnderline(true);
  // Both addresses are passed with the width of 213 px (263 - 50), so one font serves whichever
  // link is chosen.
  link_->setFont(fitted(underlined,
                        {qs(credit_text(Credit::address_1)), qs(credit_text(Credit::address_2))},
                        link_->width()));
  link_->setCursor(Qt::PointingHandCursor);
  link_->setObjectName("Label3");
  link_->installEventFilter(this);
  watch_hover(link_);
  for (int which : {1, 2}) {
    auto* b = new QPushButton(QString::number(which), strip);
    // The maker label ends at 216 (50 + 166); the buttons take 220 to 240 and 243 to 263.
    b->setGeometry(which == 1 ? 220 : 243, 4, 20, 16);
    b->setFont(sans(7));
    b->setFocusPolicy(Qt::NoFocus);
    // The number is captured by value, as the loop variable is gone by the time the button is
    // clicked.
    on_click(b, [this, which] { about_link_choice(m_, which); });
  }
}

void AboutWindow::watch_hover(QWidget* w) {
  // Without tracking, Qt reports moves only while a button is held, and hovering would go
  // unnoticed.
  w->setMouseTracking(true);
  w->installEventFilter(this);
}

// Returning true ends the event here; whatever breaks out of the switch goes on to ProgramWindow's
// filter. Moves tell about_hover whether the pointer is on the link, so moving onto any other
// watched part reports that it has left.
bool AboutWindow::eventFilter(QObject* watched, QEvent* e) {
  const bool on_logo = watched == logo_, on_link = watched == link_;
  switch (e->type()) {
    case QEvent::MouseMove:
      if (on_logo) break;
      act([this, on_link] { about_hover(m_, on_link); });
      return true;  // the part under the mouse is the one that counts, not its parents
    case QEvent::MouseButtonPress:
      if (on_logo && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        act([this] { about_logo_press(m_); });
        return true;
      }
      break;
    case QEvent::MouseButtonRelease: {
      const auto* me = static_cast<QMouseEvent*>(e);
      if (me->button() != Qt::LeftButton || !(on_logo || on_link)) break;
      // Qt sends the release to the widget that took the press even if the pointer has since moved
      // off it, so the position has to be tested. It is relative to that widget, as is rect().
      const bool inside = static_cast<QWidget*>(watched)->rect().contains(me->position().toPoint());
      if (on_logo) {
        // The release is reported wherever the pointer ends up, and the click only when it is
        // still on the logo: pressing, dragging off and letting go releases the logo without
        // clicking it.
        act([this] { about_logo_release(m_); });
        if (inside) act([this] { about_logo_click(m_); });
      } else if (inside) {
        act([this] { about_link_click(m_); });
      }
      return true;
    }
    default:
      break;
  }
  return ProgramWindow::eventFilter(watched, e);
}

void AboutWindow::sync() {
  const AboutBox& a = m_.dialogs.about;
  const QColor text = palette().color(QPalette::WindowText);
  set_text(version_, qs(a.version_label));
  set_text_colour(version_, colour_of(a.version_colour, text));
  set_text(status_, qs(a.status_label));
  set_text_colour(status_, colour_of(a.status_colour, text));
  const QString address = qs(about_link_address(m_));
  set_text(link_, address);
  if (link_->toolTip() != address) link_->setToolTip(address);
  set_text_colour(link_, colour_of(a.link_colour, QColor(0, 0, 255)));
  // The state keeps fractional positions and widgets take whole pixels, so an icon_left of 7.6
  // puts the icon at 8.
  icon_->move(static_cast<int>(std::lround(a.icon_left)), kIconTop);
  main_panel_->move(main_panel_->x(), static_cast<int>(std::lround(a.panel_top)));
  credits_picture_->setVisible(a.credits_visible);
  credits_panel_->setVisible(a.credits_visible);
  author_->setVisible(a.credits_visible);
  const QPixmap& logo = a.logo_pressed ? logo_pressed_ : logo_released_;
  // Copies of a pixmap share its cache key, so the label is touched only when the pressed state
  // has changed the picture.
  if (logo_->pixmap().cacheKey() != logo.cacheKey()) logo_->setPixmap(logo);
  finish_if(a.closed);
}

}  // namespace vz
