// SPDX-License-Identifier: MIT
#pragma once
// Tells sounds apart in a recording: splits it into tones (pitch and length) and
// matches them against the tones of known sounds, noting silences a sound's own
// file does not have (dropouts). Times are seconds from the recording's start.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vz::test {

struct Tone {
  double start = 0, end = 0;  // first and last sample above the silence level
  double hz = 0;
};

// Splits samples into tones: a tone ends at a silence or where the pitch changes.
class ToneTracker {
 public:
  explicit ToneTracker(double rate) : rate_(rate) {}
  void feed(const std::int16_t* samples, std::size_t n, std::vector<Tone>& out);
  // Ends the tone in progress, as at the end of the recording.
  void finish(std::vector<Tone>& out);
  double now() const { return static_cast<double>(index_) / rate_; }
  bool sounding() const { return in_tone_; }

 private:
  void period(double from, double to, std::vector<Tone>& out);
  double pitch() const;  // of the periods counted so far
  void end_tone(double at, std::vector<Tone>& out);

  double rate_;
  std::int64_t index_ = 0;
  int prev_ = 0;
  bool in_tone_ = false;
  double start_ = 0;
  std::int64_t last_loud_ = 0;
  // Upward zero crossings, in samples: the tone's periods run from the first to
  // counted_to_; odd_periods_ of another pitch (odd_hz_) follow them.
  double first_cross_ = -1, last_cross_ = -1, counted_to_ = -1;
  int periods_ = 0;
  double odd_hz_ = 0;
  int odd_periods_ = 0;
};

// The tones of a sound, from its own file, starting at 0.
struct SoundTemplate {
  std::string name;
  std::vector<Tone> tones;
  double length() const { return tones.empty() ? 0 : tones.back().end; }
};

std::vector<Tone> tones_of(const std::vector<std::int16_t>& samples, double rate);

struct HeardSound {
  std::string name;  // "?" when no known sound starts with this tone
  double start = 0, length = 0;
  double expected = 0;  // the file's length
  double hz = 0;        // the first tone's pitch
  int gaps = 0;         // silences the file does not have
  double longest_gap = 0;
  bool whole = false;  // every tone came; false when cut off (by another sound, or lost)
};

// Matches tones, as the tracker gives them, against known sounds.
class SoundMatcher {
 public:
  explicit SoundMatcher(std::vector<SoundTemplate> known) : known_(std::move(known)) {}
  void add(const Tone& t, std::vector<HeardSound>& out);
  // Ends a sound that has waited too long for its next tone (`now`: the recording's
  // time; nothing sounds then).
  void quiet(double now, std::vector<HeardSound>& out);
  void finish(std::vector<HeardSound>& out);

 private:
  struct Candidate {
    const SoundTemplate* t;
    std::size_t tone = 0;  // the tone being heard
    double heard = 0;      // of it so far
    double last_end = 0;
    int gaps = 0;
    double longest_gap = 0;
    double missing = 0;  // tones or parts of tones that never came
    bool complete() const;
  };
  bool accept(Candidate& c, const Tone& t) const;
  void report(std::vector<HeardSound>& out);
  void start(const Tone& t, std::vector<HeardSound>& out);

  std::vector<SoundTemplate> known_;
  std::vector<Candidate> open_;
  double start_ = 0, hz_ = 0;
};

}  // namespace vz::test
