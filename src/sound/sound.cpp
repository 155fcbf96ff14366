// SPDX-License-Identifier: MIT
// The six sound effects. Several of them hold the caller for a while, and those
// holds are part of the game's rhythm whether or not sound is on.
#include "sound/sound.h"
#include "core/machine.h"

namespace vz {

namespace {

void play(Machine& m, const char* name, SoundMode mode) {
  m.sound.snd_flags = static_cast<int>(mode);
  m.host.play_sound(m.shell.app_path + name, mode);
}

// Marks the sound routines as busy around a play: stretcher presses are lost meanwhile.
void play_busy(Machine& m, const char* name, SoundMode mode) {
  m.sound.sound_busy = 1;
  play(m, name, mode);
  m.sound.sound_busy = 0;
}

double since_point_sound(Machine& m) {
  return m.host.monotonic_ms() - m.sound.last_point_snd_ms;
}

// The blink and the alarm ring: a synchronous play, or a 0.3 s pause in its place.
void play_held(Machine& m, const char* name) {
  if (m.sound.sound_on == 0) {
    m.host.wait_quiet(300);
    return;
  }
  play_busy(m, name, SoundMode::sync);
}

}  // namespace

void snd_tick(Machine& m) {
  if (m.sound.sound_on == 0 || m.clock.acl_state == 1) return;
  play_busy(m, "lk-vt4.DAT", SoundMode::async_no_stop);
}

void snd_point(Machine& m) {
  SoundState& s = m.sound;
  if (s.sound_on == 0) return;
  m.host.wait_quiet(40);
  const double t = since_point_sound(m);
  if (t >= 100 && t < 150) m.host.wait_quiet(20);
  // A point right after another is silent, and pushes the window forward.
  s.last_point_snd_ms = m.host.monotonic_ms();
  if (t < 100) {
    m.host.wait_quiet(20);
    return;
  }
  play_busy(m, "lk-vb4.DAT", SoundMode::async);
  m.host.wait_quiet(20);
}

void snd_miss(Machine& m) {
  SoundState& s = m.sound;
  m.host.do_events();
  m.host.wait_quiet(40);
  m.host.do_events();
  if (since_point_sound(m) < 150) m.host.wait_quiet(40);
  m.host.do_events();
  s.sound_busy = 1;
  if (s.sound_on == 1) play(m, "lk-vbp4.DAT", SoundMode::async);
  m.host.do_events();
  m.host.wait_quiet(900);
  m.host.do_events();
  s.sound_busy = 0;
  m.host.do_events();
}

void snd_gameover(Machine& m) {
  SoundState& s = m.sound;
  m.host.do_events();
  if (s.sound_on == 0) {
    m.host.wait_quiet(2000);
    return;
  }
  m.host.wait_quiet(200);
  m.host.do_events();
  s.sound_busy = 1;
  play(m, "lk-vbf4.DAT", SoundMode::sync);
  m.host.do_events();
  s.sound_busy = 0;
}

void snd_blink(Machine& m) {
  play_held(m, "lk-vbl4.DAT");
}

void snd_alarm(Machine& m) {
  play_held(m, "lk-val4.DAT");
}

void mnu_snd_Click(Machine& m) {
  m.sound.sound_on = m.sound.sound_on == 1 ? 0 : 1;
  if (m.sound.sound_on == 0) {
    msgbox(m,
           "Silence mode selected.\n\rNote: the sound will be automatically activated the next "
           "time you run this program. ",
           MsgIcon::information);
  }
}

}  // namespace vz
