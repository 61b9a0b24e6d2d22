#!/usr/bin/env bash
# End to end, on a virtual X display with a window manager: the player,
# with no sound settings at all, plays through the desktop's sound server.
# It opens a play list of a one-second wave file and a MIDI file of one held
# note of a second and a half, and presses Next (Alt+N) twice, so that each
# plays in turn:
# - with no server (and, on a machine without a sound card, no device) both
#   play to their end on the silent output, which the trace names;
# - with a PulseAudio server of the run's own, with one null sink, parec
#   records the sink's monitor meanwhile. The recording must hold two
#   sounding stretches of those lengths, apart, and the trace no fall-back.
#
#   player_pulse.sh <disk directory>
set -euo pipefail

source "$(dirname "$0")/e2e-lib.sh"
on_virtual_display "$@"
disk=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
for tool in pulseaudio pactl parec python3; do
  command -v "$tool" >/dev/null || {
    echo "player_pulse: $tool is not installed (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
e2e_home
rm "$OMBRELO_PLATFORM_INI"  # no settings: the default output, the sound device
# No client may start a server of its own: the run says when one runs.
mkdir -p "$XDG_CONFIG_HOME/pulse"
printf 'autospawn = no\n' >"$XDG_CONFIG_HOME/pulse/client.conf"
mkdir -p "$HOME/lists" "$HOME/sounds"
python3 "$here/sounds.py" tone "$HOME/sounds/tone.wav" 1.0
python3 "$here/sounds.py" note "$HOME/sounds/note.mid" 1.5
printf 'C:\\sounds\\tone.wav\r\nC:\\sounds\\note.mid\r\n' >"$HOME/lists/sounds.omb"
printf '[Recent File List]\r\nFile1=C:\\lists\\sounds.omb\r\n' >"$XDG_CONFIG_HOME/ombrelo/ombrelo.INI"

# Plays both files, as above, and quits.
play_both() {
  cd "$HOME"
  "$disk/ombrelo.exe" &
  player=$!
  wait_active "Ombrelo - playlst" >/dev/null
  open_recent "Ombrelo - SOUNDS.OMB" >/dev/null
  sleep 0.5  # silence before the first sound
  for n in 1 2; do
    xdotool key --clearmodifiers alt+n
    for _ in $(seq 100); do
      [ "$(grep -c "\"ev\":\"notify\",.*\"code\":1," "$OMBRELO_TRACE")" -ge $n ] && break
      sleep 0.1
    done
    sleep 0.8  # silence after each
  done
  xdotool key --clearmodifiers alt+l
  sleep 0.3
  xdotool key x
  wait "$player"
  local ends
  ends=$(grep -c '"ev":"notify",.*"code":1,' "$OMBRELO_TRACE" || true)
  [ "$ends" -eq 2 ] || { echo "player_pulse: $1: $ends of the two plays ended successfully" >&2; exit 1; }
}

start_desktop
OMBRELO_TRACE=$work/silent.jsonl play_both "without a server"
if [ -e /dev/snd ]; then
  echo "player_pulse: this machine has a sound card: the silent output is not looked for"
elif ! grep -q '"ev":"sound",.*"output":"null"' "$work/silent.jsonl"; then
  echo "player_pulse: without a server or a sound card the trace names no silent output" >&2
  exit 1
fi

# The server lives in the run's own runtime directory, so the player finds
# it as it finds the desktop's; it loads nothing but the socket and the sink.
pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no \
  --load=module-native-protocol-unix --load="module-null-sink sink_name=ombrelo_test" \
  --log-target=file:"$work/pulseaudio.log" &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
pactl info >/dev/null 2>&1 || { echo "player_pulse: the PulseAudio server did not start:" >&2; cat "$work/pulseaudio.log" >&2; exit 1; }

rate=16000
parec --device=ombrelo_test.monitor --format=s16le --channels=1 --rate=$rate --latency-msec=20 --raw \
  >"$work/recording.raw" &
recorder=$!
play_both "through the server"
kill -INT $recorder
wait $recorder || true

if grep '"ev":"sound"' "$OMBRELO_TRACE" >&2; then
  echo "player_pulse: the player did not play through the server" >&2
  exit 1
fi
segments=$(python3 "$here/sounds.py" segments "$work/recording.raw" $rate)
echo "player_pulse: sounding stretches (start, length in s, RMS): $(tr '\n' ' ' <<<"$segments")"
# Two stretches: the wave file's second, then the held note's second and a half.
lengths=$(printf '%s\n' "$segments" | awk '{ print $2 }' | tr '\n' ' ')
if ! printf '%s\n' "$segments" | awk '
  NR == 1 { ok = $2 >= 0.85 && $2 <= 1.15 && $3 > 0.1 }
  NR == 2 { ok = ok && $2 >= 1.3 && $2 <= 1.7 && $3 > 0.03 }
  END { exit !(ok && NR == 2) }'; then
  echo "player_pulse: the recording does not hold the two sounds (lengths: $lengths)" >&2
  exit 1
fi
echo "player_pulse: ok"
