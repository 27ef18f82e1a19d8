#!/usr/bin/env bash
# Starts or stops a private PulseAudio daemon whose only output is a null sink,
# for hearing the program (or recording it back) on a machine without a sound
# card. The playback test starts its own; this is for runs by hand.
#
#   eval "$(tests/platform/sound/null-sink.sh start)"   # exports XDG_RUNTIME_DIR, HOME, MV_NULL_SINK_DIR
#   parecord -d mv_null.monitor --file-format=wav heard.wav &   # attach, wait 2.2 s, then play
#   tests/platform/sound/null-sink.sh stop              # ends the daemon started above
set -euo pipefail

sink=mv_null

case "${1:-}" in
  start)
    dir=$(mktemp -d /tmp/mv-null-sink-XXXXXX)
    mkdir -m 700 "$dir/run" "$dir/home"
    export XDG_RUNTIME_DIR=$dir/run HOME=$dir/home
    unset PULSE_SERVER PULSE_RUNTIME_PATH PULSE_SINK
    pulseaudio --daemonize=yes -n --exit-idle-time=-1 --load=module-native-protocol-unix \
      --load="module-null-sink sink_name=$sink rate=44100" --log-target="file:$dir/pulseaudio.log" >&2
    for _ in $(seq 200); do
      pactl info >/dev/null 2>&1 && break
      sleep 0.05
    done
    pactl info >/dev/null 2>&1 || { echo "pulseaudio did not answer; see $dir/pulseaudio.log" >&2; exit 1; }
    echo "export XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR HOME=$HOME MV_NULL_SINK_DIR=$dir"
    echo "unset PULSE_SERVER PULSE_RUNTIME_PATH PULSE_SINK"
    ;;
  stop)
    dir=${MV_NULL_SINK_DIR:?run: eval \"\$($0 start)\" first}
    pid=$(cat "$dir/run/pulse/pid" 2>/dev/null || true)
    if [ -n "$pid" ]; then
      kill "$pid" 2>/dev/null || true
      # The daemon lingers a second or two; it is not our child, so poll.
      for _ in $(seq 200); do
        state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null || echo gone)
        [ "$state" = gone ] || [ "$state" = Z ] && break
        sleep 0.05
      done
    fi
    rm -rf "$dir"
    ;;
  *)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
