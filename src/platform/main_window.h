// SPDX-License-Identifier: MIT
#pragma once

#include <QCursor>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/key_events.h"
#include "platform/x11_desktop.h"

class QFrame;
class QLabel;
class QPushButton;

namespace vz {

struct Machine;
class QtHost;
class ArtLibrary;
class DeviceView;

// The main window: hint line, device face, start picture and the bottom bar.
class MainWindow : public QWidget {
  Q_OBJECT
 public:
  MainWindow(Machine& m, QtHost& host, ArtLibrary& art);
  ~MainWindow() override;

  // Brings every widget up to date with the machine's state.
  void sync_view();
  DeviceView* device() const { return device_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void build_bar();
  // Puts the window into the view the machine asks for: captioned, shaped or black.
  void apply_view();
  // Shows the window, its client area's corner at `p` where the program places
  // its windows.
  void show_at(QPoint p);
  Placement placement() const;
  // The window manager's close: the exit question, asked from the event loop.
  void close_requested();
  QPushButton* bar_button(QWidget* strip, int x, int w, const QString& tooltip);

  Machine& m_;
  QtHost& host_;
  ArtLibrary& art_;
  QLabel* label3_ = nullptr;
  QFrame* marco_ = nullptr;
  DeviceView* device_ = nullptr;
  QLabel* box_ = nullptr;
  QWidget* barra_ = nullptr;
  QPushButton* sol_ = nullptr;
  QPushButton* command2_ = nullptr;
  QPushButton* command4_ = nullptr;
  QPushButton* command9_ = nullptr;
  int sol_shown_ = -1;
  bool device_prepared_ = false;
  enum class View { captioned, shaped, black } view_ = View::captioned;
  // The background of a view: the button face's grey, black in the black view, and
  // none in the shaped view where the compositor cuts the window by its transparency.
  void fill_background(View v);
  // The window's outer corner in the captioned and shaped views, and where the
  // captioned view's client area lies inside its frame.
  QPoint outer_corner_;
  QPoint frame_offset_;
  std::optional<QPoint> placed_at_;  // where show_at put the client area
  std::optional<QCursor> cross_;     // the black view's pointer
  KeyEvents* keys_;
  std::unique_ptr<CloseRequests> close_requests_;
};

}  // namespace vz
