// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <deque>
#include <functional>

#include "platform/key_repeat.h"

class QKeyEvent;

namespace vz {

// The window's key events as the program's key downs, typed characters and key
// ups, in the order they happened. Releases wait in a ReleaseHold. A handler may
// run for a long time (a GAME release runs the whole game inside its own event
// loop), so once a release has been held back, what follows it is queued and run
// by posted calls: a nested event loop then takes the next key in turn instead of
// leaving it until the handler returns.
class KeyEvents : public QObject {
 public:
  struct Handlers {
    std::function<int(const QKeyEvent&)> code_of;  // the program's key code, 0 for none
    std::function<void(int code, int shift, const QString& text)> down;
    std::function<void(int code, int shift)> up;
  };

  explicit KeyEvents(Handlers h, QObject* parent = nullptr);

  void press(const QKeyEvent& e);
  void release(const QKeyEvent& e);
  // The held release, if any, goes now (its time is up, or the keyboard went
  // elsewhere and no press will pair with it).
  void let_go();

 private:
  struct Action {
    bool down;
    int code;
    int shift;
    QString text;
  };
  static Action up_of(const KeyRelease& r);
  // Runs the action now, or queues it behind those waiting.
  void deliver(Action a);
  void post(Action a);
  void run_next();
  void run(const Action& a);

  Handlers h_;
  ReleaseHold hold_;
  unsigned hold_serial_ = 0;
  std::deque<Action> queue_;
};

}  // namespace vz
