#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The pop-up menu opens at the pointer; "Show window" gives the shaped window,
# which the face drags; "View the other side" shows the back.
source "$(dirname "$0")/lib.sh"
build=$1
e2e_start_x
e2e_start "$build"

# A right click on the device's face opens the menu where the pointer is.
read -r ox oy < <(e2e_device_origin)
e2e_click 250 150 3
shot=$(e2e_shot menu)
read -r r g b < <(e2e_pixel "$shot" $((ox - 10 + 250 + 5)) $((oy - 22 + 150 + 20)))
[ "$r" -gt 200 ] && [ "$g" -gt 200 ] && [ "$b" -gt 200 ] || e2e_fail "no menu at the pointer ($r $g $b)"

# Its second item is "Show window": the window is cut to the device, its corner
# kept (no window manager here: the client area is the whole window).
read -r cx cy _ _ < <(e2e_geometry)
xdotool key Down Down Return
sleep 0.5
read -r x0 y0 w h < <(e2e_geometry)
[ "$w x $h" = "445 x 261" ] || e2e_fail "shaped window is $w x $h"
[ "$x0,$y0" = "$cx,$cy" ] || e2e_fail "the window's corner moved from $cx,$cy to $x0,$y0"

# A drag on the face moves it.
xdotool mousemove --window "$E2E_WID" 150 30 mousedown 1
sleep 0.1
xdotool mousemove_relative --sync 60 40
sleep 0.1
xdotool mousemove_relative --sync 40 10 mouseup 1
sleep 0.3
read -r x1 y1 _ _ < <(e2e_geometry)
[ $((x1 - x0)) -eq 100 ] && [ $((y1 - y0)) -eq 50 ] || e2e_fail "drag moved the window by $((x1 - x0)),$((y1 - y0))"

# "View the other side" (the second enabled item here: "Black background" is off
# in the shaped view) shows the back.
front=$(e2e_shot front)
e2e_click 150 30 3
xdotool key Down Down Return
sleep 0.5
back=$(e2e_shot back)
windows=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" | wc -l)
[ "$windows" -eq 1 ] || e2e_fail "$windows windows are up"
change=$(e2e_difference "$front" "$back" "$x1" "$y1" 445 261)
[ "$change" -gt 15 ] || e2e_fail "the device's picture did not change ($change)"
echo "PASS: menu at the pointer, shaped window dragged by its face, back side shown"
