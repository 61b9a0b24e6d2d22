#!/usr/bin/env bash
# midi_memory: the player's peak resident memory while it plays a General
# MIDI song with FluidR3_GM, Debian's General MIDI SoundFont of 141 MB
# (installed here when missing), on the silent output: Play File on the
# song, 20 s of it, then the peak (VmHWM) read before the player quits.
# Three runs; the median counts.
set -euo pipefail
# shellcheck source=PlayerRuns.sh
source "@OMBRELO_BENCH_TOOLS_DIR@/player-runs.sh"
need_package fluid-soundfont-gm "$font"
on_virtual_display "$@"
e2e_home
printf '[Sound]\r\noutput=null\r\nsoundfont=%s\r\n' "$font" >"$OMBRELO_PLATFORM_INI"
mkdir -p "$HOME/sounds"
write_sounds "$HOME/sounds" 40
printf 'C:\\sounds\\song.mid\r\n' >"$HOME/song.omb"
start_desktop
cd "$HOME"

peaks=()
for run in 1 2 3; do
  start_player 'C:\song.omb'
  sleep 20
  peak=$(awk '/^VmHWM/ { print $2 }' "/proc/$player/status")
  stop_player
  grep -q '"ev":"play","file":.*song.mid' "$OMBRELO_TRACE" || { echo "midi_memory: the song did not play" >&2; exit 1; }
  echo "run $run: peak $((peak / 1024)) MB"
  peaks+=("$peak")
done
median=$(printf '%s\n' "${peaks[@]}" | sort -n | sed -n 2p)
echo "midi_memory: ours=$((median / 1024))MB goal=80MB"
