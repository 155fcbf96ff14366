#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The stored settings that change what start-up does, each at its values: the
# window appears within a few seconds, and once the start picture has been
# clicked away the program sits idle (its CPU time hardly moves).
# Usage: startup_settings_test.sh BUILD_DIR [FIRST-LAST]: the cases numbered FIRST
# to LAST (from 1), all of them by default.
source "$(dirname "$0")/lib.sh"
build=$1
e2e_start_x
# Far from the time of day, so the alarm does not ring while it is watched.
hour=$((($(date +%-H) + 6) % 24))
cases=(
  "joystick off|Viewed=210\n[Setup]\nUse Joystick=0\nNT=0"
  "joystick on|Viewed=210\n[Setup]\nUse Joystick=1\nNT=0"
  "joystick off, NT 1|Viewed=210\n[Setup]\nUse Joystick=0\nNT=1"
  "joystick on, NT 1|Viewed=210\n[Setup]\nUse Joystick=1\nNT=1"
  "cursor keys 0|Viewed=210\n[Setup]\nUse DirectionKeys=0"
  "cursor keys 1|Viewed=210\n[Setup]\nUse DirectionKeys=1"
  "cursor keys -1|Viewed=210\n[Setup]\nUse DirectionKeys=-1"
  "low brightness|Viewed=210\n[Setup]\nBrightness=0"
  "high brightness|Viewed=210\n[Setup]\nBrightness=1"
  "extended tables off|Viewed=210\n[Setup]\nExtended HiScore=0"
  "extended tables on|Viewed=210\n[Setup]\nExtended HiScore=1"
  "alarm on|Viewed=210\n[Alarm]\nActive=1\nHora=$hour\nMinuto=30"
  "notice not seen yet|Viewed=0"
)

# cpu_ticks: the program's CPU time so far, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$E2E_APP_PID/stat"; }

hz=$(getconf CLK_TCK)
range=${2:-1-${#cases[@]}}
for c in "${cases[@]:$((${range%-*} - 1)):$((${range#*-} - ${range%-*} + 1))}"; do
  label=${c%%|*}
  e2e_settings "$(printf '[General]\n%b' "${c#*|}")"
  start=$(date +%s%N)
  e2e_start_app "$build"
  ms=$((($(date +%s%N) - start) / 1000000))
  [ "$ms" -le 15000 ] || e2e_fail "$label: the window took $ms ms to appear"
  e2e_focus
  # A click now and then comes too early on a loaded machine and is lost.
  for _ in 1 2 3; do
    e2e_click 200 100
    notice=
    for _ in {1..20}; do
      notice=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null | grep -vx "$E2E_WID" | head -n1)
      [ -n "$notice" ] && break
      [ "$label" = "notice not seen yet" ] || break
      sleep 0.1
    done
    if [ -n "$notice" ]; then
      [ "$label" = "notice not seen yet" ] || e2e_fail "$label: a notice at the start click"
      e2e_key_to "$notice" Return
      sleep 0.3
    fi
    e2e_covered || break
  done
  e2e_covered && e2e_fail "$label: the start picture is still up after three clicks"
  [ "$label" = "notice not seen yet" ] && ! grep -q '^Viewed=210' "$(e2e_settings_file)" &&
    e2e_fail "$label: the notice was not shown"
  # What the start click sets going (the device's pictures, drawn on a worker) ends
  # within a second; then three seconds of the clock.
  sleep 1
  before=$(cpu_ticks)
  sleep 3
  used=$(($(cpu_ticks) - before))
  # A clock at rest takes well under 1 % of a core; a handler that spins takes all
  # it can get, a fifth of a core or more even on a loaded machine.
  [ "$used" -le $((3 * hz / 20)) ] || e2e_fail "$label: $used ticks of CPU in 3 s after the start click"
  echo "ok: $label: window in $ms ms, $used of $((3 * hz)) ticks of CPU in 3 s"
done
echo "PASS: stored settings $range of ${#cases[@]}: the window appears and the program idles after the start click"
