#!/usr/bin/env bash
# End to end, on a virtual X display with a window manager: Searches of the
# whole file system, as a new user tries them. The player starts in its
# home (C:); Search goes to drive z: (the root, /) with the drive list, and
# Enter on Z:\ searches it with All Subdirectories on: first for MIDI
# files, then, in a new list, for wave files. Each walk must end within a
# few times what `find / -iname` takes for the same files on this machine
# (the size limit may end it sooner, with its message), list no file twice
# and nothing from /proc, /sys or /dev, and list the file put below the
# home. With SCREENSHOT_DIR set it saves a picture of the list there.
#
#   player_search_root.sh <disk directory>
set -euo pipefail

source "$(dirname "$0")/e2e-lib.sh"
on_virtual_display "$@"
disk=$(cd "$1" && pwd)
e2e_home
mkdir -p "$HOME/MUSIC"
silent_wave "$HOME/MUSIC/ROOTTEST.WAV" 1
printf 'x' >"$HOME/MUSIC/ROOTTEST.MID"

now_ms() { date +%s%3N; }
save_as() {
  xdotool key --clearmodifiers alt+l
  xdotool key a
}

# find_ms PATTERN: what find takes for it, the caches warmed as the walk
# will find them.
find_ms() {
  find / -iname "$1" >/dev/null 2>&1 || true
  local started
  started=$(now_ms)
  find / -iname "$1" >/dev/null 2>&1 || true
  echo $(($(now_ms) - started))
}

# search_root TYPES PATTERN: a Search of Z:\ with the file type chosen by
# pressing Down TYPES times in the type list, timed against find; Save As
# then opens on the list as it stands.
search_root() {
  local reference allowed started deadline took=""
  reference=$(find_ms "$2")
  allowed=$((reference * 5 > 15000 ? reference * 5 : 15000))
  local dialogs
  dialogs=$(grep -c '"ev":"dialog","id":1536' "$OMBRELO_TRACE" || true)
  xdotool key --clearmodifiers alt+l
  sleep 0.3
  xdotool key r
  until [ "$(grep -c '"ev":"dialog","id":1536' "$OMBRELO_TRACE")" -gt "$dialogs" ]; do sleep 0.1; done
  sleep 0.5 # the first paint selects the top entry
  # The type list; the drive list, its last drive (z:); then the directory
  # list, its top entry (Z:\) and Enter.
  xdotool key --clearmodifiers alt+t
  sleep 0.3
  xdotool key Home
  for ((n = 0; n < $1; n++)); do xdotool key Down; done
  xdotool key --clearmodifiers alt+v
  sleep 0.3
  xdotool key End
  sleep 0.5
  xdotool key --clearmodifiers alt+d
  sleep 0.3
  # Enter opens a directory other than the current one: Z:\bin, then Z:\,
  # which Enter then searches.
  xdotool key Home Down Return
  sleep 0.5
  xdotool key Home Return
  sleep 0.5
  local saves from ended=""
  limited=""
  saves=$(grep -c '"ev":"dialog",.*"caption":"File Save As"' "$OMBRELO_TRACE" || true)
  from=$(wc -l <"$OMBRELO_TRACE")
  started=$(now_ms)
  xdotool key Return
  # Save As opens once the walk is over: the keys wait until the player
  # reads them. The size limit's message may come first, and the message
  # that nothing was found when the list was already full.
  save_as
  deadline=$((started + allowed))
  until [ "$(grep -c '"ev":"dialog",.*"caption":"File Save As"' "$OMBRELO_TRACE")" -gt "$saves" ]; do
    if [ "$(now_ms)" -gt "$deadline" ]; then
      echo "player_search_root: the Search of Z:\\ for $2 did not end within $allowed ms (find: $reference ms)" >&2
      exit 1
    fi
    local box
    box=$(tail -n +"$((from + 1))" "$OMBRELO_TRACE" | grep '"ev":"msgbox"' | tail -n 1 || true)
    if [ -n "$box" ] && ! printf '%s' "$box" | grep -q '"result"'; then
      case $box in
        *'exceeded maximum size of 32767'*) ended=", ended by the size limit" limited=yes ;;
        *'No matching files were found'*) ;;
        *) echo "player_search_root: an unexpected message: $box" >&2; exit 1 ;;
      esac
      [ -n "$took" ] || took=$(($(now_ms) - started))
      xdotool key Return
      sleep 0.5
      save_as
    fi
    sleep 0.05
  done
  [ -n "$took" ] || took=$(($(now_ms) - started))
  # By the program's own clock: from the end of the Search dialog to the
  # first message or dialog after it.
  local clock
  clock=$(tail -n +"$((from + 1))" "$OMBRELO_TRACE" | awk '
    /"ev":"enddialog"/ && !done { match($0, /"t":[0-9]+/); end = substr($0, RSTART + 4, RLENGTH - 4); next }
    end != "" && !done && /"ev":"(msgbox|dialog)"/ { match($0, /"t":[0-9]+/); print substr($0, RSTART + 4, RLENGTH - 4) - end; done = 1 }')
  echo "player_search_root: Search of Z:\\ for $2: $took ms ($clock ms by the program's clock)$ended;" \
    "find / -iname '$2': $reference ms"
  wait_active "File Save As" >/dev/null
}

# check_list FILE NAME: no file twice, none from a virtual file system, and
# the file put below the home unless the size limit ended the walk.
check_list() {
  local lines duplicates virtual own
  lines=$(tr -d '\r' <"$1")
  echo "player_search_root: $(printf '%s\n' "$lines" | wc -l) entries in $(basename "$1")"
  duplicates=$(printf '%s\n' "$lines" | sort | uniq -d)
  [ -z "$duplicates" ] || { echo "player_search_root: listed twice:" >&2; printf '%s\n' "$duplicates" | head >&2; exit 1; }
  virtual=$(printf '%s\n' "$lines" | grep -E '^Z:[\\](proc|sys|dev)[\\]' || true)
  [ -z "$virtual" ] || { echo "player_search_root: listed from a virtual file system:" >&2; printf '%s\n' "$virtual" | head >&2; exit 1; }
  own="Z:${HOME//\//\\}\\MUSIC\\$2"
  [ -n "$limited" ] || printf '%s\n' "$lines" | grep -qxF "$own" \
    || { echo "player_search_root: $own is not in the list" >&2; exit 1; }
}

start_desktop
cd "$HOME"
"$disk/ombrelo.exe" &
player=$!
wait_active "Ombrelo - playlst" >/dev/null
search_root 1 '*.mid'
xdotool type --delay 20 'C:\mid.omb'
xdotool key Return
wait_trace '"ev":"window",.*"title":"Ombrelo - MID.OMB"'
check_list "$HOME/mid.omb" ROOTTEST.MID
# A new list for the wave files.
xdotool key --clearmodifiers ctrl+n
wait_trace '"ev":"window",.*"title":"Ombrelo - playlst"'
sleep 0.5
search_root 0 '*.wav'
xdotool key Escape
sleep 0.5
screenshot search-root
save_as
wait_active "File Save As" >/dev/null
xdotool type --delay 20 'C:\wav.omb'
xdotool key Return
wait_trace '"ev":"window",.*"title":"Ombrelo - WAV.OMB"'
check_list "$HOME/wav.omb" ROOTTEST.WAV
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key x
wait "$player"
echo "player_search_root: ok"
