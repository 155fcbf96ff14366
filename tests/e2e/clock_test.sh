#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Holding "3" shows the rescuer and the alarm time; a click on ALARM enters ALARM set
# mode with all three stretchers lit; "3" leaves it and the alarm is stored.
source "$(dirname "$0")/lib.sh"
build=$1
e2e_start_x
e2e_start "$build"
read -r ox oy < <(e2e_device_origin)

before=$(e2e_shot clock 0.2)
rescuer_before=$(e2e_dark_pixels "$before" $((ox + 287)) $((oy + 90)) 37 41)
xdotool keydown --window "$E2E_WID" 3
held=$(e2e_shot held 0.3)
xdotool keyup --window "$E2E_WID" 3
rescuer=$(e2e_dark_pixels "$held" $((ox + 287)) $((oy + 90)) 37 41)
[ "$rescuer" -gt $((rescuer_before + 40)) ] || e2e_fail "no rescuer while TIME is held ($rescuer)"
# The alarm time, 12:00: the leading 1 is lit.
one=$(e2e_dark_pixels "$held" $((ox + 212)) $((oy + 66)) 9 18)
[ "$one" -gt 8 ] || e2e_fail "the alarm time 12:00 does not show ($one)"

xdotool mousemove --window "$E2E_WID" $((10 + 413)) $((22 + 49)) click 1
shot=$(e2e_shot alarm_set 0.4)
for box in "140 44" "190 45" "239 47"; do
  set -- $box
  n=$(e2e_dark_pixels "$shot" $((ox + $1)) $((oy + 164)) "$2" 11)
  [ "$n" -gt 50 ] || e2e_fail "stretcher at $1 not lit in ALARM set mode ($n)"
done

xdotool key --window "$E2E_WID" 3
sleep 0.5
grep -q '^Active=1' "$(e2e_settings_file)" || e2e_fail "the alarm was not stored: $(cat "$(e2e_settings_file)")"
grep -q '^Hora=0' "$(e2e_settings_file)" || e2e_fail "the alarm hour was not stored"
echo "PASS: TIME held shows the alarm, ALARM set lights all stretchers, TIME stores the alarm"
