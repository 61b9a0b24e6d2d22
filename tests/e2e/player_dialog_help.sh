#!/usr/bin/env bash
# End to end, on a virtual X display with a window manager: F1 in the
# player's dialogs, as a person presses it:
# - in the About box: the help window "Ombrelo Help" comes up on the topic
#   "About Ombrelo" and takes the keyboard (Contents works in it) while the
#   About box stays, still modal for the main window (a click there, then
#   Alt+L, R, opens no Search dialog); a click on the help window takes it
#   back, and once it is closed the About box has the focus and its OK
#   button ends it;
# - in the Search dialog: the Search topic; its Help button still opens its
#   own context;
# - in the File Open dialog: the Open topic.
# The trace names the topic each time. With SCREENSHOT_DIR set it saves a
# picture of the help window over the About box there.
#
#   player_dialog_help.sh <disk directory>
set -euo pipefail

source "$(dirname "$0")/e2e-lib.sh"
on_virtual_display "$@"
disk=$(cd "$1" && pwd)
e2e_home

start_desktop
cd "$HOME"
"$disk/ombrelo.exe" &
player=$!
main=$(wait_active "Ombrelo - playlst")

# help_and_back N CONTEXT TITLE DIALOG: help topic N is CONTEXT, titled
# TITLE; once its window is closed, DIALOG has the focus again.
help_and_back() {
  local help
  help=$(help_shown "$1" "$2" "$3")
  close_help "$help"
  wait_active "$4" >/dev/null
}

# The About box: F1 there.
xdotool key --clearmodifiers alt+h
sleep 0.3
xdotool key a
about=$(wait_active "About Ombrelo")
xdotool key F1
help=$(help_shown 1 131172 "About Ombrelo")
screenshot help-about
viewable "$about" || { echo "$E2E_NAME: the About box went when help came" >&2; exit 1; }
# The help window takes the keyboard: Contents.
xdotool key --clearmodifiers alt+c
help_shown 2 123206 "Ombrelo Help Contents" >/dev/null
# The main window still takes no commands while the About box is up.
xdotool mousemove --window "$main" 150 120 click 1
sleep 0.3
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key r
sleep 1
if grep -q "\"ev\":\"dialog\",\"id\":1536" "$OMBRELO_TRACE"; then
  echo "$E2E_NAME: the main window ran Search while the About box was up" >&2
  exit 1
fi
# A click on the help window (right of its buttons) takes it back; once it
# is closed, the About box has the focus again, and its OK button ends it.
read -r _ _ w _ <<<"$(geometry "$help")"
xdotool mousemove --window "$help" "$((w - 40))" 20 click 1
wait_active "Ombrelo Help" >/dev/null
close_help "$help"
wait_active "About Ombrelo" >/dev/null
read -r _ _ w h <<<"$(geometry "$about")"
# OK is at (155, 60), 32 x 14 dialog units, of 217 x 82.
xdotool mousemove --window "$about" "$((171 * w / 217))" "$((67 * h / 82))" click 1
wait_active "Ombrelo - playlst" >/dev/null
grep -q "\"ev\":\"enddialog\",\"id\":100,\"code\":1" "$OMBRELO_TRACE" \
  || { echo "$E2E_NAME: the About box did not end with OK" >&2; exit 1; }

# The Search dialog: F1, then its Help button.
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key r
wait_active "Search" >/dev/null
xdotool key F1
help_and_back 3 132608 "Search" "Search"
xdotool key --clearmodifiers alt+h
help_and_back 4 131085 "Search" "Search"
xdotool key Escape
wait_active "Ombrelo - playlst" >/dev/null

# The File Open dialog.
xdotool key --clearmodifiers ctrl+o
wait_active "File Open" >/dev/null
xdotool key F1
help_and_back 5 159748 "Open" "File Open"
xdotool key Escape
wait_active "Ombrelo - playlst" >/dev/null

xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key x
wait "$player"
echo "player_dialog_help: ok"
