// SPDX-License-Identifier: MIT
#pragma once
// Paints the device face from the machine's scene and turns mouse input on it
// into device-button events.

#include <QCursor>
#include <QWidget>
#include <functional>
#include <optional>

#include "display/scene.h"
#include "input/mouse.h"

namespace vz {

struct Machine;
class ArtLibrary;

// What mouse input on the device face does: the machine's handlers, unless a
// test puts its own in.
struct DeviceActions {
  std::function<void(DeviceButton, int shift)> mouse_down, mouse_up;
  std::function<void(DeviceButton)> click;    // pressed and let go on the same button
  std::function<void(int x, int y)> menu_at;  // the pop-up menu at a point of the window
  std::function<void()> face_click, face_double_click;
  std::function<void()> info_click;  // the score screen's "Click here for info"
};
DeviceActions machine_actions(Machine& m);

class DeviceView : public QWidget {
  Q_OBJECT
 public:
  DeviceView(Machine& m, ArtLibrary& art, QWidget* parent);

  // Schedules a repaint of what changed since the last paint; cheap when nothing did.
  void sync();
  void set_actions(DeviceActions actions) { actions_ = std::move(actions); }

 signals:
  void handled();  // a device event ran: the window brings itself up to date

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void paint_scores(QPainter& p);
  // The score screen's panel with its labels, without the bars.
  QPixmap draw_score_labels(const ScoreScreen& sc, qreal dpr);
  void update_cursor(const QPoint& pos);
  // The device button under the pointer, if it can be pressed now (the front is up
  // and the score screen does not cover it).
  std::optional<DeviceButton> button_at(const QPoint& pos) const;
  bool on_score_screen(const QPoint& pos) const;
  void press_button(DeviceButton b, QMouseEvent* e);

  Machine& m_;
  ArtLibrary& art_;
  DeviceActions actions_;
  Scene painted_;
  Pic painted_marco_, painted_atras_;
  QPixmap scores_labels_;
  ScoreScreen scores_labels_of_;  // what scores_labels_ shows
  bool painted_front_ = true, painted_back_ = false;
  std::optional<DeviceButton> pressed_;
  bool face_pressed_ = false;  // a press on the face itself, not on a button
  std::optional<QCursor> hand_;
  Qt::MouseButton drag_button_ = Qt::NoButton;  // the button that drags the window ourselves
  QPoint drag_from_;  // the pointer's global place and the window's place at the press
  QPoint window_from_;
};

}  // namespace vz
