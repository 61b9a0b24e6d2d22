#!/usr/bin/env bash
# End to end, on a virtual X display with a window manager: the three ways
# into the player's help, each onto its own topic, as a person uses them:
# - F1 on the player's window: "The Ombrelo window";
# - Shift+F1, then a click on the play list, on a button (Play Selection,
#   unavailable while the list is empty) and on the status bar, and Shift+F1
#   then a menu command (Play List, Save), which shows its help instead of
#   running: each its own topic;
# - the Search dialog's Help button: "Search", while the dialog stays; the
#   help window takes the keyboard meanwhile (Contents).
# The help window is titled "Ombrelo Help" and shows the player's icon (its
# _NET_WM_ICON is the main window's). The trace names the topics shown; the
# help file is the one beside the program. With SCREENSHOT_DIR set it saves
# a picture of the help window on the Search topic there.
#
#   player_help.sh <disk directory>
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

# click_form X Y: a click at a point of the form given in dialog units
# (the form is 297 x 227 of them, between the menu bar and the status bar).
click_form() {
  local w h
  read -r _ _ w h <<<"$(geometry "$main")"
  xdotool mousemove --window "$main" "$(($1 * w / 297))" "$((22 + $2 * (h - 44) / 227))" click 1
}

# F1 on the form.
xdotool key F1
help=$(help_shown 1 131074)
icon_main=$(xprop -id "$main" _NET_WM_ICON | tail -n +2)
icon_help=$(xprop -id "$help" _NET_WM_ICON | tail -n +2)
if [ -z "$icon_main" ] || [ "$icon_main" != "$icon_help" ]; then
  echo "$E2E_NAME: the help window does not show the player's icon" >&2
  exit 1
fi
close_help "$help"
wait_active "Ombrelo - playlst" >/dev/null

# Shift+F1, then a click: the play list, Play Selection, the status bar.
n=1
for target in "106 102 65641" "250 22 65638" "status 0 124929"; do
  read -r x y context <<<"$target"
  xdotool key --clearmodifiers shift+F1
  sleep 0.3
  if [ "$x" = status ]; then
    h=$(xwininfo -id "$main" | sed -n "s/^ *Height: *//p")
    xdotool mousemove --window "$main" 40 "$((h - 8))" click 1
  else
    click_form "$x" "$y"
  fi
  n=$((n + 1))
  help_shown "$n" "$context" >/dev/null
  close_help "$help"
  wait_active "Ombrelo - playlst" >/dev/null
done

# Shift+F1, then Play List, Save: its help, and no Save As dialog.
xdotool key --clearmodifiers shift+F1
sleep 0.3
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key s
n=$((n + 1))
help_shown "$n" 123139 >/dev/null
close_help "$help"
wait_active "Ombrelo - playlst" >/dev/null

# The Search dialog's Help button; the dialog stays for Cancel.
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key r
wait_active "Search" >/dev/null
xdotool key --clearmodifiers alt+h
n=$((n + 1))
help_shown "$n" 131085 >/dev/null
screenshot help-search
# The help window takes the keyboard while the dialog is up: Contents.
xdotool key --clearmodifiers alt+c
n=$((n + 1))
help_shown "$n" 123206 >/dev/null
close_help "$help"
wait_active "Search" >/dev/null
xdotool key Escape
wait_active "Ombrelo - playlst" >/dev/null

xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key x
wait "$player"

fail() { echo "player_help: $*" >&2; exit 1; }
grep -q '"caption":"File Save As"' "$OMBRELO_TRACE" && fail "Save ran in help mode"
grep '"ev":"help"' "$OMBRELO_TRACE" | grep -qiv '"file":"[^"]*\\\\ombrelo\.hlp"' \
  && fail "help was not read from the help file beside the program"
echo "player_help: ok"
