#!/usr/bin/env bash
# End to end, on a virtual X display with a window manager: SIGTERM, SIGINT
# and SIGHUP while a Search walks a large tree end the player as the end of
# a desktop session does, within a second: no question, and the recent-file
# list written. Before each Search the second list of the recent-file menu
# is opened, so the list written has it first.
#
#   player_search_signal.sh <disk directory>
set -euo pipefail

source "$(dirname "$0")/e2e-lib.sh"
on_virtual_display "$@"
disk=$(cd "$1" && pwd)
e2e_home
# A tree the walk takes a while over: 200,000 directories.
mkdir -p "$HOME/TREE"
for d in $(seq 400); do
  (cd "$HOME/TREE" && mkdir -p "d$d"/e{1..500})
done
printf 'C:\\TREE\\d1\\A.WAV\r\n' >"$HOME/A.OMB"
printf 'C:\\TREE\\d2\\B.WAV\r\n' >"$HOME/B.OMB"
profile=$XDG_CONFIG_HOME/ombrelo/ombrelo.INI

now_ms() { date +%s%3N; }

# walk_open PID: the player holds a directory of the tree open.
walk_open() {
  local fd
  for fd in /proc/"$1"/fd/*; do
    case $(readlink "$fd" 2>/dev/null) in "$HOME/TREE/"*) return 0 ;; esac
  done
  return 1
}

# start_search: starts the player in TREE with the two lists in its
# recent-file menu, opens the second, and starts a Search of TREE.
start_search() {
  printf '[Recent File List]\r\nFile1=C:\\A.OMB\r\nFile2=C:\\B.OMB\r\n' >"$profile"
  : >"$OMBRELO_TRACE"
  cd "$HOME/TREE"
  "$disk/ombrelo.exe" &
  player=$!
  wait_active "Ombrelo - playlst" >/dev/null
  xdotool key --clearmodifiers alt+l
  sleep 0.3
  xdotool key 2
  wait_active "Ombrelo - B.OMB" >/dev/null
  xdotool key --clearmodifiers alt+l
  sleep 0.3
  xdotool key r
  wait_trace '"ev":"dialog","id":1536'
  sleep 0.5 # the first paint selects the top entry
  # Down onto TREE, the current directory, and Enter searches it.
  xdotool key Down Return
}

start_desktop
# The whole walk, by the program's clock: from the end of the dialog to the
# message that nothing was found.
start_search
wait_trace 'No matching files'
clock=$(grep -E '"ev":"(enddialog|msgbox)"' "$OMBRELO_TRACE" | tail -n 2 | sed -n 's/.*"t":\([0-9]*\).*/\1/p' | paste -sd' ')
echo "player_search_signal: the whole walk of the tree takes $((${clock#* } - ${clock% *})) ms"
xdotool key Return
sleep 0.5
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key x
sleep 0.5
# The play list changed: leave it unsaved.
xdotool key n
wait "$player"

for signal in TERM INT HUP; do
  start_search
  for _ in $(seq 500); do
    walk_open "$player" && break
    sleep 0.01
  done
  walk_open "$player" || { echo "player_search_signal: no walk under way to signal" >&2; exit 1; }
  boxes_before=$(grep -c '"ev":"msgbox"' "$OMBRELO_TRACE" || true)
  signalled=$(now_ms)
  kill -s "$signal" "$player"
  status=0
  for _ in $(seq 100); do
    kill -0 "$player" 2>/dev/null || break
    sleep 0.01
  done
  took=$(($(now_ms) - signalled))
  if kill -0 "$player" 2>/dev/null; then
    echo "player_search_signal: SIG$signal during the walk did not end the player within a second" >&2
    kill -9 "$player"
    exit 1
  fi
  wait "$player" || status=$?
  echo "player_search_signal: SIG$signal during the walk: ended in $took ms with status $status"
  [ "$status" -eq 0 ] || { echo "player_search_signal: status $status" >&2; exit 1; }
  [ "$(grep -c '"ev":"msgbox"' "$OMBRELO_TRACE" || true)" -eq "$boxes_before" ] \
    || { echo "player_search_signal: a message box showed on the way out" >&2; exit 1; }
  expected=$(printf '[Recent File List]\r\nFile1=C:\\B.OMB\r\nFile2=C:\\A.OMB\r\n')
  if [ "$(cat "$profile")" != "$expected" ]; then
    echo "player_search_signal: the recent-file list was not written:" >&2
    cat -A "$profile" >&2
    exit 1
  fi
done
echo "player_search_signal: ok"
