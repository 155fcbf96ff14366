#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A game lost on purpose enters the empty table: the name is asked, typed with real
# keys, and the score screen slides in with it.
source "$(dirname "$0")/lib.sh"
build=$1
e2e_start_x
e2e_start "$build"
read -r ox oy < <(e2e_device_origin)
xdotool key --window "$E2E_WID" 1  # Game A; nobody moves the stretcher

dialog=$(e2e_dialog "New high score!" 90) || e2e_fail "no name dialog after the game"
xdotool windowfocus --sync "$dialog"
xdotool key --window "$dialog" ctrl+a
xdotool type --window "$dialog" "abcd"
e2e_key_to "$dialog" Return
confirm=$(e2e_dialog "Name confirmation:" 10) || e2e_fail "no confirmation"
e2e_key_to "$confirm" alt+y
sleep 1.5  # the slide takes about a second
shot=$(e2e_shot scores 0.2)
grep -q '^Name1=ABC' "$(e2e_settings_file)" || e2e_fail "the name was not recorded"
panel=$(convert "$shot" -crop "204x129+$((ox + 120))+$((oy + 66))" +repage -fill white \
  -fuzz 6% -opaque 'rgb(48,47,64)' -fill black +opaque white -format '%[fx:int(mean*w*h)]' info:)
[ "$panel" -gt 15000 ] || e2e_fail "no score screen ($panel panel pixels)"
# The rank-1 row (name and score) carries text: light pixels on the panel.
row=$(convert "$shot" -crop "110x12+$((ox + 120 + 72))+$((oy + 66 + 36))" +repage \
  -colorspace Gray -threshold 60% -format '%[fx:int(mean*w*h)]' info:)
[ "$row" -gt 15 ] || e2e_fail "the first row is empty ($row)"
echo "PASS: name asked, typed and recorded; score screen shown ($panel panel pixels)"
