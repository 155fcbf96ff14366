#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One row of the table of desktops people run: DESKTOP is openbox (the baseline),
# kwin (KWin on X11), sway (natively on Wayland) or sway-xwayland (the program on
# sway's XWayland). Every row runs the same scenarios:
#   centred  the main window and the help window open centred, frame and all
#            (on sway the compositor places windows: where it put them is printed),
#            known to the desktop by the menu entry's name (WM_CLASS, app id)
#   keys     in a game a tap and a held key move the stretcher one step each
#   close    each of the desktop's own closes asks the exit question: No goes on,
#            Yes ends; during a game the game waits for the answer
#   views    minimised by the bar and restored by the task bar, the window turns
#            into the shaped one at the hourglass; the face drags it; the black
#            view covers the whole screen; after each round trip the captioned
#            window has its frame and its bar takes clicks
#   moved    moved by the user by its title bar, the window keeps the outer corner
#            the user gave it through minimise and restore, the shaped view and
#            back and the black view and back (a Wayland compositor places
#            windows itself: there the scenario is skipped)
#   opaque   the captioned window's own places (the hint line, the margins, the
#            bar) are the button face's grey, whatever lies beneath, at the start
#            and after the shaped view
#   scale    at scale 2 and 1.5 the window is that much larger; at 2 it is drawn
#            at the screen's resolution (sway enlarges XWayland's windows, drawn
#            at scale 1)
# Usage: desktops.sh BUILD_DIR DESKTOP [SCENARIO...]
source "$(dirname "$0")/lib.sh"
build=$1
desktop=$2
shift 2
e2e_start_x
e2e_use_desktop "$desktop"

# The bar's buttons, in the client area.
minimize=(286 308) hourglass=(314 308) maximize=(342 308) sun=(370 308)

# with_window ID COMMAND...: runs a query about another of the program's windows.
with_window() {
  local main=$E2E_WID
  E2E_WID=$1
  shift
  "$@"
  E2E_WID=$main
}

# check_centred WHAT: the window's outer frame lies in the middle of the screen.
check_centred() {
  local x y w h l r t b sw sh
  read -r x y w h < <(e2e_geometry)
  read -r l r t b < <(e2e_frame)
  read -r sw sh <<<"$E2E_SCREEN"
  local above=$((y - t)) below=$((sh - y - h - b)) left=$((x - l)) right=$((sw - x - w - r))
  if e2e_on_sway; then
    echo "note: $desktop places the $1 itself: $above px above, $below below, $left left, $right right"
    return
  fi
  [ $((above - below)) -ge -1 ] && [ $((above - below)) -le 1 ] && [ $((left - right)) -ge -1 ] &&
    [ $((left - right)) -le 1 ] ||
    e2e_fail "$desktop: the $1 is not centred: $above px above, $below below, $left left, $right right"
}

# wait_titled TITLE: the program's window of that title, once it shows (run in
# $(...): the caller ends the test when it fails).
wait_titled() {
  local w=
  for _ in {1..60}; do
    w=$(e2e_titled "$1")
    [ -n "$w" ] && break
    sleep 0.05
  done
  [ -n "$w" ] || e2e_fail "$desktop: no window '$1'"
  echo "$w"
}

# check_identity WHAT: the desktop knows the window as the menu entry's program.
check_identity() {
  local id=org.example.velmora_zolt seen
  case $desktop in
    sway) seen=$(e2e_sway_window | jq -r .app_id) ;;
    sway-xwayland) seen=$(e2e_sway_window | jq -r '.window_properties | "\(.instance) \(.class)"') ;;
    *) seen=$(xprop -id "$E2E_WID" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "\(.*\)", "\(.*\)"$/\1 \2/p') ;;
  esac
  [ "$seen" = "$id" ] || [ "$seen" = "$id $id" ] ||
    e2e_fail "$desktop: the $1 is known as '$seen', not $id"
}

centred() {
  e2e_start "$build"
  check_centred "main window"
  check_identity "main window"
  e2e_click 250 308 # Help
  local help
  help=$(wait_titled "Velmora-Zolt Simulator (Help)") || exit 1
  with_window "$help" check_centred "help window"
  with_window "$help" check_identity "help window"
  e2e_stop_app
}

keys() {
  e2e_start "$build"
  e2e_focus
  e2e_key 1 # Game A
  sleep 0.5
  local at
  at=$(e2e_stretcher_at)
  [ "$at" = 1 ] || e2e_fail "$desktop: the game starts with the bearers at $at"
  for move in "p 0.1 2" "p 1.5 3" "q 1.5 2" "q 0.1 1"; do
    read -r key seconds want <<<"$move"
    at=$(e2e_step "$key" "$seconds" "$at")
    [ "$at" = "$want" ] || e2e_fail "$desktop: $key held $seconds s put the bearers at $at, not $want"
  done
  e2e_stop_app
}

# The desktop's own ways of closing a window.
case $desktop in
  openbox | kwin) closes="button alt-f4 taskbar" ;;
  sway | sway-xwayland) closes="kill" ;;
esac

# close_by HOW: a close as the desktop does it, up to the exit question.
close_by() {
  case $1 in
    button)
      # The close box at the title bar's right end.
      local x y w l r t
      read -r x y w _ < <(e2e_geometry)
      read -r l r t _ < <(e2e_frame)
      e2e_pointer $((x + w + r - t / 2 - 1)) $((y - t / 2))
      e2e_button down
      e2e_button up
      ;;
    alt-f4) e2e_focus && xdotool key alt+F4 ;;
    taskbar) wmctrl -i -c "$E2E_WID" ;;
    kill) swaymsg -q "[con_id=$E2E_WID] kill" ;;
  esac
  question=$(wait_titled exit) || exit 1
}

# answer KEY: the key to the exit question.
answer() {
  e2e_focus_on "$question"
  sleep 0.2
  e2e_key "$1"
}

ended() {
  for _ in {1..60}; do kill -0 "$E2E_APP_PID" 2>/dev/null || return 0; sleep 0.05; done
  return 1
}

close() {
  e2e_start "$build"
  for how in $closes; do
    close_by "$how"
    answer Escape # No
    sleep 0.5
    ! ended || e2e_fail "$desktop, $how in clock mode: No ended the program"
    e2e_find_window
  done
  close_by "${closes%% *}"
  answer Return # Yes
  ended || e2e_fail "$desktop: Yes did not end the program"

  e2e_start "$build"
  e2e_focus
  e2e_key 1
  sleep 3 # jumpers on their way
  close_by "${closes%% *}"
  [ "$(e2e_face_changes 1.0)" -eq 0 ] || e2e_fail "$desktop: the game went on behind the question"
  answer Escape
  [ "$(e2e_face_changes 1.5)" -gt 20 ] || e2e_fail "$desktop: the game did not go on after No"
  close_by "${closes%% *}"
  answer Return
  ended || e2e_fail "$desktop: Yes during a game did not end the program"
  [ "$(sed -n 's/^GameA=//p' "$(e2e_settings_file)")" = 0 ] || e2e_fail "$desktop: a score was recorded"
}

# captioned_with_frame AFTER: the captioned window, with its title bar, and its bar
# takes a click (the sun: the face's brightness changes).
captioned_with_frame() {
  local w h t before after
  # The desktop's round trip back from full screen or from no frame takes a while
  # on a loaded machine, and sway lists the view's old window until it has ended.
  for _ in {1..50}; do
    e2e_find_window
    read -r _ _ w h < <(e2e_geometry)
    [ "$w x $h" = "464 x 337" ] && break
    sleep 0.1
  done
  read -r _ _ t _ < <(e2e_frame)
  [ "$w x $h" = "464 x 337" ] || e2e_fail "$desktop, after $1: the window is $w x $h"
  [ "$t" -ge 15 ] || e2e_fail "$desktop, after $1: no title bar ($(e2e_frame))"
  e2e_window_state | grep -Eq 'FULLSCREEN|HIDDEN' && e2e_fail "$desktop, after $1: $(e2e_window_state)"
  before=$(e2e_shot "before$RANDOM")
  e2e_click "${sun[@]}"
  after=$(e2e_shot "after$RANDOM")
  read -r x y _ _ < <(e2e_device_origin)
  [ "$(e2e_difference "$before" "$after" "$x" "$y" 445 261)" -gt 5 ] ||
    e2e_fail "$desktop, after $1: a click on the bar did nothing"
  e2e_click "${sun[@]}"
}

views() {
  e2e_start "$build"
  e2e_click "${minimize[@]}"
  sleep 0.5
  if ! e2e_on_sway; then
    # sway has no minimised state: there the button leaves the window as it is.
    e2e_window_state | grep -q HIDDEN || e2e_fail "$desktop: the bar's button did not minimise"
    wmctrl -i -a "$E2E_WID" # the task bar's restore
    sleep 0.5
    e2e_window_state | grep -q HIDDEN && e2e_fail "$desktop: the task bar did not restore the window"
  fi
  e2e_click "${hourglass[@]}"
  sleep 0.5
  e2e_find_window
  read -r x0 y0 w h < <(e2e_geometry)
  [ "$w x $h" = "445 x 261" ] || e2e_fail "$desktop: the shaped window is $w x $h"
  e2e_window_state | grep -q HIDDEN && e2e_fail "$desktop: the shaped window is minimised"

  # Dragged by the face, with the left button.
  e2e_pointer $((x0 + 150)) $((y0 + 30))
  e2e_button down
  sleep 0.2
  e2e_pointer $((x0 + 180)) $((y0 + 50))
  sleep 0.1
  e2e_pointer $((x0 + 210)) $((y0 + 70))
  sleep 0.2
  e2e_button up
  sleep 0.3
  read -r x1 y1 _ _ < <(e2e_geometry)
  [ "$((x1 - x0)),$((y1 - y0))" = "60,40" ] ||
    e2e_fail "$desktop: a drag by 60,40 moved the window by $((x1 - x0)),$((y1 - y0))"
  e2e_menu Down # "Show window"
  captioned_with_frame "the shaped view"

  e2e_click "${maximize[@]}"
  sleep 0.5
  e2e_find_window
  local sw sh box
  read -r sw sh <<<"$E2E_SCREEN"
  read -r x y w h < <(e2e_geometry)
  [ "$x,$y $w x $h" = "0,0 $sw x $sh" ] || e2e_fail "$desktop: the black view is at $x,$y, $w x $h"
  e2e_window_state | grep -q FULLSCREEN || e2e_fail "$desktop: the black view is not full screen"
  # Nothing but the device shows on the black (the pointer over the device: sway
  # draws it into the screenshot).
  e2e_pointer $((sw / 2)) $((sh / 2))
  box=$(on_black)
  read -r w h <<<"$box"
  [ "$w" -le 449 ] && [ "$h" -le 265 ] || e2e_fail "$desktop: more than the device shows on black: $box"
  # The menu over it, and closed again: the device stays whole.
  e2e_focus
  e2e_key Escape
  sleep 0.6
  device_whole "with the menu over it"
  e2e_key Escape
  sleep 0.6
  device_whole "after the menu"
  e2e_menu Down # "Black background"
  captioned_with_frame "the black view"
  e2e_stop_app
}

# user_move DX DY: the window dragged by its title bar, as a user moves it.
user_move() {
  local x y t
  e2e_locate
  read -r x y _ _ <<<"$E2E_GEOMETRY"
  read -r _ _ t _ < <(e2e_frame)
  xdotool mousemove $((x + 120)) $((y - t / 2)) mousedown 1
  sleep 0.2
  xdotool mousemove_relative -- $(($1 / 2)) $(($2 / 2))
  sleep 0.1
  xdotool mousemove_relative -- $(($1 - $1 / 2)) $(($2 - $2 / 2))
  sleep 0.2
  xdotool mouseup 1
  sleep 0.5
}

# corner_kept AFTER WANT: the window's outer corner is WANT ("X Y") after AFTER.
corner_kept() {
  local now
  for _ in {1..30}; do
    e2e_find_window
    now=$(e2e_outer_corner)
    [ "$now" = "$2" ] && return
    sleep 0.1
  done
  e2e_fail "$desktop: after $1 the window's corner is at $now, not at $2 where the user left it"
}

moved() {
  if e2e_on_sway; then
    echo "note: $desktop places windows itself: no move by the user is kept there"
    return
  fi
  local start corner
  e2e_start "$build"
  start=$(e2e_outer_corner)
  user_move -150 -90
  corner=$(e2e_outer_corner)
  [ "$corner" != "$start" ] || e2e_fail "$desktop: the user's drag did not move the window"
  e2e_click "${minimize[@]}"
  sleep 0.5
  wmctrl -i -a "$E2E_WID" # the task bar's restore
  sleep 0.5
  corner_kept "minimising and restoring" "$corner"
  e2e_click "${hourglass[@]}"
  sleep 0.5
  corner_kept "the hourglass" "$corner"
  # The shaped window dragged by its face: the way back keeps where it went.
  local x0 y0
  read -r x0 y0 _ _ < <(e2e_geometry)
  e2e_pointer $((x0 + 150)) $((y0 + 30))
  e2e_button down
  sleep 0.2
  e2e_pointer $((x0 + 180)) $((y0 + 50))
  sleep 0.1
  e2e_pointer $((x0 + 210)) $((y0 + 70))
  sleep 0.2
  e2e_button up
  sleep 0.3
  read -r x0 y0 <<<"$corner"
  corner="$((x0 + 60)) $((y0 + 40))"
  corner_kept "the face's drag" "$corner"
  e2e_menu Down # "Show window"
  corner_kept "the shaped view" "$corner"
  e2e_click "${maximize[@]}"
  sleep 0.5
  e2e_menu Down # "Black background"
  corner_kept "the black view" "$corner"
  e2e_stop_app
}

# check_opaque WHEN: places of the captioned window's client area that only its
# background fills show the button face's grey.
check_opaque() {
  local x y shot p r g b
  e2e_locate
  read -r x y _ _ <<<"$E2E_GEOMETRY"
  shot=$(e2e_shot opaque)
  # The left and right margins beside the device, the end of the hint line, the bar's
  # lower edge.
  for p in "3 150" "461 150" "450 10" "200 334"; do
    read -r px py <<<"$p"
    read -r r g b < <(e2e_pixel "$shot" $((x + px)) $((y + py)))
    # 239 at 24 bits, 238 at 16 on some servers.
    [ $((r - 239)) -ge -3 ] && [ $((r - 239)) -le 3 ] && [ "$g" = "$r" ] && [ "$b" = "$r" ] ||
      e2e_fail "$desktop: $1, the window shows $r $g $b at $px,$py, not its grey"
  done
}

opaque() {
  e2e_start "$build"
  check_opaque "at the start"
  e2e_click "${hourglass[@]}"
  sleep 0.5
  e2e_find_window
  e2e_menu Down # "Show window"
  check_opaque "after the shaped view"
  e2e_stop_app
}

# on_black: the size of what shows on the black view's black.
on_black() { convert "$(e2e_shot black)" -fuzz 2% -trim -format '%w %h' info:; }

# device_whole WHEN: the whole device shows on the black view.
device_whole() {
  local w h
  read -r w h < <(on_black)
  [ "$w" -ge 440 ] && [ "$h" -ge 255 ] || e2e_fail "$desktop: $1, the black view shows $w x $h, not the device"
}

# sharpness FILE X Y W H: how much a region of a screenshot holds detail finer than
# two device pixels (0 for a picture drawn at half the resolution and doubled).
sharpness() {
  convert "$1" -crop "$4x$5+$2+$3" +repage \( +clone -sample 50% -sample 200% \) \
    -compose difference -composite -colorspace Gray -format '%[fx:int(1000*mean)]' info:
}

# At scale 2 and 1.5: the window that many times larger. At 2 it is drawn at the
# screen's resolution (sway 1.7 has XWayland draw at scale 1 and doubles its
# windows). At 1.5 Qt 6.4 on Wayland draws at 2 and the compositor scales down.
scale() {
  local s x y w h shot px py sharp
  for s in 2 1.5; do
    e2e_use_desktop "$desktop" "$s"
    e2e_start "$build"
    read -r x y w h < <(e2e_geometry)
    shot=$(e2e_shot "scaled$s")
    if e2e_on_sway; then
      # sway counts in logical pixels; the screenshot in the output's.
      [ "$w x $h" = "464 x 337" ] || e2e_fail "$desktop, scale $s: the window is $w x $h"
      [ "$(identify -format '%w %h' "$shot")" = "$(e2e_times 1024 "$s") $(e2e_times 768 "$s")" ] ||
        e2e_fail "$desktop, scale $s: the screenshot is $(identify -format '%w %h' "$shot")"
      px=$(e2e_times $((x + 10)) "$s") py=$(e2e_times $((y + 22)) "$s")
    else
      [ $((w - $(e2e_times 464 "$s"))) -ge -1 ] && [ $((w - $(e2e_times 464 "$s"))) -le 1 ] &&
        [ $((h - $(e2e_times 337 "$s"))) -ge -1 ] && [ $((h - $(e2e_times 337 "$s"))) -le 1 ] ||
        e2e_fail "$desktop, scale $s: the window is $w x $h"
      px=$((x + $(e2e_times 10 "$s"))) py=$((y + $(e2e_times 22 "$s")))
    fi
    [ "$s" = 2 ] || continue
    sharp=$(sharpness "$shot" "$px" "$py" 890 522)
    if [ "$desktop" = sway-xwayland ]; then
      echo "note: $desktop, scale 2: drawn at scale 1 and doubled by sway (sharpness $sharp)"
    else
      # Drawn at scale 1 and doubled it would be 0; drawn at scale 2 it is 9 or 10.
      [ "$sharp" -ge 5 ] || e2e_fail "$desktop, scale 2: the window is not drawn sharp ($sharp)"
    fi
  done
  e2e_stop_app
}

scenarios=${*:-centred keys close views scale}
for scenario in $scenarios; do
  "$scenario"
  echo "ok: $desktop, $scenario"
done
echo "PASS ($desktop): $scenarios"
