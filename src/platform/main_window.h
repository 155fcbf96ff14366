#pragma once

#include <QWidget>

namespace vz {

struct Machine;
class QtHost;

class MainWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 464;
  static constexpr int kClientHeight = 337;

  MainWindow(Machine& m, QtHost& host);

 private:
  Machine& m_;
  QtHost& host_;
};

}  // namespace vz
