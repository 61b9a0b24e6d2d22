#!/usr/bin/env bash
# End to end, on a virtual X display with a window manager and a session
# bus of its own: reads over AT-SPI what a screen reader is told of the
# player's main window, its Search, File Open and Save As dialogs, a
# message box, the About box and the help window, and of each page of the
# installer: roles, names, labels and states. With the keyboard alone, as a
# person who cannot see the screen would go: Down from Previous puts the
# focus on a control, never on a group box or a label.
#
#   screen_reader_tree.sh <disk directory>
set -euo pipefail

source "$(dirname "$0")/e2e-lib.sh"
on_virtual_display "$@"
if [ -z "${E2E_ON_BUS:-}" ]; then
  export E2E_ON_BUS=1
  exec dbus-run-session -- "$0" "$@"
fi
disk=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
bus=$DBUS_SESSION_BUS_ADDRESS
e2e_home
export DBUS_SESSION_BUS_ADDRESS=$bus QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
mkdir -p "$HOME/SOUNDS" "$HOME/lists"
for name in ALPHA BRAVO; do
  python3 "$here/sounds.py" tone "$HOME/SOUNDS/$name.WAV" 2
done
printf 'C:\\SOUNDS\\ALPHA.WAV\r\nC:\\SOUNDS\\BRAVO.WAV\r\n' >"$HOME/lists/two.omb"
printf '[Recent File List]\r\nFile1=C:\\lists\\two.omb\r\nFile2=C:\\lists\\gone.omb\r\n' \
  >"$XDG_CONFIG_HOME/ombrelo/ombrelo.INI"

fail() { echo "$E2E_NAME: $*" >&2; exit 1; }

# The accessibility bus, started before the programs so that they find it.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null

# read_tree APP TITLE: the tree of that window, kept in $tree.
read_tree() {
  tree=$(/usr/bin/python3 "$here/atspi_tree.py" tree "$1" "$2") || fail "no tree for \"$2\""
}

# has LINE...: each line is in $tree, indentation included.
has() {
  local wanted
  for wanted in "$@"; do
    grep -qxF -- "$wanted" <<<"$tree" || fail "\"$wanted\" is not in the tree:
$tree"
  done
}

# lacks PATTERN: no line of $tree matches the extended regular expression.
lacks() {
  if grep -qE -- "$1" <<<"$tree"; then
    fail "the tree has $(printf '%s\n' "$tree" | grep -E -- "$1" | head -n 1):
$tree"
  fi
}

focus_line() {
  /usr/bin/python3 "$here/atspi_tree.py" focus "$1"
}

start_desktop
cd "$HOME/SOUNDS"
"$disk/ombrelo.exe" &
player=$!
wait_active "Ombrelo - playlst" >/dev/null
open_recent "Ombrelo - TWO.OMB" >/dev/null
sleep 0.5

read_tree Ombrelo "Ombrelo - TWO.OMB"
has 'frame "Ombrelo - TWO.OMB"' \
  '      label "Play List:"' \
  '      list "Play List:" labelled-by "Play List:" focusable focused' \
  '        list item "C:\SOUNDS\ALPHA.WAV" focusable focused selected' \
  '        list item "C:\SOUNDS\BRAVO.WAV" focusable selected' \
  '      push button "Play Selection" focusable' \
  '      push button "Stop" focusable disabled' \
  '      panel "Play Duration"' \
  '        radio button "Entire File" focusable' \
  '        radio button "Partial" focusable checked' \
  '        label "Duration:"' \
  '        combo box "Duration:" labelled-by "Duration:" focusable' \
  '      panel "Selected Files"' \
  '        push button "Next" focusable' \
  '        push button "Previous" focusable' \
  '    status bar ""' \
  '      label "For Help, press F1"' \
  '      label "0:00"'
lacks '^ *(label|panel) .* focusable'
lacks '^ *check box'

# Tab to Previous, then Down: the next control of its group that can take
# the focus, past the group box and the label.
for _ in $(seq 8); do
  [ "$(focus_line Ombrelo)" = 'push button "Previous" focusable focused' ] && break
  xdotool key Tab
  sleep 0.2
done
[ "$(focus_line Ombrelo)" = 'push button "Previous" focusable focused' ] || fail "Tab never reached Previous"
xdotool key Down
sleep 0.3
focus=$(focus_line Ombrelo)
[ "$focus" = 'list "Play List:" labelled-by "Play List:" focusable focused' ] \
  || fail "Down from Previous put the focus on $focus"

# The status bar's panes follow the menu prompts and the file's length.
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key Down
sleep 0.5
read_tree Ombrelo "Ombrelo - TWO.OMB"
has '    status bar ""' '      label "Create a new Play List"'
xdotool key Escape Escape
xdotool key --clearmodifiers alt+p
wait_trace '"ev":"play","file":"[^"]*BRAVO.WAV"'
sleep 0.5
read_tree Ombrelo "Ombrelo - TWO.OMB"
has '      label "For Help, press F1"' '      label "0:02"'

# A play list that is gone: the box that says so is an alert with its
# warning icon and its text.
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key 2
wait_trace '"ev":"msgbox","caption":"Ombrelo","text":"C:\\\\lists\\\\gone.omb'
read_tree Ombrelo Ombrelo
has 'alert "Ombrelo"' '    image "Warning"' \
  '    label "C:\lists\gone.omb\nCannot find this file.\nPlease verify that the correct path and file name are given."' \
  '    push button "OK" focusable focused'
xdotool key Return
wait_active "Ombrelo - TWO.OMB" >/dev/null

xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key r
wait_active Search >/dev/null
sleep 0.5 # the first paint selects the top entry, C:\
read_tree Ombrelo Search
has 'dialog "Search"' \
  '    text "File Name:" labelled-by "File Name:" focusable' \
  '    label "Start From Directory:"' \
  '    label "C:\SOUNDS"' \
  '    list "C:\SOUNDS" labelled-by "C:\SOUNDS" focusable focused' \
  '      list item "C:\" focusable focused selected' \
  '    combo box "Find Files of Type:" labelled-by "Find Files of Type:" focusable' \
  '    combo box "Drives:" labelled-by "Drives:" focusable' \
  '    check box "Search All Subdirectories" focusable checked'
# Down onto SOUNDS, the current directory, and Enter searches there: the
# play list has changed.
xdotool key Down Return
wait_active "Ombrelo - TWO.OMB" >/dev/null

xdotool key --clearmodifiers alt+h
sleep 0.3
xdotool key a
wait_active "About Ombrelo" >/dev/null
read_tree Ombrelo "About Ombrelo"
has 'dialog "About Ombrelo"' '    label "Ombrelo, Version 1.0"' '    push button "OK" focusable focused'
xdotool key Return
wait_active "Ombrelo - TWO.OMB" >/dev/null

xdotool key F1
help=$(wait_active "Ombrelo Help")
read_tree Ombrelo "Ombrelo Help"
has 'frame "Ombrelo Help"' '  push button "Contents" focusable' '  push button "Back" focusable disabled'
close_help "$help"
wait_active "Ombrelo - TWO.OMB" >/dev/null

xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key a
wait_active "File Save As" >/dev/null
read_tree Ombrelo "File Save As"
has 'dialog "File Save As"' '    text "File Name:" labelled-by "File Name:" focusable focused'
xdotool key Escape
wait_active "Ombrelo - TWO.OMB" >/dev/null

xdotool key --clearmodifiers ctrl+o
wait_active "File Open" >/dev/null
read_tree Ombrelo "File Open"
has 'dialog "File Open"' \
  '    text "File Name:" labelled-by "File Name:" focusable focused' \
  '    combo box "List Files of Type:" labelled-by "List Files of Type:" focusable'
xdotool key Escape
wait_active "Ombrelo - TWO.OMB" >/dev/null

# New asks first whether to save the changed list.
xdotool key --clearmodifiers ctrl+n
wait_trace '"ev":"msgbox","caption":"Ombrelo","text":"Save Changes to TWO.OMB?"'
read_tree Ombrelo Ombrelo
has 'alert "Ombrelo"' '    label "Save Changes to TWO.OMB?"' '    push button "Yes" focusable focused' \
  '    push button "No" focusable' '    push button "Cancel" focusable'
xdotool key n
wait_active "Ombrelo - playlst" >/dev/null
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key x
wait "$player"

cd "$HOME"
"$disk/setup.exe" &
setup=$!
wait_active "Ombrelo Welcome" >/dev/null
read_tree "Ombrelo Setup" "Ombrelo Welcome"
has 'dialog "Ombrelo Welcome"' '    label "Welcome to the Kestrane Software Setup program."' \
  '    label "This program will install the Ombrelo software on your computer."' \
  '    push button "Continue" focusable focused' '    push button "Exit" focusable'
xdotool key Return
wait_active "Ombrelo Directory" >/dev/null
read_tree "Ombrelo Setup" "Ombrelo Directory"
has 'dialog "Ombrelo Directory"' '    label "Path:"' '    text "Path:" labelled-by "Path:" focusable focused'
for page in 7302 7304; do
  xdotool key Return
  wait_trace "\"ev\":\"dialog\",\"id\":$page,"
  sleep 0.5
  read_tree "Ombrelo Setup" -
  has 'dialog ""'
  lacks '^ *(label|panel) .* focusable'
  grep -qE '^    push button ".*" focusable focused$' <<<"$tree" || fail "page $page has no focused button:
$tree"
done
xdotool key Return
wait_trace '"ev":"dialog","id":700,'
sleep 0.5
read_tree "Ombrelo Setup" -
has 'dialog ""' '    label "Setup Succeeded!"'
xdotool key Return
wait "$setup"
echo "$E2E_NAME: ok"
