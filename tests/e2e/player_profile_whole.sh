#!/usr/bin/env bash
# End to end, on a virtual X display with a window manager: the recent-file
# list survives whole. The profile lists A, B, C and D; the player opens D
# from the recent-file menu, which makes the list D, A, B, C, and is told to
# Exit; kill -9 follows after a delay that grows from run to run, from
# before the key is read, through the moments the list is written, to after
# the end. The profile must then be the old list or
# the new one, byte for byte, never a mix. Then two players, one of which
# opened D and the other C, end together as at the end of a session
# (SIGTERM to both at once): the profile must be one of their lists whole.
#
#   player_profile_whole.sh <disk directory>
set -euo pipefail

source "$(dirname "$0")/e2e-lib.sh"
on_virtual_display "$@"
disk=$(cd "$1" && pwd)
e2e_home
for name in A B C D; do
  printf 'C:\\%s.WAV\r\n' "$name" >"$HOME/$name.OMB"
done
profile=$XDG_CONFIG_HOME/ombrelo/ombrelo.INI
list() {
  printf '[Recent File List]\r\n'
  local key=1 name
  for name in "$@"; do
    printf 'File%d=C:\\%s.OMB\r\n' "$key" "$name"
    key=$((key + 1))
  done
}
old=$(list A B C D)
opened_d=$(list D A B C)
opened_c=$(list C A B D)

# start_opening KEY TITLE: starts a player and opens the KEYth list of its
# recent-file menu; sets player.
start_opening() {
  "$disk/ombrelo.exe" &
  player=$!
  wait_active "Ombrelo - playlst" >/dev/null
  xdotool key --clearmodifiers alt+l
  sleep 0.3
  xdotool key "$1"
  wait_active "$2" >/dev/null
}

start_desktop
cd "$HOME"
olds=0 news=0
for delay in 0 0.002 0.004 0.006 0.008 0.01 0.012 0.014 0.016 0.018 0.02 0.025 0.03 0.04 0.06 0.1; do
  printf '%s\n' "$old" >"$profile"
  start_opening 4 "Ombrelo - D.OMB"
  xdotool key --clearmodifiers alt+l
  sleep 0.3
  # The kill races the key: it may come before Exit, during it or after.
  xdotool key x &
  sleep "$delay"
  kill -9 "$player" 2>/dev/null || true
  wait $! 2>/dev/null || true
  wait "$player" 2>/dev/null || true
  now=$(cat "$profile")
  if [ "$now" = "$old" ]; then
    olds=$((olds + 1))
  elif [ "$now" = "$opened_d" ]; then
    news=$((news + 1))
  else
    echo "player_profile_whole: killed ${delay} s after Exit, the profile is neither list:" >&2
    cat -A "$profile" >&2
    exit 1
  fi
done
echo "player_profile_whole: killed during Exit: $olds times the old list, $news times the new one"

firsts=0 seconds=0
for _ in 1 2 3 4 5; do
  printf '%s\n' "$old" >"$profile"
  start_opening 4 "Ombrelo - D.OMB"
  first=$player
  start_opening 3 "Ombrelo - C.OMB"
  second=$player
  kill -TERM "$first" "$second"
  wait "$first" "$second"
  now=$(cat "$profile")
  if [ "$now" = "$opened_d" ]; then
    firsts=$((firsts + 1))
  elif [ "$now" = "$opened_c" ]; then
    seconds=$((seconds + 1))
  else
    echo "player_profile_whole: two players ending together left a list neither wrote:" >&2
    cat -A "$profile" >&2
    exit 1
  fi
done
echo "player_profile_whole: two players ending together: $firsts times the first's list, $seconds times the second's"
echo "player_profile_whole: ok"
