#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Keys on a real desktop: a held key gives one press and its release comes when it
# is let go, at the X server's default auto-repeat rate and at a fast one; the
# main-row 1, 2 and 3 act by their place on US, French and German layouts, with or
# without Shift; Q and P go by the letter on the key, and on Russian and Greek
# layouts by the Latin letter on it; typed codes by the character typed.
# Usage: desktop_keys_test.sh BUILD_DIR [PART...], PART one of held-default,
# held-fast (a held key at the X server's default repeat rate and at a fast one),
# latin and other-scripts (the layouts); all of them by default.
source "$(dirname "$0")/lib.sh"
build=$1
shift
parts=${*:-held-default held-fast latin other-scripts}
e2e_start_x
# Under openbox unless told otherwise (keys_bare_test.sh runs it without one).
desktop=${E2E_DESKTOPS:-openbox}
e2e_use_desktop "$desktop"
# GAME A and GAME B show their best scores while held, TIME the alarm time: a
# time far from the time of day.
hour=$((($(date +%-H) + 6) % 24))
e2e_settings "[General]
Viewed=210
[Setup]
Use DirectionKeys=1
[Alarm]
Active=1
Hora=$hour
Minuto=30
[HiScores]
GameA=123
GameB=456
[Extended_HiScores_A]
Stamp1=0
Stamp2=0
Stamp3=0
Stamp4=0
Stamp5=0"

# game_mark N: dark pixels of the GAME A (1) or GAME B (2) mark.
game_mark() {
  local shot ox oy
  shot=$(e2e_shot "mark$RANDOM" 0.2)
  read -r ox oy < <(e2e_device_origin)
  if [ "$1" = 1 ]; then e2e_dark_pixels "$shot" $((ox + 127)) $((oy + 185)) 29 7
  else e2e_dark_pixels "$shot" $((ox + 289)) $((oy + 185)) 29 7; fi
}

# digits_region: "X Y W H" of the display's digits on the screen.
digits_region() { read -r ox oy < <(e2e_device_origin); echo $((ox + 210)) $((oy + 64)) 60 22; }

# same_digits A B: whether two screenshots show the same digits.
same_digits() {
  local dx dy dw dh
  read -r dx dy dw dh < <(digits_region)
  [ "$(e2e_changed_pixels "$1" "$2" "$dx" "$dy" "$dw" "$dh")" -eq 0 ]
}

# held RATE: held keys at that auto-repeat rate ("default", or "DELAY RATE").
held() {
  local rate=$1 n best held at move key want clock early late after
  if [ "$rate" = default ]; then xset r on; xset r rate; else xset r rate $rate; fi

  # GAME A and GAME B held: the best score stays up and the game starts only when
  # the key is let go.
  for n in 1 2; do
    e2e_start "$build"
    xdotool keydown "$n"
    best=$(e2e_shot "best$RANDOM" 0.3)
    held=$(e2e_shot "held$RANDOM" 1.2)
    same_digits "$best" "$held" || e2e_fail "rate $rate: game $n started while its key was held"
    [ "$(game_mark "$n")" -gt 15 ] || e2e_fail "rate $rate: no game $n mark while its key is held"
    xdotool keyup "$n"
    same_digits "$best" "$(e2e_shot "playing$RANDOM" 0.5)" &&
      e2e_fail "rate $rate: game $n did not start on release"

    # The stretcher steps once for a held key, whichever way it is held.
    at=$(e2e_stretcher_at)
    [ "$at" = 1 ] || e2e_fail "rate $rate: the game starts with the bearers at $at"
    for move in "p 2" "Right 3" "q 2" "Left 1"; do
      read -r key want <<<"$move"
      at=$(e2e_step "$key" 1.5 "$at")
      [ "$at" = "$want" ] || e2e_fail "rate $rate: holding $key put the bearers at $at, not $want"
    done
  done

  # TIME held shows the alarm time until it is let go.
  e2e_start "$build"
  clock=$(e2e_shot "clock$RANDOM" 0.2)
  xdotool keydown 3
  early=$(e2e_shot "early$RANDOM" 0.3)
  late=$(e2e_shot "late$RANDOM" 1.2)
  xdotool keyup 3
  after=$(e2e_shot "after$RANDOM" 0.5)
  same_digits "$clock" "$early" && e2e_fail "rate $rate: TIME pressed did not show the alarm time"
  same_digits "$early" "$late" || e2e_fail "rate $rate: the alarm time went while TIME was held"
  same_digits "$late" "$after" && e2e_fail "rate $rate: the clock did not come back after TIME"
  echo "ok: held keys at rate $rate"
  xset r rate
}

# latin: the main-row digits by place (the unshifted and the shifted symbol of the
# key), and Q and P by the letter on the key.
latin() {
  local row layout plain shifted sym at best
  # GAME A's best score, as it shows while its key is held.
  e2e_start "$build"
  xdotool keydown 1
  best=$(e2e_shot "best$RANDOM" 0.3)
  xdotool keyup 1
  for row in "us 1 exclam" "fr ampersand 1" "de 1 exclam"; do
    read -r layout plain shifted <<<"$row"
    setxkbmap "$layout"
    for sym in "$plain" "$shifted"; do
      e2e_start "$build"
      xdotool key "$sym"
      [ "$(game_mark 1)" -gt 15 ] && ! same_digits "$best" "$(e2e_shot "game$RANDOM" 0.5)" ||
        e2e_fail "$layout: the main-row 1 as '$sym' did not start Game A"
    done
    # Q and P by the letter on the key: on a French keyboard Q is where A is on a US one.
    at=$(e2e_stretcher_at)
    xdotool key a
    [ "$(e2e_stretcher_at)" = "$at" ] || e2e_fail "$layout: A moved the bearers"
    [ "$(e2e_step p 0.1 "$at")" = 2 ] || e2e_fail "$layout: P did not move the bearers"
    [ "$(e2e_step q 0.1 2)" = 1 ] || e2e_fail "$layout: Q did not move the bearers"
    echo "ok: $layout"
  done
}

# other_scripts: layouts without Latin letters (Russian, Greek): Q and P are the
# keys with Q and P in the layout's Latin group, or at the places of a US keyboard
# where it has none. Keys go by keycode (for a letter the layout lacks, xdotool
# would borrow a spare key): 24 and 33 are Q and P on a US keyboard, 38 its A; on a
# French one 38 is Q. Then the hidden window's code, by the characters typed.
other_scripts() {
  local row layout q p other at ox oy windows
  for row in "ru 24 33 38" "gr 24 33 38" "ru,fr 38 33 24" "gr,us 24 33 38"; do
    read -r layout q p other <<<"$row"
    setxkbmap -layout "$layout"
    e2e_start "$build"
    xdotool key 10
    [ "$(game_mark 1)" -gt 15 ] || e2e_fail "$layout: the main-row 1 did not start Game A"
    at=$(e2e_stretcher_at)
    xdotool key "$other"
    [ "$(e2e_stretcher_at)" = "$at" ] || e2e_fail "$layout: the key $other moved the bearers"
    [ "$(e2e_step "$p" 0.1 "$at")" = 2 ] || e2e_fail "$layout: the key $p (P) did not move the bearers"
    [ "$(e2e_step "$q" 0.1 2)" = 1 ] || e2e_fail "$layout: the key $q (Q) did not move the bearers"
    echo "ok: $layout"
  done

  # The hidden window's code goes by the characters typed, on a French layout too.
  setxkbmap fr
  e2e_start "$build"
  read -r ox oy < <(e2e_device_origin)
  xdotool mousemove $((ox + 384)) $((oy + 108)) click 1
  sleep 0.3
  xdotool type --delay 80 rox
  sleep 1
  windows=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" | wc -l)
  [ "$windows" -ge 2 ] || e2e_fail "fr: the typed code did not open the picture window"
  setxkbmap us
}

for part in $parts; do
  case $part in
    held-default) held default ;;
    held-fast) held "200 50" ;;
    latin) latin ;;
    other-scripts) other_scripts ;;
    *) e2e_fail "no part $part" ;;
  esac
done
echo "PASS ($desktop): $parts"
