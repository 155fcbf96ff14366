# SPDX-License-Identifier: MIT
# Helpers for end-to-end tests: a private X server or Wayland compositor with the
# desktop a test asks for, the program started in it, real input (xdotool on X, a
# virtual pointer and keyboard on sway), screenshots (the X server's frame buffer, grim) and
# a lasting reader of our own for them and for the windows' places (vz_e2e_eye).
# Source it, then call e2e_start_x (or e2e_use_desktop) and e2e_start_app.
#
# Desktops (e2e_use_desktop NAME): bare (an X server alone), openbox, kwin (KWin on
# X11), sway (natively on Wayland) and sway-xwayland (the program on sway's
# XWayland). Window ids are X window ids on X and sway's container ids on sway.

set -u
# In memory where there is a tmpfs: the X server's frame buffer is a file there, and
# the program writes its settings with fsync; on a disk both cost the whole suite.
E2E_TMP=$(mktemp -d "$([ -w /dev/shm ] && echo /dev/shm || echo /tmp)/vz-e2e.XXXXXX")
# sleep without a process of its own: the tests poll often, and with many of them
# side by side on a small machine every fork counts. A read from a FIFO that nobody
# writes to waits out its timeout.
mkfifo "$E2E_TMP/nap"
exec {E2E_NAP_FD}<>"$E2E_TMP/nap"
sleep() { read -r -t "$1" -u "$E2E_NAP_FD" _ || :; }
E2E_BUILD=${1:-} # every test's first argument: the build directory
E2E_DESKTOP=bare
E2E_XVFB_PID=
E2E_WM_PID=
E2E_DBUS_PID=
E2E_SWAY_PID=
E2E_SWAY_DIR=
E2E_SWAY_SOCKET=
E2E_SWAY_X=
E2E_WL_PID=
E2E_EYE_PID=
E2E_APP_PID=
E2E_WID=
E2E_DEPTH=16
E2E_SCALE=1
E2E_SCREEN="1024 768" # the desktop's size in its own (logical) pixels

e2e_cleanup() {
  e2e_stop_app
  e2e_stop_wm
  e2e_stop_x
  e2e_unserve eye
  rm -rf "$E2E_TMP"
}

# e2e_stop_app: ends the program if it still runs.
e2e_stop_app() {
  if [ -n "$E2E_APP_PID" ] && kill -0 "$E2E_APP_PID" 2>/dev/null; then
    kill -TERM "$E2E_APP_PID" 2>/dev/null
    for _ in {1..20}; do kill -0 "$E2E_APP_PID" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$E2E_APP_PID" 2>/dev/null
    wait "$E2E_APP_PID" 2>/dev/null
  fi
  E2E_APP_PID=
}

# e2e_stop PID: ends a process this test started, and waits for it.
e2e_stop() {
  [ -n "$1" ] || return 0
  kill -TERM "$1" 2>/dev/null
  for _ in {1..50}; do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
  return 0
}

# e2e_start_wm: a real window manager (openbox) on the display, ready when it returns.
e2e_start_wm() {
  mkdir -p "$E2E_TMP/wm"
  XDG_CONFIG_HOME="$E2E_TMP/wm" openbox >"$E2E_TMP/openbox.log" 2>&1 &
  E2E_WM_PID=$!
  e2e_wait_for_wm || e2e_fail "openbox did not start: $(cat "$E2E_TMP/openbox.log")"
}

e2e_wait_for_wm() {
  for _ in {1..300}; do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  return 1
}

# e2e_start_kwin: KWin on X11 with its Breeze title bars and a D-Bus session of its
# own (its global shortcuts, Alt+F4 among them, live there). KWin manages no window
# of a 16-bit screen without compositing, and compositing hides the screen from
# screenshots: the X server runs at 24 bits.
e2e_start_kwin() {
  mkdir -p "$E2E_TMP/kwin/config" "$E2E_TMP/kwin/data" "$E2E_TMP/kwin/cache"
  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) ||
    e2e_fail "no D-Bus session for KWin"
  export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
  E2E_DBUS_PID=${bus##*$'\n'}
  KWIN_COMPOSE=N XDG_CONFIG_HOME="$E2E_TMP/kwin/config" XDG_DATA_HOME="$E2E_TMP/kwin/data" \
    XDG_CACHE_HOME="$E2E_TMP/kwin/cache" kwin_x11 --replace >"$E2E_TMP/kwin.log" 2>&1 &
  E2E_WM_PID=$!
  e2e_wait_for_wm || e2e_fail "KWin did not start: $(cat "$E2E_TMP/kwin.log")"
}

# e2e_start_sway SCALE: sway, headless, on an output of 1024 x 768 logical pixels at
# that scale, with XWayland for sway-xwayland; then a lasting virtual pointer and
# keyboard. sway refuses to run as root: as root it runs as nobody, in a folder of
# its own that nobody may enter.
e2e_start_sway() {
  local scale=$1 xwayland=disable run=()
  [ "$E2E_DESKTOP" = sway-xwayland ] && xwayland=force
  E2E_SWAY_DIR=$(mktemp -d /tmp/vz-sway.XXXXXX)
  chmod 755 "$E2E_SWAY_DIR"
  mkdir -m 700 "$E2E_SWAY_DIR/runtime" && mkdir "$E2E_SWAY_DIR/home"
  printf 'output HEADLESS-1 resolution %sx%s scale %s\nxwayland %s\n' "$(e2e_times 1024 "$scale")" \
    "$(e2e_times 768 "$scale")" "$scale" "$xwayland" >"$E2E_SWAY_DIR/config"
  if [ "$(id -u)" = 0 ]; then
    chown 65534:65534 "$E2E_SWAY_DIR/runtime" "$E2E_SWAY_DIR/home" "$E2E_SWAY_DIR"
    run=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    # XWayland, started as nobody, puts its socket there.
    [ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
  fi
  env -i PATH=/usr/bin:/bin HOME="$E2E_SWAY_DIR/home" XDG_RUNTIME_DIR="$E2E_SWAY_DIR/runtime" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${run[@]}" sway -c "$E2E_SWAY_DIR/config" >"$E2E_TMP/sway.log" 2>&1 &
  E2E_SWAY_PID=$!
  for _ in {1..200}; do
    E2E_SWAY_SOCKET=$(ls "$E2E_SWAY_DIR"/runtime/wayland-? 2>/dev/null | head -n1)
    SWAYSOCK=$(ls "$E2E_SWAY_DIR"/runtime/sway-ipc.*.sock 2>/dev/null | head -n1)
    [ -n "$E2E_SWAY_SOCKET" ] && [ -n "$SWAYSOCK" ] && swaymsg -s "$SWAYSOCK" -t get_version \
      >/dev/null 2>&1 && break
    kill -0 "$E2E_SWAY_PID" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$E2E_SWAY_SOCKET" ] && [ -n "$SWAYSOCK" ] || e2e_fail "sway did not start: $(cat "$E2E_TMP/sway.log")"
  export SWAYSOCK
  if [ "$xwayland" = force ]; then
    # Root's clients let in once XWayland answers, then its display's name (in a
    # script: sway takes a semicolon for the end of its command).
    cat >"$E2E_SWAY_DIR/home/let-in" <<EOF
for i in \$(seq 100); do xhost +si:localuser:root && break; sleep 0.1; done
printf %s "\$DISPLAY" >$E2E_SWAY_DIR/home/display
EOF
    swaymsg -q exec "sh $E2E_SWAY_DIR/home/let-in"
    for _ in {1..200}; do
      E2E_SWAY_X=$(cat "$E2E_SWAY_DIR/home/display" 2>/dev/null)
      [ -n "$E2E_SWAY_X" ] && DISPLAY=$E2E_SWAY_X xprop -root >/dev/null 2>&1 && break
      sleep 0.05
    done
    DISPLAY=$E2E_SWAY_X xprop -root >/dev/null 2>&1 || e2e_fail "no XWayland under sway"
  fi
  e2e_start_virtual_input
}

# e2e_serve NAME COMMAND...: a helper that lasts, answering one line for each line it
# reads, on a pipe each way; E2E_<NAME>_IN, E2E_<NAME>_OUT and E2E_<NAME>_PID hold them.
e2e_serve() {
  local name=$1 in out
  shift
  mkfifo "$E2E_TMP/$name.in" "$E2E_TMP/$name.out"
  "$@" <"$E2E_TMP/$name.in" >"$E2E_TMP/$name.out" 2>>"$E2E_TMP/$name.log" &
  printf -v "E2E_${name^^}_PID" %s $!
  # Opened both ways, so that a helper that never started leaves a read that times
  # out rather than an open that waits for ever.
  exec {in}<>"$E2E_TMP/$name.in" {out}<>"$E2E_TMP/$name.out"
  printf -v "E2E_${name^^}_IN" %s "$in"
  printf -v "E2E_${name^^}_OUT" %s "$out"
}

# e2e_unserve NAME: ends what e2e_serve started.
e2e_unserve() {
  local pid=E2E_${1^^}_PID in=E2E_${1^^}_IN out=E2E_${1^^}_OUT
  [ -n "${!pid}" ] || return 0
  in=${!in} out=${!out}
  exec {in}>&- {out}<&-
  e2e_stop "${!pid}"
  rm -f "$E2E_TMP/$1.in" "$E2E_TMP/$1.out"
  printf -v "$pid" %s ""
}

# e2e_start_virtual_input: vz_wl_input; e2e_wl talks to it.
e2e_start_virtual_input() {
  local w h reply=
  read -r w h <<<"$E2E_SCREEN"
  WAYLAND_DISPLAY=$E2E_SWAY_SOCKET e2e_serve wl "$E2E_BUILD/tests/vz_wl_input" "$w" "$h"
  read -r -t 10 reply <&"$E2E_WL_OUT"
  [ "$reply" = ok ] || e2e_fail "no virtual input: $(cat "$E2E_TMP/wl.log")"
}

# e2e_wl COMMAND: one command to the virtual input, once the compositor has it.
e2e_wl() {
  local reply=
  echo "$*" >&"$E2E_WL_IN"
  read -r -t 10 reply <&"$E2E_WL_OUT"
  [ "$reply" = ok ] || e2e_fail "virtual input: no answer to '$*': $(cat "$E2E_TMP/wl.log")"
}

# e2e_eye COMMAND...: vz_e2e_eye's answer (see tests/tools/e2e_eye.cpp), in E2E_SEEN.
# File names hold no spaces. Subshells ask it too: it starts with the test.
e2e_eye() {
  echo "$*" >&"$E2E_EYE_IN"
  E2E_SEEN=
  read -r -t 30 E2E_SEEN <&"$E2E_EYE_OUT" ||
    e2e_fail "no answer to '$*' from the screen reader: $(cat "$E2E_TMP/eye.log")"
}

e2e_stop_wm() {
  e2e_unserve wl
  if [ -n "$E2E_SWAY_PID" ]; then
    e2e_stop "$E2E_SWAY_PID"
    rm -rf "$E2E_SWAY_DIR"
    E2E_SWAY_PID= E2E_SWAY_DIR= E2E_SWAY_SOCKET= E2E_SWAY_X=
    unset SWAYSOCK
  fi
  if [ -n "$E2E_WM_PID" ]; then
    e2e_stop "$E2E_WM_PID"
    E2E_WM_PID=
    xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null
  fi
  if [ -n "$E2E_DBUS_PID" ]; then
    # What the bus started (KWin's shortcut service) ends with it.
    e2e_stop "$E2E_DBUS_PID"
    E2E_DBUS_PID=
    unset DBUS_SESSION_BUS_ADDRESS
  fi
  return 0
}

# e2e_desktops: the desktops a scenario runs on: a bare X server and openbox
# (E2E_DESKTOPS narrows it down).
e2e_desktops() { echo "${E2E_DESKTOPS:-bare openbox}"; }

# e2e_times N FACTOR: N times a factor such as 1.5, rounded.
e2e_times() { awk -v n="$1" -v f="$2" 'BEGIN { printf "%d", n * f + 0.5 }'; }

# e2e_use_desktop NAME [SCALE]: switches to that desktop, at the scale asked (1,
# 1.5 or 2: on X the desktop's font dpi, Xft.dpi 96 times the scale, on sway the
# output's scale).
e2e_use_desktop() {
  e2e_stop_app
  e2e_stop_wm
  E2E_DESKTOP=$1
  E2E_SCALE=${2:-1}
  case $1 in
    bare | openbox | kwin)
      local depth=16
      [ "$1" = kwin ] && depth=24
      if [ -z "$E2E_XVFB_PID" ] || [ "$E2E_DEPTH" != "$depth" ]; then
        e2e_stop_x
        e2e_start_xvfb "1024x768x$depth"
      fi
      case $1 in openbox) e2e_start_wm ;; kwin) e2e_start_kwin ;; esac
      echo "Xft.dpi: $(e2e_times 96 "$E2E_SCALE")" | xrdb -nocpp -merge
      ;;
    sway | sway-xwayland)
      e2e_stop_x
      E2E_DEPTH=$([ "$1" = sway ] && echo 32 || echo 24)
      e2e_start_sway "$E2E_SCALE"
      ;;
    *) e2e_fail "no desktop called $1" ;;
  esac
}
trap e2e_cleanup EXIT
e2e_serve eye "$E2E_BUILD/tests/vz_e2e_eye"

# e2e_on_sway: whether the desktop is sway's (its windows and input go through sway).
e2e_on_sway() { [ -n "$E2E_SWAY_PID" ]; }

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -n "${E2E_KEEP_SHOTS:-}" ]; then
    local shot
    for shot in "$E2E_TMP"/*.png "$E2E_TMP"/*.xwd; do
      [ -f "$shot" ] && convert "$shot" "$E2E_KEEP_SHOTS/$(basename "${shot%.*}").png"
    done
  fi
  exit 1
}

# e2e_start_x [WxHxDEPTH]: 16 bits by default, where the program starts without a notice
e2e_start_x() {
  e2e_start_xvfb "${1:-1024x768x16}"
  export XDG_CONFIG_HOME="$E2E_TMP/config"
  # SDL's silent device: no sound server, and none of the user's (sound_lib.sh has one).
  export SDL_AUDIODRIVER=dummy
  # The first-run notice has been seen, unless a test wants it.
  e2e_settings "[General]
Viewed=210"
}

# e2e_start_xvfb WxHxDEPTH: the X server alone.
e2e_start_xvfb() {
  rm -f "$E2E_TMP/display"
  mkdir -p "$E2E_TMP/fb"
  Xvfb -displayfd 3 -screen 0 "$1" -fbdir "$E2E_TMP/fb" -nolisten tcp -noreset 3>"$E2E_TMP/display" \
    2>"$E2E_TMP/xvfb.log" &
  E2E_XVFB_PID=$!
  for _ in {1..100}; do [ -s "$E2E_TMP/display" ] && break; sleep 0.05; done
  [ -s "$E2E_TMP/display" ] || e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
  export DISPLAY=":$(head -n1 "$E2E_TMP/display")"
  export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  E2E_DEPTH=${1##*x}
  E2E_SCREEN=$(tr x ' ' <<<"${1%x*}")
}

e2e_stop_x() {
  e2e_stop "$E2E_XVFB_PID"
  E2E_XVFB_PID=
}

# e2e_settings TEXT: the settings file's content.
e2e_settings() {
  mkdir -p "$XDG_CONFIG_HOME/Lumatik"
  printf '%s\n' "$1" >"$XDG_CONFIG_HOME/Lumatik/Velmora-Zolt Simulator.ini"
}

e2e_settings_file() { echo "$XDG_CONFIG_HOME/Lumatik/Velmora-Zolt Simulator.ini"; }

# e2e_sway_window [ID]: sway's record of a window (the program's by default), as JSON.
e2e_sway_window() {
  swaymsg -t get_tree | jq -c --argjson id "${1:-$E2E_WID}" \
    '.. | objects | select(.id? == $id and has("pid"))'
}

# e2e_geometry: the window's "X Y W H" (client area, screen coordinates: logical
# pixels on sway, the X server's pixels on X).
e2e_geometry() { e2e_locate && echo "$E2E_GEOMETRY"; }

# e2e_locate: e2e_geometry into E2E_GEOMETRY, for the looks a test takes often.
# A query that comes back empty is asked again: read as 0 0 0 0, it would send a
# test's reading of the device to the screen's corner.
e2e_locate() {
  local try whole='^-?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+$'
  for try in {1..10}; do
    if e2e_on_sway; then
      E2E_GEOMETRY=$(e2e_sway_window | jq -r '"\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"')
    else
      e2e_eye geometry "$DISPLAY" "$E2E_WID"
      E2E_GEOMETRY=$E2E_SEEN
    fi
    [[ $E2E_GEOMETRY =~ $whole ]] && return
    sleep 0.1
  done
  echo "note: no geometry for window $E2E_WID: '$E2E_GEOMETRY'" >&2
}

# e2e_frame: the desktop's frame around the window, "LEFT RIGHT TOP BOTTOM"
# (all 0 without one).
e2e_frame() {
  if e2e_on_sway; then
    # sway's border around the content, and its title bar above it.
    e2e_sway_window | jq -r '(.rect.y - (if .deco_rect.height > 0 then .deco_rect.height else 0 end)) as $top |
      "\(.window_rect.x) \(.rect.width - .window_rect.x - .window_rect.width) \(.rect.y + .window_rect.y - $top) \(.rect.height - .window_rect.y - .window_rect.height)"'
    return
  fi
  local ext
  ext=$(xprop -id "$E2E_WID" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
  echo "${ext:-0 0 0 0}"
}

# e2e_outer_corner: the window's outer top-left corner (its frame's, if it has one).
e2e_outer_corner() {
  local x y l t
  e2e_locate
  read -r x y _ _ <<<"$E2E_GEOMETRY"
  read -r l _ t _ < <(e2e_frame)
  echo $((x - l)) $((y - t))
}

# e2e_window_state: the desktop's state for the window: FULLSCREEN, MAXIMIZED...,
# HIDDEN (minimised).
e2e_window_state() {
  if e2e_on_sway; then
    e2e_sway_window | jq -r 'if .fullscreen_mode > 0 then "FULLSCREEN" else "" end'
    return
  fi
  xprop -id "$E2E_WID" _NET_WM_STATE 2>/dev/null | sed -n 's/.*= //p'
}

# e2e_pointer X Y: the pointer to a point of the screen.
e2e_pointer() {
  if e2e_on_sway; then e2e_wl move "$1" "$2"; else xdotool mousemove "$1" "$2"; fi
}

# e2e_button down|up [BUTTON]: a mouse button pressed or let go where the pointer is.
e2e_button() {
  if e2e_on_sway; then
    e2e_wl "$([ "$1" = down ] && echo press || echo release)" "${2:-1}"
  else
    xdotool "mouse$1" "${2:-1}"
  fi
}

# e2e_click X Y [BUTTON]: a click at a point of the window's client area.
e2e_click() {
  if e2e_on_sway; then
    local x y
    e2e_locate
    read -r x y _ _ <<<"$E2E_GEOMETRY"
    e2e_pointer $((x + $1)) $((y + $2))
    e2e_button down "${3:-1}"
    e2e_button up "${3:-1}"
  else
    xdotool mousemove --window "$E2E_WID" "$1" "$2" click "${3:-1}"
  fi
  sleep 0.2
}

# e2e_evdev KEY: the Linux key code of a key named as xdotool names it.
e2e_evdev() {
  case $1 in
    Escape) echo 1 ;; 1) echo 2 ;; 2) echo 3 ;; 3) echo 4 ;; q) echo 16 ;; p) echo 25 ;;
    Return) echo 28 ;; a) echo 30 ;; Up) echo 103 ;; Left) echo 105 ;; Right) echo 106 ;;
    Down) echo 108 ;; *) e2e_fail "no key code for $1" ;;
  esac
}

# e2e_key_down KEY, e2e_key_up KEY: a key pressed or let go, for the focused window.
e2e_key_down() { if e2e_on_sway; then e2e_wl keydown "$(e2e_evdev "$1")"; else xdotool keydown "$1"; fi; }
e2e_key_up() { if e2e_on_sway; then e2e_wl keyup "$(e2e_evdev "$1")"; else xdotool keyup "$1"; fi; }

# e2e_key KEYS...: keys tapped one after another, for the focused window.
e2e_key() {
  for k in "$@"; do
    if e2e_on_sway; then
      e2e_key_down "$k"
      e2e_key_up "$k"
    else
      xdotool key "$k"
    fi
  done
}

# e2e_device_origin: the device picture's top-left on the screen in the captioned view.
e2e_device_origin() { e2e_find_device && echo "$E2E_DEVICE"; }

# e2e_find_device: e2e_device_origin into E2E_DEVICE.
e2e_find_device() {
  local x y
  e2e_locate
  read -r x y _ _ <<<"$E2E_GEOMETRY"
  E2E_DEVICE="$((x + 10)) $((y + 22))"
}

# e2e_dark_pixels FILE X Y W H [PERCENT]: pixels darker than LCD ink's threshold (or
# PERCENT grey) in a region.
e2e_dark_pixels() { e2e_dark_regions "$1" "${6:-35}" "$2 $3 $4 $5"; }

# e2e_dark_regions FILE PERCENT "X Y W H"...: e2e_dark_pixels for several regions of
# one screenshot, a line each, read in one go.
e2e_dark_regions() {
  local file=$1 percent=$2
  shift 2
  e2e_eye dark "$file" "$percent" "$@"
  printf '%s\n' $E2E_SEEN
}

# e2e_difference A B X Y W H: mean difference of two screenshots' grey in a region, 0..255.
e2e_difference() { e2e_eye difference "$@" && echo "$E2E_SEEN"; }

# e2e_changed_pixels A B X Y W H: how many pixels of a region differ between two
# screenshots (beyond the quantisation of a 16-bit screen).
e2e_changed_pixels() { e2e_eye changed "$@" && echo "$E2E_SEEN"; }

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

# e2e_covered: whether the start picture still shows. It is light (86 % grey) where
# the device's frame is dark (34 %, 39 % at the high brightness level), just inside
# the frame's top-left corner.
e2e_covered() {
  local x y dark
  e2e_locate
  read -r x y _ _ <<<"$E2E_GEOMETRY"
  # One shot per start: kept only while it is needed, or 1,000 kills leave 1,000 of them.
  e2e_take cover 0
  e2e_eye dark "$E2E_SHOT" 60 $((x + 20)) $((y + 40)) 4 4
  dark=$E2E_SEEN
  rm -f "$E2E_SHOT"
  [ "$dark" -lt 8 ]
}

# e2e_focus: gives the window the keyboard (through the desktop when there is one).
e2e_focus() { e2e_focus_on "$E2E_WID"; }

e2e_focus_on() {
  if e2e_on_sway; then
    swaymsg -q "[con_id=$1] focus"
  elif [ -n "$E2E_WM_PID" ]; then
    xdotool windowactivate --sync "$1" 2>/dev/null
  else
    xdotool windowfocus --sync "$1" 2>/dev/null
  fi
}

# e2e_run_app COMMAND...: runs the program as the desktop has it run: natively on
# sway's Wayland socket, on its XWayland, or on the X server.
e2e_run_app() {
  case $E2E_DESKTOP in
    sway) exec env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$E2E_SWAY_SOCKET" "$@" ;;
    sway-xwayland) exec env -u WAYLAND_DISPLAY DISPLAY="$E2E_SWAY_X" QT_QPA_PLATFORM=xcb "$@" ;;
    *) exec "$@" ;;
  esac
}

# e2e_app_windows: the program's windows that show, newest last on sway.
e2e_app_windows() {
  e2e_list_windows
  [ -z "$E2E_WINDOWS" ] || printf '%s\n' $E2E_WINDOWS
}

# e2e_titled TITLE: the program's window with that exact title, if one shows.
e2e_titled() {
  e2e_list_windows "$1"
  echo "${E2E_WINDOWS%% *}"
}

# e2e_list_windows [TITLE]: e2e_app_windows (with that exact title) into E2E_WINDOWS,
# space-separated, for the waits that ask many times.
e2e_list_windows() {
  if e2e_on_sway; then
    E2E_WINDOWS=$(swaymsg -t get_tree | jq -r --argjson pid "$E2E_APP_PID" --arg t "${1:-}" \
      '[.. | objects | select(.pid? == $pid and .visible == true and ($t == "" or .name == $t))] |
        sort_by(.id) | [.[].id] | join(" ")')
  else
    e2e_eye windows "$DISPLAY" "$E2E_APP_PID" "${1:-}"
    E2E_WINDOWS=$E2E_SEEN
  fi
}

# e2e_start_app BUILD_DIR [ARGS...]: starts the program, waits for its window. On
# a display of more than 16 bits the notice about the colour depth is answered.
e2e_start_app() {
  e2e_launch "$@"
  if [ "$E2E_DEPTH" -gt 16 ]; then e2e_dismiss_notice; fi
}

# e2e_launch BUILD_DIR [ARGS...]: starts the program and waits for its first window.
e2e_launch() {
  local build=$1
  shift
  e2e_stop_app
  e2e_run_app "$build/LK-Zolt" "$@" >"$E2E_TMP/app.log" 2>&1 &
  E2E_APP_PID=$!
  e2e_wait_for_window
}

# e2e_dismiss_notice: the notice that E2E_WID is answered; then waits for the main window.
e2e_dismiss_notice() {
  local notice=$E2E_WID
  sleep 0.5 # a box just mapped may miss a key
  e2e_focus_on "$notice"
  e2e_key Return
  for _ in {1..100}; do
    e2e_list_windows
    [[ " $E2E_WINDOWS " == *" $notice "* ]] || break
    sleep 0.05
  done
  e2e_wait_for_window
}

# e2e_dialog TITLE [SECONDS]: the id of the program's visible window with that title,
# other than its main window (nothing, and a failed status, after SECONDS: 20 by default).
e2e_dialog() {
  local tenth id
  for ((tenth = 0; tenth < ${2:-20} * 10; tenth++)); do
    e2e_list_windows "$1"
    for id in $E2E_WINDOWS; do
      [ "$id" != "$E2E_WID" ] && echo "$id" && return 0
    done
    sleep 0.1
  done
  return 1
}

# e2e_answer TITLE KEYS...: keys into the dialog with that title (text:WORDS types
# WORDS); returns once it closed, or at once with E2E_DONT_WAIT set (the dialog may
# close as the program is killed).
e2e_answer() {
  local title=$1 id
  shift
  id=$(e2e_dialog "$title" 90) || e2e_fail "no dialog \"$title\""
  xdotool windowfocus --sync "$id" 2>/dev/null
  for k in "$@"; do
    case $k in
      text:*) xdotool type "${k#text:}" ;;
      *) xdotool key "$k" 2>/dev/null ;;
    esac
  done
  [ -n "${E2E_DONT_WAIT:-}" ] && return
  for _ in {1..100}; do
    e2e_list_windows "$title"
    [[ " $E2E_WINDOWS " == *" $id "* ]] || return 0
    sleep 0.05
  done
  e2e_fail "dialog \"$title\" stayed open"
}

e2e_wait_for_window() {
  # Generous: a sanitizer build on a loaded machine starts slowly.
  for _ in {1..600}; do
    e2e_list_windows
    E2E_WID=${E2E_WINDOWS%% *}
    [ -n "$E2E_WID" ] && return 0
    kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the program ended: $(cat "$E2E_TMP/app.log")"
    sleep 0.05
  done
  e2e_fail "no window appeared"
}

# e2e_find_window: the program's window again (a change of view makes a new one).
e2e_find_window() {
  for _ in {1..40}; do
    e2e_list_windows
    E2E_WID=${E2E_WINDOWS%% *}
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
  if e2e_on_sway; then
    e2e_focus_on "$window"
    e2e_key "$@"
    return
  fi
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key "$@"
}

# e2e_menu KEYS...: opens the pop-up menu with Esc, moves through it with KEYS and
# takes the item with Return.
e2e_menu() {
  e2e_focus
  if e2e_on_sway; then e2e_key Escape; else xdotool key --window "$E2E_WID" Escape; fi
  sleep 0.4
  for k in "$@"; do e2e_key "$k"; sleep 0.05; done
  e2e_key Return
  sleep 0.8
  e2e_find_window
}

# e2e_shot NAME [SECONDS]: after SECONDS (0.3 by default), a screenshot of the whole
# screen in device pixels; prints its path. On X it is a copy of the X server's
# frame buffer (an XWD file), which costs a fraction of asking the server for it.
e2e_shot() { e2e_take "$@" && echo "$E2E_SHOT"; }

# e2e_take NAME [SECONDS]: e2e_shot, its path in E2E_SHOT.
e2e_take() {
  sleep "${2:-0.3}"
  if e2e_on_sway; then
    E2E_SHOT=$E2E_TMP/$1.png
    WAYLAND_DISPLAY=$E2E_SWAY_SOCKET grim "$E2E_SHOT" || e2e_fail "screenshot failed"
  else
    E2E_SHOT=$E2E_TMP/$1.xwd
    e2e_eye shot "$E2E_TMP/fb/Xvfb_screen0" "$E2E_SHOT"
    [ "$E2E_SEEN" = ok ] || e2e_fail "screenshot failed: $(cat "$E2E_TMP/eye.log")"
  fi
}

# e2e_pixel FILE X Y: the pixel's colour as "R G B" (0..255).
e2e_pixel() { e2e_eye pixel "$@" && echo "$E2E_SEEN"; }

# e2e_stretcher_at: the bearers' place, 1 to 3 (0: none or more than one, for a
# second: the dark pixels of the three places then go to stderr).
e2e_stretcher_at() {
  local ox oy b1 b2 b3 try
  for try in {1..5}; do
    e2e_take stretcher 0.2
    e2e_find_device
    read -r ox oy <<<"$E2E_DEVICE"
    e2e_eye dark "$E2E_SHOT" 35 "$((ox + 140)) $((oy + 164)) 44 11" \
      "$((ox + 190)) $((oy + 164)) 45 11" "$((ox + 239)) $((oy + 164)) 47 11"
    read -r b1 b2 b3 <<<"$E2E_SEEN"
    rm -f "$E2E_SHOT"
    case "$((b1 > 50))$((b2 > 50))$((b3 > 50))" in
      100) echo 1 && return ;; 010) echo 2 && return ;; 001) echo 3 && return ;;
    esac
  done
  echo "note: no one place of the bearers: $b1 $b2 $b3 dark pixels (the game over?)" >&2
  echo 0
}

# e2e_step KEY SECONDS [FROM]: holds the key that long and prints where the bearers
# are while it is still down. A press while a miss's sound plays does nothing, so a
# press that moved nothing is tried again. FROM, where the bearers are known to be,
# saves a look: a game runs on while the test looks, and on a loaded machine looks
# are slow enough for it to end before the test does.
e2e_step() {
  local from=${3:-} at
  [ -n "$from" ] || from=$(e2e_stretcher_at)
  for _ in 1 2 3; do
    e2e_key_down "$1"
    sleep "$2"
    at=$(e2e_stretcher_at)
    e2e_key_up "$1"
    [ "$at" != "$from" ] && break
    echo "note: $1 moved nothing (a miss playing?), pressing again" >&2
    sleep 1
  done
  echo "$at"
}

# e2e_face_changes SECONDS: pixels of the device's face that change over that long.
e2e_face_changes() {
  local ox oy a
  e2e_find_device
  read -r ox oy <<<"$E2E_DEVICE"
  e2e_take face-before 0.2
  a=$E2E_SHOT
  e2e_take face-after "$1"
  e2e_changed_pixels "$a" "$E2E_SHOT" "$ox" "$oy" 445 261
  rm -f "$a" "$E2E_SHOT"
}
