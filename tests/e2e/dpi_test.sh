#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# High-dpi desktops: whenever Qt scales the whole window (the desktop's Xft.dpi,
# or QT_SCALE_FACTOR) fonts stay at 96 logical dpi and the program starts, its
# window that many times larger. Where fonts alone would grow (scaling switched
# off) the small-fonts message shows and the program ends, unless /CHEAT_SCREEN.
source "$(dirname "$0")/lib.sh"
build=$1
e2e_start_x

# set_dpi N: the desktop's font dpi setting.
set_dpi() { echo "Xft.dpi: $1" | xrdb -nocpp -merge; }

# The client area in device pixels, 464 x 337 times the ratio (within a pixel).
for row in "96 - 464 337" "120 - 580 421" "144 - 696 506" "192 - 928 674" "96 1.5 696 506" \
  "96 2 928 674"; do
  read -r dpi factor want_w want_h <<<"$row"
  set_dpi "$dpi"
  if [ "$factor" = - ]; then e2e_start_app "$build"; else QT_SCALE_FACTOR=$factor e2e_start_app "$build"; fi
  [ "$(xdotool getwindowname "$E2E_WID")" = "Velmora-Zolt Simulator" ] ||
    e2e_fail "Xft.dpi $dpi, scale $factor: no main window"
  read -r _ _ w h < <(e2e_geometry)
  [ $((w - want_w)) -ge -1 ] && [ $((w - want_w)) -le 1 ] && [ $((h - want_h)) -ge -1 ] &&
    [ $((h - want_h)) -le 1 ] || e2e_fail "Xft.dpi $dpi, scale $factor: the window is $w x $h"
  echo "ok: Xft.dpi $dpi, scale $factor: $w x $h"
done

# Fonts laid out at another dpi than the pictures.
e2e_stop_app
set_dpi 144
for row in "QT_ENABLE_HIGHDPI_SCALING=0 -" "QT_ENABLE_HIGHDPI_SCALING=0 /CHEAT_SCREEN" \
  "QT_ENABLE_HIGHDPI_SCALING=0,QT_FONT_DPI=120 -"; do
  read -r vars args <<<"$row"
  [ "$args" = - ] && args=
  # shellcheck disable=SC2046
  env $(tr , ' ' <<<"$vars") "$build/LK-Zolt" $args >"$E2E_TMP/app.log" 2>&1 &
  E2E_APP_PID=$!
  # The message comes before the main window is shown.
  box=
  for _ in {1..600}; do
    box=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null | head -n1)
    [ -n "$box" ] && break
    sleep 0.05
  done
  [ -n "$box" ] || e2e_fail "$vars $args: no small-fonts message: $(cat "$E2E_TMP/app.log")"
  e2e_key_to "$box" Return
  sleep 1
  if [ -z "$args" ]; then
    kill -0 "$E2E_APP_PID" 2>/dev/null && e2e_fail "$vars: the program goes on"
  else
    E2E_WID=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" | head -n1)
    [ -n "$E2E_WID" ] && kill -0 "$E2E_APP_PID" || e2e_fail "$vars $args: the program ended"
  fi
  e2e_stop_app
  echo "ok: $vars $args"
done
echo "PASS: scaled desktops start at the scale; fonts alone at another dpi are refused"
