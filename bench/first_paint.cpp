// SPDX-License-Identifier: MIT
// The anchor for the first-frame time and the peak resident size: about the least a
// Qt Widgets program does to put a window with some text on the screen. Prints the
// milliseconds from its start to its first frame and its peak size 5 s after its
// start, as vz_bench --first-frame does for the simulator.
#include <QApplication>
#include <QPainter>
#include <QWidget>
#include "first_frame.h"

namespace {

class Window : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.drawText(rect(), Qt::AlignCenter, "First paint");
  }
};

}  // namespace

int main(int argc, char** argv) {
  const double started = vz::bench::process_start_ms();
  QApplication app(argc, argv);
  Window window;
  window.resize(464, 337);
  vz::bench::FirstFrame frame;
  window.installEventFilter(&frame);
  window.show();
  while (frame.at_ms < 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  vz::bench::report_start(started, frame, vz::bench::kHoldMs);
  return 0;
}
