#!/usr/bin/env bash
# playback_energy: what playing costs, as a user runs it: the CPU time (user
# and system, all threads) a minute of the player plus its own PulseAudio
# server, against Audacious plus its own server, on the same wave file
# (16-bit stereo) and the same General MIDI song (FluidR3_GM for both), and
# the context switches a second of each pair. Each program plays to a null
# sink of a fresh server of its own; the runs alternate (player, Audacious;
# wave, then MIDI) for three rounds, each measuring 15 s after 3 s of
# warming up. Audacious and the SoundFont are installed here when missing.
set -euo pipefail
# shellcheck source=PlayerRuns.sh
source "@OMBRELO_BENCH_TOOLS_DIR@/player-runs.sh"
need_package fluid-soundfont-gm "$font"
need_package audacious /usr/bin/audacious
on_virtual_display "$@"
e2e_home
mkdir -p "$XDG_CONFIG_HOME/pulse" "$XDG_CONFIG_HOME/audacious" "$HOME/sounds"
printf 'autospawn = no\n' >"$XDG_CONFIG_HOME/pulse/client.conf"
printf '[Sound]\r\noutput=device\r\nsoundfont=%s\r\n' "$font" >"$OMBRELO_PLATFORM_INI"
printf '[amidiplug]\nfsyn_soundfont_file=%s\n\n[audacious]\noutput_plugin=pulse_audio\n' "$font" >"$XDG_CONFIG_HOME/audacious/config"
write_sounds "$HOME/sounds" 40
printf 'C:\\sounds\\tone.wav\r\n' >"$HOME/wave.omb"
printf 'C:\\sounds\\song.mid\r\n' >"$HOME/song.omb"
start_desktop
cd "$HOME"
hz=$(getconf CLK_TCK)
warm=3
span=15

start_server() {
  pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no \
    --load=module-native-protocol-unix --load="module-null-sink sink_name=bench" \
    --log-target=file:"$work/pulseaudio.log" &
  server=$!
  for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "playback_energy: the PulseAudio server did not start" >&2
  exit 1
}

stop_server() {
  kill "$server"
  wait "$server" || true
}

# CPU ticks (user and system, every thread so far) of the processes.
ticks() {
  local total=0 pid
  for pid in "$@"; do
    total=$((total + $(awk '{ print $14 + $15 }' "/proc/$pid/stat")))
  done
  echo "$total"
}

# Context switches, voluntary and not, of the threads the processes have.
switches() {
  local total=0 pid
  for pid in "$@"; do
    total=$((total + $(cat "/proc/$pid"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }')))
  done
  echo "$total"
}

# measure NAME PID: after the warm-up, the CPU seconds a minute and the
# context switches a second of the program and the server over the span;
# fails unless the program plays into the server meanwhile.
measure() {
  sleep "$warm"
  [ -n "$(pactl list short sink-inputs)" ] || { echo "playback_energy: $1 plays nothing into its server" >&2; exit 1; }
  local t0 s0 t1 s1
  t0=$(ticks "$2" "$server")
  s0=$(switches "$2" "$server")
  sleep "$span"
  t1=$(ticks "$2" "$server")
  s1=$(switches "$2" "$server")
  awk -v t=$((t1 - t0)) -v s=$((s1 - s0)) -v hz="$hz" -v span="$span" \
    'BEGIN { printf "%.3f %.0f\n", t / hz * 60 / span, s / span }'
}

ours() {
  start_server
  start_player "C:\\$1.omb"
  measure ombrelo "$player"
  stop_player
  stop_server
}

peer() {
  start_server
  audacious -H "$HOME/sounds/$2" >/dev/null 2>&1 &
  local pid=$!
  measure audacious "$pid"
  kill "$pid"
  wait "$pid" || true
  stop_server
}

declare -A results
for round in 1 2 3; do
  for kind in wave song; do
    file=$([ "$kind" = wave ] && echo tone.wav || echo song.mid)
    results[ours,$kind]+="$(ours "$kind")"$'\n'
    results[peer,$kind]+="$(peer "$kind" "$file")"$'\n'
  done
  echo "round $round done" >&2
done

# median FIELD LINES: the median of a column over the rounds.
median() {
  printf '%s' "$2" | awk -v f="$1" '{ print $f }' | sort -g | sed -n 2p
}
summary=()
for kind in wave song; do
  oc=$(median 1 "${results[ours,$kind]}")
  pc=$(median 1 "${results[peer,$kind]}")
  os=$(median 2 "${results[ours,$kind]}")
  ps=$(median 2 "${results[peer,$kind]}")
  range() { printf '%s' "$1" | awk -v f="$2" '{ print $f }' | sort -g | sed -n '1p;$p' | paste -sd- ; }
  echo "$kind: ours $oc CPU s/min ($(range "${results[ours,$kind]}" 1)), $os switches/s ($(range "${results[ours,$kind]}" 2)); Audacious $pc CPU s/min ($(range "${results[peer,$kind]}" 1)), $ps switches/s ($(range "${results[peer,$kind]}" 2))"
  summary+=("$oc" "$pc")
done
awk -v ow="${summary[0]}" -v pw="${summary[1]}" -v om="${summary[2]}" -v pm="${summary[3]}" 'BEGIN {
  printf "wave: ratio %.2f (goal 0.5); MIDI: ratio %.2f (goal 1.0)\n", ow / pw, om / pm
  printf "playback_energy: ours=%.3fs/min peer=%.3fs/min ratio=%.2f\n", ow + om, pw + pm, (ow + om) / (pw + pm) }'
