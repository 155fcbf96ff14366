// SPDX-License-Identifier: MIT
// A lasting virtual pointer and keyboard on a Wayland compositor that offers the
// virtual-input protocols of wlroots (sway): end-to-end tests drive the program
// through it. A headless seat has no devices of its own, and a keyboard that
// comes and goes with each key loses the first keys.
//
// Speaks the wire protocol itself (a handful of requests), so it needs no
// protocol files. Reads commands from stdin, one a line, and answers each with
// "ok" once the compositor has handled it:
//   move X Y          the pointer to a point of the layout (logical pixels)
//   press B, release B  mouse button 1 left, 2 middle, 3 right
//   keydown K, keyup K  evdev key code K
//   mods M            modifier mask (1 Shift, 4 Control, 8 Alt)
// Usage: vz_wl_input WIDTH HEIGHT (the layout's logical size)

#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int sock = -1;
std::uint32_t next_id = 2;  // 1 is the display

// One request: object, opcode, arguments already laid out as words; an optional
// file descriptor rides along.
void send_request(std::uint32_t object, std::uint16_t opcode,
                  const std::vector<std::uint32_t>& args, int fd = -1) {
  std::vector<std::uint32_t> msg{object,
                                 static_cast<std::uint32_t>((8 + 4 * args.size()) << 16 | opcode)};
  msg.insert(msg.end(), args.begin(), args.end());
  iovec io{msg.data(), msg.size() * 4};
  msghdr m{};
  m.msg_iov = &io;
  m.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
  if (fd >= 0) {
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&m);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
  }
  if (sendmsg(sock, &m, 0) < 0) {
    std::perror("vz_wl_input: send");
    std::exit(1);
  }
}

// A string argument: its length with the NUL, then the bytes padded to words.
void put_string(std::vector<std::uint32_t>& args, const std::string& s) {
  args.push_back(static_cast<std::uint32_t>(s.size() + 1));
  std::string padded = s;
  padded.resize((s.size() + 4) / 4 * 4, '\0');
  for (std::size_t i = 0; i < padded.size(); i += 4) {
    std::uint32_t word = 0;
    std::memcpy(&word, padded.data() + i, sizeof word);
    args.push_back(word);
  }
}

struct Event {
  std::uint32_t object;
  std::uint16_t opcode;
  std::vector<std::uint32_t> args;
};

Event read_event() {
  std::uint32_t head[2];
  auto read_all = [](void* p, std::size_t n) {
    auto* b = static_cast<char*>(p);
    while (n > 0) {
      const ssize_t got = read(sock, b, n);
      if (got <= 0) {
        std::fprintf(stderr, "vz_wl_input: the compositor closed the connection\n");
        std::exit(1);
      }
      b += got;
      n -= static_cast<std::size_t>(got);
    }
  };
  read_all(head, sizeof head);
  Event e{head[0], static_cast<std::uint16_t>(head[1] & 0xffff), {}};
  e.args.resize(((head[1] >> 16) - 8) / 4);
  read_all(e.args.data(), e.args.size() * 4);
  return e;
}

std::string string_at(const std::vector<std::uint32_t>& args, std::size_t word) {
  return std::string(reinterpret_cast<const char*>(&args[word + 1]));
}

// Sends wl_display.sync and handles events until its callback is done; each
// global the registry announces goes to `on_global`.
template <typename F>
void round_trip(F&& on_global, std::uint32_t registry) {
  const std::uint32_t callback = next_id++;
  send_request(1, 0, {callback});
  for (;;) {
    const Event e = read_event();
    if (e.object == callback) return;
    if (e.object == 1 && e.opcode == 0) {
      std::fprintf(stderr, "vz_wl_input: protocol error %u on object %u: %s\n", e.args[1],
                   e.args[0], string_at(e.args, 2).c_str());
      std::exit(1);
    }
    if (e.object == registry && e.opcode == 0)
      on_global(e.args[0], string_at(e.args, 1), e.args[2]);
  }
}

std::uint32_t now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

std::uint32_t bind(std::uint32_t registry, std::uint32_t name, const std::string& interface,
                   std::uint32_t version) {
  const std::uint32_t id = next_id++;
  std::vector<std::uint32_t> args{name};
  put_string(args, interface);
  args.push_back(version);
  args.push_back(id);
  send_request(registry, 0, args);
  return id;
}

// A US keymap, resolved by the compositor's own keyboard library.
int keymap_fd(std::uint32_t& size) {
  const std::string text =
      "xkb_keymap { xkb_keycodes { include \"evdev+aliases(qwerty)\" }; "
      "xkb_types { include \"complete\" }; xkb_compat { include \"complete\" }; "
      "xkb_symbols { include \"pc+us+inet(evdev)\" }; };";
  const int fd = memfd_create("vz-keymap", MFD_CLOEXEC);
  if (fd < 0 || write(fd, text.c_str(), text.size() + 1) < 0) {
    std::perror("vz_wl_input: keymap");
    std::exit(1);
  }
  size = static_cast<std::uint32_t>(text.size() + 1);
  return fd;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vz_wl_input WIDTH HEIGHT\n");
    return 2;
  }
  const std::uint32_t width = std::strtoul(argv[1], nullptr, 10);
  const std::uint32_t height = std::strtoul(argv[2], nullptr, 10);
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* display = std::getenv("WAYLAND_DISPLAY");
  if (!display) display = "wayland-0";
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string path =
      display[0] == '/' ? display : std::string(runtime ? runtime : "") + "/" + display;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
  sock = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connect(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0) {
    std::perror(("vz_wl_input: " + path).c_str());
    return 1;
  }

  const std::uint32_t registry = next_id++;
  send_request(1, 1, {registry});
  std::uint32_t seat = 0, pointer_manager = 0, keyboard_manager = 0;
  round_trip(
      [&](std::uint32_t name, const std::string& interface, std::uint32_t) {
        if (interface == "wl_seat" && !seat) seat = bind(registry, name, interface, 1);
        if (interface == "zwlr_virtual_pointer_manager_v1") {
          pointer_manager = bind(registry, name, interface, 1);
        }
        if (interface == "zwp_virtual_keyboard_manager_v1") {
          keyboard_manager = bind(registry, name, interface, 1);
        }
      },
      registry);
  if (!seat || !pointer_manager || !keyboard_manager) {
    std::fprintf(stderr, "vz_wl_input: the compositor offers no virtual pointer and keyboard\n");
    return 1;
  }
  const std::uint32_t pointer = next_id++;
  send_request(pointer_manager, 0, {seat, pointer});
  const std::uint32_t keyboard = next_id++;
  send_request(keyboard_manager, 0, {seat, keyboard});
  std::uint32_t size = 0;
  const int fd = keymap_fd(size);
  send_request(keyboard, 0, {1, size}, fd);  // format 1: XKB text
  close(fd);
  auto done = [registry] {
    round_trip([](std::uint32_t, const std::string&, std::uint32_t) {}, registry);
    std::cout << "ok" << std::endl;
  };
  done();

  constexpr std::uint32_t kButtons[] = {0, 0x110, 0x112, 0x111};  // BTN_LEFT, MIDDLE, RIGHT
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string verb;
    std::uint32_t a = 0, b = 0;
    in >> verb >> a >> b;
    if (verb == "move") {
      send_request(pointer, 1, {now_ms(), a, b, width, height});
      send_request(pointer, 4, {});  // frame
    } else if ((verb == "press" || verb == "release") && a >= 1 && a <= 3) {
      send_request(pointer, 2, {now_ms(), kButtons[a], verb == "press" ? 1u : 0u});
      send_request(pointer, 4, {});
    } else if (verb == "keydown" || verb == "keyup") {
      send_request(keyboard, 1, {now_ms(), a, verb == "keydown" ? 1u : 0u});
    } else if (verb == "mods") {
      send_request(keyboard, 2, {a, 0, 0, 0});
    } else {
      std::cerr << "vz_wl_input: unknown command: " << line << std::endl;
      return 2;
    }
    done();
  }
  return 0;
}
