#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the benchmark program on a private Xvfb at 16-bit depth, with settings of its
# own (the first-run notice already seen) and a sound server of its own (PulseAudio
# with a null sink, as a desktop has a sound server) whose output a probe listens to:
# first the start-up, several times over, beside a minimal Qt window as its anchor;
# then one long run.
#   bench/run.sh BUILD_DIR [--seconds N] [--rounds R] [--load L] [--latency]
#     N: length of each measured stretch (60); R: starts of each program (9);
#     L: busy loops kept running meanwhile, to measure under load (0);
#     --latency: only the stretch that measures the latencies
set -euo pipefail
usage="usage: bench/run.sh BUILD_DIR [--seconds N] [--rounds R] [--load L] [--latency]"
build=$(cd "${1:?$usage}" && pwd)
shift
rounds=9
load=0
latency_only=0
args=()
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2;;
    --load) load=$2; shift 2;;
    --latency) latency_only=1; args+=("$1"); shift;;
    *) args+=("$1"); shift;;
  esac
done

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/lib.sh"
source "$here/../tests/e2e/sound_lib.sh"
load_pids=()
stop_load() {
  for pid in "${load_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap 'set +e; stop_load; sound_cleanup; e2e_cleanup' EXIT

e2e_start_x 1024x768x16
unset SDL_AUDIODRIVER  # the program finds the server by itself, as on a desktop
sound_start_server
sound_start_probe "$build"
for _ in $(seq "$load"); do
  (while :; do :; done) &
  load_pids+=($!)
done

# Milliseconds from the launch to the first frame; the launcher's clock is passed on.
first_frame() {
  local now=$EPOCHREALTIME
  VZ_LAUNCHED_AT=${now/,/.} "$@"
}

median() {
  sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

if [ "$latency_only" = 0 ]; then
  # One start of each first, for the disk cache; then the two in turns, so the
  # machine's load weighs on both alike. Each start prints its first frame (ms) and
  # its peak size 5 s after its start (kB).
  first_frame "$build/vz_first_paint" >/dev/null
  first_frame "$build/vz_bench" --first-frame >/dev/null
  : >"$E2E_TMP/anchor"
  : >"$E2E_TMP/program"
  for _ in $(seq "$rounds"); do
    first_frame "$build/vz_first_paint" >>"$E2E_TMP/anchor"
    first_frame "$build/vz_bench" --first-frame >>"$E2E_TMP/program"
  done
  echo "First frames (ms): minimal Qt window $(cut -d' ' -f1 "$E2E_TMP/anchor" | tr '\n' ' ')"
  echo "                   simulator         $(cut -d' ' -f1 "$E2E_TMP/program" | tr '\n' ' ')"
  echo "Peak sizes (kB):   minimal Qt window $(cut -d' ' -f2 "$E2E_TMP/anchor" | tr '\n' ' ')"
  echo "                   simulator         $(cut -d' ' -f2 "$E2E_TMP/program" | tr '\n' ' ')"
  args+=(--rounds "$rounds"
    --first-frame-ms "$(cut -d' ' -f1 "$E2E_TMP/program" | median)"
    --anchor-ms "$(cut -d' ' -f1 "$E2E_TMP/anchor" | median)"
    --start-rss-kb "$(cut -d' ' -f2 "$E2E_TMP/program" | median)"
    --anchor-rss-kb "$(cut -d' ' -f2 "$E2E_TMP/anchor" | median)")
fi
[ "$load" = 0 ] || echo "Load: $load busy loops besides whatever else runs."
"$build/vz_bench" "${args[@]}" --heard "$E2E_TMP/heard"
