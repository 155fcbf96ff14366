// SPDX-License-Identifier: MIT
#pragma once
// The program's own windows on the real host, over a stand-in main window. A
// test opens a window and answers it from a timer with a list of steps, each run
// on the open modal window once the previous one's events have run.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "core/machine.h"
#include "platform/art.h"
#include "platform/dialogs.h"
#include "platform/qt_host.h"
#include "tests/support/temp_dir.h"

namespace vz::test {

// The real host, with the joystick reader chosen by the test and documents
// recorded instead of opened.
class DialogHost : public QtHost {
 public:
  DialogHost() : QtHost({"LK-Zolt"}) {}
  bool joystick_reader() override { return reader; }
  void open_document(const std::string& path_or_url) override { opened.push_back(path_or_url); }

  bool reader = false;
  std::vector<std::string> opened;
};

class DialogsTest : public ::testing::Test {
 protected:
  using Step = std::function<void(QDialog&)>;

  DialogsTest() {
    host.set_main_window(&main);
    main.setFixedSize(464, 337);
    main.move(120, 90);
    main.show();
  }

  // Opens the window and runs the steps on it; the last step must close it.
  void open(Dialog d, std::vector<Step> steps) {
    std::size_t next = 0;
    QDialog* seen = nullptr;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!w) return;
      if (w != seen) {  // up for a whole tick first: shown and painted
        seen = w;
        return;
      }
      if (next < steps.size()) {
        steps[next++](*w);
      } else {
        ADD_FAILURE() << "the window stayed open after its last step";
        w->done(0);
      }
    });
    answer.start();
    run_dialog(m, art, host, &main, d);
    EXPECT_EQ(next, steps.size()) << "the window closed before its last step";
  }

  static QPushButton* button(QWidget& w, const QString& text) {
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
      if (b->text() == text) return b;
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
  }
  static void click(QWidget& w, const QString& text) {
    if (QPushButton* b = button(w, text)) b->click();
  }
  template <class T = QLabel>
  static T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(name);
    if (!c) ADD_FAILURE() << "no control " << name;
    return c;
  }
  static bool same_picture(const QPixmap& a, const QPixmap& b) {
    return !a.isNull() && a.toImage() == b.toImage();
  }

  struct ConfigHome {  // the settings file goes into the test's own directory
    explicit ConfigHome(const TempDir& d) { qputenv("XDG_CONFIG_HOME", d.str().c_str()); }
  };
  TempDir config;
  ConfigHome home{config};
  DialogHost host;
  Machine m{host};
  ArtLibrary art;
  QWidget main;  // stands for the main window
};

}  // namespace vz::test
