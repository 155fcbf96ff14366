// SPDX-License-Identifier: MIT
#pragma once
// The help viewer: the program's information page and the printed manual's pages.

#include "platform/program_window.h"

class QLabel;
class QPushButton;

namespace vz {

class HelpWindow : public ProgramWindow {
 public:
  static constexpr QSize kClient{487, 326};

  HelpWindow(Machine& m, QtHost& host, ArtLibrary& art, QWidget* parent);

 protected:
  void sync() override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void show_text(const QString& text, double points);

  ArtLibrary& art_;
  QWidget* picture1_ = nullptr;  // the page area
  QLabel* text_ = nullptr;       // the info page's text, printed in the page area
  QLabel* image1_ = nullptr;     // the manual page
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;
  QPushButton* command5_ = nullptr;
  QPushButton* command6_ = nullptr;
  QPushButton* command7_ = nullptr;
  QPushButton* command8_ = nullptr;
  int shown_page_ = -1;
  bool first_paint_seen_ = false;
};

}  // namespace vz
