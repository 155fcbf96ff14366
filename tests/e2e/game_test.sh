#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# "1" starts Game A: the GAME A mark and jumpers show; P moves the bearers from the
# left stretcher place to the middle one.
source "$(dirname "$0")/lib.sh"
build=$1
e2e_start_x
e2e_start "$build"
read -r ox oy < <(e2e_device_origin)
xdotool key --window "$E2E_WID" 1
shot=$(e2e_shot game 0.4)
mark=$(e2e_dark_pixels "$shot" $((ox + 127)) $((oy + 185)) 29 7)
[ "$mark" -gt 15 ] || e2e_fail "no GAME A mark ($mark)"
box1=$(e2e_dark_pixels "$shot" $((ox + 140)) $((oy + 164)) 44 11)
box2=$(e2e_dark_pixels "$shot" $((ox + 190)) $((oy + 164)) 45 11)
[ "$box1" -gt 50 ] && [ "$box2" -lt 10 ] || e2e_fail "bearers not at the left ($box1, $box2)"

# Someone comes to the window and jumps within a few cycles. He stands there only
# for a moment: looked for often, so that a slow look on a loaded machine does not
# miss him.
seen=0
for i in {1..30}; do
  shot=$(e2e_shot "jump$i" 0.1)
  n=$(e2e_dark_pixels "$shot" $((ox + 131)) $((oy + 88)) 32 61)
  [ "$n" -gt 20 ] && seen=1 && break
done
[ "$seen" = 1 ] || e2e_fail "no jumper appeared"

xdotool key --window "$E2E_WID" p
shot=$(e2e_shot moved 0.3)
box1=$(e2e_dark_pixels "$shot" $((ox + 140)) $((oy + 164)) 44 11)
box2=$(e2e_dark_pixels "$shot" $((ox + 190)) $((oy + 164)) 45 11)
[ "$box2" -gt 50 ] && [ "$box1" -lt 10 ] || e2e_fail "P did not move the bearers ($box1, $box2)"
echo "PASS: Game A started, a jumper came, P moved the bearers"
