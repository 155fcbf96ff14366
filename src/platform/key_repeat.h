// SPDX-License-Identifier: MIT
#pragma once
// X auto-repeat sends, for a held key, a release and a press with the same
// timestamp. Qt marks only some of those releases as repeats; the rest would
// reach the program as the finger lifting. A release is therefore held back
// until it is clear that no such press follows it.

#include <optional>

namespace vz {

struct KeyRelease {
  int code = 0;  // the program's key code
  int shift = 0;
  unsigned scan = 0;  // native scan code
  unsigned long time = 0;
};

class ReleaseHold {
 public:
  // Holds a release back; the one held before (another key's) is returned, due now.
  std::optional<KeyRelease> hold(const KeyRelease& r);
  // A press. When it repeats the held release's key at the same instant the
  // release was the repeat's and is dropped; otherwise the held release is
  // returned, due before the press.
  std::optional<KeyRelease> press(unsigned scan, unsigned long time);
  // The held release, due now (its time is up, or the keyboard went elsewhere).
  std::optional<KeyRelease> take();

 private:
  std::optional<KeyRelease> held_;
};

}  // namespace vz
