#!/usr/bin/env bash
# End to end, on a virtual X display with a window manager: the desktop's
# media controls, as playerctl drives them on a session bus of the run's own.
# - Without a session bus the player starts and quits as ever, and says
#   nothing on standard error.
# - On the bus it is org.mpris.MediaPlayer2.ombrelo, "Ombrelo", with the
#   desktop entry "ombrelo". With an empty play list nothing can be played:
#   playerctl refuses, and a Play sent all the same does nothing.
# - With a play list of two wave files (opened with the keyboard), nothing
#   can be pressed while the Open dialog is up. Play presses Play Selection: the status is Playing and the metadata the
#   first file with its length; Next, refused while its button is disabled,
#   does nothing even when sent; the run goes on to the second file; Stop,
#   PlayPause, Next and Previous press their buttons; playerctl --follow
#   hears every change of status; Quit ends the player as Exit does.
# With SCREENSHOT_DIR set it saves a picture of the player during the run.
#
#   player_mpris.sh <disk directory>
set -euo pipefail

source "$(dirname "$0")/e2e-lib.sh"
on_virtual_display "$@"
disk=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
for tool in dbus-daemon dbus-send playerctl python3; do
  command -v "$tool" >/dev/null || {
    echo "player_mpris: $tool is not installed (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
e2e_home
mkdir -p "$HOME/lists" "$HOME/sounds"
python3 "$here/sounds.py" tone "$HOME/sounds/first.wav" 4
python3 "$here/sounds.py" tone "$HOME/sounds/second.wav" 3
printf 'C:\\sounds\\first.wav\r\nC:\\sounds\\second.wav\r\n' >"$HOME/lists/two.omb"
printf '[Recent File List]\r\nFile1=C:\\lists\\two.omb\r\n' >"$XDG_CONFIG_HOME/ombrelo/ombrelo.INI"

fail() { echo "player_mpris: $*" >&2; exit 1; }
ctl() { playerctl -p ombrelo "$@"; }
property() {
  dbus-send --session --print-reply=literal --dest=org.mpris.MediaPlayer2.ombrelo /org/mpris/MediaPlayer2 \
    org.freedesktop.DBus.Properties.Get "string:$1" "string:$2" | tr -s ' \n' ' ' | sed 's/^ *variant *//; s/ *$//'
}
send() {
  dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.ombrelo /org/mpris/MediaPlayer2 \
    "org.mpris.MediaPlayer2.$1" >/dev/null
}
# wait_for WHAT COMMAND...: until the command prints WHAT, or fails after 10 s.
wait_for() {
  local want=$1 got=
  shift
  for _ in $(seq 100); do
    got=$("$@" 2>&1 || true)
    [ "$got" = "$want" ] && return 0
    sleep 0.1
  done
  fail "waited for \"$want\" from $*, got \"$got\""
}
plays() { grep -c '"cmd":"MCI_PLAY"' "$OMBRELO_TRACE" || true; }

start_desktop
cd "$HOME"

# No session bus (e2e_home names none that exists).
"$disk/ombrelo.exe" 2>"$work/stderr.txt" &
player=$!
wait_active "Ombrelo - playlst" >/dev/null
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key x
wait "$player"
if [ -s "$work/stderr.txt" ]; then
  echo "player_mpris: without a session bus the player said:" >&2; cat "$work/stderr.txt" >&2; exit 1
fi

# A session bus of the run's own, at the address e2e_home gave.
dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS" >/dev/null 2>&1 &
bus=$!
trap 'kill "$bus" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [ -S "$XDG_RUNTIME_DIR/bus" ] && break
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/bus" ] || fail "the session bus did not start"

"$disk/ombrelo.exe" &
player=$!
wait_active "Ombrelo - playlst" >/dev/null
wait_for ombrelo playerctl -l
[ "$(property org.mpris.MediaPlayer2 Identity)" = "Ombrelo" ] || fail "the identity is $(property org.mpris.MediaPlayer2 Identity)"
[ "$(property org.mpris.MediaPlayer2 DesktopEntry)" = "ombrelo" ] || fail "the desktop entry is $(property org.mpris.MediaPlayer2 DesktopEntry)"
[ "$(property org.mpris.MediaPlayer2 CanQuit)" = "boolean true" ] || fail "the player cannot be quit"

# An empty play list: every transport button is disabled.
[ "$(ctl status)" = "Stopped" ] || fail "the status of an empty play list is $(ctl status)"
[ "$(property org.mpris.MediaPlayer2.Player CanPlay)" = "boolean false" ] || fail "an empty play list can be played"
if ctl play 2>/dev/null; then fail "playerctl played an empty play list"; fi
send Player.Play
sleep 0.5
[ "$(plays)" -eq 0 ] || fail "Play with Play Selection disabled played"
[ "$(ctl status)" = "Stopped" ] || fail "Play with Play Selection disabled changed the status to $(ctl status)"

open_recent "Ombrelo - TWO.OMB" >/dev/null
wait_for "boolean true" property org.mpris.MediaPlayer2.Player CanPlay

# While a dialog is up the form takes no clicks, nor any press of the desktop.
xdotool key --clearmodifiers ctrl+o
wait_active "File Open" >/dev/null
[ "$(property org.mpris.MediaPlayer2.Player CanPlay)" = "boolean false" ] || fail "Play can be pressed while a dialog is up"
send Player.Play
sleep 0.5
[ "$(plays)" -eq 0 ] || fail "Play pressed Play Selection behind a dialog"
xdotool key Escape
wait_active "Ombrelo - TWO.OMB" >/dev/null
wait_for "boolean true" property org.mpris.MediaPlayer2.Player CanPlay
playerctl -p ombrelo --follow status >"$work/follow.txt" 2>&1 &
follower=$!
sleep 0.5

# Play presses Play Selection: the first file plays, capped at 2 s.
ctl play
wait_for Playing ctl status
wait_for "file://$HOME/sounds/first.wav 4000000 first.wav" ctl metadata --format "{{xesam:url}} {{mpris:length}} {{xesam:title}}"
screenshot mpris-playing
# Next is disabled while a file plays: playerctl refuses, and the method
# sent all the same does nothing.
[ "$(property org.mpris.MediaPlayer2.Player CanGoNext)" = "boolean false" ] || fail "Next can be pressed during a play"
if ctl next 2>/dev/null; then fail "playerctl pressed a disabled Next"; fi
send Player.Next
sleep 0.2
[ "$(plays)" -eq 1 ] || fail "Next with its button disabled played"

# The run goes on to the second file; Stop ends it there.
wait_for "second.wav 3000000" ctl metadata --format "{{xesam:title}} {{mpris:length}}"
ctl stop
wait_for Stopped ctl status
wait_for "array [ ]" property org.mpris.MediaPlayer2.Player Metadata
grep -q '"cmd":"MCI_STOP"' "$OMBRELO_TRACE" || fail "Stop stopped nothing"

# PlayPause presses Play Selection too: stopped on the last entry, the run
# starts over with the first.
ctl play-pause
wait_for "Playing first.wav" ctl metadata --format "{{status}} {{xesam:title}}"
wait_for "Playing second.wav" ctl metadata --format "{{status}} {{xesam:title}}"
wait_for Stopped ctl status
# Next plays the caret entry, which stayed on the last one; Previous steps back.
ctl next
wait_for "Playing second.wav" ctl metadata --format "{{status}} {{xesam:title}}"
wait_for Stopped ctl status
ctl previous
wait_for "Playing first.wav" ctl metadata --format "{{status}} {{xesam:title}}"
wait_for Stopped ctl status
[ "$(plays)" -eq 6 ] || fail "expected six plays, saw $(plays)"

kill $follower
heard=$(tr '\n' ' ' <"$work/follow.txt")
[ "$heard" = "Stopped Playing Stopped Playing Stopped Playing Stopped Playing Stopped " ] \
  || fail "playerctl --follow heard: $heard"

# Quit, as Exit.
send Quit
wait "$player"
echo "player_mpris: ok"
