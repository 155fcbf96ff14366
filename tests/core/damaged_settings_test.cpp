// SPDX-License-Identifier: MIT
// Damaged settings files at start-up, on the real file store: each one starts
// without a word, repairs in memory what the records' rules repair, keeps what it
// cannot read, and leaves a file that the next start reads the same way.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/machine.h"
#include "posix/ini_store.h"
#include "records/records.h"
#include "records/slot_record.h"
#include "records/stamp.h"
#include "shell/shell.h"
#include "tests/support/machine_fixture.h"

namespace vz::test {
namespace {

using namespace std::string_literals;

// One line of a high score table; the name "..." with score 0 is an empty rank.
struct Rank {
  std::string name;
  int score;
};

// Writes a full section of five ranks, filling up missing ones with "..." and 0. An empty rank has
// the plain stamp "0"; the others get a stamp made from game, rank, name and score, so changing
// one of these in the text afterwards leaves a stamp that no longer matches.
std::string table(int game, const std::vector<Rank>& ranks) {
  std::string s = game == 1 ? "[Extended_HiScores_A]\n" : "[Extended_HiScores_B]\n";
  for (int r = 1; r <= 5; ++r) {
    const Rank k = r <= static_cast<int>(ranks.size()) ? ranks[r - 1] : Rank{"...", 0};
    const std::string n = std::to_string(r);
    s += "Score" + n + "=" + std::to_string(k.score) + "\nName" + n + "=" + k.name + "\nStamp" + n +
         "=" + (k.score ? rank_stamp(game, r, k.name, k.score) : "0") + "\n";
  }
  return s;
}

// The stamp is made from the encoded record, so a record with senseless fields still gets a
// matching stamp. Cases that pass such fields therefore test the checks on the fields, not the
// stamp.
std::string slot(int n, const SlotFields& f) {
  const std::string record = encode_slot(f);
  return "Slot_" + std::to_string(n) + "=" + record + "\nStamp" + std::to_string(n) + "=" +
         slot_stamp(record) + "\n";
}

// These strings are joined into kAfterGames further down. Objects in one source file are
// initialised from top to bottom, so each part must stay above the strings built from it. A start
// must leave the joined text unchanged to the byte, so key order and spelling count too.
const std::string kGeneral = "[General]\nViewed=210\n";
const std::string kSetup =
    "[Setup]\nExtended HiScore=1\nBrightness=1\nUse DirectionKeys=1\nNT=0\nUse Joystick=0\n"
    "Joy_Def=1\nJoy_Eq1=1\nJoy_Eq2=2\nJoy_Eq3=0\nJoy_Eq4=0\nJoy_Eq5=0\nJoy_Eq6=0\n";
const std::string kAlarm = "[Alarm]\nActive=1\nHora=7\nMinuto=30\n";
const std::string kHiScores = "[HiScores]\nGameA=120\nGameB=45\n";
const std::string kTableA = table(1, {{"ABC", 120}, {"ZOE", 80}});
const std::string kTableB = table(2, {{"BOB", 45}});
const std::string kSlot1 = slot(1, {1, 57, 3, 180, 1, 1, 0, 0});
const std::string kSlot2 = slot(2, {2, 12, 2, 196, 0, 1, 1, 0});
const std::string kSlot3 = slot(3, {1, 301, 1, 110, 1, 1, 0, 0});
// Stands last in the store, so cutting the file inside the second slot costs slots 2 and 3 and
// nothing before them.
const std::string kState = "[State]\n" + kSlot1 + kSlot2 + kSlot3;

// A store after some games: a high score in each table and three saved slots.
const std::string kAfterGames = kGeneral + kSetup + kAlarm + kHiScores + kTableA + kTableB + kState;

// What the start of the program on that store reads.
const std::vector<std::string> kReadsAfterGames = {
    "extended tables 1",
    "high scores 120 45",
    "table A: ABC 120, ZOE 80, ... 0, ... 0, ... 0",
    "table B: BOB 45, ... 0, ... 0, ... 0, ... 0",
    "alarm 1 at 7:30",
    "brightness 1",
    "keys 37 39, joystick 0",
    "slot 1: game 1, score 57, lives 3",
    "slot 2: game 2, score 12, lives 2",
    "slot 3: game 1, score 301, lives 1",
};

// Replaces the first match. A missing match is reported as a failure, because the case would
// otherwise run on an undamaged file; the text is then returned unchanged.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string binary_junk() {
  // The fixed seed gives the same 3000 bytes on every run, so a failure can be repeated.
  std::mt19937 rng(11);
  std::string junk(3000, '\0');
  for (char& c : junk) c = static_cast<char>(rng());
  return junk + "\n";  // the next section's header starts a line of its own
}

// Turns each "\n" into "\r\n" and copies other characters as they are.
std::string with_crlf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? "\r\n" : std::string(1, c);
  return out;
}

struct Start {
  std::vector<std::string> reads;
  std::string file;  // as the start left it
};

class DamagedSettings : public ::testing::Test {
 protected:
  // The folder lives as long as the test, so several starts in one test work on the same file,
  // each finding what the one before left.
  DamagedSettings() { fill_program_dir(dir); }

  // One start of the program on the settings file, then a look into the slot chooser.
  Start start() {
    // Store, host and machine are made anew for each call, so nothing held in memory passes from
    // one start to the next; what the next start sees must come from the folder. The host and the
    // machine use the objects declared before them, and destruction in reverse order keeps those
    // alive long enough.
    IniStore store(settings_path());
    VirtualHost host;
    host.use_settings(store);
    host.set_program_dir(dir.str());
    host.set_local_time(10, 0, 0);
    Machine m(host);
    host.start([&m] { form_load(m); });
    host.run_for(10);
    // Queued before the chooser opens, because the chooser asks with this prompt.
    host.answer_input("Select (1,2,3)", "");
    host.after(0, [&m] { choose_slot(m, "LOAD Game"); });
    host.run_for(10);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(host.messages.empty()) << host.messages.front().text;
    Start s{what_was_read(m), dir.read(kSettings)};
    return s;
  }

  // Puts the state into lines of a fixed order, which the damage cases address by index: 0
  // extended tables, 1 high scores, 2 and 3 tables A and B, 4 alarm, 5 brightness, 6 keys and 7 to
  // 9 the slots. A new line in between would shift those indexes.
  static std::vector<std::string> what_was_read(const Machine& m) {
    using std::to_string;
    const RecordsState& r = m.records;
    std::vector<std::string> lines = {
        "extended tables " + to_string(r.ext_hiscores),
        "high scores " + to_string(r.hiscore_a) + " " + to_string(r.hiscore_b)};
    for (const auto& [letter, t] : {std::pair{"A", &r.ext_a}, std::pair{"B", &r.ext_b}}) {
      std::string line = "table " + std::string(letter) + ":";
      // Ranks count from 1 here, as in the keys of the file.
      for (int k = 1; k <= 5; ++k) {
        line += (k > 1 ? ", " : " ") + t->name[k] + " " + to_string(t->score[k]);
      }
      lines.push_back(line);
    }
    lines.push_back("alarm " + to_string(m.clock.alarm_on) + " at " +
                    to_string(m.clock.alarm_hour) + ":" + to_string(m.clock.alarm_minute));
    lines.push_back("brightness " + to_string(m.display.brightness));
    lines.push_back("keys " + to_string(m.input.key_left) + " " + to_string(m.input.key_right) +
                    ", joystick " + to_string(m.input.use_joystick));
    for (int n = 1; n <= 3; ++n) {
      // Gives no value for a record that cannot be used, which is reported as "empty".
      const auto f = decode_slot(r.slot_record[n]);
      lines.push_back("slot " + to_string(n) + ": " +
                      (f ? "game " + to_string(f->game_mode) + ", score " + to_string(f->score) +
                               ", lives " + to_string(f->lives)
                         : "empty"));
    }
    return lines;
  }

  std::string settings_path() const { return dir.str() + "/" + kSettings; }

  static constexpr const char* kSettings = "config/Velmora-Zolt Simulator.ini";
  TempDir dir;
};

// The undamaged store, for comparison.
TEST_F(DamagedSettings, AStoreAfterSomeGamesReadsAsWritten) {
  dir.write(kSettings, kAfterGames);
  const Start first = start();
  EXPECT_EQ(first.reads, kReadsAfterGames);
  // Compared byte for byte, so reordered keys or added defaults would fail as well.
  EXPECT_EQ(first.file, kAfterGames) << "a start writes only what it read";
}

TEST_F(DamagedSettings, EachStartsRepairsAndReadsTheSameNextTime) {
  const std::string junk = binary_junk();
  // 2 to the power of 20, or 1048576 characters.
  const std::string megabyte_digits(1 << 20, '1');
  const std::string megabyte_name(1 << 20, 'N');
  // Differs from a good record in the game, 7 instead of 1 or 2; no_pause has 0 in its fourth
  // field. Both go through slot() and so carry matching stamps.
  const SlotFields no_game{7, 10, 3, 150, 1, 1, 0, 0};
  const SlotFields no_pause{1, 10, 3, 0, 1, 1, 0, 0};
  // Some rules the rows pin down: of duplicate keys the last one counts, so GameA reads 130, and a
  // second [Alarm] changes the hour while the minute stays 30. A stamp that does not match empties
  // its whole table, whereas a stamped score of 1500 zeroes that one rank and leaves ZOE 80.
  // Brightness=-1 is rewritten as 0, but Hora=-7 stays in the file although it reads as 0.
  const struct {
    const char* name;
    std::string file;
    // Lines of what the start reads that differ from the undamaged store's.
    std::vector<std::pair<int, std::string>> reads;
    // Text the file still holds after the start.
    std::vector<std::string> keeps;
  } cases[] = {
      {"truncated mid-line",
       kAfterGames.substr(0, kAfterGames.find(kSlot2) + 11),
       {{8, "slot 2: empty"}, {9, "slot 3: empty"}},
       {kSlot1 + kSlot2.substr(0, 11)}},
      {"binary junk", replaced(kAfterGames, kAlarm, junk + kAlarm), {}, {junk}},
      {"a 1 MB value",
       replaced(replaced(kAfterGames, kSlot1.substr(0, 27), "Slot_1=" + megabyte_digits),
                "Name1=BOB", "Name1=" + megabyte_name),
       {{3, "table B: ... 0, ... 0, ... 0, ... 0, ... 0"}, {7, "slot 1: empty"}},
       {"Slot_1=" + megabyte_digits + "\n", "Name1=" + megabyte_name + "\n"}},
      {"NUL bytes",
       replaced(replaced(kAfterGames, "Name1=ABC", "Name1=A\0C"s), "[Alarm]", "\0\0\0\n[Alarm]"s),
       {{2, "table A: ... 0, ... 0, ... 0, ... 0, ... 0"}},
       {"Name1=A\0C\n"s, "\0\0\0\n[Alarm]"s}},
      {"invalid UTF-8",
       replaced(replaced(kAfterGames, kTableB, table(2, {{"\xff\xfe", 45}})), "[Alarm]",
                "[\xc3\x28]\n\xe2\x82=\xa0\xa1\n[Alarm]"),
       {{3, "table B: \xff\xfe 45, ... 0, ... 0, ... 0, ... 0"}},
       {"[\xc3\x28]\n\xe2\x82=\xa0\xa1\n"}},
      {"duplicate sections and keys",
       replaced(kAfterGames, "GameA=120\n", "GameA=7\nGameA=130\n") + "[Alarm]\nHora=9\n",
       {{1, "high scores 130 45"}, {4, "alarm 1 at 9:30"}},
       {"GameA=7\nGameA=130\n", "Hora=7\n", "[Alarm]\nHora=9\n"}},
      {"CRLF line ends", with_crlf(kAfterGames), {}, {with_crlf(kAfterGames)}},
      {"huge and negative numbers",
       kGeneral +
           "[Setup]\nExtended HiScore=-99999999999999999999\nBrightness=-1\n"
           "Use DirectionKeys=99999999999\n[Alarm]\nActive=-1\nHora=-7\n"
           "Minuto=100000000000000000000000\n[HiScores]\nGameA=99999999999999999999\n"
           "GameB=-45\n" +
           kTableA + kTableB + kState,
       {{4, "alarm 0 at 0:0"}, {5, "brightness 0"}, {6, "keys 81 80, joystick 0"}},
       {"Hora=-7\n", "GameA=99999999999999999999\nGameB=-45\n", "Brightness=0\n"}},
      {"sections without keys",
       kGeneral + "[Setup]\n[Alarm]\n[HiScores]\n[Extended_HiScores_A]\n[Extended_HiScores_B]\n"
                  "[State]\n",
       {{1, "high scores 0 0"},
        {2, "table A: ... 0, ... 0, ... 0, ... 0, ... 0"},
        {3, "table B: ... 0, ... 0, ... 0, ... 0, ... 0"},
        {4, "alarm 0 at 0:0"},
        {5, "brightness 0"},
        {6, "keys 81 80, joystick 0"},
        {7, "slot 1: empty"},
        {8, "slot 2: empty"},
        {9, "slot 3: empty"}},
       // Records found missing: both standard high scores are written as 0.
       {"[HiScores]\nGameA=0\nGameB=0\n", "[Alarm]\n[HiScores]"}},
      {"stamps that match out-of-range records",
       kGeneral + kSetup + kAlarm + kHiScores + table(1, {{"ABC", 1500}, {"ZOE", 80}}) +
           table(2, {{"BOBBY", 45}}) + "[State]\n" + slot(1, no_game) + slot(2, no_pause) + kSlot3,
       {{2, "table A: ABC 0, ZOE 80, ... 0, ... 0, ... 0"},
        {3, "table B: ... 0, ... 0, ... 0, ... 0, ... 0"},
        {7, "slot 1: empty"},
        {8, "slot 2: empty"}},
       {"Score1=1500\n", "Name1=BOBBY\n"}},
  };
  for (const auto& c : cases) {
    // Adds the name of the case to each failure reported inside the loop.
    SCOPED_TRACE(c.name);
    dir.write(kSettings, c.file);
    const Start first = start();
    std::vector<std::string> expected = kReadsAfterGames;
    // Starts from the undamaged lines and swaps in the listed ones, so damage in one section must
    // not change what is read from another.
    for (const auto& [line, text] : c.reads) expected[line] = text;
    EXPECT_EQ(first.reads, expected);
    for (const std::string& kept : c.keeps) {
      // Cuts the message to 80 characters, since some of these texts are a megabyte long.
      EXPECT_NE(first.file.find(kept), std::string::npos) << "lost: " << kept.substr(0, 80);
    }
    // Runs on the file the first start left, not on the damaged text, so a repair that was not
    // stable would show up as a difference.
    const Start second = start();
    EXPECT_EQ(second.reads, first.reads);
    EXPECT_EQ(second.file, first.file) << "the second start wrote something else";
  }
}

// The player's file is there, but the user cannot read it (mode 000, or another
// owner after a restore from a backup), in a folder the user can write: the program
// starts as on a first start, without a word, and neither reads the file nor writes
// over it.
TEST_F(DamagedSettings, AnUnreadableFileIsNeitherReadNorWritten) {
  namespace fs = std::filesystem;
  dir.write(kSettings, kAfterGames);
  const fs::path file = settings_path();
  fs::permissions(file, fs::perms::none);
  // With the folder open to everyone, the program could replace the file or put another beside it,
  // so the checks at the end mean something.
  fs::permissions(file.parent_path(), fs::perms::all);
  fs::permissions(dir.path(), fs::perms::all);  // the start's scratch file goes there
  // Parent and child share no memory after the fork; the child sends the lines it read through
  // this pipe.
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  // The start runs in a child process because giving up root cannot be undone, and the parent
  // still needs its rights to inspect the file afterwards.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    // Root reads any file: the start runs as an ordinary user.
    constexpr uid_t kNobody = 65534;
    // The order matters: groups and group id go first, because the right to change them is lost
    // with the user id. Real, effective and saved ids are all set, so root cannot be taken back.
    // Exit code 2 marks a failure here.
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
         ::setresuid(kNobody, kNobody, kNobody) != 0)) {
      ::_exit(2);
    }
    // A failed expectation inside start() is recorded in the child's memory alone, which is why
    // the exit code has to carry it to the parent.
    std::string reads;
    for (const std::string& line : start().reads) reads += line + "\n";
    const bool sent =
        ::write(out[1], reads.data(), reads.size()) == static_cast<ssize_t>(reads.size());
    ::_exit(sent && !::testing::Test::HasFailure() ? 0 : 1);
  }
  ::close(out[1]);
  std::string reads;
  char buf[4096];
  // Reads until the child's end closes. The parent has closed its own writing end first, or this
  // loop would wait for ever. Emptying the pipe before waitpid also keeps the child from blocking
  // on a full one.
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) reads.append(buf, n);
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the start failed or showed a message";
  // The same values as for sections without keys: an unreadable file counts as one that holds
  // nothing.
  std::string first_start;
  for (const char* line :
       {"extended tables 1", "high scores 0 0", "table A: ... 0, ... 0, ... 0, ... 0, ... 0",
        "table B: ... 0, ... 0, ... 0, ... 0, ... 0", "alarm 0 at 0:0", "brightness 0",
        "keys 81 80, joystick 0", "slot 1: empty", "slot 2: empty", "slot 3: empty"}) {
    first_start += std::string(line) + "\n";
  }
  EXPECT_EQ(reads, first_start);
  // Checked before the mode is changed below: a file replaced by a new one would most likely have
  // other permissions.
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::none);
  // Gives the owner read access again, so that the comparison also works when the tests do not run
  // as root.
  fs::permissions(file, fs::perms::owner_read);
  EXPECT_EQ(dir.read(kSettings), kAfterGames);
  // Counts the entries of the config folder; a scratch or backup copy next to the settings file
  // would make it 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1)
      << "a file was left beside it";
}

}  // namespace
}  // namespace vz::test
