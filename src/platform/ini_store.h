#pragma once
// The settings store as an INI file, rewritten whole and atomically on every save.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/settings_store.h"

namespace vz {

class IniStore : public SettingsStore {
 public:
  // Removes the temp files that writes of ended runs left beside the store.
  explicit IniStore(std::string path);

  // $XDG_CONFIG_HOME (default ~/.config)/Lumatik/Velmora-Zolt Simulator.ini
  static std::string default_path();

  std::string get(const std::string& section, const std::string& key) override;
  bool save_all(std::span<const SettingWrite> writes) override;

  const std::string& path() const { return path_; }

  // The file's text for a set of sections, and the reading of such a text. Lines
  // that are not understood are skipped, so a damaged file keeps what it can.
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  static std::string serialize(const std::vector<Section>& sections);
  static std::vector<Section> parse(const std::string& text);

 private:
  void reload_if_changed();
  bool write_file(const std::vector<Section>& sections);

  std::string path_;
  std::vector<Section> sections_;
  struct FileId {
    bool exists = false;
    std::int64_t size = 0, mtime_ns = 0, inode = 0;
    bool operator==(const FileId&) const = default;
  } loaded_;
  bool loaded_once_ = false;
};

}  // namespace vz
