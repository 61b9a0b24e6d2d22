#!/usr/bin/env bash
# End to end, on a virtual X display with a window manager and a session
# bus of its own, with the Orca screen reader running, its speech going to
# its debug log (no speech device): what Orca says as a person uses the
# player and the installer with the keyboard. It says the main window's
# title, "Play List:" for the list and "Duration:" for the combo box with
# the value it shows, a message box's whole text and what its icon means
# as the box appears, and the installer's Welcome text. With SPEECH_OUT set
# it writes the spoken lines to that file.
#
#   screen_reader_orca.sh <disk directory>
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
export DBUS_SESSION_BUS_ADDRESS=$bus
mkdir -p "$HOME/SOUNDS" "$HOME/lists"
python3 "$here/sounds.py" tone "$HOME/SOUNDS/ALPHA.WAV" 2
printf 'C:\\SOUNDS\\ALPHA.WAV\r\n' >"$HOME/lists/one.omb"
printf '[Recent File List]\r\nFile1=C:\\lists\\one.omb\r\nFile2=C:\\lists\\gone.omb\r\n' \
  >"$XDG_CONFIG_HOME/ombrelo/ombrelo.INI"

fail() { echo "$E2E_NAME: $*" >&2; exit 1; }

log=$work/orca.log
# spoken: what Orca has said, one utterance a line, a line break within one
# written \n.
spoken() {
  python3 - "$log" <<'PY'
import re
import sys

log = open(sys.argv[1], encoding="utf-8", errors="replace").read()
for said in re.finditer(r"^\S+ - SPEECH OUTPUT: '(.*?)' *\{", log, re.M | re.S):
    print("\\n".join(part.strip() for part in said.group(1).split("\n")))
PY
}

# said TEXT: waits up to 20 s until Orca has said TEXT (a whole utterance).
said() {
  for _ in $(seq 200); do
    grep -qxF -- "$1" <<<"$(spoken)" && return 0
    sleep 0.1
  done
  fail "Orca never said \"$1\"; it said:
$(spoken)"
}

# Orca writes its debug log through a buffer; the run reads it as Orca
# speaks, so each line goes out whole as it is written.
mkdir -p "$XDG_DATA_HOME/orca"
printf '%s\n' 'from orca import debug' 'if debug.debugFile is not None:' \
  '    debug.debugFile.reconfigure(line_buffering=True)' >"$XDG_DATA_HOME/orca/orca-customizations.py"

# caught_up TITLE: waits until Orca has taken in the activation of the
# window titled TITLE that the last key brought about.
activations() { grep -c "OBJECT EVENT: window:activate (0, 0, $1)\$" "$log" || true; }
caught_up() {
  for _ in $(seq 200); do
    [ "$(activations "$1")" -gt "$seen" ] && return 0
    sleep 0.1
  done
  fail "Orca never took in the activation of \"$1\""
}

start_desktop
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
orca -d speech --debug-file="$log" >/dev/null 2>&1 &
orca=$!
# Orca will not start while another of this user's runs: this one is gone
# when the run ends.
trap '{ kill -KILL "$orca" && wait "$orca"; } 2>/dev/null || true; [ -z "${SPEECH_OUT:-}" ] || spoken >"$SPEECH_OUT"; rm -rf "$work"' EXIT
# Orca takes seconds to start on a loaded machine.
for _ in $(seq 600); do
  grep -q 'ORCA: Startup complete notification made' "$log" 2>/dev/null && break
  sleep 0.1
done
grep -q 'ORCA: Startup complete notification made' "$log" || fail "Orca did not start"

cd "$HOME/SOUNDS"
"$disk/ombrelo.exe" &
player=$!
wait_active "Ombrelo - playlst" >/dev/null
said 'Ombrelo - playlst frame.'
open_recent "Ombrelo - ONE.OMB" >/dev/null

# Tab round the form: Orca names the combo box by its label, then says
# its value, and the list by its label.
for _ in $(seq 10); do
  grep -qxF 'Duration: combo box.' <<<"$(spoken)" && break
  xdotool key Tab
  sleep 0.3
done
said 'Duration: combo box.'
said '2.'
xdotool key Tab
said 'Play List:'
said 'List with 1 item.'

# A play list that is gone: Orca reads the box's text, line by line, and
# what its icon means.
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key 2
wait_trace '"ev":"msgbox","caption":"Ombrelo","text":"C:\\\\lists\\\\gone.omb'
said 'alert Ombrelo.'
said 'C:\lists\gone.omb\nCannot find this file.\nPlease verify that the correct path and file name are given.'
said 'Warning.'
said 'OK push button.'
seen=$(activations 'Ombrelo - ONE.OMB')
xdotool key Return
wait_active "Ombrelo - ONE.OMB" >/dev/null
caught_up 'Ombrelo - ONE.OMB'

# A search changes the list; New then asks whether to save it, and Orca
# reads the whole question, once, as the box appears.
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key r
wait_active Search >/dev/null
said 'Search dialog Start From Directory:'
sleep 0.5 # the first paint selects the top entry, C:\
seen=$(activations 'Ombrelo - ONE.OMB')
xdotool key Down Return
wait_active "Ombrelo - ONE.OMB" >/dev/null
# As a person who listens would, wait until Orca has followed the focus
# back to the main window before the next key.
caught_up 'Ombrelo - ONE.OMB'
xdotool key --clearmodifiers ctrl+n
wait_active Ombrelo >/dev/null
said 'alert Ombrelo.'
said 'Save Changes to ONE.OMB?'
said 'Yes push button.'
[ "$(spoken | grep -cxF 'alert Ombrelo.')" -eq 2 ] || fail "Orca did not present the second box as an alert:
$(spoken)"
[ "$(spoken | grep -cxF 'Save Changes to ONE.OMB?')" -eq 1 ] || fail "Orca said the question more than once:
$(spoken)"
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
said 'Ombrelo Welcome dialog Welcome to the Kestrane Software Setup program. This program will install the Ombrelo software on your computer.'
said 'Continue push button.'
# Exit (Escape): the installer says that setup is not complete, and the
# box says so too.
xdotool key Escape
wait_trace '"ev":"dialog","id":200,'
said 'dialog The setup process is not complete.  You may run the setup program again at a later time to complete the installation of Ombrelo.'
xdotool key Return
wait "$setup"
echo "$E2E_NAME: ok"
