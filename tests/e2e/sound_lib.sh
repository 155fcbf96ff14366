# SPDX-License-Identifier: MIT
# Helpers for tests on a real sound server: a PulseAudio of the test's own whose only
# output is a null sink, and a probe that listens to that sink and tells which of the
# program's sounds it played (see tests/tools/sound_probe.cpp).
# Source it after lib.sh, then call e2e_start_x (which gives the runtime folder the
# server's socket goes into) before sound_start_server.

SOUND_SERVER_PID=
SOUND_PROBE_PID=

sound_cleanup() {
  sound_stop_probe
  sound_stop_server
}
trap 'sound_cleanup; e2e_cleanup' EXIT

# sound_start_server: the server, with a null sink at 44100 Hz mono; returns once it
# takes clients.
sound_start_server() {
  mkdir -p "$E2E_TMP/pulse-home"
  HOME="$E2E_TMP/pulse-home" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --log-target=file:"$E2E_TMP/pulse.log" \
    -L "module-native-protocol-unix auth-anonymous=1" \
    -L "module-null-sink sink_name=probe rate=44100 channels=1" >>"$E2E_TMP/pulse.log" 2>&1 &
  SOUND_SERVER_PID=$!
  for _ in {1..200}; do
    [ -S "$XDG_RUNTIME_DIR/pulse/native" ] && grep -q . "$XDG_RUNTIME_DIR/pulse/pid" 2>/dev/null &&
      return 0
    kill -0 "$SOUND_SERVER_PID" 2>/dev/null || break
    sleep 0.05
  done
  e2e_fail "the sound server did not start: $(cat "$E2E_TMP/pulse.log")"
}

sound_stop_server() {
  [ -n "$SOUND_SERVER_PID" ] || return 0
  # A stopped server ends only once it goes on.
  kill -TERM "$SOUND_SERVER_PID" 2>/dev/null && kill -CONT "$SOUND_SERVER_PID" &&
    wait "$SOUND_SERVER_PID" 2>/dev/null
  SOUND_SERVER_PID=
}

# sound_start_probe BUILD_DIR: listens from now on; what it hears goes to $E2E_TMP/heard.
# Returns once it records.
sound_start_probe() {
  "$1/vz_sound_probe" "$1"/LK-*.Dat >"$E2E_TMP/heard" 2>"$E2E_TMP/probe.log" &
  SOUND_PROBE_PID=$!
  sound_wait_recording 1
}

sound_stop_probe() {
  [ -n "$SOUND_PROBE_PID" ] || return 0
  kill -TERM "$SOUND_PROBE_PID" 2>/dev/null && wait "$SOUND_PROBE_PID" 2>/dev/null
  SOUND_PROBE_PID=
}

# sound_wait_recording N: waits until the probe has begun recording for the Nth time
# (it records again by itself after the server restarts). The lines "recording MS"
# say when, on the monotonic clock.
sound_wait_recording() {
  for _ in {1..200}; do
    [ "$(grep -c '^recording' "$E2E_TMP/heard" 2>/dev/null)" -ge "$1" ] && return 0
    sleep 0.05
  done
  e2e_fail "the probe does not record: $(cat "$E2E_TMP/probe.log")"
}

# sound_heard: the sounds heard so far, one a line:
#   NAME START_MS LENGTH_MS EXPECTED_MS HZ GAPS LONGEST_GAP_MS whole|cut
sound_heard() { grep -v '^recording' "$E2E_TMP/heard"; }
