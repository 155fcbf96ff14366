#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Under a window manager: the window asks for a title bar with the close function
# alone and a size that cannot change; every close request (Alt+F4, the task bar's Close) asks the exit
# question, in clock mode, during a game and with a dialog open. No keeps the
# program running as it was; Yes ends it; nothing plays on unseen and no game is
# recorded that nobody played.
source "$(dirname "$0")/lib.sh"
build=$1
e2e_start_x
e2e_start_wm

# Motif hints: the functions move, resize and close, not minimise or maximise
# (KWin offers no way to close a window without the close function, mutter no
# Alt+F4); a title bar and a border; minimum size equal to the maximum.
e2e_start "$build"
read -r flags functions decorations _ < <(xprop -id "$E2E_WID" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ,)
[ $((functions & 0x20)) != 0 ] && [ $((functions & 0x18)) = 0 ] && [ $((flags & 2)) != 0 ] &&
  [ $((decorations & 0xa)) = 10 ] || e2e_fail "Motif hints are $flags $functions $decorations"
xprop -id "$E2E_WID" WM_NORMAL_HINTS | grep -q 'minimum size: 464 by 337' &&
  xprop -id "$E2E_WID" WM_NORMAL_HINTS | grep -q 'maximum size: 464 by 337' ||
  e2e_fail "the window's size is not fixed"
actions=$(xprop -id "$E2E_WID" _NET_WM_ALLOWED_ACTIONS)
echo "$actions" | grep -Eq 'RESIZE|MAXIMIZE' && e2e_fail "the window manager may resize it: $actions"

question() { xdotool search --onlyvisible --name '^exit$' 2>/dev/null | head -n1; }

# close HOW: a close request as the window manager sends it.
close() {
  case $1 in
    alt-f4) e2e_focus; xdotool key alt+F4 ;;
    taskbar) wmctrl -i -c "$E2E_WID" ;;
  esac
  for _ in {1..40}; do [ -n "$(question)" ] && return 0; sleep 0.05; done
  e2e_fail "$where, $1: no exit question"
}

score_file_game_a() { sed -n 's/^GameA=//p' "$(e2e_settings_file)"; }

# Alt+F4 goes to the focused window, which is the dialog while one is open.
for case in "clock alt-f4" "clock taskbar" "game alt-f4" "game taskbar" "dialog taskbar"; do
  read -r where how <<<"$case"
  e2e_start "$build"
  case $where in
    game) xdotool key --window "$E2E_WID" 1; sleep 3 ;; # jumpers on their way
    dialog) e2e_menu Down Down Down Down Down Down Right Up ;; # Options, Input...
  esac
  windows=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" | wc -l)
  [ "$where" != dialog ] || [ "$windows" -ge 2 ] || e2e_fail "the input dialog did not open"

  # No: the question goes and everything is as it was.
  close "$how"
  q=$(question)
  if [ "$where" = game ]; then
    # The game waits while the question is up.
    [ "$(e2e_face_changes 1.0)" -eq 0 ] || e2e_fail "the game went on behind the question"
  fi
  xdotool windowactivate --sync "$q" key Escape
  sleep 0.5
  kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "$where, $how: No ended the program"
  now=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" | wc -l)
  [ "$now" = "$windows" ] || e2e_fail "$where, $how: $now windows up after No, $windows before"
  if [ "$where" = game ]; then
    [ "$(e2e_face_changes 1.5)" -gt 20 ] || e2e_fail "the game did not go on after No"
  fi

  # Yes: the program ends at once, without a result for the game.
  close "$how"
  xdotool windowactivate --sync "$(question)" key Return
  for _ in {1..40}; do kill -0 "$E2E_APP_PID" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$E2E_APP_PID" 2>/dev/null && e2e_fail "$where, $how: Yes did not end the program"
  [ "$(score_file_game_a)" = 0 ] || e2e_fail "$where, $how: a score was recorded"
  echo "ok: $where, $how"
done
echo "PASS: title bar alone, fixed size; every close request asks the exit question"
