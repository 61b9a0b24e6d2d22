#!/usr/bin/env bash
# End to end, on a virtual X display with a window manager, with the
# keyboard alone (keys and typing; no clicks, and no window is given the
# focus but by the window manager): the player, started in C:\SOUNDS, opens
# an old play list from the recent-file list, then
# - New (Ctrl+N) empties the list;
# - Search (Alt+L, R) finds the three wave files of C:\SOUNDS;
# - Play Selection (Alt+P) plays: Stop is the one button enabled and the
#   time pane shows the file's length;
# - Stop (Alt+T) ends the play: the buttons are as before it;
# - Save As (Alt+L, A) saves the list under the name typed, C:\kbd.omb;
# - Exit (Alt+L, X) ends the player, which keeps the saved list first in
#   its recent-file list.
# What the user sees is compared on screen: the list, the transport buttons
# and the time pane, cut from the main window, each against how it looked
# before. With SCREENSHOT_DIR set it saves a picture of the playing player.
#
#   player_keyboard.sh <disk directory>
set -euo pipefail

source "$(dirname "$0")/e2e-lib.sh"
on_virtual_display "$@"
disk=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
e2e_home
mkdir -p "$HOME/SOUNDS" "$HOME/lists"
for name in ALPHA BRAVO CHARLIE; do
  python3 "$here/sounds.py" tone "$HOME/SOUNDS/$name.WAV" 10
done
printf 'C:\\SOUNDS\\OLD.WAV\r\n' >"$HOME/lists/old.omb"
printf '[Recent File List]\r\nFile1=C:\\lists\\old.omb\r\n' >"$XDG_CONFIG_HOME/ombrelo/ombrelo.INI"

SHOTS=$work/shots
mkdir -p "$SHOTS"
fail() { echo "player_keyboard: $*" >&2; exit 1; }
start_desktop
cd "$HOME/SOUNDS"
"$disk/ombrelo.exe" &
player=$!
main=$(wait_active "Ombrelo - playlst")

# Parts of the main window as on screen: the list, the transport
# buttons and the time pane.
look() {
  sleep 0.5
  import -window "$main" "$SHOTS/$1.png"
  convert "$SHOTS/$1.png" +repage -crop 356x285+8+42 +repage "$SHOTS/$1-list.png"
  convert "$SHOTS/$1.png" +repage -crop 115x192+380+40 +repage "$SHOTS/$1-buttons.png"
  convert "$SHOTS/$1.png" +repage -gravity SouthEast -crop 80x20+4+2 +repage "$SHOTS/$1-time.png"
}
same() { [ "$(compare -metric AE "$SHOTS/$1.png" "$SHOTS/$2.png" null: 2>&1 || true)" = 0 ]; }

look empty
open_recent "Ombrelo - OLD.OMB" >/dev/null
look old
same empty-list old-list && fail "the old play list does not show"

xdotool key --clearmodifiers ctrl+n
wait_active "Ombrelo - playlst" >/dev/null
look new
same empty-list new-list || fail "New did not empty the list"
same empty-buttons new-buttons || fail "after New the buttons are not those of an empty list"

xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key r
wait_active "Search" >/dev/null
sleep 0.5  # the first paint selects the top entry, C:\
# The directory list has the focus: Down onto SOUNDS, the current
# directory, and Enter searches there.
xdotool key Down Return
wait_active "Ombrelo - playlst" >/dev/null
look found
same new-list found-list && fail "Search added nothing to the list"
same old-buttons found-buttons || fail "after Search the buttons are not the idle ones"

xdotool key --clearmodifiers alt+p
look playing
same found-buttons playing-buttons && fail "Play Selection left the buttons as they were"
same found-time playing-time && fail "the time pane does not show the playing file"
screenshot keyboard-playing

xdotool key --clearmodifiers alt+t
look stopped
same found-buttons stopped-buttons || fail "after Stop the buttons are not the idle ones"

xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key a
wait_active "File Save As" >/dev/null
xdotool type --delay 20 "C:\\kbd.omb"
xdotool key Return
[ "$(wait_active "Ombrelo - KBD.OMB")" = "$main" ] || fail "the saved list is not in the main window"
check_title "$main" "Ombrelo - KBD.OMB"

xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key x
wait "$player" || fail "the player ended with status $?"

check() {
  grep -q -- "$1" "$OMBRELO_TRACE" || { echo "player_keyboard: the trace has no $2" >&2; exit 1; }
}
check '"cmd":"MCI_PLAY".*"from":0,"to":2000' "play of the first two seconds"
check '"cmd":"MCI_STOP"' "stop"
check '"ev":"notify",.*"code":4,' "aborted notification"

saved=$HOME/kbd.omb
[ -f "$saved" ] || { echo "player_keyboard: no play list was saved" >&2; exit 1; }
expected=$(printf 'C:\\SOUNDS\\ALPHA.WAV\r\nC:\\SOUNDS\\BRAVO.WAV\r\nC:\\SOUNDS\\CHARLIE.WAV\r\n' | sort)
if [ "$(sort "$saved")" != "$expected" ] || [ "$(wc -l <"$saved")" -ne 3 ]; then
  echo "player_keyboard: unexpected play list:" >&2
  cat -A "$saved" >&2
  exit 1
fi
grep -q $'^File1=C:\\\\kbd.omb\r$' "$XDG_CONFIG_HOME/ombrelo/ombrelo.INI" || {
  echo "player_keyboard: the saved list is not first among the recent files:" >&2
  cat -A "$XDG_CONFIG_HOME/ombrelo/ombrelo.INI" >&2
  exit 1
}
echo "player_keyboard: ok"
