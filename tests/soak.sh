#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# soak.sh BUILD_DIR: the long forms of the reliability checks, with their figures.
#   1,000 random games on the virtual host (VZ_SOAK_GAMES), invariants after every event;
#   1,000 kills of the real program while it writes its settings (VZ_KILLS);
#   a virtual day of clock mode for each of the three alarm times.
set -uo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
games=${VZ_SOAK_GAMES:-1000}
kills=${VZ_KILLS:-1000}
failed=0

run() {
  local name=$1 start status
  shift
  echo "== $name"
  start=$(date +%s)
  "$@"
  status=$?
  echo "-- $name: $([ $status -eq 0 ] && echo passed || echo FAILED) in $(($(date +%s) - start)) s"
  [ $status -eq 0 ] || failed=1
}

run "$games random games" env VZ_SOAK_GAMES="$games" "$build/tests/vz_core_tests" \
  --gtest_filter='Soak.*' --gtest_brief=1
run "a day of clock, alarm at 00:00, 12:00, 23:59" "$build/tests/vz_core_tests" \
  --gtest_filter='*ClockDayTest*' --gtest_brief=1
run "$kills kills while writing settings" env VZ_KILLS="$kills" "$here/e2e/kill_test.sh" "$build"
exit $failed
