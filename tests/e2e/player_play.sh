#!/usr/bin/env bash
# End to end, on a virtual X display with a window manager: starts the
# player from the disk directory with the silent real-time output, opens a play list of one
# 75-second wave file from the recent-file list (Alt+L, 1), presses Next
# (Alt+N) so that its first two seconds
# play, waits for the end of the play, and quits. The trace must show the
# file's length, the capped play, its successful end and the element
# closed. With SCREENSHOT_DIR set it also saves a picture of the screen
# after the play, when the status bar's time pane shows the file's length
# (1:15).
#
#   player_play.sh <disk directory>
set -euo pipefail

source "$(dirname "$0")/e2e-lib.sh"
on_virtual_display "$@"
disk=$(cd "$1" && pwd)
e2e_home
mkdir -p "$HOME/lists" "$HOME/sounds"

silent_wave "$HOME/sounds/long.wav" 75
printf 'C:\\sounds\\long.wav\r\n' >"$HOME/lists/play.omb"
printf '[Recent File List]\r\nFile1=C:\\lists\\play.omb\r\n' >"$XDG_CONFIG_HOME/ombrelo/ombrelo.INI"

start_desktop
cd "$HOME"
"$disk/ombrelo.exe" &
player=$!
wait_active "Ombrelo - playlst" >/dev/null
open_recent "Ombrelo - PLAY.OMB" >/dev/null
xdotool key --clearmodifiers alt+n
wait_trace "\"ev\":\"notify\",.*\"code\":1,"
screenshot played
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key x
wait "$player"

check() {
  grep -q -- "$1" "$OMBRELO_TRACE" || { echo "player_play: the trace has no $2" >&2; exit 1; }
}
check '"cmd":"MCI_STATUS".*"return":75000' "length of 75000 ms"
check '"cmd":"MCI_PLAY".*"from":0,"to":2000' "play from 0 to 2000 ms"
check '"ev":"notify",.*"code":1,' "successful notification"
# The element was closed after the play, before the device opened by type.
closes=$(grep -c '"cmd":"MCI_CLOSE"' "$OMBRELO_TRACE")
if [ "$closes" -ne 2 ]; then
  echo "player_play: expected the element and the device closed, saw $closes closes" >&2
  exit 1
fi
echo "player_play: ok"
