#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README's screenshot from the real program: the window at twice its
# size (QT_SCALE_FACTOR=2) on a private 24-bit Xvfb, the device started and
# showing its clock and demonstration.
# Usage: tools/screenshot.sh BUILD_DIR OUTPUT.png
set -euo pipefail
build=$(cd "${1:?usage: tools/screenshot.sh BUILD_DIR OUTPUT.png}" && pwd)
out=${2:?usage: tools/screenshot.sh BUILD_DIR OUTPUT.png}

tmp=$(mktemp -d -t vz-shot.XXXXXX)
xvfb_pid= app_pid=
cleanup() {
  # A process ended by the signal reports failure, which under set -e would end the
  # cleanup half way, leaving the X server and the folder behind.
  set +e
  [ -n "$app_pid" ] && kill -TERM "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
[ -s "$tmp/display" ] || { echo "Xvfb did not start: $(cat "$tmp/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$tmp/display")"
export XDG_RUNTIME_DIR="$tmp/runtime" XDG_CONFIG_HOME="$tmp/config"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME/Lumatik"
# The first-run notice seen; the extended high scores off, so no table covers the clock.
printf '[General]\nViewed=210\n[Setup]\nExtended HiScore=0\n' \
  >"$XDG_CONFIG_HOME/Lumatik/Velmora-Zolt Simulator.ini"
unset QT_QPA_PLATFORM
export QT_SCALE_FACTOR=2 SDL_AUDIODRIVER=dummy

"$build/LK-Zolt" >"$tmp/app.log" 2>&1 &
app_pid=$!
# The window at twice its client area; on the way the colour-depth notice (the
# program was made for 16-bit displays) is answered.
wid=
for _ in $(seq 600); do
  for w in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
    if [ "$(xwininfo -id "$w" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')" = 928x674 ]; then
      wid=$w
    else
      # The box may have gone since it was listed.
      xdotool key --window "$w" Return 2>/dev/null || true
    fi
  done
  [ -n "$wid" ] && break
  kill -0 "$app_pid" 2>/dev/null || { echo "the program ended: $(cat "$tmp/app.log")" >&2; exit 1; }
  sleep 0.05
done
[ -n "$wid" ] || { echo "no window appeared" >&2; exit 1; }
xdotool mousemove --window "$wid" 400 200 click 1  # the start picture
xdotool mousemove --window "$wid" 900 20           # the pointer out of the way
sleep 3.5
mkdir -p "$(dirname "$out")"
import -window "$wid" -strip "$out"
echo "Screenshot: $out ($(identify -format '%wx%h' "$out"))"
