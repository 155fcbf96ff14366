// The settings file as the program may find it, whatever it holds: writing keys into
// it keeps every value the writes leave alone, the written values read back
// exactly, and a file the store wrote is written again unchanged.
#include <fuzzer/FuzzedDataProvider.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/ini_store.h"
#include "shell/settings.h"
#include "tests/fuzz/fuzz_support.h"

namespace vz::fuzz {
namespace {

using Key = std::pair<std::string, std::string>;

// Every key the program reads or writes.
const std::vector<Key>& program_keys() {
  static const std::vector<Key> all = [] {
    std::vector<Key> keys;
    for (const KeyDef& def : key_table()) {
      for (int n = def.count == 0 ? 0 : 1; n <= def.count; ++n) {
        keys.emplace_back(std::string(def.section), key_name(def, n));
      }
    }
    return keys;
  }();
  return all;
}

std::string file_bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string describe(const Key& k) {
  return "[" + k.first + "] " + k.second;
}

void check_reads(IniStore& store, const std::map<Key, std::string>& expected, const char* who) {
  for (const auto& [key, value] : expected) {
    check(store.get(key.first, key.second) == value,
          std::string(who) + " reads " + describe(key) + " wrong");
  }
}

}  // namespace
}  // namespace vz::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz;
  using namespace vz::fuzz;
  FuzzedDataProvider in(data, size);
  // Up to three writes of any text into the program's keys, taken from the input's
  // end; the rest is the file.
  std::vector<SettingWrite> writes;
  const int count = in.ConsumeIntegralInRange(0, 3);
  for (int i = 0; i < count; ++i) {
    const Key& k =
        program_keys()[in.ConsumeIntegralInRange<std::size_t>(0, program_keys().size() - 1)];
    writes.push_back({k.first, k.second, in.ConsumeRandomLengthString(40)});
  }
  const std::string path = scratch_file("settings.ini", in.ConsumeRemainingBytesAsString());

  IniStore store(path);
  std::map<Key, std::string> expected;
  for (const Key& k : program_keys()) expected[k] = store.get(k.first, k.second);
  check(store.save_all(writes), "the write failed");
  for (const SettingWrite& w : writes) expected[{w.section, w.key}] = w.value;
  check_reads(store, expected, "the writer");
  IniStore fresh(path);
  check_reads(fresh, expected, "a new reader");

  // The store's own file, with the same values written again, stays as it is.
  const std::string written = file_bytes(path);
  check(fresh.save_all(writes), "the second write failed");
  check(file_bytes(path) == written, "writing the same values again changed the file");
  return 0;
}
