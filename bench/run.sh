#!/usr/bin/env bash
# Runs the benchmark program on a private Xvfb at 16-bit depth, with settings of
# its own (the first-run notice already seen).
#   bench/run.sh BUILD_DIR [--seconds N]    N: length of each measured stretch (60)
set -euo pipefail
build=$(cd "${1:?usage: bench/run.sh BUILD_DIR [--seconds N]}" && pwd)
shift

tmp=$(mktemp -d /tmp/vz-bench.XXXXXX)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill -TERM "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x16 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
if [ ! -s "$tmp/display" ]; then
  echo "Xvfb did not start: $(cat "$tmp/xvfb.log")" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$tmp/display")"
export XDG_RUNTIME_DIR="$tmp/runtime"
export XDG_CONFIG_HOME="$tmp/config"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME/Lumatik"
printf '[General]\nViewed=210\n' >"$XDG_CONFIG_HOME/Lumatik/Velmora-Zolt Simulator.ini"
unset QT_QPA_PLATFORM
# A desktop has an audio device whose thread runs all the time; a machine without
# one gets SDL's dummy device, which behaves the same way.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

"$build/vz_bench" "$@"
