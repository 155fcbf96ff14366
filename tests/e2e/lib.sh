# Helpers for end-to-end tests: a private Xvfb, the program started in it, real X
# input through xdotool and screenshots through ImageMagick.
# Source it, then call e2e_start_x and e2e_start_app.

set -u
E2E_TMP=$(mktemp -d /tmp/vz-e2e.XXXXXX)
E2E_XVFB_PID=
E2E_WM_PID=
E2E_APP_PID=
E2E_WID=

e2e_cleanup() {
  e2e_stop_app
  e2e_stop_wm
  [ -n "$E2E_XVFB_PID" ] && kill -TERM "$E2E_XVFB_PID" 2>/dev/null && wait "$E2E_XVFB_PID" 2>/dev/null
  rm -rf "$E2E_TMP"
}

# e2e_stop_app: ends the program if it still runs.
e2e_stop_app() {
  if [ -n "$E2E_APP_PID" ] && kill -0 "$E2E_APP_PID" 2>/dev/null; then
    kill -TERM "$E2E_APP_PID" 2>/dev/null
    for _ in $(seq 20); do kill -0 "$E2E_APP_PID" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$E2E_APP_PID" 2>/dev/null
    wait "$E2E_APP_PID" 2>/dev/null
  fi
  E2E_APP_PID=
}

# e2e_start_wm: a real window manager (openbox) on the display, ready when it returns.
e2e_start_wm() {
  mkdir -p "$E2E_TMP/wm"
  XDG_CONFIG_HOME="$E2E_TMP/wm" openbox >"$E2E_TMP/openbox.log" 2>&1 &
  E2E_WM_PID=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  e2e_fail "openbox did not start: $(cat "$E2E_TMP/openbox.log")"
}

e2e_stop_wm() {
  [ -n "$E2E_WM_PID" ] || return 0
  kill -TERM "$E2E_WM_PID" 2>/dev/null && wait "$E2E_WM_PID" 2>/dev/null
  E2E_WM_PID=
  xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null
}

# e2e_desktops: the desktops a scenario runs on: a bare X server and openbox
# (E2E_DESKTOPS narrows it down).
e2e_desktops() { echo "${E2E_DESKTOPS:-bare openbox}"; }

# e2e_use_desktop NAME: switches the display to that desktop.
e2e_use_desktop() {
  e2e_stop_app
  e2e_stop_wm
  [ "$1" = openbox ] && e2e_start_wm
  return 0
}
trap e2e_cleanup EXIT

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -n "${E2E_KEEP_SHOTS:-}" ]; then cp "$E2E_TMP"/*.png "$E2E_KEEP_SHOTS"/ 2>/dev/null; fi
  exit 1
}

# e2e_start_x [WxHxDEPTH]: 16 bits by default, where the program starts without a notice
e2e_start_x() {
  local screen=${1:-1024x768x16}
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$E2E_TMP/display" \
    2>"$E2E_TMP/xvfb.log" &
  E2E_XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$E2E_TMP/display" ] && break; sleep 0.05; done
  [ -s "$E2E_TMP/display" ] || e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
  export DISPLAY=":$(head -n1 "$E2E_TMP/display")"
  export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  export XDG_CONFIG_HOME="$E2E_TMP/config"
  unset QT_QPA_PLATFORM
  # SDL's silent device: no sound server, and none of the user's (sound_lib.sh has one).
  export SDL_AUDIODRIVER=dummy
  # The first-run notice has been seen, unless a test wants it.
  e2e_settings "[General]
Viewed=210"
}

# e2e_settings TEXT: the settings file's content.
e2e_settings() {
  mkdir -p "$XDG_CONFIG_HOME/Lumatik"
  printf '%s\n' "$1" >"$XDG_CONFIG_HOME/Lumatik/Velmora-Zolt Simulator.ini"
}

e2e_settings_file() { echo "$XDG_CONFIG_HOME/Lumatik/Velmora-Zolt Simulator.ini"; }

# e2e_geometry: the window's "X Y W H" (client area, screen coordinates).
e2e_geometry() {
  xwininfo -id "$E2E_WID" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}

# e2e_frame: the window manager's frame around the window, "LEFT RIGHT TOP BOTTOM"
# (all 0 without one).
e2e_frame() {
  local ext
  ext=$(xprop -id "$E2E_WID" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
  echo "${ext:-0 0 0 0}"
}

# e2e_outer_corner: the window's outer top-left corner (its frame's, if it has one).
e2e_outer_corner() {
  local x y l t
  read -r x y _ _ < <(e2e_geometry)
  read -r l _ t _ < <(e2e_frame)
  echo $((x - l)) $((y - t))
}

# e2e_window_state: the window manager's state atoms for the window.
e2e_window_state() { xprop -id "$E2E_WID" _NET_WM_STATE 2>/dev/null | sed -n 's/.*= //p'; }

# e2e_click X Y [BUTTON]: a click at a point of the window's client area.
e2e_click() {
  xdotool mousemove --window "$E2E_WID" "$1" "$2" click "${3:-1}"
  sleep 0.2
}

# e2e_device_origin: the device picture's top-left on the screen in the captioned view.
e2e_device_origin() {
  read -r x y _ _ < <(e2e_geometry)
  echo $((x + 10)) $((y + 22))
}

# e2e_dark_pixels FILE X Y W H: pixels darker than LCD ink's threshold in a region.
e2e_dark_pixels() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -threshold 35% -negate \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}

# e2e_difference A B X Y W H: mean difference of two screenshots in a region, 0..255.
e2e_difference() {
  convert \( "$1" -crop "$5x$6+$3+$4" +repage \) \( "$2" -crop "$5x$6+$3+$4" +repage \) \
    -compose difference -composite -colorspace Gray -format '%[fx:int(255*mean+0.5)]' info:
}

# e2e_changed_pixels A B X Y W H: how many pixels of a region differ between two
# screenshots (beyond the quantisation of a 16-bit screen).
e2e_changed_pixels() {
  compare -metric AE -fuzz 4% \( "$1" -crop "$5x$6+$3+$4" +repage \) \
    \( "$2" -crop "$5x$6+$3+$4" +repage \) null: 2>&1 | cut -d' ' -f1
}

# e2e_start: the program with its window up and the start picture clicked away.
e2e_start() {
  e2e_start_app "$@"
  e2e_focus
  # On a loaded machine a click now and then comes too early and is lost: clicked
  # again while the start picture still shows (a click there on the device does
  # nothing).
  for _ in 1 2 3; do
    e2e_click 200 100
    e2e_covered || return 0
  done
}

# e2e_covered: whether the start picture still shows. It is light where the
# device's frame is dark, just inside the frame's top-left corner.
e2e_covered() {
  local x y shot dark
  read -r x y _ _ < <(e2e_geometry)
  # One shot per start: kept only while it is needed, or 1,000 kills leave 1,000 of them.
  shot=$(e2e_shot cover 0)
  dark=$(e2e_dark_pixels "$shot" $((x + 20)) $((y + 40)) 4 4)
  rm -f "$shot"
  [ "$dark" -lt 8 ]
}

# e2e_focus: gives the window the keyboard (through the window manager when one runs).
e2e_focus() {
  if [ -n "$E2E_WM_PID" ]; then
    xdotool windowactivate --sync "$E2E_WID" 2>/dev/null
  else
    xdotool windowfocus --sync "$E2E_WID" 2>/dev/null
  fi
}

# e2e_start_app BUILD_DIR [ARGS...]: starts the program, waits for its window.
e2e_start_app() {
  local build=$1
  shift
  e2e_stop_app
  "$build/LK-Zolt" "$@" >"$E2E_TMP/app.log" 2>&1 &
  E2E_APP_PID=$!
  # Generous: a sanitizer build on a loaded machine starts slowly.
  for _ in $(seq 600); do
    E2E_WID=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null | head -n1)
    [ -n "$E2E_WID" ] && break
    kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the program ended: $(cat "$E2E_TMP/app.log")"
    sleep 0.05
  done
  [ -n "$E2E_WID" ] || e2e_fail "no window appeared"
}

# e2e_find_window: the program's window again (a change of view makes a new one).
e2e_find_window() {
  for _ in $(seq 40); do
    E2E_WID=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null | head -n1)
    [ -n "$E2E_WID" ] && return 0
    sleep 0.05
  done
  e2e_fail "the program's window is gone"
}

# e2e_key_to WINDOW KEYS...: keys to a window, through XTEST once it has the focus.
# Also right for a window that goes away on the press: with --window, xdotool sends
# the release to the window itself, fails once it is gone and leaves the key held
# down in the server, where it auto-repeats into the next window that takes the keyboard.
e2e_key_to() {
  local window=$1
  shift
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key "$@"
}

# e2e_menu KEYS...: opens the pop-up menu with Esc, moves through it with KEYS and
# takes the item with Return.
e2e_menu() {
  e2e_focus
  xdotool key --window "$E2E_WID" Escape
  sleep 0.4
  for k in "$@"; do xdotool key "$k"; sleep 0.05; done
  xdotool key Return
  sleep 0.8
  e2e_find_window
}

# e2e_shot NAME: screenshot of the root window into $E2E_TMP/NAME.png; prints the path.
e2e_shot() {
  sleep "${2:-0.3}"
  import -window root "$E2E_TMP/$1.png" || e2e_fail "screenshot failed"
  echo "$E2E_TMP/$1.png"
}

# e2e_pixel FILE X Y: the pixel's colour as "R G B" (0..255).
e2e_pixel() {
  convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)] %[fx:int(255*p{'"$2"','"$3"'}.g)] %[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

