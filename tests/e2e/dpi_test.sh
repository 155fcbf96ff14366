#!/usr/bin/env bash
# The desktop's own font dpi decides the small-fonts check: 96 passes at any scale
# the user gives the program; 144 shows the message and ends the program.
source "$(dirname "$0")/lib.sh"
build=$1
e2e_start_x

# At 96 dpi and twice the scale the program starts as usual.
QT_SCALE_FACTOR=2 e2e_start_app "$build"
[ "$(xdotool getwindowname "$E2E_WID")" = "Velmora-Zolt Simulator" ] || e2e_fail "no main window at scale 2"
read -r _ _ w h < <(e2e_geometry)
[ "$w x $h" = "928 x 674" ] || e2e_fail "the window is $w x $h at scale 2"
kill "$E2E_APP_PID"
wait "$E2E_APP_PID" 2>/dev/null

echo "Xft.dpi: 144" | xrdb -nocpp -merge
e2e_start_app "$build"
text=$(xdotool getwindowname "$E2E_WID")
read -r _ _ w h < <(e2e_geometry)
[ "$w" -lt 700 ] || e2e_fail "the main window opened at 144 dpi"
xdotool windowfocus --sync "$E2E_WID"
xdotool key --window "$E2E_WID" Return
for _ in $(seq 50); do kill -0 "$E2E_APP_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$E2E_APP_PID" 2>/dev/null && e2e_fail "the program goes on at 144 dpi"
echo "PASS: 96 dpi starts at scale 2; 144 dpi shows the message ('$text') and ends"
