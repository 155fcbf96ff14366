// SPDX-License-Identifier: MIT
// What a player types into the program's input boxes. The value-entry keys take
// their answer's number only within its range; a name entered for a high score is
// one to three characters, and the table that holds it reads back from the
// settings file the same, its stamps matching.
//
// Input lines: the answers to the score, lives and speed prompts, then the answers
// to the name dialog (asked again while the answer reads as "???").
#include <filesystem>
#include <string>

#include "core/text.h"
#include "input/input.h"
#include "posix/ini_store.h"
#include "records/records.h"
#include "shell/shell.h"
#include "tests/fuzz/fuzz_support.h"

namespace vz::fuzz {
namespace {

bool in(double v, double lo, double hi) {
  return v >= lo && v <= hi;
}

}  // namespace
}  // namespace vz::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz;
  using namespace vz::fuzz;
  const std::vector<std::string> lines = split_lines(as_text(data, size));
  const std::string path = scratch_dir() + "/names.ini";
  std::filesystem::remove(path);
  IniStore store(path);

  FuzzMachine fm;
  fm.host.use_settings(store);
  fm.answers.assign(lines.begin(), lines.end());
  Machine& m = fm.m;
  ScoreTable entered;
  fm.run([&] {
    load_settings(m);  // an empty file: empty tables, written as such
    m.records.ext_hiscores = 1;
    m.display.chrome.box_visible = false;
    m.shell.cheat_keys = 1;
    m.engine.game_mode = 1;
    for (char32_t key : {U'x', U'z', U'i'}) form_KeyPress(m, key);
    const EngineState& e = m.engine;
    check(in(e.score, 0, 999), "score " + std::to_string(e.score));
    check(in(e.lives, 1, 999), "lives " + std::to_string(e.lives));
    check(in(e.step_ms, 1, 999), "speed " + std::to_string(e.step_ms));

    // The game ends with a score that takes the first rank.
    m.engine.game_mode = 0;
    m.engine.score = 500;
    m.records.recording_game = 1;
    save_hiscore(m);
    const std::string& name = m.records.ext_a.name[1];
    const std::size_t chars = char_count(name);
    check(chars >= 1 && chars <= 3, "a name of " + std::to_string(chars) + " characters");
    check(name == to_upper(name), "a name not in capitals");
    entered = m.records.ext_a;
  });

  FuzzMachine next;
  IniStore again(path);
  next.host.use_settings(again);
  next.run([&] { load_settings(next.m); });
  const ScoreTable& read = next.m.records.ext_a;
  for (int r = 1; r <= 5; ++r) {
    check(read.score[r] == entered.score[r] && read.name[r] == entered.name[r] &&
              read.stamp[r] == entered.stamp[r],
          "rank " + std::to_string(r) + " reads back differently");
  }
  return 0;
}
