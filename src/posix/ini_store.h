// SPDX-License-Identifier: MIT
#pragma once
// The settings store as an INI file, rewritten whole and atomically on every save.

#include <cstdint>
#include <list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/settings_store.h"

namespace vz {

// The text of an INI file, line by line. Every line keeps its own text and line
// ending (CR, LF, CR LF or LF CR), and a UTF-8 byte-order mark is kept too, so the
// text comes back byte for byte; a write replaces or adds only the line of its
// key. Lines the reader cannot place (comments, junk, keys under a broken section
// header) are kept as they stand. Reading is linear in the size of the text.
class IniText {
 public:
  IniText() = default;
  explicit IniText(std::string_view text);
  IniText(IniText&&) = default;
  IniText& operator=(IniText&&) = default;
  IniText(const IniText&) = delete;
  IniText& operator=(const IniText&) = delete;

  // A key given twice in a section reads as its last line; a section given twice
  // reads as one.
  std::optional<std::string> get(const std::string& section, const std::string& key) const;
  // Replaces the key's last line; a new key goes after the last line of its
  // section, a new section at the end.
  void set(const std::string& section, const std::string& key, const std::string& value);
  std::string text() const;

 private:
  struct Line {
    std::string text;
    std::string_view eol;  // "" only for a last line cut short
  };
  using LineIt = std::list<Line>::iterator;
  struct Key {
    LineIt line;
    std::size_t value_at;  // where the value starts in the line's text
  };
  struct Section {
    std::unordered_map<std::string, Key> keys;
    LineIt last;  // the line after which a new key goes
  };

  void read_line(std::string_view text, std::string_view eol, Section*& current);
  LineIt insert_after(LineIt at, std::string text);

  bool bom_ = false;
  std::list<Line> lines_;
  std::unordered_map<std::string, Section> sections_;
  std::string_view eol_ = "\n";  // for new lines: the file's first line ending
};

class IniStore : public SettingsStore {
 public:
  // Removes the temp files that writes of ended runs left beside the store.
  explicit IniStore(std::string path);

  // $XDG_CONFIG_HOME (default ~/.config)/Lumatik/Velmora-Zolt Simulator.ini
  static std::string default_path();

  std::string get(const std::string& section, const std::string& key) override;
  // Each save reads the file again and changes only its own keys, under the hold
  // that transaction() takes, so no other program's write comes in between. A file
  // that is a symbolic link is written through it: its target is replaced, the link
  // stays.
  bool save_all(std::span<const SettingWrite> writes) override;
  // A program whose hold is broken (it was stopped while it held the file, and
  // another gave up waiting) loses nothing either: a write checks, just before the
  // file is replaced, that it is still the one read, and when it is not, a save
  // changes its keys in the new one and a transaction runs its update again.
  void transaction(const std::function<void()>& update) override;

  // How the hold waits for another program's: by default a sleep; a program with a
  // window lets its events run meanwhile.
  void set_pause(std::function<void(double ms)> pause) { pause_ = std::move(pause); }

  const std::string& path() const { return path_; }
  // The error that kept the file from being read (0: none). Such a file is neither
  // read nor written again while this store lives: every key reads as absent, and
  // every save fails.
  int read_error() const { return read_error_; }

  // What tells one version of the file from another.
  struct FileId {
    bool exists = false;
    std::int64_t size = 0, mtime_ns = 0, inode = 0;
    bool operator==(const FileId&) const = default;
  };

 private:
  // Reads the file again when someone else has replaced or changed it.
  void reload_if_changed();
  // Replaces the file by `text` when it is still the version `read`.
  struct Written {
    bool changed_meanwhile = false;  // the file is no longer the version read
    std::optional<FileId> id;        // the new file's; nothing when not written
  };
  Written write_file(std::string_view text, const FileId& read);

  // Holds the file against other programs' writes while it lives; nested holds
  // share the first one's lock.
  class Hold {
   public:
    explicit Hold(IniStore& store);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    IniStore& store_;
  };

  std::string path_;
  std::function<void(double ms)> pause_;
  int lock_fd_ = -1;  // the locked file while held; -1 when no lock could be had
  int holds_ = 0;
  bool waiting_ = false;  // for the lock, while the program's events run
  std::set<std::pair<std::string, std::string>> written_while_waiting_;  // section, key
  bool in_transaction_ = false;
  bool changed_in_transaction_ = false;  // another program wrote since the update read
  int read_error_ = 0;
  IniText text_;
  std::optional<FileId> loaded_;  // the file that text_ holds; nothing: read it again
};

}  // namespace vz
