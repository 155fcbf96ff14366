#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every window of the program is known to the desktop as the menu entry's program, and
# carries the program's icon: the notices and error boxes of the start, the main
# window and the manual shown alone included.
source "$(dirname "$0")/lib.sh"
build=$1
id=org.example.velmora_zolt
[ "$(sed -n 's/^StartupWMClass=//p' "$build/$id.desktop")" = "$id" ] ||
  e2e_fail "the desktop entry's StartupWMClass is not $id"

# identify WHAT: the window E2E_WID names the program and shows its icon.
identify() {
  local class icon
  class=$(xprop -id "$E2E_WID" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = //p')
  [ "$class" = "\"$id\", \"$id\"" ] || e2e_fail "$1: WM_CLASS is $class"
  icon=$(xprop -id "$E2E_WID" _NET_WM_ICON | head -n1)
  [[ $icon == *"Icon ("* ]] || e2e_fail "$1 has no icon: $icon"
  echo "$1: $class, with its icon"
}

# At 24 bits the colour-depth notice comes first, then the main window.
e2e_start_x 1024x768x24
e2e_launch "$build"
identify "the colour-depth notice"
e2e_dismiss_notice
identify "the main window"
e2e_stop_app
e2e_stop_x

e2e_start_x
e2e_start_app "$build" /MANUAL
identify "the manual alone"
e2e_stop_app

# A program directory without its readme: the start ends with the list of files.
program="$E2E_TMP/program"
mkdir -p "$program"
cp "$build"/LK-Zolt "$build"/*.Dat "$build"/WhatsNew.txt "$program/"
e2e_start_app "$program"
identify "the missing-files box"
echo "PASS: every window is $id's, with its icon"
