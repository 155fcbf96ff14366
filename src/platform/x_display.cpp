// SPDX-License-Identifier: MIT
#include "platform/x_display.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace vz {

namespace {

// The GrayScale visual of an 8-bit screen, or 0.
std::uint32_t gray_visual_of(const xcb_screen_t& screen) {
  if (screen.root_depth != 8) return 0;
  for (auto d = xcb_screen_allowed_depths_iterator(&screen); d.rem; xcb_depth_next(&d)) {
    if (d.data->depth != 8) continue;
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
      if (v.data->_class == XCB_VISUAL_CLASS_GRAY_SCALE) return v.data->visual_id;
    }
  }
  return 0;
}

xcb_connection_t* qt_connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// Whether the compositor on the other end of `fd` answers a round trip in time. One
// that takes the connection but never answers (stopped, or wedged) would hold the
// toolkit's first round trip for ever.
bool answers(int fd) {
  // wl_display (object 1), request 0, sync: 12 bytes, asking for the callback object 2.
  const std::uint32_t sync[3] = {1, 12u << 16, 2};
  if (send(fd, sync, sizeof sync, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof sync)) return false;
  pollfd reply{fd, POLLIN, 0};
  char byte;
  return poll(&reply, 1, 5000) == 1 && recv(fd, &byte, 1, MSG_PEEK) == 1;
}

// Why Qt could not run on the Wayland display it would try, or "" when it can.
std::string wayland_problem() {
  bool plugin = false;
  QStringList dirs = QCoreApplication::libraryPaths();
  for (QString& d : dirs) d += QStringLiteral("/platforms");
  dirs << qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
  for (const QString& d : dirs) {
    if (!d.isEmpty() &&
        !QDir(d).entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty()) {
      plugin = true;
    }
  }
  if (!plugin) return "Qt's Wayland support is not installed (Debian package qt6-wayland)";
  if (qEnvironmentVariableIsSet("WAYLAND_SOCKET")) return "";
  const std::string name =
      qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0")).toStdString();
  const std::string path = !name.empty() && name.front() == '/'
                               ? name
                               : qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString() + "/" + name;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  bool connected = false;
  if (fd >= 0 && path.size() < sizeof addr.sun_path) {
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    connected = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  const bool answered = connected && answers(fd);
  if (fd >= 0) close(fd);
  if (!connected) return "cannot connect to the Wayland display \"" + name + "\"";
  return answered ? "" : "the Wayland display \"" + name + "\" does not answer";
}

}  // namespace

DisplayCheck check_display(int argc, char** argv) {
  DisplayCheck check;
  // Qt tries Wayland first when the session names it, then X.
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
  const bool x = platform.isEmpty() || platform.contains(QLatin1String("xcb"));
  const bool wayland = platform.isEmpty() ? qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
                                                qgetenv("XDG_SESSION_TYPE") == "wayland"
                                          : platform.contains(QLatin1String("wayland"));
  if (!x && !wayland) return check;
  std::string no_wayland;
  if (wayland) {
    no_wayland = wayland_problem();
    if (no_wayland.empty() || !x) {
      check.problem = no_wayland;
      return check;
    }
    no_wayland += ", and ";
  }
  const char* name = std::getenv("DISPLAY");
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "-display") == 0) name = argv[i + 1];
  }
  if (!name || !*name) {
    check.problem =
        no_wayland +
        "no display found (DISPLAY is not set): start the simulator from a desktop session";
    return check;
  }
  int screen_number = 0;
  xcb_connection_t* c = xcb_connect(name, &screen_number);
  if (xcb_connection_has_error(c)) {
    check.problem = no_wayland + "cannot open the display \"" + std::string(name) +
                    "\": start the simulator from a desktop session";
  } else {
    auto screen = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen_number && screen.rem; ++i) xcb_screen_next(&screen);
    if (screen.rem) check.gray_visual = gray_visual_of(*screen.data);
    // The first half of WM_CLASS; the desktop entry names the program by it.
    check.qt_arguments = {"-name", VZ_APP_ID};
    if (check.gray_visual) {
      char id[16];
      std::snprintf(id, sizeof id, "0x%x", check.gray_visual);
      check.qt_arguments.insert(check.qt_arguments.end(), {"-visual", id});
    }
  }
  xcb_disconnect(c);
  return check;
}

CoreKeymap core_keymap() {
  CoreKeymap map;
  xcb_connection_t* c = qt_connection();
  if (!c) return map;
  const xcb_setup_t* setup = xcb_get_setup(c);
  map.first = setup->min_keycode;
  const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
  xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
      c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr);
  if (!reply) return map;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
  map.per_key = reply->keysyms_per_keycode;
  map.syms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply));
  std::free(reply);
  return map;
}

namespace {

// Qt draws grey level g as pixel g: each pixel given gets its level.
void store_ramp(xcb_connection_t* c, xcb_colormap_t map, const std::vector<std::uint32_t>& pixels) {
  std::vector<xcb_coloritem_t> ramp;
  for (const std::uint32_t p : pixels) {
    const auto level = static_cast<std::uint16_t>(p * 257);
    ramp.push_back({p, level, level, level,
                    XCB_COLOR_FLAG_RED | XCB_COLOR_FLAG_GREEN | XCB_COLOR_FLAG_BLUE, 0});
  }
  xcb_store_colors(c, map, static_cast<std::uint32_t>(ramp.size()), ramp.data());
}

// Every cell of a colour map that is still free, taken for this program (the largest
// blocks first: a request fails whole when the map has fewer cells left).
std::vector<std::uint32_t> take_free_cells(xcb_connection_t* c, xcb_colormap_t map) {
  std::vector<std::uint32_t> pixels;
  for (std::uint16_t n = 256; n >= 1; n /= 2) {
    for (;;) {
      xcb_alloc_color_cells_reply_t* r =
          xcb_alloc_color_cells_reply(c, xcb_alloc_color_cells(c, 0, map, n, 0), nullptr);
      if (!r) break;
      const std::uint32_t* got = xcb_alloc_color_cells_pixels(r);
      pixels.insert(pixels.end(), got, got + xcb_alloc_color_cells_pixels_length(r));
      std::free(r);
    }
  }
  return pixels;
}

}  // namespace

GrayColormap::GrayColormap(std::uint32_t visual) {
  xcb_connection_t* c = qt_connection();
  if (!c) return;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  colormap_ = xcb_generate_id(c);
  xcb_create_colormap(c, XCB_COLORMAP_ALLOC_ALL, colormap_, screen->root, visual);
  std::vector<std::uint32_t> all(256);
  for (std::uint32_t g = 0; g < 256; ++g) all[g] = g;
  store_ramp(c, colormap_, all);
  // The screen shows a window's own colour map only while it is installed: a window
  // manager installs the default map once the window loses the focus, and a
  // screenshot or a remote desktop reads the screen through the root window's,
  // the default one. Its free cells get the same grey levels, so the windows read
  // right either way, but for the cells others took first (the server's black,
  // white and colour cube, the window manager's colours), all at the dark end.
  store_ramp(c, screen->default_colormap, take_free_cells(c, screen->default_colormap));
  xcb_install_colormap(c, colormap_);
  xcb_flush(c);
  QCoreApplication::instance()->installEventFilter(this);
}

bool GrayColormap::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  xcb_connection_t* c = qt_connection();
  if (!w->isWindow() || !c) return false;
  const std::uint32_t map = colormap_;
  xcb_change_window_attributes(c, static_cast<xcb_window_t>(w->winId()), XCB_CW_COLORMAP, &map);
  xcb_install_colormap(c, colormap_);
  xcb_flush(c);
  return false;
}

}  // namespace vz
