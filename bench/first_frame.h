// SPDX-License-Identifier: MIT
#pragma once
// When a program's first frame is out, counted from its start. Shared by the
// benchmark and the minimal window it is compared with, so both are timed alike.

#include <unistd.h>

#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace vz::bench {

inline double realtime_ms() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The process's start on the real-time clock: the launcher's stamp in VZ_LAUNCHED_AT
// (seconds, as bash's EPOCHREALTIME gives them) when there is one, else
// /proc/self/stat's start time (clock ticks of 10 ms, so up to 10 ms late).
inline double process_start_ms() {
  if (const char* at = std::getenv("VZ_LAUNCHED_AT")) return std::strtod(at, nullptr) * 1e3;
  std::ifstream in("/proc/self/stat");
  std::string line;
  std::getline(in, line);
  std::istringstream rest(line.substr(line.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22; ++i) rest >> field;  // field 22: starttime, on the boot clock
  timespec boot{};
  clock_gettime(CLOCK_BOOTTIME, &boot);
  const double boot_ms =
      static_cast<double>(boot.tv_sec) * 1e3 + static_cast<double>(boot.tv_nsec) / 1e6;
  const double started_ms = std::stod(field) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
  return realtime_ms() - (boot_ms - started_ms);
}

// Notes when a window's first frame has been painted.
class FirstFrame : public QObject {
 public:
  double at_ms = -1;  // real-time clock

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      // The window paints before its children: stamp once the whole frame is out.
      QTimer::singleShot(0, this, [this] { at_ms = realtime_ms(); });
    }
    return false;
  }

 private:
  bool seen_ = false;
};

// How long after its start a process's peak size is read.
constexpr double kHoldMs = 5000;

// The process's peak resident size so far (VmHWM), in kB.
inline long peak_rss_kb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Prints a start's two figures on one line: the milliseconds from the process's start
// to its first frame, and its peak resident size once it has run `hold_ms` from its
// start, when the work it does after its first frame has been done too.
inline void report_start(double started_ms, const FirstFrame& frame, double hold_ms) {
  const int left = static_cast<int>(started_ms + hold_ms - realtime_ms());
  if (left > 0) {
    QEventLoop hold;
    QTimer::singleShot(left, &hold, &QEventLoop::quit);
    hold.exec();
  }
  std::printf("%.1f %ld\n", frame.at_ms - started_ms, peak_rss_kb());
}

}  // namespace vz::bench
