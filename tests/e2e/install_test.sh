#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The desktop install puts a runnable program directory, a valid menu entry, the
# icon in the user's hicolor theme and valid AppStream metadata under the user's
# data directory; uninstalling removes exactly that and leaves the settings alone.
# The menu entry names the program right whatever the install path holds (%, $,
# quotes, backslashes), and the desktop's launcher starts it.
source "$(dirname "$0")/lib.sh"
build=$1
tool="$(dirname "$0")/../../tools/install-desktop.sh"
export XDG_DATA_HOME="$E2E_TMP/data"
mkdir -p "$XDG_DATA_HOME"
"$tool" "$build" >/dev/null || e2e_fail "install failed"
"$tool" "$build" >/dev/null || e2e_fail "installing again failed"

entry="$XDG_DATA_HOME/applications/org.example.velmora_zolt.desktop"
desktop-file-validate "$entry" || e2e_fail "invalid desktop entry"
grep -qx "Icon=velmora-zolt" "$entry" || e2e_fail "the entry does not name the themed icon"
dir="$XDG_DATA_HOME/velmora-zolt"
grep -q "^Exec=\"$dir/LK-Zolt\"" "$entry" || e2e_fail "the entry does not start the installed program"
for size in 48 64 128 256; do
  icon="$XDG_DATA_HOME/icons/hicolor/${size}x${size}/apps/velmora-zolt.png"
  [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}" ] ||
    e2e_fail "no ${size} px icon in the theme"
done
grep -q '<svg' "$XDG_DATA_HOME/icons/hicolor/scalable/apps/velmora-zolt.svg" ||
  e2e_fail "no scalable icon in the theme"
metainfo="$XDG_DATA_HOME/metainfo/org.example.velmora_zolt.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >"$E2E_TMP/appstream.log" 2>&1 ||
  e2e_fail "invalid AppStream metadata: $(cat "$E2E_TMP/appstream.log")"
grep -q '<release version="1.0.0" date="' "$metainfo" || e2e_fail "no release in the metadata"

e2e_start_x
e2e_start_app "$dir"
e2e_stop_app
settings=$(cat "$(e2e_settings_file)")

"$tool" --uninstall >/dev/null || e2e_fail "uninstall failed"
left=$(cd "$XDG_DATA_HOME" && find . -mindepth 1)
[ -z "$left" ] || e2e_fail "left behind after uninstall: $left"
[ "$(cat "$(e2e_settings_file)")" = "$settings" ] || e2e_fail "uninstall touched the settings"

# Files of other programs in the same directories stay, and so do their directories.
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_DATA_HOME/icons/hicolor/48x48/apps"
touch "$XDG_DATA_HOME/applications/other.desktop" "$XDG_DATA_HOME/icons/hicolor/48x48/apps/other.png"
before=$(cd "$XDG_DATA_HOME" && find . | sort)
"$tool" "$build" >/dev/null || e2e_fail "install beside other programs failed"
"$tool" --uninstall >/dev/null || e2e_fail "uninstall beside other programs failed"
after=$(cd "$XDG_DATA_HOME" && find . | sort)
[ "$after" = "$before" ] || e2e_fail "uninstall changed other programs' files: $(diff <(echo "$before") <(echo "$after"))"
# exec_program ENTRY: the program that Exec= names, read by the desktop-entry rules:
# one quoted argument; the string value's escapes first, then the quoted argument's
# (\", \`, \$, \\), then %% as %. Any other % is a field code the launcher replaces.
exec_program() {
  local v s="" out="" i c
  v=$(sed -n 's/^Exec=//p' "$1")
  [ "${v:0:1}" = '"' ] && [ "${v: -1}" = '"' ] || { echo "not one quoted argument: $v"; return; }
  v=${v:1:${#v}-2}
  for ((i = 0; i < ${#v}; i++)); do
    c=${v:i:1}
    if [ "$c" = '\' ]; then
      i=$((i + 1))
      case ${v:i:1} in
        s) c=' ' ;; n) c=$'\n' ;; t) c=$'\t' ;; r) c=$'\r' ;; '\') c='\' ;;
        *) echo "invalid escape \\${v:i:1}"; return ;;
      esac
    fi
    s+=$c
  done
  for ((i = 0; i < ${#s}; i++)); do
    c=${s:i:1}
    case $c in
      '\') i=$((i + 1)); c=${s:i:1} ;;
      '"' | '`' | '$') echo "unescaped $c in the quotes"; return ;;
      %) i=$((i + 1)); [ "${s:i:1}" = % ] || { echo "field code %${s:i:1}"; return; } ;;
    esac
    out+=$c
  done
  echo "$out"
}

# Install paths with what the rules escape: the entry names the installed program.
# A real launcher (GLib's) starts it; it cannot for a path with %: GLib 2.74 looks for
# the program before it reads %% as %, finds none and ignores the entry.
for data in "$E2E_TMP/data 100%u" "$E2E_TMP/data \$HOME \\ \" \`x"; do
  export XDG_DATA_HOME=$data
  "$tool" "$build" >/dev/null || e2e_fail "install into '$data' failed"
  entry="$XDG_DATA_HOME/applications/org.example.velmora_zolt.desktop"
  desktop-file-validate "$entry" || e2e_fail "invalid desktop entry in '$data'"
  program=$(exec_program "$entry")
  [ "$program" = "$data/velmora-zolt/LK-Zolt" ] ||
    e2e_fail "in '$data' the entry names '$program': $(grep '^Exec=' "$entry")"
  if [[ $data != *%* ]]; then
    gio launch "$entry" >"$E2E_TMP/gio.log" 2>&1 || e2e_fail "gio launch failed: $(cat "$E2E_TMP/gio.log")"
    started=
    for _ in {1..100}; do
      for w in $(xdotool search --onlyvisible --name '^Velmora-Zolt Simulator$' 2>/dev/null); do
        pid=$(xdotool getwindowpid "$w")
        [ "$(readlink "/proc/$pid/exe")" = "$program" ] && started=$pid
      done
      [ -n "$started" ] && break
      sleep 0.1
    done
    [ -n "$started" ] || e2e_fail "the menu entry in '$data' did not start the installed program"
    kill -TERM "$started"
  fi
  "$tool" --uninstall >/dev/null || e2e_fail "uninstall from '$data' failed"
done
echo "PASS: installed, validated, started from $dir, and removed without a trace; paths with % \$ \\ \" \` in the menu entry"
