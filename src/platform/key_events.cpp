// SPDX-License-Identifier: MIT
#include "platform/key_events.h"

#include <QKeyEvent>
#include <QTimer>
#include <utility>

#include "platform/keymap.h"

namespace vz {
namespace {

// How long a release waits for an auto-repeat press to pair with it. The pair
// comes together from the X server, so this is only how long the program may go
// without running on a busy machine; a press of any key ends the wait at once.
constexpr int kReleaseHoldMs = 100;

}  // namespace

KeyEvents::KeyEvents(Handlers h, QObject* parent) : QObject(parent), h_(std::move(h)) {}

void KeyEvents::press(const QKeyEvent& e) {
  if (const auto due = hold_.press(e.nativeScanCode(), e.timestamp())) post(up_of(*due));
  deliver(Action{true, h_.code_of(e), shift_state(e.modifiers()), e.text()});
}

void KeyEvents::release(const QKeyEvent& e) {
  if (e.isAutoRepeat()) return;
  const int code = h_.code_of(e);
  if (!code) return;
  const auto due =
      hold_.hold(KeyRelease{code, shift_state(e.modifiers()), e.nativeScanCode(), e.timestamp()});
  // A timer of its own for each release, started before anything runs: one that
  // is running the game it started would not fire again until the game ends.
  const unsigned serial = ++hold_serial_;
  QTimer::singleShot(kReleaseHoldMs, this, [this, serial] {
    if (serial == hold_serial_) let_go();
  });
  if (due) post(up_of(*due));
}

void KeyEvents::let_go() {
  if (const auto r = hold_.take()) deliver(up_of(*r));
}

KeyEvents::Action KeyEvents::up_of(const KeyRelease& r) {
  return Action{false, r.code, r.shift, {}};
}

void KeyEvents::deliver(Action a) {
  // Behind queued actions it waits its turn; otherwise it runs now.
  if (queue_.empty()) {
    run(a);
  } else {
    post(std::move(a));
  }
}

void KeyEvents::post(Action a) {
  queue_.push_back(std::move(a));
  QMetaObject::invokeMethod(this, &KeyEvents::run_next, Qt::QueuedConnection);
}

void KeyEvents::run_next() {
  if (queue_.empty()) return;
  const Action a = std::move(queue_.front());
  queue_.pop_front();
  run(a);
}

void KeyEvents::run(const Action& a) {
  if (a.down) {
    h_.down(a.code, a.shift, a.text);
  } else {
    h_.up(a.code, a.shift);
  }
}

}  // namespace vz
