#!/usr/bin/env bash
# End to end, on a virtual X display with a window manager: names that are
# not UTF-8. A Search finds a wave file named in Latin-1 bytes (caf\xE9.wav,
# as a disk written by an older system holds it), plays it, and saves the
# list with those bytes exactly. Then a play list written on Windows, its
# accented names in code page 1252 (C:\M\xDASICA\CANCI\xD3N.WAV) and its own
# name too, opens from the recent-file list with the title "Ombrelo -
# LISTAÉ.OMB" and plays both entries, one of them the UTF-8 file
# ~/Música/canción.wav, without a message. With SCREENSHOT_DIR set it saves
# pictures of both lists there.
#
#   player_names.sh <disk directory>
set -euo pipefail

source "$(dirname "$0")/e2e-lib.sh"
on_virtual_display "$@"
disk=$(cd "$1" && pwd)
e2e_home
mkdir -p "$HOME/MUSIC" "$HOME/Música"
silent_wave "$HOME/MUSIC/caf"$'\xe9'".wav" 1
silent_wave "$HOME/Música/canción.wav" 1
printf 'C:\\M\xdaSICA\\CANCI\xd3N.WAV\r\nC:\\MUSIC\\CAF\xc9.WAV\r\n' >"$HOME/lista"$'\xe9'".omb"
printf '[Recent File List]\r\nFile1=C:\\lista\xe9.omb\r\n' >"$XDG_CONFIG_HOME/ombrelo/ombrelo.INI"

# plays N: presses Play Selection and waits for N successful ends.
plays() {
  local before
  before=$(grep -c '"ev":"notify",.*"code":1,' "$OMBRELO_TRACE" || true)
  xdotool key --clearmodifiers alt+p
  for _ in $(seq 200); do
    [ "$(grep -c '"ev":"notify",.*"code":1,' "$OMBRELO_TRACE")" -ge $((before + $1)) ] && return 0
    sleep 0.1
  done
  echo "player_names: $1 plays did not end successfully" >&2
  grep -E '"ev":"(notify|msgbox)"' "$OMBRELO_TRACE" >&2
  return 1
}

start_desktop
cd "$HOME/MUSIC"
"$disk/ombrelo.exe" &
player=$!
main=$(wait_active "Ombrelo - playlst")
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key r
wait_trace '"ev":"dialog","id":1536'
sleep 0.5 # the first paint selects the top entry
# Down onto MUSIC, the current directory, and Enter searches it.
xdotool key Down Return
sleep 1
screenshot latin1-search
plays 1
xdotool key --clearmodifiers ctrl+s
wait_active "File Save As" >/dev/null
xdotool type --delay 20 'C:\found.omb'
xdotool key Return
check_title "$main" "Ombrelo - FOUND.OMB"

# The list written on Windows, second in the recent-file menu now.
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key 2
wait_active "Ombrelo - LISTAÉ.OMB" >/dev/null
check_title "$main" "Ombrelo - LISTAÉ.OMB"
sleep 0.5
screenshot cp1252-list
plays 2
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key x
wait "$player"

if grep -q '"ev":"msgbox"' "$OMBRELO_TRACE"; then
  echo "player_names: a message showed:" >&2
  grep '"ev":"msgbox"' "$OMBRELO_TRACE" >&2
  exit 1
fi
expected=$(printf 'C:\\MUSIC\\caf\xe9.wav\r\n' | od -An -tx1)
if [ "$(od -An -tx1 <"$HOME/found.omb")" != "$expected" ]; then
  echo "player_names: the saved list does not keep the name's bytes:" >&2
  od -c "$HOME/found.omb" >&2
  exit 1
fi
echo "player_names: ok"
