// SPDX-License-Identifier: MIT
#pragma once
// The input settings dialog: cursor-key steering, and the joystick map when a
// joystick reader is there.

#include <array>

#include "platform/program_window.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vz {

class InputWindow : public ProgramWindow {
 public:
  static constexpr QSize kClient{382, 255};

  InputWindow(Machine& m, QtHost& host, QWidget* parent);

 protected:
  void sync() override;

 private:
  void build_joystick_panel();

  QLabel* label3_ = nullptr;
  QLabel* label4_ = nullptr;
  QCheckBox* check1_ = nullptr;
  QGroupBox* panel_ = nullptr;
  std::array<QPushButton*, 7> inputs_{};  // [1..6], as the joystick map counts them
  QRadioButton* enable_ = nullptr;
  QRadioButton* disable_ = nullptr;
  QListWidget* functions_ = nullptr;
};

}  // namespace vz
