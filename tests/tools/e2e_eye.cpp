// SPDX-License-Identifier: MIT
// The end-to-end tests' eye: reads screenshots and asks an X server where a window
// is, for a test that looks many times a second. It lasts for the whole test and
// answers over a pipe, so a look starts no process: on a small machine the forks
// of a shell test cost more than what they run.
//
// Reads commands from stdin, one a line, and answers each with one line:
//   shot FRAMEBUFFER FILE     a copy of an X server's frame buffer (Xvfb -fbdir), read
//                             until two reads agree, so it never holds half a repaint: "ok"
//   dark FILE PERCENT X Y W H [X Y W H...]
//                             per region, the pixels whose grey is at most PERCENT
//   difference A B X Y W H    mean difference of two pictures' grey in a region, 0..255
//   changed A B X Y W H       pixels of a region where a colour moved by more than 4 %,
//                             past the steps of a 16-bit screen
//   pixel FILE X Y            "R G B", 0..255
//   geometry DISPLAY WINDOW   "X Y W H": the window's place on the screen and its size
//   windows DISPLAY PID [TITLE]
//                             the process's windows that show (with that exact title),
//                             in xdotool's order
// Pictures are X window dumps (what Xvfb keeps) or PNG (grim's). An answer that cannot
// be given is an empty line, with the reason on stderr.

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Channels as fractions of full brightness.
struct Rgb {
  double r, g, b;
};

// The luma of sRGB values, as ImageMagick's grey.
double grey(const Rgb& c) {
  return 0.212656 * c.r + 0.715158 * c.g + 0.072186 * c.b;
}

// A picture as its file holds it, its pixels read where they are asked for: the
// tests look at small regions, and on a small machine the memory of a whole decoded
// screen costs more than the reading.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> bytes;  // a window dump's whole file, or PNG's RGB
  std::size_t start = 0, line = 0;   // where the rows begin, and each row's length
  int size = 3;                      // bytes a pixel
  bool little = true;
  std::uint32_t mask[3] = {0xff0000, 0xff00, 0xff};
  int shift[3] = {16, 8, 0};
  double top[3] = {255, 255, 255};

  Rgb at(int x, int y) const {
    const unsigned char* p = bytes.data() + start + line * y + static_cast<std::size_t>(size) * x;
    std::uint32_t v = 0;
    for (int i = 0; i < size; ++i)
      v |= static_cast<std::uint32_t>(p[i]) << 8 * (little ? i : size - 1 - i);
    auto channel = [&](int c) { return ((v & mask[c]) >> shift[c]) / top[c]; };
    return {channel(0), channel(1), channel(2)};
  }
};

void read_into(const std::string& path, std::vector<unsigned char>& out) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0) {
    if (fd >= 0) close(fd);
    throw std::runtime_error("cannot read " + path);
  }
  out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(done));
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  out.resize(done);
}

std::uint32_t big_endian(const std::vector<unsigned char>& data, std::size_t at) {
  return std::uint32_t{data[at]} << 24 | std::uint32_t{data[at + 1]} << 16 |
         std::uint32_t{data[at + 2]} << 8 | data[at + 3];
}

// An X window dump of a true-colour screen, 16, 24 or 32 bits a pixel.
void read_xwd(Picture& p) {
  if (p.bytes.size() < 100) throw std::runtime_error("not a window dump");
  auto field = [&](int n) { return big_endian(p.bytes, static_cast<std::size_t>(4 * n)); };
  const std::uint32_t bits = field(11);
  p.width = static_cast<int>(field(4));
  p.height = static_cast<int>(field(5));
  p.little = field(7) == 0;
  p.line = field(12);
  p.start = field(0) + std::size_t{12} * field(19);
  p.size = static_cast<int>(bits / 8);
  if (field(13) != 4 || (bits != 16 && bits != 24 && bits != 32) ||
      p.start + p.line * static_cast<std::size_t>(p.height) > p.bytes.size())
    throw std::runtime_error("not a true-colour window dump");
  for (int c = 0; c < 3; ++c) {
    p.mask[c] = field(14 + c);
    p.shift[c] = __builtin_ctz(p.mask[c]);
    p.top[c] = p.mask[c] >> p.shift[c];
  }
}

void read_png(const std::string& path, Picture& p) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    throw std::runtime_error(path + ": " + image.message);
  image.format = PNG_FORMAT_RGB;
  p.bytes.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p.bytes.data(), 0, nullptr))
    throw std::runtime_error(path + ": " + image.message);
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  p.start = 0;
  p.line = std::size_t{3} * image.width;
  p.size = 3;
  p.little = false;  // R, G, B in that order: R the top byte
  for (int c = 0; c < 3; ++c) {
    p.shift[c] = 8 * (2 - c);
    p.mask[c] = 0xffu << p.shift[c];
    p.top[c] = 255;
  }
}

// The last pictures read, each with the file's identity then: a test asks several
// questions of one screenshot, and takes its next one under the same name.
struct Known {
  std::string path;
  dev_t device;
  ino_t inode;
  timespec changed;
  off_t size;
  Picture picture;
};
std::list<Known> known;  // the latest last; a picture stays where it is while it is known

bool same_file(const Known& k, const struct stat& st) {
  return k.device == st.st_dev && k.inode == st.st_ino && k.size == st.st_size &&
         k.changed.tv_sec == st.st_mtim.tv_sec && k.changed.tv_nsec == st.st_mtim.tv_nsec;
}

// The record of a path, made the latest (a new one in place of the oldest past four).
Known& remember(const std::string& path) {
  auto it =
      std::find_if(known.begin(), known.end(), [&](const Known& k) { return k.path == path; });
  if (it == known.end()) {
    if (known.size() == 4) known.pop_front();
    it = known.insert(known.end(), Known{});
    it->path = path;
  }
  known.splice(known.end(), known, it);
  return known.back();
}

void identify(Known& k, const struct stat& st) {
  k.device = st.st_dev;
  k.inode = st.st_ino;
  k.changed = st.st_mtim;
  k.size = st.st_size;
}

const Picture& load(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) throw std::runtime_error("no file " + path);
  Known& k = remember(path);
  if (same_file(k, st)) return k.picture;
  k.size = -1;  // unknown until read whole
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0) {
    read_png(path, k.picture);
  } else {
    read_into(path, k.picture.bytes);
    read_xwd(k.picture);
  }
  identify(k, st);
  return k.picture;
}

struct Region {
  int x, y, w, h;
};

Region region_in(std::istream& in, const Picture& p) {
  Region r{};
  if (!(in >> r.x >> r.y >> r.w >> r.h)) throw std::runtime_error("a region is X Y W H");
  if (r.x < 0 || r.y < 0 || r.w < 0 || r.h < 0 || r.x + r.w > p.width || r.y + r.h > p.height)
    throw std::runtime_error("region outside the picture");
  return r;
}

template <typename Each>
void for_each_pixel(const Region& r, Each each) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) each(x, y);
}

std::string shot(std::istream& in) {
  std::string framebuffer, file;
  in >> framebuffer >> file;
  static std::vector<unsigned char> a, b;
  read_into(framebuffer, a);
  for (int tries = 0; tries < 10; ++tries) {
    read_into(framebuffer, b);
    if (a == b) break;
    a.swap(b);
  }
  // Written over in place: the same names come again and again.
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  const bool written = fd >= 0 && write(fd, a.data(), a.size()) == static_cast<ssize_t>(a.size()) &&
                       ftruncate(fd, static_cast<off_t>(a.size())) == 0;
  struct stat st {};
  const bool known_now = written && fstat(fd, &st) == 0;
  if (fd >= 0) close(fd);
  if (!written) throw std::runtime_error("cannot write " + file);
  if (known_now) {
    Known& k = remember(file);
    identify(k, st);
    k.picture.bytes.swap(a);
    read_xwd(k.picture);
  }
  return "ok";
}

std::string dark(std::istream& in) {
  std::string file;
  double percent = 0;
  in >> file >> percent;
  const Picture& p = load(file);
  std::string answer;
  while (in >> std::ws, !in.eof()) {
    const Region r = region_in(in, p);
    long count = 0;
    for_each_pixel(r, [&](int x, int y) { count += grey(p.at(x, y)) <= percent / 100; });
    if (!answer.empty()) answer += ' ';
    answer += std::to_string(count);
  }
  return answer;
}

// Two pictures and a region of both.
struct Pair {
  const Picture &a, &b;
  Region r;
};

Pair pair_in(std::istream& in) {
  std::string a, b;
  in >> a >> b;
  Pair pair{load(a), load(b), {}};
  if (pair.a.width != pair.b.width || pair.a.height != pair.b.height)
    throw std::runtime_error("pictures of different sizes");
  pair.r = region_in(in, pair.a);
  return pair;
}

std::string difference(std::istream& in) {
  const Pair pair = pair_in(in);
  double sum = 0;
  for_each_pixel(pair.r, [&](int x, int y) {
    const Rgb a = pair.a.at(x, y), b = pair.b.at(x, y);
    sum += grey({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
  });
  const double pixels = static_cast<double>(pair.r.w) * pair.r.h;
  return std::to_string(static_cast<int>(255 * (pixels > 0 ? sum / pixels : 0) + 0.5));
}

std::string changed(std::istream& in) {
  const Pair pair = pair_in(in);
  long count = 0;
  for_each_pixel(pair.r, [&](int x, int y) {
    const Rgb a = pair.a.at(x, y), b = pair.b.at(x, y);
    count += std::abs(a.r - b.r) > 0.04 || std::abs(a.g - b.g) > 0.04 || std::abs(a.b - b.b) > 0.04;
  });
  return std::to_string(count);
}

std::string pixel(std::istream& in) {
  std::string file;
  int x = -1, y = -1;
  in >> file >> x >> y;
  const Picture& p = load(file);
  if (x < 0 || y < 0 || x >= p.width || y >= p.height)
    throw std::runtime_error("outside the picture");
  const Rgb c = p.at(x, y);
  auto byte = [](double v) { return std::to_string(static_cast<int>(255 * v + 1e-9)); };
  return byte(c.r) + " " + byte(c.g) + " " + byte(c.b);
}

// One connection per display, made again once it broke (a test starts several).
std::map<std::string, xcb_connection_t*> connections;

xcb_connection_t* connection_to(const std::string& display) {
  auto& c = connections[display];
  if (c && xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    c = nullptr;
  }
  if (!c) {
    c = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(c)) {
      xcb_disconnect(c);
      c = nullptr;
      throw std::runtime_error("cannot open display " + display);
    }
  }
  return c;
}

// As xwininfo's "Absolute upper-left" and size: the window's corner outside its border.
std::string geometry(std::istream& in) {
  std::string display, id;
  in >> display >> id;
  const auto window = static_cast<xcb_window_t>(std::stoul(id, nullptr, 0));
  xcb_connection_t* c = connection_to(display);
  std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> g(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &free);
  if (!g) throw std::runtime_error("no window " + id);
  const auto border = static_cast<std::int16_t>(g->border_width);
  std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> t(
      xcb_translate_coordinates_reply(
          c,
          xcb_translate_coordinates(c, window, g->root, static_cast<std::int16_t>(-border),
                                    static_cast<std::int16_t>(-border)),
          nullptr),
      &free);
  if (!t) throw std::runtime_error("no window " + id);
  std::ostringstream out;
  out << t->dst_x << ' ' << t->dst_y << ' ' << g->width << ' ' << g->height;
  return out.str();
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> r(
      xcb_intern_atom_reply(
          c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
      &free);
  return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A property's bytes, empty when the window has none.
std::string property(xcb_connection_t* c, xcb_get_property_cookie_t cookie) {
  std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> r(
      xcb_get_property_reply(c, cookie, nullptr), &free);
  if (!r) return {};
  return {static_cast<const char*>(xcb_get_property_value(r.get())),
          static_cast<std::size_t>(xcb_get_property_value_length(r.get()))};
}

struct Search {
  xcb_connection_t* c;
  std::uint32_t pid;
  std::string title;  // empty: any
  xcb_atom_t pid_atom, name_atom;
  std::string found;
};

// As xdotool's search, in its order: the children of a window that match, then
// each child's own descendants in turn. A match shows (is viewable), belongs to
// the process and, when asked, has the title (its _NET_WM_NAME, or else WM_NAME).
void search_below(Search& s, xcb_window_t parent) {
  std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
      xcb_query_tree_reply(s.c, xcb_query_tree(s.c, parent), nullptr), &free);
  if (!tree) return;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int n = xcb_query_tree_children_length(tree.get());
  std::vector<xcb_get_window_attributes_cookie_t> shown(n);
  std::vector<xcb_get_property_cookie_t> pids(n), names(n), old_names(n);
  for (int i = 0; i < n; ++i) {
    shown[i] = xcb_get_window_attributes(s.c, children[i]);
    pids[i] = xcb_get_property(s.c, 0, children[i], s.pid_atom, XCB_ATOM_CARDINAL, 0, 1);
    names[i] =
        xcb_get_property(s.c, 0, children[i], s.name_atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    old_names[i] =
        xcb_get_property(s.c, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
  }
  for (int i = 0; i < n; ++i) {
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> a(
        xcb_get_window_attributes_reply(s.c, shown[i], nullptr), &free);
    const std::string pid = property(s.c, pids[i]), name = property(s.c, names[i]),
                      old_name = property(s.c, old_names[i]);
    std::uint32_t owner = 0;
    if (pid.size() == 4) std::memcpy(&owner, pid.data(), 4);
    const bool match = a && a->map_state == XCB_MAP_STATE_VIEWABLE && owner == s.pid &&
                       (s.title.empty() || (name.empty() ? old_name : name) == s.title);
    if (!match) continue;
    if (!s.found.empty()) s.found += ' ';
    s.found += std::to_string(children[i]);
  }
  for (int i = 0; i < n; ++i) search_below(s, children[i]);
}

std::string windows(std::istream& in) {
  std::string display, title;
  std::uint32_t pid = 0;
  in >> display >> pid >> std::ws;
  std::getline(in, title);
  xcb_connection_t* c = connection_to(display);
  Search s{c, pid, title, atom(c, "_NET_WM_PID"), atom(c, "_NET_WM_NAME"), {}};
  search_below(s, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root);
  if (xcb_connection_has_error(c)) throw std::runtime_error("lost display " + display);
  return s.found;
}

std::string answer(const std::string& line) {
  std::istringstream in(line);
  std::string command;
  in >> command;
  static const std::map<std::string, std::string (*)(std::istream&)> commands{
      {"shot", shot},   {"dark", dark},         {"difference", difference}, {"changed", changed},
      {"pixel", pixel}, {"geometry", geometry}, {"windows", windows}};
  const auto found = commands.find(command);
  if (found == commands.end()) throw std::runtime_error("no command " + command);
  return found->second(in);
}

}  // namespace

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::string reply;
    try {
      reply = answer(line);
    } catch (const std::exception& e) {
      std::cerr << "vz_e2e_eye: " << line << ": " << e.what() << '\n';
    }
    std::cout << reply << std::endl;
  }
}
