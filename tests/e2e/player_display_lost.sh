#!/usr/bin/env bash
# End to end, on a virtual X display with a window manager: the player ends
# cleanly with its help window open.
# - Help asked for with F1 in the About box, then the About box closed and
#   the player quit from its menu: exit status 0.
# - The same help window open when the display goes away (the X server
#   ends): the player ends as X programs do then, with exit status 1.
# Neither run may crash or leave a report of the sanitizers (under the asan
# preset the programs are built with them).
#
#   player_display_lost.sh <disk directory>
set -euo pipefail

disk=$(cd "$1" && pwd)
source "$(dirname "$0")/e2e-lib.sh"
e2e_home
trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$HOME"

# start_display: an X server of its own (so that the run can end it) with
# the window manager; sets DISPLAY and xvfb, the server's process. The
# server writes its display number once it listens: the one free_display
# chose, or the first free one.
start_display() {
  local number
  number=$(free_display)
  rm -f "$work/display"
  Xvfb ${number:+":$number"} -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "$E2E_NAME: the X server did not start" >&2; exit 1; }
  DISPLAY=:$(cat "$work/display")
  export DISPLAY
  start_desktop
}

# help_from_about: the player's About box, F1 in it, the help window up on
# its topic; then the About box is closed with Escape (a click on it gives
# it the keyboard back), leaving the help window open.
help_from_about() {
  xdotool key --clearmodifiers alt+h
  sleep 0.3
  xdotool key a
  about=$(wait_active "About Ombrelo")
  xdotool key F1
  wait_trace '"ev":"help",.*"context":131172,'
  help=$(wait_active "Ombrelo Help")
  xdotool mousemove --window "$about" 10 10 click 1
  wait_active "About Ombrelo" >/dev/null
  xdotool key Escape
  wait_active "Ombrelo - playlst" >/dev/null
  viewable "$help" \
    || { echo "$E2E_NAME: the help window went with the About box" >&2; exit 1; }
}

# ended_cleanly STATUS EXPECTED: the player's exit status and its errors.
ended_cleanly() {
  if [ "$1" -ne "$2" ]; then
    echo "$E2E_NAME: the player ended with status $1, not $2:" >&2
    cat "$work/player.err" >&2
    exit 1
  fi
  if grep -qE "Sanitizer|runtime error|Segmentation|Aborted|core dumped" "$work/player.err"; then
    echo "$E2E_NAME: the player did not end cleanly:" >&2
    cat "$work/player.err" >&2
    exit 1
  fi
}

# Quit with the help window open.
start_display
"$disk/ombrelo.exe" 2>"$work/player.err" &
player=$!
wait_active "Ombrelo - playlst" >/dev/null
help_from_about
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key x
status=0
wait "$player" || status=$?
ended_cleanly "$status" 0
kill "$xvfb"
wait "$xvfb" || true

# The display goes away with the help window open.
: >"$OMBRELO_TRACE"
start_display
"$disk/ombrelo.exe" 2>"$work/player.err" &
player=$!
wait_active "Ombrelo - playlst" >/dev/null
help_from_about
kill "$xvfb"
status=0
wait "$player" || status=$?
ended_cleanly "$status" 1
grep -q "X11 connection broke" "$work/player.err" \
  || { echo "$E2E_NAME: the player did not end for its lost display:" >&2; cat "$work/player.err" >&2; exit 1; }
echo "player_display_lost: ok"
