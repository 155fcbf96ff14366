#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The benchmark's two latencies stay measurable: a short run of its latency stretch
# (Game A steered by X key events, a sound server of its own listened to) times
# presses from the key event to the frame that shows the stretcher moved, and sounds
# from their start to the server. Only that they are measured is checked here: how
# fast is the benchmark's business.
build=$1
out=$("$(dirname "$0")/../../bench/run.sh" "$build" --latency --seconds 8 2>&1)
fail() {
  echo "FAIL: $*" >&2
  echo "$out" >&2
  exit 1
}
grep -q 'NOT measured' <<<"$out" && fail "a latency was not measured"
presses=$(sed -n 's/^Key to screen (.*): \([0-9]*\) presses, median [0-9]* ms, p95 [0-9]* ms.*/\1/p' <<<"$out")
[ -n "$presses" ] && [ "$presses" -ge 5 ] || fail "too few presses timed: ${presses:-none}"
read -r played unheard < <(sed -n 's/^Sound start to server (.*): \([0-9]*\) sounds, median [0-9.]* ms, p95 [0-9.]* ms.*; \([0-9]*\) not heard.*/\1 \2/p' <<<"$out")
[ -n "$played" ] && [ $((played - unheard)) -ge 5 ] ||
  fail "too few sounds timed: ${played:-none} played, ${unheard:-?} not heard"
echo "PASS: $presses presses and $((played - unheard)) sounds timed"
