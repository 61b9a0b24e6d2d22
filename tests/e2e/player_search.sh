#!/usr/bin/env bash
# End to end, on a virtual X display with a window manager: starts the
# player in C:\SOUNDS, runs
# Search with the keyboard (Alt+L, R; Down onto the current directory,
# Enter), saves the play list as C:\found.omb and quits through the menu,
# then checks the saved file: the wave files of C:\SOUNDS, then those of
# its subdirectory, each line ended by CR LF. The name typed in Save As
# replaces the proposed one, which is selected. With SCREENSHOT_DIR set it
# saves a picture of Save As with its proposed name there.
#
#   player_search.sh <disk directory>
set -euo pipefail

source "$(dirname "$0")/e2e-lib.sh"
on_virtual_display "$@"
disk=$(cd "$1" && pwd)
e2e_home
mkdir -p "$HOME/SOUNDS/SUB"
for name in DING.WAV CHIMES.WAV SUB/TADA.WAV CANYON.MID; do
  printf 'x' >"$HOME/SOUNDS/$name"
done

start_desktop
cd "$HOME/SOUNDS"
"$disk/ombrelo.exe" &
player=$!
wait_active "Ombrelo - playlst" >/dev/null
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key r
wait_trace '"ev":"dialog","id":1536'
sleep 0.5 # the first paint selects the top entry, C:\
# The directory list has the focus: Down onto SOUNDS, the current
# directory, and Enter searches there.
xdotool key Down Return
xdotool key --clearmodifiers ctrl+s
wait_trace '"ev":"dialog",.*"caption":"File Save As"'
wait_active "File Save As" >/dev/null
screenshot save-as
xdotool type --delay 20 'C:\found.omb'
xdotool key Return
wait_trace '"ev":"window",.*"title":"Ombrelo - FOUND.OMB"'
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key x
wait "$player"

saved=$HOME/found.omb
[ -f "$saved" ] || { echo "player_search: no play list was saved" >&2; exit 1; }
# The files of C:\SOUNDS come in the order the file system lists them.
first_two=$(head -n 2 "$saved" | sort | tr -d '\r')
expected_two=$(printf 'C:\\SOUNDS\\CHIMES.WAV\nC:\\SOUNDS\\DING.WAV')
if [ "$first_two" != "$expected_two" ] || [ "$(sed -n 3p "$saved")" != $'C:\\SOUNDS\\SUB\\TADA.WAV\r' ] \
  || [ "$(wc -l <"$saved")" -ne 3 ] || [ "$(grep -c $'\r$' "$saved")" -ne 3 ]; then
  echo "player_search: unexpected play list:" >&2
  cat -A "$saved" >&2
  exit 1
fi
echo "player_search: ok"
