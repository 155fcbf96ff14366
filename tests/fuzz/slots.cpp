// SPDX-License-Identifier: MIT
// The slot chooser on whatever the three slots hold, answered with whatever text:
// a record is loaded only when its stamp matches, a loaded game lies in range,
// a record that decodes encodes back to itself, and the chooser ends.
//
// Input lines: the record and the stamp of slots 1, 2 and 3 (a stamp "*" stands for
// the record's right stamp, so that stamped records of every shape get decoded),
// then the chooser's answers: first those of a load, then those of a save.
#include <string>

#include "engine/engine.h"
#include "records/records.h"
#include "records/slot_record.h"
#include "records/stamp.h"
#include "tests/fuzz/fuzz_support.h"

namespace vz::fuzz {
namespace {

bool in(double v, double lo, double hi) {
  return v >= lo && v <= hi;
}

void check_decoding(const std::string& record) {
  const std::optional<SlotFields> f = decode_slot(record);
  if (!f) return;
  check(encode_slot(*f) == record, "a record that decodes is not what its fields encode to");
  check(decode_slot(encode_slot(*f)) == f, "fields do not survive encoding");
}

void check_game(const EngineState& e) {
  check(in(e.game_mode, 0, 2), "game mode");
  check(in(e.score, 0, 999), "score");
  check(in(e.lives, 0, 3), "lives");
  check(in(e.step_ms, -1, 200), "pace");
  check(in(e.accel_ms, 0, 1) && in(e.accel_on, 0, 1), "acceleration");
  check(in(e.spawn_hold, 0, 1) && in(e.score_rolled, 0, 1), "flags");
}

}  // namespace
}  // namespace vz::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz;
  using namespace vz::fuzz;
  std::vector<std::string> lines = split_lines(as_text(data, size));
  lines.resize(std::max<std::size_t>(lines.size(), 6));
  FuzzMachine fm;
  for (int n = 1; n <= 3; ++n) {
    const std::string& record = lines[2 * n - 2];
    const std::string& stamp = lines[2 * n - 1];
    fm.host.store().set("State", "Slot_" + std::to_string(n), record);
    fm.host.store().set("State", "Stamp" + std::to_string(n),
                        stamp == "*" ? slot_stamp(record) : stamp);
    check_decoding(record);
  }
  fm.answers.assign(lines.begin() + 6, lines.end());
  Machine& m = fm.m;
  m.engine.game_mode = 1;
  m.engine.step_ms = 200;
  fm.run([&] {
    load_state(m);
    const RecordsState& r = m.records;
    const int prompts = fm.input_boxes;
    if (m.records.restored_game == 1) {
      const std::string& chosen = r.slot_record[r.slot_answer[0] - '0'];
      check(r.slot_stamp[r.slot_answer[0] - '0'] == slot_stamp(chosen),
            "loaded a record without its stamp");
      check_game(m.engine);
    }
    if (m.engine.game_mode == 0) m.engine.game_mode = 2;
    for (Sprite& s : m.scene.muerto) s.hide();
    save_state(m);
    check(fm.input_boxes > prompts, "saving asked for no slot");
    if (!r.slot_answer.empty()) {
      const std::string saved = m.host.settings().get("State", "Slot_" + r.slot_answer);
      check(saved == r.slot_record[0], "the saved record is not the one built");
      check(m.host.settings().get("State", "Stamp" + r.slot_answer) == slot_stamp(saved),
            "the saved record's stamp");
    }
  });
  return 0;
}
