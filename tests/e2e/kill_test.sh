#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program killed with SIGKILL at random moments while it writes its settings:
# brightness toggles, a slot save, a name entered for a high score. After each kill
# the file reads back with either the old or the new values, and no temporary file
# is left beside it. Usage: kill_test.sh BUILD_DIR [KILLS]; KILLS, or else VZ_KILLS,
# sets the number of kills (30 by default; ./dev soak runs 1,000), VZ_KILL_SEED the
# random seed (printed, so a run can be repeated).
source "$(dirname "$0")/lib.sh"
build=$1
kills=${2:-${VZ_KILLS:-30}}
seed=${VZ_KILL_SEED:-$$}
RANDOM=$seed
echo "seed $seed (VZ_KILL_SEED=$seed repeats the run)"
e2e_start_x
file=$(e2e_settings_file)
dir=$(dirname "$file")

# A store of some size, so that each write takes a while: a table, three slots and
# many sections the program does not know, which every write must keep as they are.
{
  printf '[General]\nViewed=210\n\n[Setup]\nBrightness=0\n\n[HiScores]\nGameA=0\nGameB=0\n\n'
  for t in A B; do
    printf '[Extended_HiScores_%s]\n' $t
    for r in 1 2 3 4 5; do printf 'Score%s=0\nName%s=...\nStamp%s=0\n' $r $r $r; done
    printf '\n'
  done
  printf '[State]\n'
  for n in 1 2 3; do printf 'Stamp%s=\nSlot_%s=\n' $n $n; done
  printf '\n'
  for s in {1..400}; do
    printf '[Filler%s]\n' "$s"
    for k in {1..20}; do printf 'key%s=value %s of section %s, kept as it is\n' "$k" "$k" "$s"; done
    printf '\n'
  done
} >"$file"
filler_sum() { sed -n '/^\[Filler/,$p' "$file" | md5sum; }
filler=$(filler_sum)

# press KEYS...: keys to the main window.
press() { e2e_key_to "$E2E_WID" "$@" 2>/dev/null; }

# open_dialog TITLE KEYS...: presses KEYS in the main window until a dialog with that
# title opens. On a loaded machine a key or the start click is lost now and then:
# three tries, each closing whatever other dialog opened instead and clicking the
# start picture's place again (on the started device that click does nothing).
open_dialog() {
  local title=$1 id try
  shift
  for try in 1 2 3; do
    [ "$try" = 1 ] || e2e_click 200 100
    press "$@"
    e2e_dialog "$title" 8 >/dev/null && return 0
    for id in $(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null); do
      [ "$id" != "$E2E_WID" ] && xdotool windowfocus --sync "$id" key Return 2>/dev/null
    done
  done
  e2e_shot no-dialog >/dev/null
  e2e_fail "kill $i: no dialog \"$title\" after $* three times"
}

dump() { "$build/tests/vz_store_dump" "$file"; }

# kill_within MS: SIGKILL at a random moment of the next MS milliseconds.
kill_within() {
  local us=$((RANDOM * 32768 + RANDOM))
  sleep "$(printf '0.%06d' $((us % ($1 * 1000))))"
  kill -KILL "$E2E_APP_PID" 2>/dev/null
  wait "$E2E_APP_PID" 2>/dev/null
  E2E_APP_PID=
}

# same_except PATTERN: the file's keys equal those before the write, except the
# keys that match PATTERN.
same_except() {
  diff <(grep -Ev "$1" <<<"$before") <(grep -Ev "$1" <<<"$after") >"$E2E_TMP/diff"
}

kinds=(brightness slot name)
count=(0 0 0)
for i in $(seq "$kills"); do
  k=$((RANDOM % 3))
  kind=${kinds[$k]}
  count[$k]=$((count[k] + 1))
  case $kind in
    brightness)
      e2e_start "$build"
      read -r x y _ _ < <(e2e_geometry)
      before=$(dump)
      # The bar's brightness button, clicked again and again.
      xdotool mousemove $((x + 377)) $((y + 310)) click --repeat 40 --delay 15 1 &
      clicker=$!
      kill_within 600
      kill "$clicker" 2>/dev/null
      wait "$clicker" 2>/dev/null
      after=$(dump)
      same_except '^\[Setup\] Brightness=' || e2e_fail "kill $i ($kind): other keys changed: $(cat "$E2E_TMP/diff")"
      grep -Eq '^\[Setup\] Brightness=[01]$' <<<"$after" || e2e_fail "kill $i ($kind): brightness lost"
      ;;
    slot)
      e2e_start "$build"
      before=$(dump)
      open_dialog "SAVE Game" 1 F11  # Game A, then F11 saves it
      E2E_DONT_WAIT=1 e2e_answer "SAVE Game" 2 Return
      kill_within 80
      after=$(dump)
      same_except '^(\[State\] (Slot_|Stamp)2=|stamps State 2 )' ||
        e2e_fail "kill $i ($kind): other keys changed: $(cat "$E2E_TMP/diff")"
      if ! same_except '^$'; then
        grep -q '^stamps State 2 ok$' <<<"$after" || e2e_fail "kill $i ($kind): slot 2 torn"
      fi
      ;;
    name)
      e2e_start "$build" /CHEAT_BAS
      # Game A with the bearers away from the first catch point, one life left and a
      # score above every earlier one: the first jumper falls and the score takes rank 1.
      # Counted by these kills alone, it stays within the 999 a score can reach.
      score=$((10 + count[2]))
      press 1 p
      open_dialog "Velmora-Zolt Simulator" z
      e2e_answer "Velmora-Zolt Simulator" text:1 Return
      open_dialog "Velmora-Zolt Simulator" x
      e2e_answer "Velmora-Zolt Simulator" text:$score Return
      e2e_answer "New high score!" ctrl+a text:kil Return
      e2e_dialog "Name confirmation:" >/dev/null || e2e_fail "no name confirmation"
      before=$(dump)
      E2E_DONT_WAIT=1 e2e_answer "Name confirmation:" alt+y
      kill_within 80
      after=$(dump)
      same_except '^(\[Extended_HiScores_A\]|stamps Extended_HiScores_A )' ||
        e2e_fail "kill $i ($kind): other keys changed: $(cat "$E2E_TMP/diff")"
      grep -q '^stamps Extended_HiScores_A ok$' <<<"$after" || e2e_fail "kill $i ($kind): table A torn"
      if ! same_except '^$'; then
        grep -q '^\[Extended_HiScores_A\] Name1=KIL$' <<<"$after" &&
          grep -q "^\\[Extended_HiScores_A\\] Score1=$score\$" <<<"$after" ||
          e2e_fail "kill $i ($kind): table A holds neither the old nor the new entry:" \
            "$(diff <(echo "$before") <(echo "$after"))"
      fi
      ;;
  esac
  [ "$(filler_sum)" = "$filler" ] || e2e_fail "kill $i ($kind): the other sections changed"
  left=$(find "$dir" -mindepth 1 ! -name "$(basename "$file")")
  [ -z "$left" ] || e2e_fail "kill $i ($kind): left behind: $left"
done
echo "PASS: $kills kills (brightness ${count[0]}, slot save ${count[1]}, name ${count[2]}):" \
  "the file always held the old or the new values, no temporary file was left"
