#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The input dialog opens 37 px right of and 13 px above the main window's corner,
# but never outside the screen's available area, with and without a window manager.
source "$(dirname "$0")/lib.sh"
build=$1
e2e_start_x

# dialog_corner: the outer corner of the program's other window.
dialog_corner() {
  local w main=$E2E_WID
  for _ in {1..40}; do
    w=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" | grep -vx "$main" | head -n1)
    [ -n "$w" ] && break
    sleep 0.05
  done
  [ -n "$w" ] || e2e_fail "$desktop: the input dialog did not open"
  E2E_WID=$w
  sleep 0.3
  e2e_outer_corner
  E2E_WID=$main
}

for desktop in $(e2e_desktops); do
  e2e_use_desktop "$desktop"
  for row in "300 200 337 187" "300 0 337 0" "-50 5 0 0"; do
    read -r x y want_x want_y <<<"$row"
    e2e_start "$build"
    # The main window's outer corner to x, y.
    if [ "$desktop" = openbox ]; then
      wmctrl -i -r "$E2E_WID" -e "1,$x,$y,-1,-1"
    else
      xdotool windowmove "$E2E_WID" "$x" "$y"
    fi
    sleep 0.5
    read -r mx my < <(e2e_outer_corner)
    [ "$mx,$my" = "$x,$y" ] || e2e_fail "$desktop: the main window went to $mx,$my, not $x,$y"
    e2e_menu Down Down Down Down Down Down Right Up # Options, Input...
    read -r dx dy < <(dialog_corner)
    [ "$dx,$dy" = "$want_x,$want_y" ] ||
      e2e_fail "$desktop: with the window at $x,$y the dialog is at $dx,$dy, not $want_x,$want_y"
    echo "ok: $desktop, window at $x,$y"
  done
done
echo "PASS: the input dialog opens by the main window and inside the screen"
