#!/usr/bin/env bash
# End to end, on a virtual X display with a window manager, what the desktop
# shows around the player's own logic:
# - the status bar shows the idle text again after a menu used from the
#   keyboard (Alt+L, Escape, Escape), compared on screen with the text at
#   start; F1 on a highlighted menu item opens help;
# - a message box (Play File on a missing file) is titled "Ombrelo", owned
#   by the main window, modal, and centred on it;
# - minimizing the About box takes the main window with it, and restoring
#   the main window brings the box back above it;
# - SIGTERM with a changed play list ends the program without a question and
#   keeps the recent-file list.
# With SCREENSHOT_DIR set it saves a picture of the message box there.
#
#   player_desktop.sh <disk directory>
set -euo pipefail

source "$(dirname "$0")/e2e-lib.sh"
on_virtual_display "$@"
disk=$(cd "$1" && pwd)
e2e_home
mkdir -p "$HOME/lists" "$HOME/SOUNDS"
printf 'x' >"$HOME/SOUNDS/DING.WAV"
printf 'C:\\SOUNDS\\MISSING.WAV\r\n' >"$HOME/lists/missing.omb"
printf '[Recent File List]\r\nFile1=C:\\lists\\missing.omb\r\n' >"$XDG_CONFIG_HOME/ombrelo/ombrelo.INI"

SHOTS=$work/shots
mkdir -p "$SHOTS"
start_desktop
cd "$HOME/SOUNDS"
"$disk/ombrelo.exe" &
player=$!
main=$(wait_active "Ombrelo - playlst")

# The message pane of the status bar, as on screen.
pane() {
  sleep 0.5
  import -window "$main" "$SHOTS/whole.png"
  convert "$SHOTS/whole.png" -gravity SouthWest -crop 300x16+6+5 +repage "$SHOTS/$1.png"
}
differs() { [ "$(compare -metric AE "$SHOTS/$1.png" "$SHOTS/$2.png" null: 2>&1 || true)" != 0 ]; }
pane idle
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key Down
pane prompt
differs idle prompt || { echo "player_desktop: a highlighted item shows no prompt" >&2; exit 1; }
xdotool key F1
help=$(wait_active "Ombrelo Help")
xdotool key --clearmodifiers alt+F4
wait_active "Ombrelo - playlst" >/dev/null
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key Escape
sleep 0.3
xdotool key Escape
pane after
if differs idle after; then
  echo "player_desktop: the status bar does not show the idle text after Alt+L, Escape, Escape" >&2
  exit 1
fi

# A message box: Play File on a file that is not there.
main=$(open_recent "Ombrelo - MISSING.OMB")
xdotool key --clearmodifiers alt+f
wait_trace "\"ev\":\"msgbox\",\"caption\":\"Ombrelo\",\"text\":\"[^\"]*\",\"style\":[0-9]*,\"t\""
box=$(wait_active "Ombrelo")
check_title "$box" "Ombrelo"
check_modal "$box" "$main"
centre() { eval "$(xdotool getwindowgeometry --shell "$1")"; echo $((X + WIDTH / 2)) $((Y + HEIGHT / 2)); }
read -r bx by <<<"$(centre "$box")"
read -r mx my <<<"$(centre "$main")"
if [ $((bx - mx)) -gt 2 ] || [ $((mx - bx)) -gt 2 ] || [ $((by - my)) -gt 2 ] || [ $((my - by)) -gt 2 ]; then
  echo "player_desktop: the message box is centred at $bx,$by, its owner at $mx,$my" >&2
  exit 1
fi
screenshot message-box
xdotool key Return
wait_active "Ombrelo - MISSING.OMB" >/dev/null

# Minimized and restored with its owner, above it.
xdotool key --clearmodifiers alt+h
sleep 0.3
xdotool key a
about=$(wait_active "About Ombrelo")
state() { xprop -id "$1" WM_STATE | sed -n "s/.*window state: //p"; }
wait_state() {
  for _ in $(seq 50); do
    [ "$(state "$main")" = "$1" ] && [ "$(state "$about")" = "$1" ] && return 0
    sleep 0.1
  done
  echo "player_desktop: expected both windows $1, main is $(state "$main"), About is $(state "$about")" >&2
  return 1
}
xdotool windowminimize "$about"
wait_state Iconic
xdotool windowactivate "$main" 2>/dev/null || true
wait_state Normal
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | tr -d , | tr " " "\n" | grep "^0x")
above=$(printf "%s\n" "$stacking" | grep -n -x "$(printf 0x%x "$about")" | cut -d: -f1)
below=$(printf "%s\n" "$stacking" | grep -n -x "$(printf 0x%x "$main")" | cut -d: -f1)
if [ -z "$above" ] || [ -z "$below" ] || [ "$above" -le "$below" ]; then
  echo "player_desktop: the About box is not above the main window after the restore" >&2
  exit 1
fi
wait_active "About Ombrelo" >/dev/null
xdotool key Return
wait_active "Ombrelo - MISSING.OMB" >/dev/null

# A search changes the play list; then the session ends.
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key r
wait_active "Search" >/dev/null
sleep 0.5  # the first paint selects the top entry, C:\
xdotool key Down Return
wait_active "Ombrelo - MISSING.OMB" >/dev/null
lines=$(wc -l <"$OMBRELO_TRACE")
kill -TERM "$player"
code=0
wait "$player" || code=$?
[ "$code" -eq 0 ] || { echo "player_desktop: SIGTERM ended the player with $code" >&2; exit 1; }
if tail -n +"$((lines + 1))" "$OMBRELO_TRACE" | grep -q "\"ev\":\"msgbox\""; then
  echo "player_desktop: SIGTERM asked a question:" >&2
  tail -n +"$((lines + 1))" "$OMBRELO_TRACE" >&2
  exit 1
fi

grep -qi '^File1=C:\\lists\\missing.omb' "$XDG_CONFIG_HOME/ombrelo/ombrelo.INI" \
  || { echo "player_desktop: the recent-file list was lost:" >&2; cat "$XDG_CONFIG_HOME/ombrelo/ombrelo.INI" >&2; exit 1; }
echo "player_desktop: ok"
