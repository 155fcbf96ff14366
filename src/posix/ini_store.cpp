// SPDX-License-Identifier: MIT
#include "posix/ini_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "posix/clock.h"

namespace vz {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string escape(std::string_view s, std::string_view specials) {
  std::string out;
  out.reserve(s.size());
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
        if (c == '\\' || specials.find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
  }
  return out;
}

std::string unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == '0' ? '\0' : c;
  }
  return out;
}

// Position of the first character not escaped by a backslash that equals c.
std::size_t find_unescaped(std::string_view s, char c) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
    } else if (s[i] == c) {
      return i;
    }
  }
  return std::string_view::npos;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The line ending that starts at text[i] (a CR or an LF): a CR LF or LF CR pair
// counts as one.
std::string_view line_end_at(std::string_view text, std::size_t i) {
  const bool pair =
      i + 1 < text.size() && text[i + 1] != text[i] && (text[i + 1] == '\r' || text[i + 1] == '\n');
  if (text[i] == '\r') return pair ? "\r\n" : "\r";
  return pair ? "\n\r" : "\n";
}

std::string key_line(const std::string& key, const std::string& value, std::size_t* value_at) {
  std::string line = escape(key, "=[;#") + '=';
  *value_at = line.size();
  return line + escape(value, "");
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
  if (!all_of(pid, std::isdigit) || pid.size() > 9) return false;
  const pid_t writer = static_cast<pid_t>(std::stol(std::string(pid)));
  return writer == ::getpid() || (::kill(writer, 0) != 0 && errno == ESRCH);
}

void remove_stale_temps(const std::string& store) {
  namespace fs = std::filesystem;
  const fs::path target(store);
  const std::string prefix = target.filename().string() + ".";
  std::error_code ec;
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
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// mode: the file's mode, or -1 to keep the one it was created with.
bool fill(int fd, std::string_view text, int mode) {
  return write_all(fd, text) && (mode < 0 || ::fchmod(fd, static_cast<mode_t>(mode)) == 0) &&
         ::fsync(fd) == 0;
}

// Writes `text` into a file without a name in `dir` and links it in as `name` only
// when complete, so a program killed while writing leaves nothing behind. -1 where
// the file system or the kernel cannot do that; else the open file.
int write_unnamed(const std::filesystem::path& dir, const std::string& name, std::string_view text,
                  int mode) {
  const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  if (fill(fd, text, mode)) {
    ::unlink(name.c_str());  // left by an earlier process with our pid
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
      return fd;
    }
  }
  ::close(fd);
  return -1;
}

int write_named(const std::string& name, std::string_view text, int mode) {
  ::unlink(name.c_str());
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  if (fill(fd, text, mode)) return fd;
  ::close(fd);
  ::unlink(name.c_str());
  return -1;
}

// Creates the folder and those above it that are missing, each readable by the
// user alone (the player's names and scores are nobody else's business); folders
// that exist keep their mode.
bool make_folders(const std::filesystem::path& folder) {
  std::error_code ec;
  if (folder.empty() || std::filesystem::is_directory(folder, ec)) return true;
  if (!make_folders(folder.parent_path())) return false;
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// The file a write replaces: the store's path with its symbolic links followed, so
// that a link a dotfile manager keeps in its place stays a link.
std::string link_target(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path p(path);
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(p, ec)) break;
    const fs::path to = fs::read_symlink(p, ec);
    if (ec) break;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return p.string();
}

// Waits for the lock on fd for a few seconds at most: a holder only reads and
// writes the file, but one stopped in the middle (a terminal's Ctrl+Z) must not
// stop this program too.
bool wait_for_lock(int fd, const std::function<void(double)>& pause) {
  constexpr double kPatienceMs = 3000, kRetryMs = 5;
  const double give_up = monotonic_now_ms() + kPatienceMs;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (monotonic_now_ms() >= give_up) return false;
    pause(kRetryMs);
  }
}

// Locks the store's file itself, so that nothing but the file lives beside it. A
// writer replaces the file by a rename: a lock won on a file that was replaced
// meanwhile is taken again on the new one. -1 where no lock can be had; writes then
// go ahead without one, as atomic as ever.
int lock_store(const std::string& path, const std::function<void(double)>& pause) {
  make_folders(std::filesystem::path(path).parent_path());
  for (int tries = 0; tries < 100; ++tries) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (!wait_for_lock(fd, pause)) {
      ::close(fd);
      return -1;
    }
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
        held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
      return fd;
    }
    ::close(fd);
  }
  return -1;
}

// $HOME, or with none (a service, `env -i`) the user database's home, as GLib
// finds it: never the current directory, which differs from start to start.
std::string home_dir() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  std::vector<char> buf(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir) {
    return found->pw_dir;
  }
  return ".";
}

}  // namespace

// --- IniText -------------------------------------------------------------------------------

IniText::IniText(std::string_view text) {
  if (text.starts_with(kBom)) {
    bom_ = true;
    text.remove_prefix(kBom.size());
  }
  bool eol_seen = false;
  Section* current = nullptr;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    const std::string_view eol = end < text.size() ? line_end_at(text, end) : "";
    if (!eol_seen && !eol.empty()) {
      eol_ = eol;
      eol_seen = true;
    }
    read_line(text.substr(0, end), eol, current);
    text.remove_prefix(end + eol.size());
  }
}

void IniText::read_line(std::string_view text, std::string_view eol, Section*& current) {
  const LineIt it = lines_.insert(lines_.end(), Line{std::string(text), eol});
  const std::string_view line = trim(text);
  if (line.empty() || line[0] == ';' || line[0] == '#') return;
  if (line[0] == '[') {
    const std::size_t close = find_unescaped(line.substr(1), ']');
    // The keys under a broken header cannot be placed: they are kept as they stand.
    current =
        close == std::string_view::npos ? nullptr : &sections_[unescape(line.substr(1, close))];
    if (current) current->last = it;
    return;
  }
  const std::size_t eq = find_unescaped(line, '=');
  if (!current || eq == std::string_view::npos) return;
  // The value keeps its blanks: it runs from the '=' to the line's end.
  const std::size_t value_at = static_cast<std::size_t>(line.data() - text.data()) + eq + 1;
  current->keys.insert_or_assign(unescape(trim(line.substr(0, eq))), Key{it, value_at});
  current->last = it;
}

std::optional<std::string> IniText::get(const std::string& section, const std::string& key) const {
  const auto sec = sections_.find(section);
  if (sec == sections_.end()) return std::nullopt;
  const auto k = sec->second.keys.find(key);
  if (k == sec->second.keys.end()) return std::nullopt;
  return unescape(std::string_view(k->second.line->text).substr(k->second.value_at));
}

IniText::LineIt IniText::insert_after(LineIt at, std::string text) {
  if (at != lines_.end() && at->eol.empty()) at->eol = eol_;  // a line cut short ends here
  return lines_.insert(at == lines_.end() ? at : std::next(at), Line{std::move(text), eol_});
}

void IniText::set(const std::string& section, const std::string& key, const std::string& value) {
  std::size_t value_at = 0;
  std::string line = key_line(key, value, &value_at);
  auto sec = sections_.find(section);
  if (sec == sections_.end()) {
    const LineIt last = lines_.empty() ? lines_.end() : std::prev(lines_.end());
    const LineIt header = insert_after(last, '[' + escape(section, "]") + ']');
    sec = sections_.emplace(section, Section{{}, header}).first;
  }
  Section& s = sec->second;
  if (const auto k = s.keys.find(key); k != s.keys.end()) {
    k->second.line->text = std::move(line);
    k->second.value_at = value_at;
    return;
  }
  s.last = insert_after(s.last, std::move(line));
  s.keys.emplace(key, Key{s.last, value_at});
}

std::string IniText::text() const {
  std::size_t size = bom_ ? kBom.size() : 0;
  for (const Line& l : lines_) size += l.text.size() + l.eol.size();
  std::string out;
  out.reserve(size);
  if (bom_) out += kBom;
  for (const Line& l : lines_) {
    out += l.text;
    out += l.eol;
  }
  return out;
}

// --- IniStore ------------------------------------------------------------------------------

IniStore::IniStore(std::string path)
    : path_(std::move(path)), pause_([](double ms) { sleep_until_ms(monotonic_now_ms() + ms); }) {
  remove_stale_temps(path_);
  if (const std::string target = link_target(path_); target != path_) remove_stale_temps(target);
}

std::string IniStore::default_path() {
  std::string base;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    base = home_dir() + "/.config";
  }
  return base + "/Lumatik/Velmora-Zolt Simulator.ini";
}

namespace {

IniStore::FileId id_of(const struct stat& st) {
  return {true, static_cast<std::int64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
          static_cast<std::int64_t>(st.st_ino)};
}

}  // namespace

void IniStore::reload_if_changed() {
  if (read_error_ != 0) return;
  // A file that is there but cannot be read is not an empty store: writing the
  // defaults over it would lose the player's records.
  const auto unreadable = [this](int error) {
    read_error_ = error;
    text_ = IniText();
  };
  struct stat st {};
  FileId now;
  if (::stat(path_.c_str(), &st) == 0) {
    now = id_of(st);
  } else if (errno != ENOENT && errno != ENOTDIR) {
    return unreadable(errno);
  }
  if (loaded_ == now) return;
  if (in_transaction_) changed_in_transaction_ = true;
  text_ = IniText();
  loaded_ = now;
  if (!now.exists) return;
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return unreadable(errno);
  std::string buf;
  if (::fstat(fd, &st) == 0) {
    loaded_ = id_of(st);
    buf.resize(static_cast<std::size_t>(st.st_size));
  }
  std::size_t done = 0;
  for (;;) {
    if (done == buf.size()) buf.resize(buf.size() + 4096);  // it grew since
    const ssize_t n = ::read(fd, buf.data() + done, buf.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return unreadable(error);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  buf.resize(done);
  text_ = IniText(buf);
}

std::string IniStore::get(const std::string& section, const std::string& key) {
  reload_if_changed();
  return text_.get(section, key).value_or("");
}

IniStore::Hold::Hold(IniStore& store) : store_(store) {
  if (store_.holds_++ > 0) return;
  store_.written_while_waiting_.clear();
  store_.waiting_ = true;
  store_.lock_fd_ = lock_store(store_.path_, store_.pause_);
  store_.waiting_ = false;
}

IniStore::Hold::~Hold() {
  if (--store_.holds_ > 0 || store_.lock_fd_ < 0) return;
  ::close(store_.lock_fd_);  // lets go of the lock
  store_.lock_fd_ = -1;
}

namespace {

// Writes that find the file replaced under them try again on the new one; another
// program writing all the while is not waited for without end.
constexpr int kWriteTries = 10;

}  // namespace

void IniStore::transaction(const std::function<void()>& update) {
  const Hold hold(*this);
  if (in_transaction_) {  // a part of the one under way
    update();
    return;
  }
  in_transaction_ = true;
  for (int tries = 0; tries < kWriteTries; ++tries) {
    reload_if_changed();
    changed_in_transaction_ = false;
    update();
    if (!changed_in_transaction_) break;
  }
  in_transaction_ = false;
  changed_in_transaction_ = false;
}

bool IniStore::save_all(std::span<const SettingWrite> writes) {
  if (read_error_ != 0) return false;
  const bool outermost = holds_ == 0;
  const Hold hold(*this);
  const auto later = [&](const SettingWrite& w) {
    return outermost && written_while_waiting_.contains({w.section, w.key});
  };
  for (int tries = 0; tries < kWriteTries; ++tries) {
    reload_if_changed();
    // What the transaction's update read is out of date: it runs again instead.
    if (read_error_ != 0 || changed_in_transaction_) return false;
    bool changes = false;
    for (const SettingWrite& w : writes) {
      // A handler that ran while this save waited for the lock saved the key later.
      if (!later(w) && text_.get(w.section, w.key) != w.value) {
        text_.set(w.section, w.key, w.value);
        changes = true;
      }
      if (waiting_) written_while_waiting_.emplace(w.section, w.key);
    }
    // The file holds these values already: a write would cost an fsync for nothing.
    if (!changes && loaded_ && loaded_->exists) return true;
    const Written written = write_file(text_.text(), loaded_.value_or(FileId{}));
    // The file just written needs no reading; after a failure, the file as it is does.
    loaded_ = written.id;
    if (!written.changed_meanwhile) return written.id.has_value();
    if (in_transaction_) {
      changed_in_transaction_ = true;
      return false;
    }
  }
  return false;
}

IniStore::Written IniStore::write_file(std::string_view text, const FileId& read) {
  namespace fs = std::filesystem;
  const std::string target = link_target(path_);
  const fs::path folder = fs::path(target).parent_path();
  if (!make_folders(folder)) return {};

  // A file replaced keeps its mode; a new one gets 0666 less the umask, as open() gives.
  struct stat st {};
  const int keep_mode =
      ::stat(target.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
  const std::string tmp = temp_name(target, ::getpid());
  int fd = write_unnamed(folder, tmp, text, keep_mode);
  if (fd < 0) fd = write_named(tmp, text, keep_mode);
  if (fd < 0) return {};
  const bool ok = ::fstat(fd, &st) == 0;
  if (::close(fd) != 0 || !ok) {
    ::unlink(tmp.c_str());
    return {};
  }
  // The last look before the file is replaced: a program that held the file while
  // this one waited, or wrote while this one was stopped, has replaced it meanwhile.
  struct stat now {};
  const FileId current = ::stat(path_.c_str(), &now) == 0 ? id_of(now) : FileId{};
  if (current != read) {
    ::unlink(tmp.c_str());
    return {true, std::nullopt};
  }
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return {};
  }
  // Make the rename itself durable.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {false, id_of(st)};
}

}  // namespace vz
