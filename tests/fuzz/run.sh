#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# run.sh BUILD_DIR SECONDS [TARGET...]: replays the seed corpus through each fuzz
# target (all of them by default), then fuzzes it for SECONDS; prints executions and
# findings. New inputs go to BUILD_DIR/corpus/TARGET, findings to
# BUILD_DIR/findings/TARGET. Exit status 1 when anything was found.
set -uo pipefail
build=$1
seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(settings_file startup slots joystick_status text_entry)

# Which seeds a target starts from: the kind of text it reads.
seeds_of() {
  case $1 in
    settings_file | startup) echo settings ;;
    slots) echo slots ;;
    joystick_status) echo joystick ;;
    text_entry) echo answers ;;
  esac
}

printf '%-16s %12s %8s %8s %9s\n' target executions seconds corpus findings
total=0
found=0
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  findings="$build/findings/$t"
  log="$build/findings/$t.log"
  mkdir -p "$work" "$findings"
  before=$(find "$findings" -type f | wc -l)
  start=$(date +%s)
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$work" "$here/corpus/$(seeds_of "$t")" >"$log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  new=$(($(find "$findings" -type f | wc -l) - before))
  [ $status -ne 0 ] && [ "$new" -eq 0 ] && new=1  # ended without an artifact: still a finding
  printf '%-16s %12s %8s %8s %9s\n' "$t" "${runs:-0}" $(($(date +%s) - start)) \
    "$(find "$work" -type f | wc -l)" "$new"
  total=$((total + ${runs:-0}))
  if [ "$new" -gt 0 ]; then
    found=$((found + new))
    echo "--- $t: the end of $log" >&2
    tail -n 40 "$log" >&2
  fi
done
printf '%-16s %12s %27s\n' total "$total" "$found"
[ "$found" -eq 0 ]
