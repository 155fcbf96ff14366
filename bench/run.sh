#!/usr/bin/env bash
# Runs the benchmark program on a private Xvfb at 16-bit depth, with settings of
# its own (the first-run notice already seen): first the start-up, several times
# over, beside a minimal Qt window as its anchor; then one long run.
#   bench/run.sh BUILD_DIR [--seconds N] [--rounds R]
#     N: length of each measured stretch (60); R: starts of each program (9)
set -euo pipefail
build=$(cd "${1:?usage: bench/run.sh BUILD_DIR [--seconds N] [--rounds R]}" && pwd)
shift
rounds=9
args=()
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2;;
    *) args+=("$1"); shift;;
  esac
done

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

# Milliseconds from the launch to the first frame; the launcher's clock is passed on.
first_frame() {
  local now=$EPOCHREALTIME
  VZ_LAUNCHED_AT=${now/,/.} "$@"
}

median() {
  sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# One start of each first, for the disk cache; then the two in turns, so the
# machine's load weighs on both alike.
first_frame "$build/vz_first_paint" >/dev/null
first_frame "$build/vz_bench" --first-frame >/dev/null
: >"$tmp/anchor"
: >"$tmp/program"
for _ in $(seq "$rounds"); do
  first_frame "$build/vz_first_paint" >>"$tmp/anchor"
  first_frame "$build/vz_bench" --first-frame >>"$tmp/program"
done
echo "First frames (ms): minimal Qt window $(tr '\n' ' ' <"$tmp/anchor")"
echo "                   simulator         $(tr '\n' ' ' <"$tmp/program")"

"$build/vz_bench" "${args[@]}" --rounds "$rounds" \
  --first-frame-ms "$(median <"$tmp/program")" --anchor-ms "$(median <"$tmp/anchor")"
