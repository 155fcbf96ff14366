// SPDX-License-Identifier: MIT
#pragma once
// The whole program as a user starts it: artwork, host, machine and main window.

#include <QStringList>

#include "core/machine.h"
#include "platform/art.h"
#include "platform/main_window.h"
#include "platform/qt_host.h"

namespace vz {

class Program {
 public:
  explicit Program(QStringList arguments);

  // Settings the toolkit reads when the application object is made: call before it.
  static void prepare_toolkit();

  // The start-up (which may end the program), then the window, centred.
  void start();

  Machine& machine() { return machine_; }
  QtHost& host() { return host_; }
  MainWindow& window() { return window_; }
  ArtLibrary& art() { return art_; }

 private:
  ArtLibrary art_;  // first: it starts drawing the start picture at once
  QtHost host_;
  Machine machine_;
  MainWindow window_;
};

}  // namespace vz
