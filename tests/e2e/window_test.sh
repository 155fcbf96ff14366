#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program opens its captioned main window with the designed client area, on a
# bare X server and under a window manager; the bar's Minimize button minimises it.
source "$(dirname "$0")/lib.sh"
build=$1
e2e_start_x
for desktop in $(e2e_desktops); do
  e2e_use_desktop "$desktop"
  e2e_start "$build"
  name=$(xdotool getwindowname "$E2E_WID")
  [ "$name" = "Velmora-Zolt Simulator" ] || e2e_fail "$desktop: caption is '$name'"
  size=$(xwininfo -id "$E2E_WID" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
  [ "$size" = "464x337" ] || e2e_fail "$desktop: client area is $size"
  if [ "$desktop" = openbox ]; then
    e2e_click 292 309 # Minimize
    sleep 0.3
    e2e_window_state | grep -q _NET_WM_STATE_HIDDEN || e2e_fail "Minimize did not minimise"
  fi
  echo "ok: $desktop"
done
echo "PASS: window '$name' $size"
