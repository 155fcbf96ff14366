#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package as a player gets it: installed with apt-get, then started and
# played by two ordinary users at once from the read-only /usr, each with settings of
# their own in their own ~/.config; purging leaves no file of the package behind.
# Runs as root (it installs into the system and makes the users); the screen reader
# of the end-to-end tests comes from BUILD_DIR.
# Usage: tests/package/package_test.sh BUILD_DIR PACKAGE.deb
source "$(dirname "$0")/../e2e/lib.sh"
deb=$(realpath "$2")
[ "$(id -u)" = 0 ] || e2e_fail "the package test installs the package: run it as root"
trap 'e2e_cleanup; dpkg -s velmora-zolt >/dev/null 2>&1 && apt-get purge -y -q velmora-zolt >/dev/null' EXIT

DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >"$E2E_TMP/apt.log" 2>&1 ||
  e2e_fail "apt-get install failed: $(tail -5 "$E2E_TMP/apt.log")"
[ -x /usr/games/velmora-zolt ] || e2e_fail "no /usr/games/velmora-zolt"
dpkg -L velmora-zolt >"$E2E_TMP/files"

players=(vzplayer1 vzplayer2)
for p in "${players[@]}"; do
  id "$p" >/dev/null 2>&1 || useradd --create-home --shell /bin/sh "$p"
  rm -rf "/home/$p/.config"
done
settings_of() { echo "/home/$1/.config/Lumatik/Velmora-Zolt Simulator.ini"; }

e2e_start_x
unset XDG_CONFIG_HOME # each player's own ~/.config
for p in "${players[@]}"; do
  xhost "+SI:localuser:$p" >/dev/null
  # The program as that user would start it from a terminal, with the same pid, so
  # that its windows are found by it.
  mkdir -p "$E2E_TMP/$p"
  cat >"$E2E_TMP/$p/LK-Zolt" <<WRAPPER
#!/bin/sh
exec setpriv --reuid=$p --regid=$p --init-groups env -i HOME=/home/$p USER=$p LOGNAME=$p \
  PATH=/usr/local/bin:/usr/bin:/bin:/usr/games DISPLAY=$DISPLAY SDL_AUDIODRIVER=dummy velmora-zolt "\$@"
WRAPPER
  chmod +x "$E2E_TMP/$p/LK-Zolt"
done
touch "$E2E_TMP/before-play"
sleep 1 # a change within the same second as the stamp still shows

# The second player starts at the same time as the first, on the same screen.
"$E2E_TMP/vzplayer2/LK-Zolt" >"$E2E_TMP/player2.log" 2>&1 &
second=$!
e2e_start_app "$E2E_TMP/vzplayer1"
# Both windows open centred, one over the other, and a new user's first start (its
# font cache) makes either come up last: once the second player's is up, the first
# player's is raised, so that the clicks below reach it.
first=$E2E_WID
E2E_APP_PID=$second e2e_wait_for_window
E2E_WID=$first
xdotool windowraise "$E2E_WID"
e2e_focus
# The boxed device; the first start's joystick notice comes with it. A click that
# comes too early is lost: clicked again.
for _ in 1 2 3; do
  e2e_click 200 100
  e2e_dialog "Velmora-Zolt Simulator" 5 >/dev/null && break
done
e2e_answer "Velmora-Zolt Simulator" Return
for _ in {1..20}; do e2e_covered || break; sleep 0.1; done
e2e_covered && e2e_fail "the device is still boxed"

# A game lost on purpose enters the empty table under a name.
e2e_key_to "$E2E_WID" 1
e2e_answer "New high score!" ctrl+a text:abc Return
e2e_answer "Name confirmation:" alt+y
file1=$(settings_of vzplayer1)
grep -q '^Name1=ABC' "$file1" || e2e_fail "the high score's name is not in the player's settings"

# A game saved into slot 2.
sleep 2
e2e_key_to "$E2E_WID" 1
sleep 1
e2e_key_to "$E2E_WID" F11
e2e_answer "SAVE Game" 2 Return
grep -Eq '^Slot_2=.+' "$file1" || e2e_fail "the saved game is not in the player's settings"

file2=$(settings_of vzplayer2)
kill -0 "$second" 2>/dev/null || e2e_fail "the second player's program ended: $(cat "$E2E_TMP/player2.log")"
[ -f "$file2" ] || e2e_fail "the second player has no settings file"
grep -q 'ABC' "$file2" && e2e_fail "the second player's settings hold the first one's name"
for p in "${players[@]}"; do
  f=$(settings_of "$p")
  [ "$(stat -c %U "$f")" = "$p" ] || e2e_fail "$f is not $p's"
  [ "$(stat -c %a "$(dirname "$f")")" = 700 ] || e2e_fail "$(dirname "$f") is open to other users"
done
e2e_stop_app
e2e_stop "$second"

changed=$(find /usr \( -newer "$E2E_TMP/before-play" -o -cnewer "$E2E_TMP/before-play" \) -print)
[ -z "$changed" ] || e2e_fail "playing changed /usr: $changed"

DEBIAN_FRONTEND=noninteractive apt-get purge -y -q velmora-zolt >"$E2E_TMP/apt.log" 2>&1 ||
  e2e_fail "apt-get purge failed: $(tail -5 "$E2E_TMP/apt.log")"
while IFS= read -r f; do
  [ -d "$f" ] && continue
  [ -e "$f" ] || [ -L "$f" ] && e2e_fail "left after purge: $f"
done <"$E2E_TMP/files"
[ ! -e /usr/share/velmora-zolt ] || e2e_fail "left after purge: /usr/share/velmora-zolt"
echo "PASS: installed, played by two users with settings of their own, /usr untouched, purged clean"
