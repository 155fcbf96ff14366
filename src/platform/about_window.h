// SPDX-License-Identifier: MIT
#pragma once
// The about box: title, version and credits, a status line that cycles, a
// bouncing icon, two links, and a logo that slides the panel away.

#include "platform/program_window.h"

class QFrame;
class QLabel;
class QPushButton;

namespace vz {

class AboutWindow : public ProgramWindow {
 public:
  static constexpr QSize kClient{294, 205};

  AboutWindow(Machine& m, QtHost& host, ArtLibrary& art, QWidget* parent);

 protected:
  void sync() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void build_credits();
  void build_main_panel();
  void watch_hover(QWidget* w);

  ArtLibrary& art_;
  QPixmap logo_released_, logo_pressed_;
  QWidget* credits_picture_ = nullptr;
  QFrame* credits_panel_ = nullptr;
  QLabel* author_ = nullptr;
  QFrame* main_panel_ = nullptr;
  QLabel* logo_ = nullptr;
  QLabel* icon_ = nullptr;  // the bouncing one
  QLabel* version_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* link_ = nullptr;
};

}  // namespace vz
