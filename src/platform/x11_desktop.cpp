// SPDX-License-Identifier: MIT
#include "platform/x11_desktop.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QMetaObject>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vz {

namespace {

// Speaks to the X server and the window manager over Qt's own xcb connection. The functions that
// need X take that connection here first, and null means Qt is not running on X11, where each
// gives its own fallback. Requests go out as client messages to the root window; the answers come
// back later as properties on the window, so they are polled for with a time limit. X counts in
// device pixels, and results are divided by the window's pixel ratio before they go back to Qt
// code.
xcb_connection_t* connection() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// Creates the atom if the server has none of that name, so XCB_ATOM_NONE comes back only when the
// request itself fails. Each call is a round trip to the server.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

xcb_window_t root_of(xcb_connection_t* c) {
  return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// Whether the running window manager announces `what` in _NET_SUPPORTED.
bool wm_supports(xcb_connection_t* c, xcb_atom_t what) {
  const xcb_atom_t supported = atom(c, "_NET_SUPPORTED");
  // The length is in 32-bit units, so up to 4096 atoms are read.
  const auto cookie = xcb_get_property(c, 0, root_of(c), supported, XCB_ATOM_ATOM, 0, 4096);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(c, cookie, nullptr), &std::free);
  // A property that is not set comes back with format 0, so without a window manager that
  // announces itself nothing is supported.
  if (!reply || reply->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  // The length is in bytes and an atom takes four: 40 bytes are 10 atoms.
  const int n = xcb_get_property_value_length(reply.get()) / 4;
  for (int i = 0; i < n; ++i) {
    if (atoms[i] == what) return true;
  }
  return false;
}

// A client message about `w` to the window manager.
void tell_window_manager(xcb_connection_t* c, xcb_window_t w, xcb_atom_t type,
                         const std::array<uint32_t, 5>& data) {
  xcb_client_message_event_t ev{};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = w;
  ev.type = type;
  std::memcpy(ev.data.data32, data.data(), sizeof ev.data.data32);
  // The event goes to the root window, where the window manager listens with these masks; the
  // window it is about is named only inside the event.
  xcb_send_event(c, 0, root_of(c),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&ev));
  xcb_flush(c);
}

// The frame's extents the window manager set on `w`: left, right, top, bottom.
std::optional<std::array<uint32_t, 4>> frame_extents(xcb_connection_t* c, xcb_window_t w) {
  const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, extents, XCB_ATOM_CARDINAL, 0, 4),
                             nullptr),
      &std::free);
  // A property not set yet gives nothing, which callers can tell from a frame of zero width.
  if (!reply || reply->format != 32 || reply->value_len != 4) return std::nullopt;
  std::array<uint32_t, 4> e{};
  std::memcpy(e.data(), xcb_get_property_value(reply.get()), sizeof e);
  return e;
}

}  // namespace

CloseRequests::CloseRequests(QWidget* window, std::function<void()> on_close)
    : window_(window), on_close_(std::move(on_close)) {
  xcb_connection_t* c = connection();
  if (!c) return;
  // Both atoms are looked up before the filter goes in, so that events are compared without a
  // round trip.
  protocols_ = atom(c, "WM_PROTOCOLS");
  delete_window_ = atom(c, "WM_DELETE_WINDOW");
  qGuiApp->installNativeEventFilter(this);
}

CloseRequests::~CloseRequests() {
  // The application may already be gone when this object is destroyed.
  if (qGuiApp) qGuiApp->removeNativeEventFilter(this);
}

bool CloseRequests::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  const auto* e = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks an event sent by another client, as these are: 0xa1 becomes 0x21, a client
  // message.
  if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
  const auto* cm = static_cast<const xcb_client_message_event_t*>(message);
  // WM_PROTOCOLS messages carry other requests too, told apart by their first value; those are
  // left to Qt.
  if (cm->type != protocols_ || cm->data.data32[0] != delete_window_ ||
      cm->window != static_cast<xcb_window_t>(window_->winId())) {
    return false;
  }
  // Qt would drop the request while a modal window is up; the program answers it
  // once X's event has been handled.
  QMetaObject::invokeMethod(window_, on_close_, Qt::QueuedConnection);
  // Keeps the event from Qt, so that the request is not handled twice.
  return true;
}

bool start_window_move(QWidget* window, QPoint global_px, int button) {
  xcb_connection_t* c = connection();
  if (!c) {
    // The compositor's own move, with the button that is down.
    QWindow* w = window->windowHandle();
    return w && w->startSystemMove();
  }
  const xcb_atom_t move_resize = atom(c, "_NET_WM_MOVERESIZE");
  // Checked before the pointer is let go, so that on false the caller still has its grab for
  // moving the window itself.
  if (!wm_supports(c, move_resize)) return false;
  constexpr uint32_t kMove = 8, kFromApplication = 1;
  // The press's implicit grab would keep the pointer from the window manager.
  xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
  tell_window_manager(c, static_cast<xcb_window_t>(window->winId()), move_resize,
                      {static_cast<uint32_t>(global_px.x()), static_cast<uint32_t>(global_px.y()),
                       kMove, static_cast<uint32_t>(button), kFromApplication});
  return true;
}

bool places_own_windows() {
  return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

std::optional<QMargins> expected_frame(QWidget* window) {
  xcb_connection_t* c = connection();
  if (!c) return QMargins();
  // winId() creates the X window if there is none yet, so the request below has a window to name
  // before the first showing.
  const auto w = static_cast<xcb_window_t>(window->winId());
  if (!wm_supports(c, atom(c, "_NET_FRAME_EXTENTS"))) return QMargins();
  const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
  if (!wm_supports(c, request)) return std::nullopt;
  tell_window_manager(c, w, request, {});
  return frame_of(window);
}

std::optional<QMargins> frame_of(QWidget* window) {
  xcb_connection_t* c = connection();
  if (!c) return std::nullopt;
  const auto w = static_cast<xcb_window_t>(window->winId());
  // The window manager sets the property as it frames the window, or as it
  // answers a request: a short wait at most.
  constexpr int kLimitMs = 200;
  // Blocks the calling thread; each turn costs a round trip on top of the 1 ms sleep, so the limit
  // is approximate.
  for (int waited = 0; waited < kLimitMs; ++waited) {
    if (const auto e = frame_extents(c, w)) {
      const qreal dpr = window->devicePixelRatioF();
      auto logical = [dpr](uint32_t v) { return static_cast<int>(std::lround(v / dpr)); };
      // X's order is left, right, top, bottom, but QMargins takes left, top, right, bottom:
      // extents 2, 2, 56, 4 at ratio 2 become margins 1, 28, 1, 2.
      return QMargins(logical((*e)[0]), logical((*e)[2]), logical((*e)[1]), logical((*e)[3]));
    }
    QThread::msleep(1);
  }
  return std::nullopt;
}

void wait_until_withdrawn(QWidget* window) {
  xcb_connection_t* c = connection();
  // A widget without a native window has nothing to wait for, and winId() would create one.
  if (!c || !window->testAttribute(Qt::WA_WState_Created)) return;
  const auto w = static_cast<xcb_window_t>(window->winId());
  const xcb_atom_t wm_state = atom(c, "WM_STATE");
  const xcb_window_t root = root_of(c);
  constexpr int kLimitMs = 500;
  for (int waited = 0; waited < kLimitMs; ++waited) {
    // Let go: back at the root and no longer in a state of the window manager's.
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr), &std::free);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> state(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, wm_state, wm_state, 0, 2), nullptr),
        &std::free);
    // A failed reply counts as let go, so a window that no longer exists ends the wait.
    const bool at_root = !tree || tree->parent == root;
    // State 0 is Withdrawn; a window manager may also remove the property instead.
    const bool withdrawn = !state || state->value_len == 0 ||
                           *static_cast<const uint32_t*>(xcb_get_property_value(state.get())) == 0;
    if (at_root && withdrawn) return;
    QThread::msleep(1);
  }
}

void forget_minimised(QWidget* window) {
  xcb_connection_t* c = connection();
  // After a change of flags the widget has no window of its own until it shows,
  // but its QWindow keeps the X window that carries the mark.
  const QWindow* handle = window->windowHandle();
  // Without a platform window there is no mark to clear, and winId() would create one.
  if (!c || !handle || !handle->handle()) return;
  const auto w = static_cast<xcb_window_t>(handle->winId());
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(
          c, xcb_get_property(c, 0, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr),
      &std::free);
  // WM_HINTS: flags, input, initial state, ...
  if (!reply || reply->format != 32 || reply->value_len < 3) return;
  std::array<uint32_t, 9> hints{};
  // The property may be shorter than nine values; only as many as were read are written back.
  const uint32_t n = std::min<uint32_t>(reply->value_len, hints.size());
  std::memcpy(hints.data(), xcb_get_property_value(reply.get()), n * 4);
  constexpr uint32_t kStateHint = 1u << 1, kNormalState = 1;
  // The initial state counts only when its flag is set. Flags 3 with state 3 go on to be rewritten
  // with state 1; state 1 is left alone.
  if (!(hints[0] & kStateHint) || hints[2] == kNormalState) return;
  hints[2] = kNormalState;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, n,
                      hints.data());
  xcb_flush(c);
}

std::optional<Placement> x11_placement(const QWidget* window) {
  xcb_connection_t* c = connection();
  if (!c || !window->testAttribute(Qt::WA_WState_Created)) return std::nullopt;
  const auto w = static_cast<xcb_window_t>(window->winId());
  // Translating the window's own origin to the root gives the client corner, however deep the
  // window sits inside its frame.
  std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> at(
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root_of(c), 0, 0),
                                      nullptr),
      &std::free);
  if (!at) return std::nullopt;
  // Without extents the frame counts as zero and both corners are the same.
  int left = 0, top = 0;
  if (const auto e = frame_extents(c, w)) {
    left = static_cast<int>((*e)[0]);
    top = static_cast<int>((*e)[2]);
  }
  const qreal dpr = window->devicePixelRatioF();
  auto logical = [dpr](int x, int y) {
    return QPoint(static_cast<int>(std::lround(x / dpr)), static_cast<int>(std::lround(y / dpr)));
  };
  // The frame is taken off in device pixels, before rounding: a client at 102, 156 with left 2 and
  // top 56 at ratio 2 gives client 51, 78 and outer 50, 50.
  return Placement{logical(at->dst_x, at->dst_y), logical(at->dst_x - left, at->dst_y - top)};
}

int x11_button(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return 1;
    case Qt::MiddleButton:
      return 2;
    case Qt::RightButton:
      return 3;
    case Qt::BackButton:
      // X uses 4 to 7 for the wheel, so the side buttons start at 8.
      return 8;
    case Qt::ForwardButton:
      return 9;
    default:
      return 0;
  }
}

}  // namespace vz
