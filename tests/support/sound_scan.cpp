// SPDX-License-Identifier: MIT
#include "tests/support/sound_scan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

namespace vz::test {

namespace {

constexpr int kLoud = 300;            // of 32767: about -40 dB, far below any sound's level
constexpr double kSilenceS = 0.0025;  // a shorter quiet stretch is part of the tone
constexpr double kPitch = 0.03;       // the sounds' tones are at least 4 % apart
constexpr double kSlackS = 0.005;     // tone lengths and silences as the file has them
constexpr double kGiveUpS = 1;        // a sound's next tone comes sooner than this
constexpr int kNewPitchPeriods = 4;

bool near(double a, double b) {
  return std::abs(a / b - 1) <= kPitch;
}

double length(const Tone& t) {
  return t.end - t.start;
}

}  // namespace

void ToneTracker::feed(const std::int16_t* samples, std::size_t n, std::vector<Tone>& out) {
  const auto silence = static_cast<std::int64_t>(kSilenceS * rate_);
  for (std::size_t k = 0; k < n; ++k, ++index_) {
    const int x = samples[k];
    if (std::abs(x) >= kLoud) {
      if (!in_tone_) {
        in_tone_ = true;
        start_ = static_cast<double>(index_);
        first_cross_ = last_cross_ = -1;
        periods_ = odd_periods_ = 0;
      }
      last_loud_ = index_;
    } else if (in_tone_ && index_ - last_loud_ > silence) {
      end_tone(static_cast<double>(last_loud_ + 1), out);
    }
    if (in_tone_ && prev_ < 0 && x >= 0) {
      const double cross =
          static_cast<double>(index_ - 1) + static_cast<double>(-prev_) / (x - prev_);
      if (last_cross_ >= 0) period(last_cross_, cross, out);
      last_cross_ = cross;
    }
    prev_ = x;
  }
}

// One period, from one upward zero crossing to the next.
void ToneTracker::period(double from, double to, std::vector<Tone>& out) {
  const double hz = rate_ / (to - from);
  if (periods_ == 0) first_cross_ = from;
  if (periods_ < 2 || near(hz, pitch())) {
    periods_ += 1 + odd_periods_;  // a bent period or two, as a note fades in or out
    counted_to_ = to;
    odd_periods_ = 0;
    return;
  }
  // Periods of another pitch, all alike: a new tone began where they did.
  if (odd_periods_ == 0 || !near(hz, odd_hz_)) {
    periods_ += odd_periods_;
    counted_to_ = from;
    odd_hz_ = hz;
    odd_periods_ = 0;
  }
  if (++odd_periods_ < kNewPitchPeriods) return;
  out.push_back({start_ / rate_, counted_to_ / rate_, pitch()});
  start_ = first_cross_ = counted_to_;
  periods_ = odd_periods_;
  counted_to_ = to;
  odd_periods_ = 0;
}

double ToneTracker::pitch() const {
  return periods_ * rate_ / (counted_to_ - first_cross_);
}

void ToneTracker::end_tone(double at, std::vector<Tone>& out) {
  in_tone_ = false;
  if (periods_ >= 2) out.push_back({start_ / rate_, at / rate_, pitch()});  // else a click
}

void ToneTracker::finish(std::vector<Tone>& out) {
  if (in_tone_) end_tone(static_cast<double>(last_loud_ + 1), out);
}

std::vector<Tone> tones_of(const std::vector<std::int16_t>& samples, double rate) {
  ToneTracker tracker(rate);
  std::vector<Tone> tones;
  tracker.feed(samples.data(), samples.size(), tones);
  tracker.finish(tones);
  if (!tones.empty()) {
    const double first = tones.front().start;
    for (Tone& t : tones) {
      t.start -= first;
      t.end -= first;
    }
  }
  return tones;
}

bool SoundMatcher::Candidate::complete() const {
  return tone + 1 == t->tones.size() && heard >= length(t->tones[tone]) - kSlackS;
}

bool SoundMatcher::accept(Candidate& c, const Tone& t) const {
  const std::vector<Tone>& tones = c.t->tones;
  const Tone& now = tones[c.tone];
  auto gap = [&c](double s) {
    ++c.gaps;
    c.longest_gap = std::max(c.longest_gap, s);
  };
  if (near(t.hz, now.hz) && c.heard < length(now) - kSlackS) {
    gap(t.start - c.last_end);  // the same tone again, after a silence of its own
  } else if (c.tone + 1 < tones.size() && near(t.hz, tones[c.tone + 1].hz)) {
    const Tone& next = tones[c.tone + 1];
    if (c.heard < length(now) - kSlackS) gap(length(now) - c.heard);  // part of it never came
    const double extra = (t.start - c.last_end) - (next.start - now.end);
    if (extra > kSlackS) gap(extra);
    ++c.tone;
    c.heard = 0;
  } else {
    return false;
  }
  c.heard += length(t);
  c.last_end = t.end;
  return true;
}

void SoundMatcher::add(const Tone& t, std::vector<HeardSound>& out) {
  if (!open_.empty()) {
    std::vector<Candidate> kept;
    for (Candidate c : open_) {
      if (accept(c, t)) kept.push_back(c);
    }
    if (!kept.empty()) {
      open_ = std::move(kept);
      if (std::any_of(open_.begin(), open_.end(),
                      [](const Candidate& c) { return c.complete(); })) {
        report(out);
      }
      return;
    }
    report(out);
  }
  start(t, out);
}

void SoundMatcher::start(const Tone& t, std::vector<HeardSound>& out) {
  start_ = t.start;
  hz_ = t.hz;
  for (const SoundTemplate& k : known_) {
    if (!k.tones.empty() && near(t.hz, k.tones.front().hz)) {
      open_.push_back({&k, 0, length(t), t.end});
    }
  }
  if (open_.empty()) {
    out.push_back({"?", t.start, length(t), 0, t.hz, 0, 0, false});
  } else if (std::any_of(open_.begin(), open_.end(),
                         [](const Candidate& c) { return c.complete(); })) {
    report(out);
  }
}

void SoundMatcher::quiet(double now, std::vector<HeardSound>& out) {
  double last = 0;
  for (const Candidate& c : open_) last = std::max(last, c.last_end);
  if (!open_.empty() && now - last > kGiveUpS) report(out);
}

void SoundMatcher::finish(std::vector<HeardSound>& out) {
  if (!open_.empty()) report(out);
}

void SoundMatcher::report(std::vector<HeardSound>& out) {
  // A sound that came whole, else the one that got furthest.
  const auto rank = [](const Candidate& c) {
    return std::make_tuple(c.complete(), c.tone, c.heard);
  };
  const Candidate& best =
      *std::max_element(open_.begin(), open_.end(),
                        [&](const Candidate& a, const Candidate& b) { return rank(a) < rank(b); });
  out.push_back({best.t->name, start_, best.last_end - start_, best.t->length(), hz_, best.gaps,
                 best.longest_gap, best.complete()});
  open_.clear();
}

}  // namespace vz::test
