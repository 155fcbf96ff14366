// SPDX-License-Identifier: MIT
#include <string>

#include "clock/clock.h"
#include "clock/internal.h"
#include "core/machine.h"
#include "core/settings.h"
#include "core/text.h"
#include "display/display.h"
#include "engine/engine.h"
#include "sound/sound.h"

namespace vz {

namespace {

constexpr double kStepSpacingMs = 190;
constexpr double kSetModeLimitS = 240;
constexpr double kBellHeldMs = 750;

// Both do_events() calls can run button handlers, so a caller has to look at alarm_ringing again
// afterwards.
void swing_bell(Machine& m, int picture) {
  m.host.do_events();
  m.scene.bombero.pic = m.display.banks.i_bombe[picture];
  m.host.do_events();
}

}  // namespace

void bot_fino_1_Click(Machine& m) {
  ClockState& c = m.clock;
  const EngineState& e = m.engine;
  if (e.game_mode != 0 || m.records.recording_game != 0 || c.alarm_ringing != 0 ||
      game_start_under_way(m)) {
    return;
  }
  // The tick is stopped so that its mostrar_hora() does not draw the time of day over the alarm
  // time.
  m.host.enable_timer(TimerId::tim_fuego, false);
  m.scene.scores.visible = false;
  do_blanc(m);
  light_all_stretchers(m);
  clear_jumpers(m);
  // A zero stamp gets the al_set() call below past its spacing check.
  c.alarm_step_ms = 0;
  c.acl_state = 0;
  c.alarm_set_mode = 1;
  c.alarm_done = 0;
  // Another click while setting flips the alarm on or off once more.
  c.alarm_on = c.alarm_on == 1 ? 0 : 1;
  const PictureBanks& b = m.display.banks;
  m.scene.bombero.pic = c.alarm_on == 1 ? b.i_bombe[0] : b.i_bombe[4];
  m.scene.bombero.show();
  al_set(m, 0);
}

// A call too soon after the last step is dropped whole. Minutes carry into hours: from 23:59 a
// minute step makes 24:00, which wraps to 0:00 and shows as 12:00 AM.
void al_set(Machine& m, int hm) {
  ClockState& c = m.clock;
  if (m.host.monotonic_ms() - c.alarm_step_ms < kStepSpacingMs) return;
  if (hm == 2) ++c.alarm_minute;
  if (hm == 1) ++c.alarm_hour;
  if (c.alarm_minute > 59) {
    ++c.alarm_hour;
    c.alarm_minute = 0;
  }
  if (c.alarm_hour > 23) c.alarm_hour = 0;
  int h = c.alarm_hour;
  const char* ampm = "AM";
  if (c.alarm_hour > 11) {
    ampm = "PM";
    h -= 12;
  }
  if (h < 1 || h > 12) h = 12;
  show_time(m, zero_pad(h, 2) + ":" + zero_pad(c.alarm_minute, 2), ampm);
  if (hm != 0) {
    al_set_addtipo(m);
    al_set_move(m);
  }
  c.alarm_step_ms = m.host.monotonic_ms();
  c.alarm_set_stamp = m.host.seconds_since_midnight();
  if (!m.host.timer_enabled(TimerId::tim_fin_inalset)) {
    m.host.enable_timer(TimerId::tim_fin_inalset, true);
  }
}

void al_set_release(Machine& m) {
  m.clock.alarm_step_ms = 0;
}

void tim_fin_inalset_Timer(Machine& m) {
  const ClockState& c = m.clock;
  // TIME calls al_set() after it has left set mode, which can arm this timer again; the next tick
  // ends it here.
  if (c.alarm_set_mode != 1 || m.engine.game_mode != 0 || c.acl_state != 0) {
    m.host.enable_timer(TimerId::tim_fin_inalset, false);
    return;
  }
  if (seconds_since(m, c.alarm_set_stamp) > kSetModeLimitS) {
    m.host.enable_timer(TimerId::tim_fin_inalset, false);
    // This press stores the alarm, leaves set mode and starts the clock tick again.
    press_time(m);
  }
}

void save_alarm(Machine& m) {
  const ClockState& c = m.clock;
  m.host.enable_timer(TimerId::tim_fin_inalset, false);
  const SettingWrite writes[] = {
      key_write(keys::alarm_hora, c.alarm_hour),
      key_write(keys::alarm_minuto, c.alarm_minute),
      key_write(keys::alarm_active, c.alarm_on),
  };
  m.host.settings().save_all(writes);
}

void ver_alarm(Machine& m) {
  const ClockState& c = m.clock;
  if (c.acl_state == 1) return;
  // alarm_done keeps a ring that a button has ended from starting again within the same minute.
  if (is_alarm_minute(m) && c.alarm_ringing == 0 && c.alarm_done == 0) {
    m.host.do_events();
    do_alarm(m);
  }
}

// Runs inside the tim_fuego tick, which cannot fire again until this returns, so the loop calls
// mueve_fuego() and demo() itself for as long as the alarm minute lasts.
void do_alarm(Machine& m) {
  ClockState& c = m.clock;
  Scene& s = m.scene;
  // Leaves before alarm_done is set, so a later tick in the same minute can still ring.
  if (m.shell.device_started != 1) return;
  c.alarm_done = 1;
  c.alarm_ringing = 1;
  s.scores.visible = false;
  s.bombero.show();
  swing_bell(m, 0);
  while (is_alarm_minute(m)) {
    m.host.wait_quiet(kBellHeldMs);
    swing_bell(m, 1);
    if (c.alarm_ringing == 0) break;
    if (m.engine.game_mode == 0) snd_alarm(m);
    m.host.do_events();
    // A button handled just now may have ended the ring; ACL's display must stay whole.
    if (c.alarm_ringing == 0) break;
    s.bombero.pic = m.display.banks.i_bombe[0];
    mueve_fuego(m);
    if (c.time_mode == 1) demo(m);
    m.host.do_events();
    if (c.alarm_ringing == 0) break;
  }
  if (c.acl_state == 0) {
    ver_bombero(m);
  } else {
    s.bombero.pic = m.display.banks.i_bombe[2];
  }
  c.alarm_ringing = 0;
  // A game or ACL begun during the ring has the display by now, and the time must not be drawn
  // over it.
  if (m.engine.game_mode == 0 && c.acl_state == 0 && c.time_mode == 1) mostrar_hora(m);
}

// Has no loop of its own and plays no sound: during the alarm minute each call swaps pictures 0
// and 1, so the bell swings at the pace of the calls.
void ver_alarm_ingame(Machine& m) {
  ClockState& c = m.clock;
  Sprite& f = m.scene.bombero;
  const PictureBanks& b = m.display.banks;
  if (c.acl_state == 1) return;
  const bool now = is_alarm_minute(m);
  // Once its minute is over the alarm may ring again, on the next day.
  if (!now) c.alarm_done = 0;
  if (!now || c.alarm_done != 0) {
    ver_bombero(m);
    return;
  }
  f.show();
  if (f.pic == b.i_bombe[0]) {
    f.pic = b.i_bombe[1];
  } else {
    f.pic = b.i_bombe[0];
    m.host.do_events();
  }
  m.host.do_events();
}

}  // namespace vz
