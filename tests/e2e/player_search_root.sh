#!/usr/bin/env bash
# End to end, on a virtual X display with a window manager: Searches of the
# whole file system, as a new user tries them. The player starts in its
# home (C:); Search goes to drive z: (the root, /) with the drive list, and
# Enter on Z:\ searches it with All Subdirectories on: first for MIDI files,
# then for wave files. Each walk must end within a few times what `find /
# -iname` takes for the same files on this machine (the size limit may end
# it sooner, with its message), list no file twice and nothing from /proc,
# /sys or /dev, and list the files put below the home. With SCREENSHOT_DIR
# set it saves a picture of the list there.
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
  local reference allowed started deadline took boxes
  reference=$(find_ms "$2")
  allowed=$((reference * 5 > 15000 ? reference * 5 : 15000))
  boxes=$(grep -c '"ev":"msgbox"' "$OMBRELO_TRACE" || true)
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
  local saves
  saves=$(grep -c '"ev":"dialog",.*"caption":"File Save As"' "$OMBRELO_TRACE" || true)
  started=$(now_ms)
  xdotool key Return
  # Save As opens once the walk is over: the keys wait until the player
  # reads them. The size limit's message may come first.
  save_as
  deadline=$((started + allowed))
  until [ "$(grep -c '"ev":"dialog",.*"caption":"File Save As"' "$OMBRELO_TRACE")" -gt "$saves" ] \
    || [ "$(grep -c '"ev":"msgbox"' "$OMBRELO_TRACE")" -gt "$boxes" ]; do
    if [ "$(now_ms)" -gt "$deadline" ]; then
      echo "player_search_root: the Search of Z:\\ for $2 did not end within $allowed ms (find: $reference ms)" >&2
      exit 1
    fi
    sleep 0.05
  done
  took=$(($(now_ms) - started))
  # By the program's own clock: from the end of the dialog to the next
  # dialog, Save As or the limit's message.
  local clock
  clock=$(grep -E '"ev":"(enddialog|dialog|msgbox)"' "$OMBRELO_TRACE" | tail -n 2 \
    | sed -n 's/.*"t":\([0-9]*\).*/\1/p' | paste -sd' ')
  took="$took ms ($((${clock#* } - ${clock% *})) ms by the program's clock)"
  if [ "$(grep -c '"ev":"msgbox"' "$OMBRELO_TRACE")" -gt "$boxes" ]; then
    grep '"ev":"msgbox"' "$OMBRELO_TRACE" | tail -n 1 | grep -q 'exceeded maximum size of 32767' \
      || { echo "player_search_root: an unexpected message:" >&2; grep '"ev":"msgbox"' "$OMBRELO_TRACE" >&2; exit 1; }
    echo "player_search_root: Search of Z:\\ for $2: $took, ended by the size limit; find / -iname '$2': $reference ms"
    xdotool key Return
    sleep 0.5
    save_as
  else
    echo "player_search_root: Search of Z:\\ for $2: $took; find / -iname '$2': $reference ms"
  fi
  wait_active "File Save As" >/dev/null
}

start_desktop
cd "$HOME"
"$disk/ombrelo.exe" &
player=$!
wait_active "Ombrelo - playlst" >/dev/null
search_root 1 '*.mid'
xdotool type --delay 20 'C:\root.omb'
xdotool key Return
wait_trace '"ev":"window",.*"title":"Ombrelo - ROOT.OMB"'
mid_entries=$(wc -l <"$HOME/root.omb")
search_root 0 '*.wav'
xdotool key Escape
sleep 0.5
screenshot search-root
xdotool key --clearmodifiers ctrl+s
sleep 1
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key x
wait "$player"

lines=$(tr -d '\r' <"$HOME/root.omb")
echo "player_search_root: $mid_entries MIDI files, $(($(printf '%s\n' "$lines" | wc -l) - mid_entries)) wave files"
duplicates=$(printf '%s\n' "$lines" | sort | uniq -d)
[ -z "$duplicates" ] || { echo "player_search_root: listed twice:" >&2; printf '%s\n' "$duplicates" | head >&2; exit 1; }
virtual=$(printf '%s\n' "$lines" | grep -E '^Z:[\\](proc|sys|dev)[\\]' || true)
[ -z "$virtual" ] || { echo "player_search_root: listed from a virtual file system:" >&2; printf '%s\n' "$virtual" | head >&2; exit 1; }
own="Z:${HOME//\//\\}\\MUSIC\\ROOTTEST"
printf '%s\n' "$lines" | grep -qxF "$own.MID" || { echo "player_search_root: $own.MID is not in the list" >&2; exit 1; }
if ! grep -q 'exceeded maximum size' "$OMBRELO_TRACE"; then
  printf '%s\n' "$lines" | grep -qxF "$own.WAV" || { echo "player_search_root: $own.WAV is not in the list" >&2; exit 1; }
fi
echo "player_search_root: ok"
