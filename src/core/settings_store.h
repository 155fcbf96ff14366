// SPDX-License-Identifier: MIT
#pragma once
// Per-user key/value store: application, section, key -> text.

#include <functional>
#include <span>
#include <string>

namespace vz {

struct SettingWrite {
  std::string section;
  std::string key;
  std::string value;
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // "" when the key (or its section) does not exist.
  virtual std::string get(const std::string& section, const std::string& key) = 0;
  // Writes all keys at once or none; false when the store could not be written.
  virtual bool save_all(std::span<const SettingWrite> writes) = 0;

  // Runs `update` as one step against other programs on the same store: what it
  // reads is current, and no other program writes between its reads and its
  // writes. A store that only this program sees has nothing to hold.
  virtual void transaction(const std::function<void()>& update) { update(); }

  bool save(const std::string& section, const std::string& key, const std::string& value) {
    const SettingWrite w{section, key, value};
    return save_all(std::span(&w, 1));
  }
};

}  // namespace vz
