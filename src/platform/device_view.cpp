// SPDX-License-Identifier: MIT
#include "platform/device_view.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <vector>

#include "core/machine.h"
#include "dialogs/menu.h"
#include "display/views.h"
#include "platform/art.h"
#include "platform/fit_text.h"
#include "platform/geometry.h"
#include "platform/keymap.h"
#include "platform/x11_desktop.h"
#include "records/records.h"

namespace vz {

namespace {

std::vector<const Sprite*> sprites(const Scene& s) {
  std::vector<const Sprite*> out;
  out.reserve(80);
  s.for_each([&](const Sprite& sp) { out.push_back(&sp); });
  return out;
}

// A face of the score screen, with a face every desktop has behind it.
QFont score_face(const char* family, double points, bool bold = false, bool underline = false) {
  QFont f(QString::fromUtf8(family));
  f.setFamilies({QString::fromUtf8(family), "DejaVu Sans"});
  f.setPointSizeF(points);
  f.setBold(bold);
  f.setUnderline(underline);
  return f;
}

// Label7, in the score screen's coordinates.
const QRect kLabel7(6, 115, 98, 13);
const QString kLabel7Text = QStringLiteral("  >Click here for info.<");

// What a change of the score screen needs repainted: while it slides only its
// bars' moving edges (a slide step repaints a sliver, not the whole screen), else
// all of it.
QRegion score_screen_change(const ScoreScreen& before, const ScoreScreen& now) {
  const Rect r = ScoreScreen::kRect;
  ScoreScreen bars_moved = before;
  bars_moved.bar_visible = now.bar_visible;
  bars_moved.bar_height = now.bar_height;
  bars_moved.bar_left = now.bar_left;
  if (!now.visible || !before.visible || !(bars_moved == now)) return to_qrect(r);
  auto rows = [&](int b, double from, double to) {
    const int top = r.y + ScoreScreen::kBarTop[b];
    return QRectF(r.x + now.bar_left[b], top + from, ScoreScreen::kBarWidth, to - from)
        .toAlignedRect()
        .adjusted(0, -1, 0, 1);
  };
  QRegion changed;
  for (int b = 0; b < 7; ++b) {
    const bool was = before.bar_visible[b], is = now.bar_visible[b];
    const double h0 = before.bar_height[b], h1 = now.bar_height[b];
    if (was && is && before.bar_left[b] == now.bar_left[b]) {
      if (h0 != h1) changed += rows(b, std::min(h0, h1), std::max(h0, h1));
    } else {
      if (was) changed += rows(b, 0, h0).translated(before.bar_left[b] - now.bar_left[b], 0);
      if (is) changed += rows(b, 0, h1);
    }
  }
  return changed;
}

}  // namespace

DeviceActions machine_actions(Machine& m) {
  DeviceActions a;
  a.mouse_down = [&m](DeviceButton b, int shift) { device_mouse_down(m, b, shift); };
  a.mouse_up = [&m](DeviceButton b, int shift) { device_mouse_up(m, b, shift); };
  a.click = [&m](DeviceButton b) {
    if (b == DeviceButton::menu) {
      open_popup_menu(m);
    } else {
      device_click(m, b);
    }
  };
  a.menu_at = [&m](int x, int y) { open_popup_menu_at(m, x, y); };
  a.face_click = [&m] { marco_Click(m); };
  a.face_double_click = [&m] {
    if (m.display.chrome.marco_visible) {
      marco_DblClick(m);
    } else if (m.display.chrome.atras_visible) {
      atras_DblClick(m);
    }
  };
  a.info_click = [&m] { Label7_Click(m); };
  return a;
}

DeviceView::DeviceView(Machine& m, ArtLibrary& art, QWidget* parent)
    : QWidget(parent), m_(m), art_(art), actions_(machine_actions(m)), painted_(m.scene) {
  setFixedSize(Scene::kWidth, Scene::kHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
}

void DeviceView::sync() {
  const Chrome& c = m_.display.chrome;
  const bool front = c.marco_visible, back = c.atras_visible;
  if (front != painted_front_ || back != painted_back_ || m_.display.marco_pic != painted_marco_ ||
      m_.display.atras_pic != painted_atras_) {
    update();
  } else {
    const auto now = sprites(m_.scene), before = sprites(painted_);
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (!(*now[i] == *before[i])) update(to_qrect(now[i]->rect));
    }
    if (!(m_.scene.scores == painted_.scores)) {
      update(score_screen_change(painted_.scores, m_.scene.scores));
    }
  }
  painted_ = m_.scene;
  painted_front_ = front;
  painted_back_ = back;
  painted_marco_ = m_.display.marco_pic;
  painted_atras_ = m_.display.atras_pic;
}

void DeviceView::paintEvent(QPaintEvent* e) {
  const Chrome& c = m_.display.chrome;
  // Under the start picture nothing of the device shows (its pictures are made
  // while the start picture is up).
  if (c.box_visible) return;
  QPainter p(this);
  const qreal dpr = devicePixelRatioF();
  // Patch by patch: the toolkit spreads a tall fill or picture over worker threads,
  // even where a clip leaves little of it, and would wake them at every clock tick.
  for (const QRect& patch : e->region()) {
    p.setClipRect(patch);
    // The device's rounded corners show what lies behind it: the window's colour,
    // or nothing where the window is see-through.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(patch, palette().window());
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (c.marco_visible) {
      p.drawPixmap(0, 0, art_.picture(m_.display.marco_pic, dpr));
      m_.scene.for_each([&](const Sprite& s) {
        if (s.visible && s.pic.art != Art::none && patch.intersects(to_qrect(s.rect))) {
          p.drawPixmap(s.rect.x, s.rect.y, art_.picture(s.pic, dpr));
        }
      });
      if (m_.scene.scores.visible && patch.intersects(to_qrect(ScoreScreen::kRect))) {
        paint_scores(p);
      }
    } else if (c.atras_visible) {
      p.drawPixmap(0, 0, art_.picture(m_.display.atras_pic, dpr));
    }
  }
}

void DeviceView::paint_scores(QPainter& p) {
  const ScoreScreen& sc = m_.scene.scores;
  const Rect r = ScoreScreen::kRect;
  const qreal dpr = devicePixelRatioF();
  // The labels change once a table; the bars slide over them many times a second.
  ScoreScreen labels = sc;
  labels.bar_visible = {};
  labels.bar_height = {};
  labels.bar_left = {};
  if (scores_labels_.isNull() || !(labels == scores_labels_of_) ||
      scores_labels_.devicePixelRatio() != dpr) {
    scores_labels_ = draw_score_labels(sc, dpr);
    scores_labels_of_ = labels;
  }
  p.save();
  p.translate(r.x, r.y);
  p.setClipRect(0, 0, r.w, r.h, Qt::IntersectClip);
  p.drawPixmap(0, 0, scores_labels_);
  const QColor panel(ScoreScreen::kPanelRgb[0], ScoreScreen::kPanelRgb[1],
                     ScoreScreen::kPanelRgb[2]);
  for (int b = 0; b <= 6; ++b) {
    if (!sc.bar_visible[b]) continue;
    p.fillRect(
        QRectF(sc.bar_left[b], ScoreScreen::kBarTop[b], ScoreScreen::kBarWidth, sc.bar_height[b]),
        panel);
  }
  p.restore();
}

QPixmap DeviceView::draw_score_labels(const ScoreScreen& sc, qreal dpr) {
  const Rect r = ScoreScreen::kRect;
  // A copy of the panel, not a picture drawn onto it: the toolkit spreads drawing
  // that large over worker threads.
  QPixmap layer =
      art_.element("scores", "scores_bg", dpr).copy(QRect(QPoint(), QSize(r.w, r.h) * dpr));
  layer.setDevicePixelRatio(dpr);
  QPainter p(&layer);
  auto text = [&p](const QRect& box, const QString& s, const QColor& colour, double points,
                   bool bold = false, bool underline = false) {
    p.setFont(score_face("Verdana", points, bold, underline));
    p.setPen(colour);
    p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, s);
  };
  const QColor yellow(255, 255, 0), white(255, 255, 255), cyan(0, 255, 255);
  text(QRect(17, 0, 181, 17), QString::fromStdString(sc.title), QColor(255, 0, 0), 9.75, true);
  text(QRect(24, 20, 45, 17), "Rank", yellow, 8.25, true);
  text(QRect(76, 20, 45, 17), "Name", yellow, 8.25, true);
  text(QRect(128, 20, 49, 17), "Score", yellow, 8.25, true);
  for (int n = 1; n <= 5; ++n) {
    const int top = 36 + (n - 1) * 12;
    const bool u = sc.underlined[n];
    text(QRect(28, top, 41, 13), QString::number(n), yellow, 8.25, false, u);
    text(QRect(72, top, 53, 13), QString::fromStdString(sc.names[n]), white, 8.25, false, u);
    text(QRect(124, top, 57, 13), QString::fromStdString(sc.points[n]), cyan, 8.25, false, u);
  }
  if (sc.extra_row_visible) {
    text(QRect(124, 96, 57, 13), QString::fromStdString(sc.points[6]), cyan, 8.25, false, true);
  }
  // Fitted as the help viewer's text is: some desktops' faces run wider than Arial.
  p.setFont(fitted(score_face("Arial", 6.75), {kLabel7Text}, kLabel7.width()));
  p.setPen(QColor(192, 192, 192));
  p.drawText(kLabel7, Qt::AlignLeft | Qt::AlignTop, kLabel7Text);
  return layer;
}

bool DeviceView::on_score_screen(const QPoint& pos) const {
  const Rect r = ScoreScreen::kRect;
  return m_.display.chrome.marco_visible && m_.scene.scores.visible &&
         QRect(r.x, r.y, r.w, r.h).contains(pos);
}

std::optional<DeviceButton> DeviceView::button_at(const QPoint& pos) const {
  if (!m_.display.chrome.marco_visible || on_score_screen(pos)) return std::nullopt;
  return device_button_at(pos.x(), pos.y());
}

void DeviceView::press_button(DeviceButton b, QMouseEvent* e) {
  if (pressed_) return;
  pressed_ = b;
  actions_.mouse_down(b, shift_state(e->modifiers()));
  emit handled();
}

void DeviceView::mousePressEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  if (on_score_screen(pos)) return;  // the score screen takes clicks for itself
  if (const auto b = button_at(pos)) return press_button(*b, e);
  if (e->button() == Qt::RightButton) {
    const QPoint at = mapTo(window(), pos);
    actions_.menu_at(at.x(), at.y());
    emit handled();
    return;
  }
  face_pressed_ = true;
  drag_button_ = Qt::NoButton;
  // Any button but the right one drags the shaped window.
  if (face_drags_window(m_)) {
    // The window manager moves the window where there is one; otherwise we do.
    const QPoint at_px = (e->globalPosition() * devicePixelRatioF()).toPoint();
    if (start_window_move(window(), at_px, x11_button(e->button()))) {
      face_pressed_ = false;
      return;
    }
    drag_button_ = e->button();
    drag_from_ = e->globalPosition().toPoint();
    window_from_ = window()->pos();
  }
}

void DeviceView::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  if (pressed_) {
    const DeviceButton b = *pressed_;
    pressed_.reset();
    actions_.mouse_up(b, shift_state(e->modifiers()));
    if (button_at(pos) == b) actions_.click(b);
    emit handled();
    return;
  }
  if (on_score_screen(pos)) {
    const Rect r = ScoreScreen::kRect;
    if (kLabel7.translated(r.x, r.y).contains(pos)) actions_.info_click();
    emit handled();
    return;
  }
  if (face_pressed_) {
    face_pressed_ = false;
    drag_button_ = Qt::NoButton;
    actions_.face_click();
    emit handled();
  }
}

void DeviceView::mouseDoubleClickEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  if (on_score_screen(pos)) return;
  // A quick second press on a button is a press like any other.
  if (const auto b = button_at(pos)) return press_button(*b, e);
  if (e->button() == Qt::RightButton) return mousePressEvent(e);
  actions_.face_double_click();
  face_pressed_ = false;
  emit handled();
}

void DeviceView::mouseMoveEvent(QMouseEvent* e) {
  if (drag_button_ != Qt::NoButton && (e->buttons() & drag_button_)) {
    window()->move(window_from_ + e->globalPosition().toPoint() - drag_from_);
    return;
  }
  update_cursor(e->position().toPoint());
}

void DeviceView::update_cursor(const QPoint& pos) {
  if (m_.display.chrome.black_background) return;  // the window's own pointer
  const auto b = button_at(pos);
  if (!b || *b == DeviceButton::menu || *b == DeviceButton::hotspot) {
    unsetCursor();
  } else if (device_button_points(*b)) {
    // Made when first needed, and gone with the view, before the application.
    if (!hand_) hand_.emplace(art_.element("ui", "cursor_hand", 1), 9, 1);
    setCursor(*hand_);
  } else {
    setCursor(Qt::CrossCursor);
  }
}

bool DeviceView::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const auto b = button_at(help->pos());
    const std::string tip = b ? device_button_tooltip(*b) : "";
    if (!tip.empty()) {
      QToolTip::showText(help->globalPos(), QString::fromStdString(tip), this);
    } else {
      QToolTip::hideText();
    }
    return true;
  }
  return QWidget::event(e);
}

}  // namespace vz
