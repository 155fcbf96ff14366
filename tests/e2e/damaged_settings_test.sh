#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Damaged settings files: the program starts on each one without a message, runs
# after the start click, and leaves the file as expected: untouched where the start
# writes only what it read, repaired only in the keys the start writes.
source "$(dirname "$0")/lib.sh"
build=$1
e2e_start_x

# A store after some games: a high score in each table and three saved slots.
# $1: rank 1 of table A (default: ABC 120), $2: rank 1 of table B (BOB 45), $3: slot 1.
after_games() {
  local a=${1:-'Score1=120\nName1=ABC\nStamp1=2151177\n'}
  local b=${2:-'Score1=45\nName1=BOB\nStamp1=2191216\n'}
  local slot=${3:-'Slot_1=00606200418000100100\nStamp1=1911349\n'}
  local n empty=""
  for n in 3 4 5; do empty+="Score$n=0\nName$n=...\nStamp$n=0\n"; done
  printf '%b' '[General]\nViewed=210\n[Setup]\nExtended HiScore=1\nBrightness=1\n' \
    'Use DirectionKeys=1\n[Alarm]\nActive=1\nHora=7\nMinuto=30\n' \
    '[HiScores]\nGameA=120\nGameB=45\n[Extended_HiScores_A]\n' "$a" \
    'Score2=80\nName2=ZOE\nStamp2=2161268\n' "$empty" '[Extended_HiScores_B]\n' "$b" \
    'Score2=0\nName2=...\nStamp2=0\n' "$empty" '[State]\n' "$slot" \
    'Slot_2=00501100519600000110\nStamp2=1941350\nSlot_3=00629800611000100100\nStamp3=1831355\n'
}

binary_junk() {
  local junk="" o
  RANDOM=11
  for _ in {1..3000}; do
    printf -v o '\\%03o' $((RANDOM % 256))
    junk+=$o
  done
  printf '%b\n' "$junk"
}

megabyte() { head -c 1048576 /dev/zero | tr '\0' "$1"; }

# Each case writes the damaged file to $1 and what the start leaves to $2 (the same
# when the start writes only values it read unchanged).
case_truncated() {
  after_games | head -c 553 >"$1"  # in the middle of slot 2
  cp "$1" "$2"
}
case_junk() {
  after_games | sed -n '1,6p' >"$1"
  binary_junk >>"$1"
  after_games | sed '1,6d' >>"$1"
  cp "$1" "$2"
}
case_megabyte_value() {
  { after_games '' '' "Slot_1=$(megabyte 1)\nStamp1=1911349\n"; echo "Name9=$(megabyte N)"; } >"$1"
  cp "$1" "$2"
}
case_nul() {
  after_games 'Score1=120\nName1=A\0C\nStamp1=2151177\n\0\0\0\n' | sed 's/^Hora=7/&\x0\x0/' >"$1"
  cp "$1" "$2"
}
case_invalid_utf8() {
  after_games '' 'Score1=45\nName1=\xff\xfe\nStamp1=2191216\n[\xc3\x28]\n\xe2\x82=\xa0\xa1\n' >"$1"
  cp "$1" "$2"
}
case_duplicates() {
  { after_games; printf '[Alarm]\nHora=9\n[HiScores]\nGameA=7\nGameA=130\n'; } >"$1"
  cp "$1" "$2"
}
case_crlf() {
  after_games | sed 's/$/\r/' >"$1"
  cp "$1" "$2"
}
case_huge_numbers() {
  after_games | sed -e 's/^Brightness=1/Brightness=-1/' -e 's/^Hora=7/Hora=-7/' \
    -e 's/^GameA=120/GameA=99999999999999999999/' -e 's/^Minuto=30/Minuto=1000000000000000000000/' \
    -e 's/^Extended HiScore=1/Extended HiScore=-99999999999999999999/' >"$1"
  sed 's/^Brightness=-1/Brightness=0/' "$1" >"$2"
}
case_sections_without_keys() {
  printf '[General]\nViewed=210\n[Setup]\n[Alarm]\n[HiScores]\n[Extended_HiScores_A]\n[State]\n' >"$1"
  # The brightness is written back, and the records found missing zero both high scores.
  printf '%s\n' '[General]' 'Viewed=210' '[Setup]' 'Brightness=0' '[Alarm]' '[HiScores]' \
    'GameA=0' 'GameB=0' '[Extended_HiScores_A]' '[State]' >"$2"
}
case_stamped_out_of_range() {
  after_games 'Score1=1500\nName1=ABC\nStamp1=2211215\n' 'Score1=45\nName1=BOBBY\nStamp1=2801526\n' \
    'Slot_1=00601300400000100100\nStamp1=1801336\n' >"$1"  # slot 1: no pause between phases
  cp "$1" "$2"
}

# Not damaged, but kept elsewhere and linked in, as dotfile managers do: the start
# writes through the link, which stays.
case_linked() {
  mkdir -p "$E2E_TMP/dotfiles"
  after_games >"$E2E_TMP/dotfiles/vz.ini"
  ln -s "$E2E_TMP/dotfiles/vz.ini" "$1"
  cp "$1" "$2"
}

cases=(truncated junk megabyte_value nul invalid_utf8 duplicates crlf huge_numbers
  sections_without_keys stamped_out_of_range linked)
file=$(e2e_settings_file)
for c in "${cases[@]}"; do
  rm -f "$file"
  "case_$c" "$file" "$E2E_TMP/expected"
  linked=$([ -L "$file" ] && echo 1 || true)
  e2e_start "$build"
  sleep 0.5
  kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "$c: the program ended: $(cat "$E2E_TMP/app.log")"
  windows=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null | wc -l)
  [ "$windows" -eq 1 ] || e2e_fail "$c: $windows windows (a message?)"
  kill -TERM "$E2E_APP_PID"
  wait "$E2E_APP_PID" 2>/dev/null
  cmp "$E2E_TMP/expected" "$file" || e2e_fail "$c: the file is not as expected"
  [ -z "$linked" ] || [ -L "$file" ] || e2e_fail "$c: the link was replaced by a file"
  echo "$c: started, file as expected ($(stat -c %s "$file") bytes)"
done
echo "PASS: ${#cases[@]} damaged settings files"
