#pragma once

#include <QWidget>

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
  static constexpr int kClientWidth = 464;
  static constexpr int kClientHeight = 337;

  MainWindow(Machine& m, QtHost& host, ArtLibrary& art);

  // Brings every widget up to date with the machine's state.
  void sync_view();
  DeviceView* device() const { return device_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void build_bar();
  // Puts the window into the view the machine asks for: captioned, shaped or black.
  void apply_view();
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
};

}  // namespace vz
