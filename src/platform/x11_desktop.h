// SPDX-License-Identifier: MIT
#pragma once
// What the desktop is asked and told beyond what Qt offers. On X11, through the
// window manager: close requests that reach the main window even while a modal
// window blocks it, moves started with any mouse button, the frame a window will
// get. On Wayland the compositor places and moves windows: it is only asked to.

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QPoint>
#include <Qt>
#include <functional>
#include <optional>

class QWidget;

namespace vz {

// Calls `on_close` (from the event loop, not from inside X's event handling) for
// every close request the window manager sends to `window`.
class CloseRequests : public QAbstractNativeEventFilter {
 public:
  CloseRequests(QWidget* window, std::function<void()> on_close);
  ~CloseRequests() override;
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  QWidget* window_;
  std::function<void()> on_close_;
  unsigned protocols_ = 0, delete_window_ = 0;
};

// Hands a press of `button` (1 left, 2 middle, 3 right, ...) at `global_px`
// (screen pixels) to the window manager or compositor as the start of a move of
// `window`. False where none does that: the caller moves the window itself.
bool start_window_move(QWidget* window, QPoint global_px, int button);
// Whether the program may place its own windows: everywhere but on Wayland,
// where the compositor alone does.
bool places_own_windows();
// The frame the window manager will put around `window`, asked before it is
// shown (in window pixels): none where no window manager frames windows,
// nothing where the window manager does not tell before the window shows.
std::optional<QMargins> expected_frame(QWidget* window);
// The frame around a window the window manager is framing (it may take a
// moment); nothing where none comes.
std::optional<QMargins> frame_of(QWidget* window);
// After a hide: waits (a short while at most) until the window manager has let
// the window go, so that it takes the window's next place and size as new.
void wait_until_withdrawn(QWidget* window);

// Qt minimises a window by asking the window manager and by marking it to start
// minimised, and never takes that mark back when the task bar restores it: the
// window would go minimised at its next showing. Clears the mark.
void forget_minimised(QWidget* window);

// Where a top-level window is, as the X server has it now (in window pixels):
// the client area's corner and the outer corner of the frame around it.
struct Placement {
  QPoint client;
  QPoint outer;
};
std::optional<Placement> x11_placement(const QWidget* window);

// X's number of a mouse button (0 for one it has none for).
int x11_button(Qt::MouseButton button);

}  // namespace vz
