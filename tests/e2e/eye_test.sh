#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tests' screen reader (vz_e2e_eye) reads real screenshots as ImageMagick does,
# at 16 and 24 bits and from PNG, and finds windows where xwininfo and xdotool do,
# framed or not.
source "$(dirname "$0")/lib.sh"
build=$1

# What ImageMagick makes of the same questions.
# im_dark FILE PERCENT "X Y W H"...: a line for each region.
im_dark() {
  local file=$1 percent=$2 crops=() x y w h
  shift 2
  for region in "$@"; do
    read -r x y w h <<<"$region"
    crops+=(\( -clone 0 -crop "${w}x$h+$x+$y" +repage -colorspace Gray -threshold "$percent%" -negate \))
  done
  convert "$file" "${crops[@]}" -delete 0 -format '%[fx:int(mean*w*h+0.5)]\n' info:
}
im_difference() {
  convert \( "$1" -crop "$5x$6+$3+$4" +repage \) \( "$2" -crop "$5x$6+$3+$4" +repage \) \
    -compose difference -composite -colorspace Gray -format '%[fx:int(255*mean+0.5)]' info:
}
im_changed() {
  compare -metric AE -fuzz 4% \( "$1" -crop "$5x$6+$3+$4" +repage \) \
    \( "$2" -crop "$5x$6+$3+$4" +repage \) null: 2>&1 | cut -d' ' -f1
}
im_pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}
agree() {
  [ "$2" = "$3" ] || e2e_fail "$1: the reader says '$2', ImageMagick '$3'"
}

# compare_on DEPTH: the clock and a game a second later, each question asked of both.
compare_on() {
  local ox oy a b region percent png file
  read -r ox oy < <(e2e_device_origin)
  a=$(e2e_shot clock 0.5)
  e2e_key 1
  b=$(e2e_shot game 1)
  png=$E2E_TMP/game.png
  convert "$b" "$png"
  # The device, its digits, the bearers' row, the start picture's corner, one pixel.
  local regions=("$ox $oy 445 261" "$((ox + 210)) $((oy + 64)) 60 22"
    "$((ox + 140)) $((oy + 164)) 146 11" "$((ox + 20)) $((oy + 18)) 4 4" "$ox $oy 1 1")
  for percent in 35 50 60; do
    for file in "$b" "$png"; do
      agree "$1 bits, dark $percent% in ${file##*.}" "$(e2e_dark_regions "$file" "$percent" "${regions[@]}")" \
        "$(im_dark "$file" "$percent" "${regions[@]}")"
    done
  done
  for region in "${regions[@]}"; do
    agree "$1 bits, difference in $region" "$(e2e_difference "$a" "$b" $region)" \
      "$(im_difference "$a" "$b" $region)"
    agree "$1 bits, changed in $region" "$(e2e_changed_pixels "$a" "$b" $region)" \
      "$(im_changed "$a" "$b" $region)"
    read -r x y _ _ <<<"$region"
    agree "$1 bits, pixel at $x $y" "$(e2e_pixel "$b" "$x" "$y")" "$(im_pixel "$b" "$x" "$y")"
  done
  [ "$(e2e_dark_regions "$b" 35 "$ox $oy 445 261")" -gt 0 ] || e2e_fail "nothing dark on the device"
}

# windows_agree: the reader finds the program's windows where xwininfo and xdotool do,
# with the input dialog open beside the main window.
windows_agree() {
  local theirs main=$E2E_WID
  theirs=$(xwininfo -id "$E2E_WID" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
  agree "$1: geometry" "$(e2e_geometry)" "$theirs"
  e2e_menu Down Down Down Down Down Down Right Up # Options, Input...
  for _ in {1..40}; do
    [ "$(e2e_app_windows | wc -l)" -ge 2 ] && break
    sleep 0.05
  done
  agree "$1: windows" "$(e2e_app_windows)" "$(xdotool search --onlyvisible --pid "$E2E_APP_PID")"
  [ "$(e2e_app_windows | wc -l)" -ge 2 ] || e2e_fail "$1: the input dialog did not open"
  for title in "Velmora-Zolt Simulator" "Velmora-Zolt Simulator (Input)"; do
    [ -n "$(e2e_titled "$title")" ] || e2e_fail "$1: no window titled $title"
    agree "$1: the window titled $title" "$(e2e_titled "$title")" \
      "$(xdotool search --all --onlyvisible --pid "$E2E_APP_PID" --name "^${title//[()]/.}\$" | head -n1)"
  done
  E2E_WID=$main
}

e2e_start_x
e2e_start "$build"
windows_agree "bare X"
compare_on 16
e2e_use_desktop openbox
e2e_start "$build"
windows_agree "openbox"
e2e_stop_app
e2e_stop_wm
e2e_stop_x
e2e_start_xvfb 1024x768x24
e2e_start "$build"
compare_on 24
e2e_eye geometry "$DISPLAY" 0x1
[ -z "$E2E_SEEN" ] || e2e_fail "a window that is not there has a place: $E2E_SEEN"
echo "PASS: the reader agrees with ImageMagick, xwininfo and xdotool"
