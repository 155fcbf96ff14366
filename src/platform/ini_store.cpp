/*
 * Keeps settings as sections of key and value pairs in memory and mirrors them in an escaped text
 * file. Reading a setting first compares the file's identity with the one last loaded and parses
 * the file again if they differ. Saving does the same, merges the writes into a copy, writes that
 * copy to a temp file beside the store and renames it over the old one. The copy replaces the
 * sections in memory only after the rename has succeeded, so a failed save leaves both the file
 * and the memory as they were.
 */
#include "platform/ini_store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vz {

namespace {

// Line ends and NUL become letter codes, so an entry stays on one line; a backslash and the
// characters in `specials` get a backslash in front. With "=[;#" the key a=b becomes a\=b; with ""
// only the backslash itself is added to the codes.
std::string escape(const std::string& s, const char* specials) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        if (c == '\\' || std::string_view(specials).find(c) != std::string_view::npos) {
          out += '\\';
        }
        out += c;
    }
  }
  return out;
}

std::string unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A lone backslash at the very end has nothing to escape and is kept as it is.
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    // A character without a special meaning stands for itself, which undoes the escaping of
    // backslashes and `specials`.
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == '0' ? '\0' : c;
  }
  return out;
}

// Position of the first character not escaped by a backslash that equals c.
std::size_t find_unescaped(std::string_view s, char c) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\') {
      // Skips the escaped character, so in a\=b=c the match is the second equals sign, at position
      // 4.
      ++i;
    } else if (s[i] == c) {
      return i;
    }
  }
  return std::string_view::npos;
}

// Temp files are named after the writing process: "<store>.<pid>.tmp".
std::string temp_name(const std::string& store, pid_t pid) {
  return store + "." + std::to_string(pid) + ".tmp";
}

// A temp file of the store whose writer has ended: ours ("<pid>.tmp" of a process
// that is gone) or an earlier version's (six letters or digits from mkstemp).
bool stale_temp(std::string_view suffix) {
  constexpr std::string_view kTmp = ".tmp";
  const auto all_of = [](std::string_view s, int (*pred)(int)) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [pred](char c) {
      return pred(static_cast<unsigned char>(c)) != 0;
    });
  };
  if (suffix.size() == 6 && all_of(suffix, std::isalnum)) return true;
  if (suffix.size() <= kTmp.size() || !suffix.ends_with(kTmp)) return false;
  const std::string_view pid = suffix.substr(0, suffix.size() - kTmp.size());
  // Nine digits at most keep the number within an int, so neither stol nor the cast can overflow.
  if (!all_of(pid, std::isdigit) || pid.size() > 9) return false;
  const pid_t writer = static_cast<pid_t>(std::stol(std::string(pid)));
  // Signal 0 sends nothing and just tests for the process. Any error but ESRCH, such as EPERM for
  // another user's process, means the writer may be alive, and its file stays.
  return writer == ::getpid() || (::kill(writer, 0) != 0 && errno == ESRCH);
}

void remove_stale_temps(const std::string& store) {
  namespace fs = std::filesystem;
  const fs::path target(store);
  const std::string prefix = target.filename().string() + ".";
  std::error_code ec;
  // If the directory cannot be opened, the error code form yields an empty range and nothing is
  // removed.
  for (const auto& entry : fs::directory_iterator(target.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix) && stale_temp(std::string_view(name).substr(prefix.size()))) {
      fs::remove(entry.path(), ec);
    }
  }
}

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    // A signal may interrupt the write before any byte went out; the same rest is then tried
    // again. A short write is handled below by dropping the part already written.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// mode: the file's mode, or -1 to keep the one it was created with.
bool fill(int fd, std::string_view text, int mode) {
  // The data is flushed before the caller gives the file its final name, so after a crash that
  // name does not lead to a half-written file.
  return write_all(fd, text) && (mode < 0 || ::fchmod(fd, static_cast<mode_t>(mode)) == 0) &&
         ::fsync(fd) == 0;
}

// Writes `text` into a file without a name in `dir` and links it in as `name` only
// when complete, so a program killed while writing leaves nothing behind. False
// where the file system or the kernel cannot do that.
bool write_unnamed(const std::filesystem::path& dir, const std::string& name, std::string_view text,
                   int mode) {
  const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = fill(fd, text, mode);
  if (ok) {
    ::unlink(name.c_str());  // left by an earlier process with our pid
    // An open file without a name can be linked through its /proc entry. The second linkat does
    // without /proc but needs a privilege on many kernels, so it is the fallback.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    ok = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
         ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
  }
  // The descriptor is closed first, whatever `ok` says, so it does not leak on failure.
  return ::close(fd) == 0 && ok;
}

bool write_named(const std::string& name, std::string_view text, int mode) {
  ::unlink(name.c_str());
  // O_EXCL makes the open fail if something has taken the name again since the unlink, a symbolic
  // link included.
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool ok = fill(fd, text, mode);
  // An error reported by close counts as a failed write, and the partial file is removed.
  if (::close(fd) == 0 && ok) return true;
  ::unlink(name.c_str());
  return false;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // A carriage return is dropped at the end only, for files with CR LF line ends.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

IniStore::IniStore(std::string path) : path_(std::move(path)) {
  remove_stale_temps(path_);
}

std::string IniStore::default_path() {
  std::string base;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative or empty XDG_CONFIG_HOME is ignored, and HOME is used instead.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : ".") + "/.config";
  }
  return base + "/Lumatik/Velmora-Zolt Simulator.ini";
}

std::string IniStore::serialize(const std::vector<Section>& sections) {
  std::string out;
  for (const Section& sec : sections) {
    out += '[' + escape(sec.name, "]") + "]\n";
    for (const auto& [key, value] : sec.entries) {
      // Escaping '[', ';' and '#' in keys keeps an entry from being read back as a header or a
      // comment. Values need none of this, since parse() splits at the first unescaped equals
      // sign.
      out += escape(key, "=[;#") + '=' + escape(value, "") + '\n';
    }
    out += '\n';
  }
  return out;
}

std::vector<IniStore::Section> IniStore::parse(const std::string& text) {
  std::vector<Section> sections;
  Section* current = nullptr;
  std::istringstream in(text);
  std::string raw;
  while (std::getline(in, raw)) {
    std::string_view line = trim(raw);
    // Comments are not stored in the sections, so the next save drops them from the file.
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      const std::size_t close = find_unescaped(line.substr(1), ']');
      if (close == std::string_view::npos) {
        current = nullptr;  // a broken header: its keys cannot be placed
        continue;
      }
      // `close` counts from the character after the bracket: for [ab] it is 2, and substr(1, 2)
      // gives ab.
      const std::string name = unescape(line.substr(1, close));
      current = nullptr;
      // A header that occurs again continues the earlier section instead of starting a second one.
      for (Section& s : sections) {
        if (s.name == name) current = &s;
      }
      // Adding a section may move the others in memory, so `current` is taken anew here and no
      // older pointer is used afterwards.
      if (!current) current = &sections.emplace_back(Section{name, {}});
      continue;
    }
    const std::size_t eq = find_unescaped(line, '=');
    if (!current || eq == std::string_view::npos) continue;
    const std::string key = unescape(trim(line.substr(0, eq)));
    // The value keeps its blanks: only the line ending is dropped.
    std::string_view value = std::string_view(raw).substr(raw.find_first_not_of(" \t"));
    // `value` begins at the same character as `line`, so the search stops at the same equals sign
    // that ended the key.
    value = value.substr(find_unescaped(value, '=') + 1);
    if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
    bool replaced = false;
    for (auto& [k, v] : current->entries) {
      if (k == key) {
        // For a repeated key the last value wins, at the place of the first.
        v = unescape(value);
        replaced = true;
      }
    }
    if (!replaced) current->entries.emplace_back(key, unescape(value));
  }
  return sections;
}

void IniStore::reload_if_changed() {
  FileId id;
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0) {
    id = FileId{true, static_cast<std::int64_t>(st.st_size),
                static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                static_cast<std::int64_t>(st.st_ino)};
  }
  // A missing file has the default FileId, so it too is recognised as unchanged and not looked
  // into again.
  if (loaded_once_ && id == loaded_) return;
  loaded_once_ = true;
  // The identity is taken before the file is read; a change made during the reading then shows up
  // as a difference at the next call.
  loaded_ = id;
  sections_.clear();
  if (!id.exists) return;
  std::ifstream f(path_, std::ios::binary);
  std::stringstream buf;
  buf << f.rdbuf();
  sections_ = parse(buf.str());
}

std::string IniStore::get(const std::string& section, const std::string& key) {
  reload_if_changed();
  for (const Section& s : sections_) {
    if (s.name != section) continue;
    for (const auto& [k, v] : s.entries) {
      if (k == key) return v;
    }
  }
  // A missing setting and one stored empty look the same to the caller.
  return {};
}

bool IniStore::save_all(std::span<const SettingWrite> writes) {
  // Brings in what others have written since the last load, so that rewriting the whole file does
  // not undo it.
  reload_if_changed();
  std::vector<Section> next = sections_;
  for (const SettingWrite& w : writes) {
    Section* sec = nullptr;
    for (Section& s : next) {
      if (s.name == w.section) sec = &s;
    }
    if (!sec) sec = &next.emplace_back(Section{w.section, {}});
    bool found = false;
    for (auto& [k, v] : sec->entries) {
      if (k == w.key) {
        v = w.value;
        found = true;
      }
    }
    if (!found) sec->entries.emplace_back(w.key, w.value);
  }
  if (!write_file(next)) return false;
  sections_ = std::move(next);
  loaded_once_ = false;  // pick up the new file's identity at the next access
  return true;
}

bool IniStore::write_file(const std::vector<Section>& sections) {
  namespace fs = std::filesystem;
  const fs::path target(path_);
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec) return false;

  // A file replaced keeps its mode; a new one gets 0666 less the umask, as open() gives.
  struct stat old {};
  const int keep_mode =
      ::stat(path_.c_str(), &old) == 0 ? static_cast<int>(old.st_mode & 07777) : -1;
  const std::string text = serialize(sections);
  // The temp file lies in the store's own directory, because rename cannot cross file systems.
  const std::string tmp = temp_name(path_, ::getpid());
  if (!write_unnamed(target.parent_path(), tmp, text, keep_mode) &&
      !write_named(tmp, text, keep_mode)) {
    return false;
  }
  if (::rename(tmp.c_str(), path_.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A failure here is ignored: the new file is already in place, so the save still counts as done.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace vz
