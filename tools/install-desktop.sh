#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the built program for the current user, the freedesktop way: the program
# directory under the user's data directory, a menu entry, the icon in the user's
# hicolor icon theme and the AppStream metadata. Every file and directory it adds
# is listed in the program directory, so that --uninstall removes exactly those
# (and the settings, kept elsewhere, stay).
# Usage: tools/install-desktop.sh BUILD_DIR
#        tools/install-desktop.sh --uninstall
set -euo pipefail
data=${XDG_DATA_HOME:-$HOME/.local/share}
dest="$data/velmora-zolt"
manifest="$dest/installed-files"
entry="$data/applications/org.example.velmora_zolt.desktop"
metainfo="$data/metainfo/org.example.velmora_zolt.metainfo.xml"
icons="$data/icons/hicolor"
sizes=(48x48 64x64 128x128 256x256)

uninstall() {
  if [ ! -f "$manifest" ]; then
    echo "Nothing to remove: no installation found in $dest" >&2
    return 0
  fi
  local files dirs d
  mapfile -t files < <(grep '^file ' "$manifest" | cut -d' ' -f2-)
  mapfile -t dirs < <(grep '^dir ' "$manifest" | cut -d' ' -f2- | sort -r)  # deepest first
  # An older version's scratch file too, should a run have left it behind.
  rm -f -- "${files[@]}" "$dest/null.tmp" "$manifest"
  # A directory that holds anything else by now stays.
  for d in "${dirs[@]}"; do rmdir -- "$d" 2>/dev/null || true; done
  if [ -d "$dest" ]; then
    rmdir -- "$dest" 2>/dev/null || echo "Kept $dest: it holds files that were not installed" >&2
  fi
  echo "Removed the simulator from $data; its settings and high scores are kept"
}

if [ "${1:-}" = "--uninstall" ]; then
  uninstall
  exit 0
fi
build=${1:?usage: tools/install-desktop.sh BUILD_DIR | --uninstall}
# A menu entry cannot name a program whose path holds a line break.
case $dest in *$'\n'*) echo "Cannot install into a path with a line break: $dest" >&2; exit 1 ;; esac

# Directories made by an earlier installation stay listed as made by it.
declare -A made=()
if [ -f "$manifest" ]; then
  while IFS= read -r d; do made[$d]=1; done < <(grep '^dir ' "$manifest" | cut -d' ' -f2-)
fi
listed=()
make_dir() {  # mkdir -p that notes every level it makes
  local d=$1 missing=()
  while [ ! -d "$d" ]; do
    missing+=("$d")
    d=$(dirname "$d")
  done
  mkdir -p -- "$1"
  for d in "${missing[@]}"; do made[$d]=1; done
}
put() {  # put MODE SOURCE TARGET
  make_dir "$(dirname "$3")"
  install -m "$1" -- "$2" "$3"
  listed+=("$3")
}

put 755 "$build/LK-Zolt" "$dest/LK-Zolt"
for f in LK-Val4.Dat LK-Vt4.Dat LK-Vb4.Dat LK-Vbf4.Dat LK-Vbl4.Dat LK-Vbp4.Dat Readme.txt \
  WhatsNew.txt; do
  put 644 "$build/$f" "$dest/$f"
done
for size in "${sizes[@]}"; do
  put 644 "$build/icons/hicolor/$size/apps/velmora-zolt.png" "$icons/$size/apps/velmora-zolt.png"
done
put 644 "$build/icons/hicolor/scalable/apps/velmora-zolt.svg" \
  "$icons/scalable/apps/velmora-zolt.svg"
put 644 "$build/org.example.velmora_zolt.metainfo.xml" "$metainfo"

# The program's path as Exec='s one quoted argument, escaped as the desktop-entry
# rules say: inside the quotes \, ", ` and $ take a backslash, itself doubled like
# every backslash of a string value, and a literal % is doubled (%u and the like
# are field codes, even inside quotes).
exec_arg=$(printf '%s' "$dest/LK-Zolt" | sed -e 's/\\/\\\\\\\\/g' -e 's/["`$]/\\\\&/g' -e 's/%/%%/g')

make_dir "$(dirname "$entry")"
# The build's entry, which starts the program from the PATH, made to start this copy.
EXEC=$exec_arg awk '/^Exec=/ { print "Exec=\"" ENVIRON["EXEC"] "\""; next } { print }' \
  "$build/org.example.velmora_zolt.desktop" >"$entry.tmp"
mv -- "$entry.tmp" "$entry"
listed+=("$entry")

{
  for f in "${listed[@]}"; do echo "file $f"; done
  for d in "${!made[@]}"; do echo "dir $d"; done
} >"$manifest"
echo "Installed in $dest; menu entry $entry"
