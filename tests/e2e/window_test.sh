#!/usr/bin/env bash
# The program opens its captioned main window with the designed client area.
source "$(dirname "$0")/lib.sh"
build=$1
e2e_start_x
e2e_start_app "$build"
name=$(xdotool getwindowname "$E2E_WID")
[ "$name" = "Velmora-Zolt Simulator" ] || e2e_fail "caption is '$name'"
size=$(xwininfo -id "$E2E_WID" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
[ "$size" = "464x337" ] || e2e_fail "client area is $size"
echo "PASS: window '$name' $size"
