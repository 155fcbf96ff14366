// SPDX-License-Identifier: MIT
#pragma once
// The picture of the earlier model of the same theme: shown, not simulated.

#include "platform/program_window.h"

namespace vz {

class PrecursorWindow : public ProgramWindow {
 public:
  static constexpr QSize kClient{436, 331};

  PrecursorWindow(Machine& m, QtHost& host, ArtLibrary& art, QWidget* parent);

 protected:
  void sync() override {}  // nothing of the machine shows here
};

}  // namespace vz
