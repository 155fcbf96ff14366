#!/usr/bin/env bash
# The desktop install puts a runnable program directory and a valid menu entry
# under the user's data directory.
source "$(dirname "$0")/lib.sh"
build=$1
export XDG_DATA_HOME="$E2E_TMP/data"
"$(dirname "$0")/../../tools/install-desktop.sh" "$build" >/dev/null || e2e_fail "install failed"
entry="$XDG_DATA_HOME/applications/velmora-zolt.desktop"
desktop-file-validate "$entry" || e2e_fail "invalid desktop entry"
dir="$XDG_DATA_HOME/velmora-zolt"
grep -q "^Exec=\"$dir/LK-Zolt\"" "$entry" || e2e_fail "the entry does not start the installed program"
[ -w "$dir" ] || e2e_fail "the program directory is not writable"
e2e_start_x
e2e_start_app "$dir"
echo "PASS: installed program starts from $dir"
