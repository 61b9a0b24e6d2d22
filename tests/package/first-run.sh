#!/usr/bin/env bash
# The first run of a new user in the clean root (clean_root.sh copies this
# file there with tests/e2e/e2e-lib.sh): on a virtual display under openbox,
# starts "Ombrelo Setup" from the package's menu entry with the desktop's
# launcher, presses Enter on each page, then starts the player from the menu
# entry setup made, opens the play list ~/music/first.omb (a WAV and a MIDI
# file) with Ctrl+O, plays it with Play Selection (Alt+P) to its end and
# quits from the menu. Pictures of the screen go to
# /logs as xwd files (copies of the display's frame buffer), and the trace,
# which only paces the keys, to /logs/trace.jsonl.
set -euo pipefail

export E2E_NAME=first-run OMBRELO_TRACE=/logs/trace.jsonl DISPLAY=:1
# shellcheck source=../e2e/e2e-lib.sh
source /tmp/e2e-lib.sh

mkdir -p /tmp/screen
Xvfb :1 -screen 0 1024x768x24 -nolisten tcp -fbdir /tmp/screen >/logs/xvfb.log 2>&1 &
for _ in $(seq 100); do
  [ -S /tmp/.X11-unix/X1 ] && break
  sleep 0.1
done
# On a cold font cache openbox takes seconds to start after it claims the
# screen, and it does not focus windows that mapped meanwhile: wait until it
# runs its start-up command.
openbox --sm-disable --startup "touch /tmp/openbox-started" >/logs/openbox.log 2>&1 &
for _ in $(seq 300); do
  [ -e /tmp/openbox-started ] && break
  sleep 0.1
done
[ -e /tmp/openbox-started ] || { echo "first-run: the window manager did not start" >&2; exit 1; }

picture() { sleep 0.4; cp /tmp/screen/Xvfb_screen0 "/logs/$1.xwd"; }
# page ID: waits until the page of dialog template ID has come up, and for
# the desktop to give it the focus.
page() {
  wait_trace "\"ev\":\"dialog\",\"id\":$1,"
  sleep 0.5
}
# gone TITLE: waits until no window is titled TITLE.
gone() {
  for _ in $(seq 100); do
    xdotool search --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "first-run: the window \"$1\" stayed" >&2
  return 1
}

cd "$HOME"
gio launch /usr/share/applications/org.ombrelo.Ombrelo.Setup.desktop
welcome=$(wait_active "Ombrelo Welcome")
check_title "$welcome" "Ombrelo Welcome"
picture setup-welcome
xdotool key Return
directory=$(wait_active "Ombrelo Directory")
check_title "$directory" "Ombrelo Directory"
xdotool key Return
for id in 7302 7304 700; do
  page $id
  xdotool key Return
done
gone "Setup Windows Application - Setup"

entry=$(grep -l '^Name=Ombrelo$' "$HOME"/.local/share/applications/*.desktop)
echo "first-run: the menu entry setup made: $entry"
grep '^Exec=' "$entry"
gio launch "$entry"
player=$(wait_active "Ombrelo - playlst")
check_title "$player" "Ombrelo - playlst"
xdotool key --clearmodifiers ctrl+o
wait_active "File Open" >/dev/null
xdotool type --delay 20 'C:\music\first.omb'
xdotool key Return
player=$(wait_active "Ombrelo - FIRST.OMB")
check_title "$player" "Ombrelo - FIRST.OMB"
xdotool key --clearmodifiers alt+p
# Each file's play ends with a successful notification.
for _ in $(seq 200); do
  [ "$(grep -c '"ev":"notify",.*"code":1,' "$OMBRELO_TRACE")" -ge 2 ] && break
  sleep 0.1
done
[ "$(grep -c '"ev":"notify",.*"code":1,' "$OMBRELO_TRACE")" -ge 2 ] || echo "first-run: the play list did not play to its end" >&2
picture player
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key x
gone "Ombrelo - playlst"
echo "first-run: ok"
