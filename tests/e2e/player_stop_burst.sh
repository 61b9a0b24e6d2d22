#!/usr/bin/env bash
# End to end, on a virtual X display with a window manager: Play Selection,
# Stop and Play Selection pressed in one burst (Alt+P, Alt+T, Alt+P with no
# delay between the keys), once on a list of wave files and once on a list
# of MIDI files, whose first play also loads the SoundFont and keeps the
# window busy while the keys wait. The stopped play's aborted notification
# is handled before the second Play Selection, so the second run plays its
# first entry, then the others, each to its end.
#
#   player_stop_burst.sh <disk directory>
set -euo pipefail

source "$(dirname "$0")/e2e-lib.sh"
on_virtual_display "$@"
disk=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
e2e_home
mkdir -p "$HOME/lists" "$HOME/sounds"
for name in one two three; do
  silent_wave "$HOME/sounds/$name.wav" 1
  python3 "$here/sounds.py" note "$HOME/sounds/$name.mid" 1.0
done
printf 'C:\\sounds\\one.wav\r\nC:\\sounds\\two.wav\r\nC:\\sounds\\three.wav\r\n' >"$HOME/lists/waves.omb"
printf 'C:\\sounds\\one.mid\r\nC:\\sounds\\two.mid\r\nC:\\sounds\\three.mid\r\n' >"$HOME/lists/songs.omb"

fail() {
  echo "player_stop_burst: $1" >&2
  exit 1
}

# burst LIST TITLE EXTENSION: opens the list from the recent-file menu,
# presses the burst and waits for the second run's three plays; then checks
# the trace of that part of the run.
burst() {
  printf '[Recent File List]\r\nFile1=C:\\lists\\%s\r\n' "$1" >"$XDG_CONFIG_HOME/ombrelo/ombrelo.INI"
  : >"$OMBRELO_TRACE"
  "$disk/ombrelo.exe" &
  player=$!
  wait_active "Ombrelo - playlst" >/dev/null
  open_recent "$2" >/dev/null
  local from
  from=$(wc -l <"$OMBRELO_TRACE")
  xdotool key --clearmodifiers --delay 0 alt+p alt+t alt+p
  for _ in $(seq 200); do
    [ "$(tail -n +"$from" "$OMBRELO_TRACE" | grep -c '"ev":"notify",.*"code":1,')" -ge 3 ] && break
    sleep 0.1
  done
  sleep 0.5  # anything that would still follow
  xdotool key --clearmodifiers alt+l
  sleep 0.3
  xdotool key x
  wait "$player" || fail "$1: the player ended with status $?"
  tail -n +"$from" "$OMBRELO_TRACE" | python3 -c '
import json, sys
extension = sys.argv[1]
opened, codes = [], []
for line in sys.stdin:
    event = json.loads(line)
    if event.get("ev") == "mci" and event.get("cmd") == "MCI_OPEN" and "element" in event:
        opened.append(event["element"].rsplit("\\", 1)[-1].lower())
    elif event.get("ev") == "notify":
        codes.append(event["code"])
want = ["one." + extension] + [name + extension for name in ("one.", "two.", "three.")]
if opened != want:
    sys.exit("the files opened were %s, not %s" % (opened, want))
if codes != [4, 1, 1, 1]:
    sys.exit("the notifications were %s, not aborted and three successful ones" % codes)
' "$3" || fail "$1: the second run did not play its entries"
}

start_desktop
cd "$HOME"
burst waves.omb "Ombrelo - WAVES.OMB" wav
burst songs.omb "Ombrelo - SONGS.OMB" mid
echo "player_stop_burst: ok"
