#!/usr/bin/env bash
# Builds the programs and makes the pictures README shows, from runs on a
# virtual X display under openbox, driven with the keyboard as a person
# would. Each picture is one window with its frame, nothing around it:
#   player.png           the player after a Search, its first file played
#                        (the status bar shows that file's length)
#   search.png           the Search dialog as it opens
#   help.png             the help window, opened with F1 on the player
#   setup-welcome.png    the installer's first page
#   setup-directory.png  the installer's page that asks for the directory
#
#   scripts/screenshots.sh [OUTPUT DIRECTORY]     (default: docs)
#
# The runs take place in a mount namespace of their own (unshare) whose
# /home is empty, so that the pictures show drive C: as /home/you, and
# nothing of the machine that made them.
set -euo pipefail

if [ "${1:-}" != --scenes ]; then
  script=$(realpath "$0")
  cd "$(dirname "$script")/.."
  out=${1:-docs}
  bash scripts/install-deps.sh
  cmake --preset default >/dev/null
  cmake --build --preset default --target ombrelo setup progman ombrelo_player_help

  stage=$(mktemp -d)
  trap 'rm -rf "$stage"' EXIT
  cp -a build/disk "$stage/disk"
  cp tests/e2e/e2e-lib.sh "$script" "$stage/"
  mkdir "$stage/shots"
  namespace=(unshare --mount)
  [ "$(id -u)" -eq 0 ] || namespace+=(--map-root-user)
  "${namespace[@]}" bash "$stage/$(basename "$script")" --scenes "$stage"

  optipng -quiet -o5 -strip all "$stage"/shots/*.png
  mkdir -p "$out"
  cp "$stage"/shots/*.png "$out/"
  ls -l "$out"/*.png
  exit 0
fi

# From here on inside the namespace, with the stage directory as $2, on a
# virtual display.
stage=$2
# shellcheck source=../tests/e2e/e2e-lib.sh
source "$stage/e2e-lib.sh"
on_virtual_display "$@"
mount -t tmpfs -o mode=755 tmpfs /home
export HOME=/home/you XDG_CONFIG_HOME=/home/you/.config XDG_DATA_HOME=/home/you/.local/share
export XDG_RUNTIME_DIR=$stage/run OMBRELO_PLATFORM_INI=/home/you/.config/ombrelo/platform.ini
export OMBRELO_TRACE=$stage/trace.jsonl E2E_NAME=screenshots
disk=$stage/disk shots=$stage/shots
unset QT_QPA_PLATFORM
mkdir -p "$XDG_CONFIG_HOME/ombrelo" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[Sound]\r\noutput=null\r\n' >"$OMBRELO_PLATFORM_INI"

# A small music directory of silent wave files, their lengths in seconds.
wave() {
  mkdir -p "$(dirname "$1")"
  silent_wave "$1" "$2"
}
wave "$HOME/Music/Morning Song.wav" 203
wave "$HOME/Music/Rain on the Roof.wav" 147
wave "$HOME/Music/Harbour Bells.wav" 95
wave "$HOME/Music/Evening/Nocturne.wav" 262
wave "$HOME/Music/Evening/Last Train Home.wav" 188
wave "$HOME/Music/Evening/Lullaby.wav" 121

start_desktop

# shoot ID NAME: the window with its frame, as NAME.png.
shoot() {
  sleep 0.5  # let the window finish painting
  local info x y w h left right top bottom
  info=$(xwininfo -id "$1")
  x=$(sed -n "s/.*Absolute upper-left X: *//p" <<<"$info")
  y=$(sed -n "s/.*Absolute upper-left Y: *//p" <<<"$info")
  w=$(sed -n "s/^ *Width: *//p" <<<"$info")
  h=$(sed -n "s/^ *Height: *//p" <<<"$info")
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed "s/.*= //; s/,//g")
  import -window root -crop "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))" +repage \
    "$shots/$2.png"
}

# The player, started in the music directory: Search there, with every
# subdirectory (the check box is on as the dialog opens).
cd "$HOME/Music"
"$disk/ombrelo.exe" &
player=$!
main=$(wait_active "Ombrelo - playlst")
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key r
search=$(wait_active "Search")
sleep 0.5  # the first paint selects the top entry, C:\
xdotool key Down  # onto the current directory, Music
shoot "$search" search
xdotool key Return
wait_trace "\"ev\":\"enddialog\",\"id\":1536,\"code\":1,"
wait_active "Ombrelo - playlst" >/dev/null
# Next plays the first file for two seconds; the status bar then shows
# its length.
xdotool key --clearmodifiers alt+n
wait_trace "\"ev\":\"notify\",.*\"code\":1,"
shoot "$main" player

# F1 on the form: its help topic.
xdotool key F1
help=$(wait_active "Ombrelo Help")
shoot "$help" help
xdotool key --clearmodifiers alt+F4
wait_active "Ombrelo - playlst" >/dev/null

# Quit, without keeping the play list.
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key x
wait_active "Ombrelo" >/dev/null
xdotool key n
wait "$player"

# The installer: its first two pages, then Exit.
cd "$HOME"
"$disk/setup.exe" &
setup=$!
welcome=$(wait_active "Ombrelo Welcome")
shoot "$welcome" setup-welcome
xdotool key Return
directory=$(wait_active "Ombrelo Directory")
shoot "$directory" setup-directory
xdotool key Escape
wait_trace "\"ev\":\"dialog\",\"id\":200,"
sleep 0.3
xdotool key Return
wait "$setup"
