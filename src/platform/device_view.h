#pragma once
// Paints the device face from the machine's scene and turns mouse input on it
// into device-button events.

#include <QWidget>
#include <optional>

#include "display/scene.h"
#include "input/mouse.h"

namespace vz {

struct Machine;
class ArtLibrary;

class DeviceView : public QWidget {
  Q_OBJECT
 public:
  DeviceView(Machine& m, ArtLibrary& art, QWidget* parent);

  // Schedules a repaint of what changed since the last paint; cheap when nothing did.
  void sync();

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
  Scene painted_;
  Pic painted_marco_, painted_atras_;
  QPixmap scores_labels_;
  ScoreScreen scores_labels_of_;  // what scores_labels_ shows
  bool painted_front_ = true, painted_back_ = false;
  std::optional<DeviceButton> pressed_;
  bool face_pressed_ = false;                   // a press on the face itself, not on a button
  Qt::MouseButton drag_button_ = Qt::NoButton;  // the button that drags the window ourselves
  QPoint drag_from_;  // the pointer's global place and the window's place at the press
  QPoint window_from_;
};

}  // namespace vz
