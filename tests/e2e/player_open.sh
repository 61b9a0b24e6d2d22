#!/usr/bin/env bash
# End to end, on a virtual X display with a window manager: starts the
# player from the disk directory, opens a play list with the keyboard
# (Ctrl+O, its full path typed over the proposed "*.omb", Enter), then opens
# Search, which must start in the play list's directory, and the About box,
# and quits through the menu. Checks the titles and owners the desktop
# shows (xprop), that neither the main window nor the About box can be
# maximized or resized, the titles the trace recorded and the recent-file
# list.
# With SCREENSHOT_DIR set it saves pictures of the About box and the Search
# dialog there.
#
#   player_open.sh <disk directory>
set -euo pipefail

source "$(dirname "$0")/e2e-lib.sh"
on_virtual_display "$@"
disk=$(cd "$1" && pwd)
e2e_home
mkdir -p "$HOME/lists/sub"
printf 'C:\\SOUNDS\\DING.WAV\r\nC:\\SOUNDS\\CHIMES.WAV\r\nC:\\MUSIC\\CANYON.MID\r\n' >"$HOME/lists/sub/e2e.omb"

start_desktop
cd "$HOME"
"$disk/ombrelo.exe" &
player=$!
main=$(wait_active "Ombrelo - playlst")
check_title "$main" "Ombrelo - playlst"
check_main "$main"
check_unresizable "$main"
xdotool key --clearmodifiers ctrl+o
dialog=$(wait_active "File Open")
check_title "$dialog" "File Open"
check_modal "$dialog" "$main"
# The proposed "*.omb" is selected: what is typed replaces it.
xdotool type --delay 20 "C:\\lists\\sub\\e2e.omb"
xdotool key Return
wait_trace "\"ev\":\"window\",.*\"title\":\"Ombrelo - E2E.OMB\""
wait_active "Ombrelo - E2E.OMB" >/dev/null
# Search starts where the play list was chosen.
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key r
search=$(wait_active "Search")
check_title "$search" "Search"
check_modal "$search" "$main"
wait_trace "\"ev\":\"dialog\",\"id\":1536,\"caption\":\"Search\""
screenshot search-dialog
xdotool key Escape
wait_active "Ombrelo - E2E.OMB" >/dev/null
xdotool key --clearmodifiers alt+h
sleep 0.3
xdotool key a
about=$(wait_active "About Ombrelo")
check_title "$about" "About Ombrelo"
check_modal "$about" "$main"
check_unresizable "$about"
screenshot about-box
xdotool key Return
wait_active "Ombrelo - E2E.OMB" >/dev/null
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key x
wait "$player"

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
search=$(grep '"ev":"dialog","id":1536,"caption":"Search"' "$OMBRELO_TRACE")
if ! printf '%s\n' "$search" | grep -qi '"1088":"C:\\\\LISTS\\\\SUB"'; then
  echo "player_open: Search did not start in C:\\LISTS\\SUB, the play list's directory:" >&2
  printf '%s\n' "$search" >&2
  exit 1
fi
# Exit wrote the opened file to the recent-file list.
grep -qi '^File1=C:\\lists\\sub\\e2e.omb' "$XDG_CONFIG_HOME/ombrelo/ombrelo.INI"
echo "player_open: ok"
