#!/usr/bin/env bash
# End to end: starts the player from the disk directory on a virtual X
# display, opens a play list with the keyboard (Ctrl+O, the file's name,
# Enter), quits through the menu, and checks the window titles the trace
# recorded. With SCREENSHOT=<file> it also saves a picture of the screen
# once the play list is open.
#
#   player_open.sh <disk directory>
set -euo pipefail

disk=$(cd "$1" && pwd)
source "$(dirname "$0")/e2e-lib.sh"
e2e_home
mkdir -p "$HOME/lists"
printf 'C:\\SOUNDS\\DING.WAV\r\nC:\\SOUNDS\\CHIMES.WAV\r\nC:\\MUSIC\\CANYON.MID\r\n' >"$HOME/lists/e2e.omb"

export DISK=$disk E2E_LIB=$(cd "$(dirname "$0")" && pwd)/e2e-lib.sh SHOT=${SCREENSHOT:-}
xvfb-run -a -s "-screen 0 1024x768x24" bash -euo pipefail -c '
  source "$E2E_LIB"
  cd "$HOME"
  "$DISK/ombrelo.exe" &
  player=$!
  wait_trace "\"ev\":\"window\",.*\"title\":\"Ombrelo - playlst\""
  window=$(xdotool search --sync --name "^Ombrelo - playlst$" | head -n 1)
  # No window manager runs: give the keyboard focus by hand.
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers ctrl+o
  dialog=$(xdotool search --sync --name "^File Open$" | head -n 1)
  xdotool windowfocus --sync "$dialog"
  # The name box proposes "*.omb": replace it.
  xdotool key --clearmodifiers Home shift+End
  xdotool type --delay 20 "C:\\lists\\e2e.omb"
  xdotool key Return
  wait_trace "\"ev\":\"window\",.*\"title\":\"Ombrelo - E2E.OMB\""
  if [ -n "$SHOT" ]; then
    sleep 0.5  # let the window finish painting before the picture
    import -window root "$SHOT"
  fi
  xdotool key --clearmodifiers alt+l
  sleep 0.3
  xdotool key x
  wait "$player"
'

# The titles in order: the new play list at start, then the opened file.
titles=$(grep '"ev":"window"' "$OMBRELO_TRACE" | sed -n 's/.*"title":"\([^"]*\)".*/\1/p' | uniq)
echo "$titles"
first=$(echo "$titles" | grep -n '^Ombrelo - playlst$' | head -n 1 | cut -d: -f1)
opened=$(echo "$titles" | grep -n '^Ombrelo - E2E.OMB$' | head -n 1 | cut -d: -f1)
if [ -z "$first" ] || [ -z "$opened" ] || [ "$first" -ge "$opened" ]; then
  echo "player_open: expected \"Ombrelo - playlst\" and then \"Ombrelo - E2E.OMB\"" >&2
  exit 1
fi
# The form is traced once at start, as the user first sees it: the play list
# empty and all six transport buttons disabled.
forms=$(sed -n '1,/"ev":"window"/p' "$OMBRELO_TRACE" | grep '"ev":"dialog","id":2,')
if [ "$(printf '%s\n' "$forms" | grep -c .)" -ne 1 ] \
  || ! printf '%s\n' "$forms" | grep -q '"disabled":\[102,106,113,101,104,115\]'; then
  echo "player_open: expected one form event with the transport buttons disabled, got:" >&2
  printf '%s\n' "$forms" >&2
  exit 1
fi
# Exit wrote the opened file to the recent-file list.
grep -qi '^File1=C:\\lists\\e2e.omb' "$XDG_CONFIG_HOME/ombrelo/ombrelo.INI"
echo "player_open: ok"
