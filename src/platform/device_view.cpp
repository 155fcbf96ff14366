#include "platform/device_view.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <vector>

#include "core/machine.h"
#include "platform/art.h"
#include "platform/keymap.h"

namespace vz {

namespace {

std::vector<const Sprite*> sprites(const Scene& s) {
  std::vector<const Sprite*> out;
  out.reserve(80);
  s.for_each([&](const Sprite& sp) { out.push_back(&sp); });
  return out;
}

QRect qrect(const Rect& r) {
  return QRect(r.x, r.y, r.w, r.h);
}

}  // namespace

DeviceView::DeviceView(Machine& m, ArtLibrary& art, QWidget* parent)
    : QWidget(parent), m_(m), art_(art), painted_(m.scene) {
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
      if (!(*now[i] == *before[i])) update(qrect(now[i]->rect));
    }
    if (!(m_.scene.scores == painted_.scores)) update(qrect(ScoreScreen::kRect));
  }
  painted_ = m_.scene;
  painted_front_ = front;
  painted_back_ = back;
  painted_marco_ = m_.display.marco_pic;
  painted_atras_ = m_.display.atras_pic;
}

void DeviceView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const qreal dpr = devicePixelRatioF();
  const Chrome& c = m_.display.chrome;
  // The device's rounded corners show what lies behind it.
  p.fillRect(rect(), palette().window());
  if (c.marco_visible) {
    p.drawPixmap(0, 0, art_.picture(m_.display.marco_pic, dpr));
    m_.scene.for_each([&](const Sprite& s) {
      if (s.visible && s.pic.art != Art::none) {
        p.drawPixmap(s.rect.x, s.rect.y, art_.picture(s.pic, dpr));
      }
    });
    if (m_.scene.scores.visible) paint_scores(p);
  } else if (c.atras_visible) {
    p.drawPixmap(0, 0, art_.picture(m_.display.atras_pic, dpr));
  }
}

void DeviceView::paint_scores(QPainter&) {}

void DeviceView::mousePressEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  const auto b = device_button_at(pos.x(), pos.y());
  if (!b || pressed_) return;
  pressed_ = b;
  device_mouse_down(m_, *b, shift_state(e->modifiers()));
  emit handled();
}

void DeviceView::mouseReleaseEvent(QMouseEvent* e) {
  if (!pressed_) return;
  const DeviceButton b = *pressed_;
  pressed_.reset();
  const QPoint pos = e->position().toPoint();
  device_mouse_up(m_, b, shift_state(e->modifiers()));
  if (device_button_at(pos.x(), pos.y()) == b) device_click(m_, b);
  emit handled();
}

void DeviceView::mouseMoveEvent(QMouseEvent* e) {
  update_cursor(e->position().toPoint());
}

void DeviceView::update_cursor(const QPoint& pos) {
  const auto b = device_button_at(pos.x(), pos.y());
  if (!b || *b == DeviceButton::menu || *b == DeviceButton::hotspot) {
    unsetCursor();
  } else if (device_button_points(*b)) {
    static const QCursor hand(art_.element("ui", "cursor_hand", 1), 9, 1);
    setCursor(hand);
  } else {
    setCursor(Qt::CrossCursor);
  }
}

bool DeviceView::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const auto b = device_button_at(help->pos().x(), help->pos().y());
    const char* tip = b ? device_button_tooltip(*b) : "";
    if (*tip) {
      QToolTip::showText(help->globalPos(), QString::fromUtf8(tip), this);
    } else {
      QToolTip::hideText();
    }
    return true;
  }
  return QWidget::event(e);
}

}  // namespace vz
