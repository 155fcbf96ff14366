#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-ups that cannot go on end with a non-zero exit status: without a display
# the toolkit can use, X or Wayland (one clear line, no abort), with a data file
# missing, and at 8 bits per pixel, where the message box is readable (light, with
# dark text and its icon) in the middle of the screen, as the screen's default
# colour map shows it; with
# /CHEAT_SCREEN the window follows it, drawn too.
source "$(dirname "$0")/lib.sh"
build=$1

# e2e_wait_exit WHAT: waits (up to 20 s) for the program to end; its exit status in $status.
e2e_wait_exit() {
  for _ in {1..200}; do kill -0 "$E2E_APP_PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$E2E_APP_PID" 2>/dev/null && e2e_fail "$1: the program did not end"
  wait "$E2E_APP_PID"
  status=$?
}

# e2e_check_centred: the window $E2E_WID lies in the middle of a 1024 x 768 screen
# (Qt leaves room above it for a title bar of up to 40 px).
e2e_check_centred() {
  read -r x y w h < <(e2e_geometry)
  local dx=$((x + w / 2 - 512)) dy=$((y + h / 2 + 20 - 384))
  [ ${dx#-} -le 20 ] && [ ${dy#-} -le 20 ] || e2e_fail "$1: the box is at $x,$y ($w x $h), not centred"
}

# refused WHAT COMMAND...: the program, started so, ends with a non-zero status
# (not a crash) and says why in one line.
refused() {
  local what=$1 status=0 lines
  shift
  "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
  lines=$(wc -l <"$E2E_TMP/err")
  [ "$status" -ne 0 ] && [ "$status" -lt 128 ] ||
    e2e_fail "$what: exit status $status: $(cat "$E2E_TMP/err")"
  [ "$lines" -eq 1 ] || e2e_fail "$what: $lines lines: $(cat "$E2E_TMP/err")"
  echo "$what: status $status, $(cat "$E2E_TMP/err")"
}

for display in "" ":4711"; do
  refused "no display '$display'" env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" \
    "$build/LK-Zolt"
done
# A Wayland session that the toolkit cannot use, and no X server: a compositor
# that does not answer, or no Wayland support in Qt. Qt's Wayland plugins are
# hidden in a mount namespace of the program's own.
refused "no Wayland display" env -u DISPLAY -u QT_QPA_PLATFORM \
  WAYLAND_DISPLAY="$E2E_TMP/no-compositor" "$build/LK-Zolt"
"$build/tests/vz_silent_socket" "$E2E_TMP/silent" &
silent=$!
for _ in {1..50}; do [ -S "$E2E_TMP/silent" ] && break; sleep 0.1; done
refused "a Wayland display that takes the connection and does not answer" timeout 20 \
  env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$E2E_TMP/silent" "$build/LK-Zolt"
e2e_stop "$silent"
platforms="$(qtpaths6 --plugin-dir)/platforms"
mkdir "$E2E_TMP/platforms"
for plugin in "$platforms"/*; do
  case $plugin in *wayland*) ;; *) ln -s "$plugin" "$E2E_TMP/platforms/" ;; esac
done
if unshare -m true 2>/dev/null; then
  refused "no Wayland support in Qt" unshare -m sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' \
    sh "$E2E_TMP/platforms" "$platforms" env -u DISPLAY -u QT_QPA_PLATFORM \
    WAYLAND_DISPLAY="$E2E_TMP/no-compositor" "$build/LK-Zolt"
  grep -q qt6-wayland "$E2E_TMP/err" || e2e_fail "no Wayland support in Qt: the line does not say so"
else
  echo "skip: no Wayland support in Qt (no mount namespace for this user)"
fi

# e2e_as_shown FILE: the window $E2E_WID as the screen shows it through the default
# colour map, as a screenshot or a remote desktop reads it, and as a window manager
# shows it once it installs that map (openbox does when the window loses the focus).
e2e_as_shown() {
  local x y w h
  read -r x y w h < <(e2e_geometry)
  import -window root "$E2E_TMP/screen.png" || e2e_fail "screenshot failed"
  convert "$E2E_TMP/screen.png" -crop "${w}x$h+$x+$y" +repage "$1"
}

# At 8 bits per pixel the display check fails: its message, then the end.
e2e_start_x 1024x768x8
e2e_start_app "$build"
e2e_check_centred "8-bit depth"
sleep 0.5
e2e_as_shown "$E2E_TMP/depth8.png"
colours=$(convert "$E2E_TMP/depth8.png" -format '%k' info:)
light=$(convert "$E2E_TMP/depth8.png" -colorspace Gray -threshold 50% -format '%[fx:mean]' info:)
dark=$(convert "$E2E_TMP/depth8.png" -colorspace Gray -threshold 30% -negate -format '%[fx:mean]' info:)
# The error icon at the box's left stands out from the light background.
icon=$(convert "$E2E_TMP/depth8.png" -crop 40x40+5+5 +repage -colorspace Gray -threshold 75% \
  -negate -format '%[fx:mean]' info:)
awk "BEGIN{exit !($colours > 8 && $light > 0.5 && $dark > 0.003 && $icon > 0.2)}" ||
  e2e_fail "the 8-bit box is not readable: $colours colours, light $light, dark $dark, icon $icon"
e2e_key_to "$E2E_WID" Return
e2e_wait_exit "8-bit depth"
[ "$status" -ne 0 ] || e2e_fail "8-bit depth: exit status 0"
echo "8-bit depth: box centred and readable ($colours colours, light $light, dark $dark, icon $icon), status $status"
# With the switch that lets the checks pass, the window follows, drawn as well.
e2e_start_app "$build" /CHEAT_SCREEN
sleep 0.5  # a box just mapped may miss a key
e2e_key_to "$E2E_WID" Return
for _ in {1..100}; do
  E2E_WID=$(xdotool search --onlyvisible --name '^Velmora-Zolt Simulator$' 2>/dev/null | head -n1)
  [ -n "$E2E_WID" ] && [ "$(e2e_geometry | cut -d' ' -f3)" = 464 ] && break
  sleep 0.1
done
[ "$(e2e_geometry | cut -d' ' -f3-)" = "464 337" ] || e2e_fail "8-bit depth: no window after the box"
sleep 0.5
e2e_as_shown "$E2E_TMP/window8.png"
light=$(convert "$E2E_TMP/window8.png" -colorspace Gray -threshold 50% -format '%[fx:mean]' info:)
awk "BEGIN{exit !($light > 0.3)}" || e2e_fail "8-bit depth: the window is dark ($light)"
echo "8-bit depth with /CHEAT_SCREEN: the window shows, drawn ($light light)"
kill -TERM "$E2E_APP_PID" && wait "$E2E_APP_PID" 2>/dev/null
kill -TERM "$E2E_XVFB_PID" && wait "$E2E_XVFB_PID" 2>/dev/null

# A data file missing: the list of files, then the end.
e2e_start_x
program="$E2E_TMP/program"
mkdir -p "$program"
cp "$build/LK-Zolt" "$build"/LK-V*4.Dat "$build/Readme.txt" "$build/WhatsNew.txt" "$program"/
rm "$program/LK-Vbf4.Dat"
e2e_start_app "$program"
name=$(xdotool getwindowname "$E2E_WID")
e2e_check_centred "missing file"
sleep 0.5
e2e_key_to "$E2E_WID" Return
e2e_wait_exit "missing file"
[ "$status" -ne 0 ] || e2e_fail "missing file: exit status 0"
echo "missing file: box '$name' centred, status $status"
echo "PASS: failed start-ups end with a non-zero status"
