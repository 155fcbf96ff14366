#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# /MANUAL shows the help viewer alone, and its Close button ends the program.
source "$(dirname "$0")/lib.sh"
build=$1
e2e_start_x
e2e_start_app "$build" /MANUAL
name=$(xdotool getwindowname "$E2E_WID")
[ "$name" = "Velmora-Zolt Simulator (Help)" ] || e2e_fail "caption is '$name'"
windows=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null | wc -l)
[ "$windows" -eq 1 ] || e2e_fail "$windows windows are up, not the viewer alone"
# Close sits at (20, 296), 101 x 25, in the viewer's client area.
read -r x y _ _ < <(e2e_geometry)
xdotool mousemove $((x + 20 + 50)) $((y + 296 + 12)) click 1
for _ in {1..40}; do kill -0 "$E2E_APP_PID" 2>/dev/null || break; sleep 0.05; done
kill -0 "$E2E_APP_PID" 2>/dev/null && e2e_fail "the program still runs after Close"
wait "$E2E_APP_PID"
status=$?
E2E_APP_PID=
[ "$status" -eq 0 ] || e2e_fail "the program ended with status $status"
echo "PASS: '$name' alone; Close ended the program"
