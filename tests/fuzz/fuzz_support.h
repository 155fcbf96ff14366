// SPDX-License-Identifier: MIT
#pragma once
// What the fuzz targets share: a scratch directory in memory, a machine on the
// virtual-time host that runs one call to its end, and input cut into lines.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/machine.h"
#include "tests/support/virtual_host.h"

namespace vz::fuzz {

// A directory of this process for the files the targets write (under /dev/shm when
// there is one, so the store's fsync costs nothing); removed at exit.
const std::string& scratch_dir();
// Writes `bytes` to the file `name` of the scratch directory; returns its path.
std::string scratch_file(const std::string& name, std::string_view bytes);

// Lines split at LF; a last line without LF counts too.
std::vector<std::string> split_lines(std::string_view text);
std::string_view as_text(const std::uint8_t* data, std::size_t size);

// Reports a broken property: the message, then an abort that libFuzzer records as a finding.
[[noreturn]] void fail(const std::string& what);
inline void check(bool ok, const std::string& what) {
  if (!ok) fail(what);
}

// A fresh machine whose dialogs are answered without a script: message boxes with
// their default button, input boxes from `answers` (cancelled once they run out),
// menus dismissed.
class FuzzMachine {
 public:
  FuzzMachine();
  // Runs fn at once, its waits passing in virtual time, until it returns.
  void run(const std::function<void()>& fn);

  std::deque<std::string> answers;
  int input_boxes = 0;  // input boxes shown
  test::VirtualHost host;
  Machine m{host};
};

}  // namespace vz::fuzz
