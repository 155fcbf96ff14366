// SPDX-License-Identifier: MIT
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace vz::fuzz {

namespace fs = std::filesystem;

// The directory is made on the first call and its path carries the process id, so fuzz processes
// running side by side keep apart. The static is destroyed at a normal exit; an abort from fail()
// runs no destructors and leaves the files in place.
const std::string& scratch_dir() {
  struct Dir {
    std::string path;
    Dir() {
      const fs::path base =
          fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
      path = (base / ("vz-fuzz-" + std::to_string(::getpid()))).string();
      fs::create_directories(path);
    }
    ~Dir() {
      // The error_code overload reports a failure without throwing; an exception leaving a
      // destructor would end the process.
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  };
  static const Dir dir;
  return dir.path;
}

std::string scratch_file(const std::string& name, std::string_view bytes) {
  const std::string path = scratch_dir() + "/" + name;
  // The stream is a temporary, destroyed at the end of this statement, so the file is closed
  // before its path is handed out.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    // npos + 1 would wrap to 0 and the loop would never end, hence the separate case. "a\n\nb"
    // gives "a", "" and "b"; "a\n" gives "a" alone.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

void fail(const std::string& what) {
  std::fprintf(stderr, "\nbroken property: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

FuzzMachine::FuzzMachine() {
  host.message_responder = [](const MessageBox& box) { return box.default_button; };
  host.input_responder = [this](const std::string&) {
    ++input_boxes;
    if (answers.empty()) return std::string();
    std::string a = std::move(answers.front());
    answers.pop_front();
    return a;
  };
  host.menu_responder = [](const std::vector<MenuLine>&) { return -1; };
}

void FuzzMachine::run(const std::function<void()>& fn) {
  if (host.run_inline(fn)) return;
  fail(host.ended() ? "the program ended itself" : "the call waits for an event that never comes");
}

}  // namespace vz::fuzz
