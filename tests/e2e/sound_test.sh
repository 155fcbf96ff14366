#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program's sounds through a real sound server (a PulseAudio of the test's own
# with a null sink, listened to by the probe), in two parts.
# Part late-server, in one Game A:
#  - the server is down when the program starts, and started later: sound comes;
#  - the menu's sound switch silences at once and brings sound back at once;
#  - the server restarts mid-game: sound is back within a second of its return;
#  - every sound the game plays comes out, in the game's order, with its file's pitch
#    and length and without dropouts (a point, misses and the game over among them);
#  - nothing but the player's own log lines reaches stderr: one line per change of
#    the device's state (no device, back, lost), and with debug on a line per sound.
# Part stopped-server: the server is there but stopped (SIGSTOP: it takes the
# connection and never answers, as a wedged one after a suspend) when the program
# starts. A game goes to its first miss at the pace of the same game in a program
# started with the server working, the menu opens, and once the server goes on,
# sound comes, with one log line for its absence and one for its return.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sound_lib.sh"
build=$1
part=$2
e2e_start_x
unset SDL_AUDIODRIVER  # the program finds the server by itself, as on a desktop
export QT_LOGGING_RULES="vz.audio.warning=true;vz.audio.debug=true"

now_ms() { "$build/vz_sound_probe" --now; }

# plays FROM TO: "NAME MS" for each sound the game played between FROM and TO (ms,
# the monotonic clock), whether the program had a device for it or not.
plays() {
  awk -v from="$1" -v to="$2" '$1 == "vz.audio:" && $2 == "play" && $5 > from && $5 < to {
    print tolower($3), $5 }' "$E2E_TMP/app.log"
}

# heard FROM TO: the probe's lines for sounds that began between FROM and TO.
heard() { sound_heard | awk -v from="$1" -v to="$2" '$2 > from && $2 < to'; }

# wait_heard NAME FROM SECONDS: waits for a sound NAME heard after FROM; its start
# goes to $heard_at.
wait_heard() {
  local tenth
  for ((tenth = 0; tenth < $3 * 10; tenth++)); do
    heard_at=$(heard "$2" 1e12 | awk -v n="$1" '$1 == n {print $2; exit}')
    [ -n "$heard_at" ] && return 0
    sleep 0.1
  done
  e2e_fail "no $1 heard within $3 s; heard: $(heard "$2" 1e12 | tr '\n' ';')"
}

# answer_box KEY: answers the message box (or the menu) the program shows with KEY.
answer_box() {
  local box=
  for _ in {1..50}; do
    box=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null | grep -vx "$E2E_WID" | head -n1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || e2e_fail "no message box or menu"
  e2e_key_to "$box" "$1"
  for _ in {1..50}; do
    xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null | grep -qx "$box" || return 0
    sleep 0.1
  done
  e2e_fail "the message box or menu stays"
}

# calc EXPR: arithmetic on the clock's readings (bash has no fractions).
calc() { awk "BEGIN { printf \"%.1f\n\", $1 }"; }
holds() { awk "BEGIN { exit !($1) }"; }

# check_order FROM TO: the sounds played from the first play after FROM until TO (at
# least 2.5 s ago, so that the probe has told of all of them) came out one for one,
# in order, each within 100 ms of its play, at its file's pitch (the probe matched
# it), whole (or cut off by the next sound) and without gaps.
check_order() {
  local from
  from=$(plays "$1" "$2" | awk 'NR == 1 {printf "%.3f\n", $2 - 0.001}')
  [ -n "$from" ] || e2e_fail "no sounds played between $1 and $2"
  plays "$from" "$2" >"$E2E_TMP/plays"
  heard "$(calc "$from - 10")" "$(calc "$2 + 1000")" >"$E2E_TMP/heard_window"
  local bad
  bad=$(awk -v to="$2" 'NR == FNR { name[NR] = $1; at[NR] = $2; n = NR; next }
    { h[FNR] = $0; split($0, f); hname[FNR] = f[1]; hat[FNR] = f[2]; m = FNR }
    END {
      j = 1
      for (k = 1; k <= n; k++) {
        for (; j <= m && hat[j] < at[k] - 10; j++) print "extra sound heard:", h[j]
        if (j > m || hat[j] > at[k] + 100) { print "sound", k, name[k], "played at", at[k], "not heard"; continue }
        split(h[j], f)
        if (f[1] != name[k]) print "sound", k, "played", name[k], "heard", h[j]
        else if (f[6] != 0) print "sound", k, name[k], "broke up:", f[6], "gaps, longest", f[7], "ms"
        else if (f[8] != "whole" && !(k < n && at[k + 1] < f[2] + f[4]))
          print "sound", k, name[k], "cut short:", f[3], "of", f[4], "ms"
        j++
      }
      for (; j <= m && hat[j] < to; j++) print "extra sound heard:", h[j]
    }' "$E2E_TMP/plays" "$E2E_TMP/heard_window")
  [ -z "$bad" ] || e2e_fail "$bad
played: $(tr '\n' ';' <"$E2E_TMP/plays")
heard: $(tr '\n' ';' <"$E2E_TMP/heard_window")"
}

# settled SECONDS: lets the game play that long, then gives a moment 2.5 s before
# the end of the wait (the probe has told of all that played before it).
settled() {
  sleep "$(calc "$1 + 2.5")"
  calc "$(now_ms) - 2500"
}

# The menu's sound switch (Options, then Sound).
sound_switch() { e2e_menu Down Down Down Down Down Down Right Down; }

# game_on: a game runs: when no sound has been played for a while (the game before
# has ended), GAME A starts a new one (pressed again while the last game's end still
# holds the device), whose first tick is waited for.
game_on() {
  local last
  last=$(plays 0 1e12 | awk 'END {printf "%.3f\n", $2}')
  holds "$(now_ms) - $last < 1500" && return 0
  for _ in 1 2 3; do
    xdotool key --window "$E2E_WID" 1
    last=$(now_ms)
    for _ in {1..25}; do [ -n "$(plays "$last" 1e12)" ] && return 0; sleep 0.1; done
  done
  e2e_fail "no game started"
}

# state_lines NO_DEVICE LOST BACK: stderr holds the player's lines and nothing else,
# with this many lines of each change of the device's state.
state_lines() {
  local others
  others=$(grep -v -e '^vz.audio: play ' -e '^vz.audio: no audio device: ' \
    -e '^vz.audio: audio device lost: ' -e '^vz.audio: audio device back$' "$E2E_TMP/app.log")
  [ -z "$others" ] || e2e_fail "stderr holds more: $others"
  [ "$(grep -c 'no audio device' "$E2E_TMP/app.log")" = "$1" ] &&
    [ "$(grep -c 'audio device lost' "$E2E_TMP/app.log")" = "$2" ] &&
    [ "$(grep -c 'audio device back' "$E2E_TMP/app.log")" = "$3" ] ||
    e2e_fail "not one line per change of state: $(grep -v play "$E2E_TMP/app.log")"
}

# first_miss FROM SECONDS: waits for the first miss sound the game plays after FROM;
# prints the time from the game's first sound after FROM to that miss (ms).
first_miss() {
  local tenth miss
  for ((tenth = 0; tenth < $2 * 10; tenth++)); do
    miss=$(plays "$1" 1e12 | awk '$1 == "lk-vbp4.dat" {print $2; exit}')
    [ -n "$miss" ] && break
    sleep 0.1
  done
  [ -n "$miss" ] || e2e_fail "no miss within $2 s of GAME A; played: $(plays "$1" 1e12 | tr '\n' ';')"
  calc "$miss - $(plays "$1" 1e12 | awk 'NR == 1 {print $2}')"
}

# Without the extended high-score tables a game ends without asking for a name.
e2e_settings "[General]
Viewed=210
[Setup]
Extended HiScore=0"

late_server() {
  # No server: the program starts silent and the game begins.
  e2e_start "$build"
  xdotool key --window "$E2E_WID" 1
  for _ in {1..50}; do grep -q "no audio device" "$E2E_TMP/app.log" && break; sleep 0.1; done
  grep -q "no audio device" "$E2E_TMP/app.log" || e2e_fail "no device was not noticed: $(cat "$E2E_TMP/app.log")"

  # The server comes: so does sound.
  sound_start_server
  sound_start_probe "$build"
  started=$(grep '^recording' "$E2E_TMP/heard" | awk '{print $2}')
  wait_heard lk-vt4.dat "$started" 15
  check_order "$heard_at" "$(settled 3)"

  # Sound off: the game goes on in silence.
  game_on
  sound_switch
  answer_box Return  # the silence notice
  off=$(now_ms)
  sleep 3
  [ -z "$(plays "$off" 1e12)$(heard "$off" 1e12)" ] ||
    e2e_fail "sound while switched off: $(plays "$off" 1e12) / $(heard "$off" 1e12)"
  # Sound on: the next sound is heard.
  sound_switch
  on=$(now_ms)
  for _ in {1..20}; do [ -n "$(plays "$on" 1e12)" ] && break; sleep 0.1; done
  game_on
  check_order "$on" "$(settled 3)"

  # The server restarts mid-game.
  game_on
  sound_stop_server
  sleep 0.3
  sound_start_server
  sound_wait_recording 2
  back=$(grep '^recording' "$E2E_TMP/heard" | awk 'NR == 2 {print $2}')
  check_order "$(calc "$back + 1000")" "$(settled 2)"

  # A whole game heard: its ticks, points (the stretcher waits at the left, under the
  # first catch), misses and the game over.
  from=$(calc "$back + 1000")
  for round in 1 2; do
    game_on
    wait_heard lk-vbf4.dat "$from" 60
    [ -n "$(heard "$from" "$heard_at" | grep '^lk-vb4.dat')" ] &&
      [ -n "$(heard "$from" "$heard_at" | grep '^lk-vbp4.dat')" ] && break
    # A game ended early: the next is heard whole.
    [ "$round" = 1 ] || e2e_fail "no point or no miss heard in a whole game"
    sleep 2.5  # the game over plays to its end
    from=$(now_ms)
  done
  check_order "$from" "$(settled 0)"
  state_lines 1 1 2
  echo "PASS: sound came with the server, went with the switch, came back after a restart; every sound whole and in order"
}

stopped_server() {
  sound_start_server
  kill -STOP "$SOUND_SERVER_PID"
  e2e_start "$build"
  # A game to its first miss (no input: the first jumper falls by himself): at the pace
  # of a game with a working server (measured below), not held up by the server.
  local pressed stopped working
  pressed=$(now_ms)
  xdotool key --window "$E2E_WID" 1
  stopped=$(first_miss "$pressed" 30) || exit 1
  # The menu opens, and goes again.
  xdotool key --window "$E2E_WID" Escape
  answer_box Escape

  # The server goes on: sound comes.
  kill -CONT "$SOUND_SERVER_PID"
  sound_start_probe "$build"
  local started
  started=$(grep '^recording' "$E2E_TMP/heard" | awk '{print $2}')
  game_on
  wait_heard lk-vt4.dat "$started" 15
  check_order "$heard_at" "$(settled 2)"
  state_lines 1 0 1

  # The same game, the first of a program started with the server working.
  e2e_start "$build"
  pressed=$(now_ms)
  xdotool key --window "$E2E_WID" 1
  working=$(first_miss "$pressed" 30) || exit 1
  # A twentieth either way: the pauses of a loaded machine, not a wait for the server.
  holds "$stopped >= 0.95 * $working && $stopped <= 1.05 * $working" ||
    e2e_fail "first miss $stopped ms after the first sound with the server stopped, $working ms with it working"
  echo "PASS: with the server stopped the game kept its pace ($stopped ms to the first miss, $working ms with a working server) and the menu opened; sound came when it went on"
}

case $part in
  late-server) late_server ;;
  stopped-server) stopped_server ;;
  *) e2e_fail "no part $part" ;;
esac
