#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tools/screenshot.sh makes the README's picture from the real program and leaves
# nothing behind: no X server, no program, no temporary folder.
source "$(dirname "$0")/lib.sh"
build=$(cd "$1" && pwd)
tool=$(cd "$(dirname "$0")/../.." && pwd)/tools/screenshot.sh
mkdir -p "$E2E_TMP/tmp" "$E2E_TMP/cwd"
# Run from a folder of its own: whatever it starts shares that folder as its own.
(cd "$E2E_TMP/cwd" && TMPDIR="$E2E_TMP/tmp" "$tool" "$build" "$E2E_TMP/shot.png") \
  >"$E2E_TMP/tool.log" 2>&1 || e2e_fail "screenshot.sh failed: $(cat "$E2E_TMP/tool.log")"
[ "$(identify -format '%wx%h' "$E2E_TMP/shot.png" 2>/dev/null)" = 928x674 ] ||
  e2e_fail "no picture of the window at twice its size"
left=()
for p in /proc/[0-9]*; do
  [ "$(readlink "$p/cwd" 2>/dev/null)" = "$E2E_TMP/cwd" ] && left+=("$(tr '\0' ' ' <"$p/cmdline")")
done
[ ${#left[@]} -eq 0 ] || e2e_fail "left running: ${left[*]}"
[ -z "$(ls -A "$E2E_TMP/tmp")" ] || e2e_fail "left in the temporary folder: $(ls -A "$E2E_TMP/tmp")"
echo "PASS: the screenshot made, nothing left behind"
