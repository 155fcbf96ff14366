#pragma once
// What the window manager of an X11 desktop is asked and told beyond what Qt
// offers: close requests that reach the main window even while a modal window
// blocks it, and moves started with any mouse button.

#include <QAbstractNativeEventFilter>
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
// (screen pixels) to the window manager as the start of a move of `window`.
// False where no window manager does that: the caller moves the window itself.
bool start_window_move(QWidget* window, QPoint global_px, int button);
// After a hide: waits (a short while at most) until the window manager has let
// the window go, so that it takes the window's next place and size as new.
void wait_until_withdrawn(QWidget* window);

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
