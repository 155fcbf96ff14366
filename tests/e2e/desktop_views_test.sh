#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The views on a bare X server and under a window manager: the captioned window
# comes back exactly where it was after any number of round trips through the
# shaped and the black view; the black view is full screen and leaving it clears
# that; the shaped window is dragged by any button but the right one.
source "$(dirname "$0")/lib.sh"
build=$1
e2e_start_x

expect_captioned_at() {
  local x y w h
  read -r x y < <(e2e_outer_corner)
  read -r _ _ w h < <(e2e_geometry)
  [ "$x,$y" = "$1" ] || e2e_fail "$desktop, $2: the window's corner is $x,$y, not $1"
  [ "$w x $h" = "464 x 337" ] || e2e_fail "$desktop, $2: the window is $w x $h"
  # Only a window manager keeps the state up to date.
  if [ "$desktop" = openbox ] && e2e_window_state | grep -Eq 'MAXIMIZED|FULLSCREEN'; then
    e2e_fail "$desktop, $2: still full screen"
  fi
}

for desktop in $(e2e_desktops); do
  e2e_use_desktop "$desktop"
  e2e_start "$build"
  read -r cx cy < <(e2e_outer_corner)
  corner="$cx,$cy"

  for round in 1 2 3; do
    e2e_menu Down Down # "Show window": the shaped view
    read -r x y w h < <(e2e_geometry)
    [ "$w x $h" = "445 x 261" ] || e2e_fail "$desktop: shaped window is $w x $h"
    [ "$x,$y" = "$corner" ] || e2e_fail "$desktop, round $round: shaped at $x,$y, not $corner"
    e2e_menu Down # "Show window" ("Black background" is off here)
    expect_captioned_at "$corner" "back from shaped, round $round"
  done

  for round in 1 2; do
    e2e_menu Down # "Black background"
    read -r x y w h < <(e2e_geometry)
    [ "$x,$y $w x $h" = "0,0 1024 x 768" ] || e2e_fail "$desktop: black view is $x,$y $w x $h"
    if [ "$desktop" = openbox ]; then
      e2e_window_state | grep -q FULLSCREEN || e2e_fail "black view not full screen"
    fi
    e2e_menu Down # "Black background" ("Show window" is off here)
    expect_captioned_at "$corner" "back from black, round $round"
  done

  # The shaped window follows a drag with the middle button, and only while it is held.
  e2e_menu Down Down
  read -r x0 y0 _ _ < <(e2e_geometry)
  xdotool mousemove --window "$E2E_WID" 150 30 mousedown 2
  sleep 0.2
  xdotool mousemove_relative --sync 30 20
  sleep 0.1
  xdotool mousemove_relative --sync 30 20
  sleep 0.2
  xdotool mouseup 2
  sleep 0.3
  xdotool mousemove_relative --sync 40 40
  sleep 0.3
  read -r x1 y1 _ _ < <(e2e_geometry)
  [ "$((x1 - x0)),$((y1 - y0))" = "60,40" ] ||
    e2e_fail "$desktop: a middle-button drag moved the window by $((x1 - x0)),$((y1 - y0))"
  echo "ok: $desktop"
done
echo "PASS: round trips keep the corner, the black view is full screen and left cleanly, the middle button drags"
