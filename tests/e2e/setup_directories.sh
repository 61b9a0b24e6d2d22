#!/usr/bin/env bash
# End to end, on a virtual X display with a window manager: installs into
# directories a user may type that are hard on a menu entry (a double
# quote, a percent sign, a dollar, backticks, a comma, parentheses, a space,
# a letter outside ASCII), typed on the Directory page. After each install:
# - the menu folder "Ombrelo" with its entry "Ombrelo" is there as GNOME,
#   Xfce, MATE, KDE Plasma and LXQt each read the menu (menu_folders.py);
# - the entry, started by the desktop's launcher (gio launch) and by dex,
#   starts the installed player in the install directory: its window maps,
#   and its program and working directory are those of the install.
#
#   setup_directories.sh <disk directory>
set -euo pipefail

source "$(dirname "$0")/e2e-lib.sh"
on_virtual_display "$@"
disk=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
e2e_home
export XDG_CACHE_HOME=$HOME/cache XDG_CONFIG_DIRS=/etc/xdg XDG_DATA_DIRS=/usr/share
fail() { echo "$E2E_NAME: $*" >&2; exit 1; }

start_desktop
cd "$HOME"

page() {
  wait_trace "\"ev\":\"dialog\",\"id\":$1,"
  sleep 0.3
}
# install DOS-DIRECTORY: one run, the directory typed over the proposal.
install() {
  export OMBRELO_TRACE=$work/trace-$run.jsonl
  "$disk/setup.exe" &
  local setup=$!
  wait_active "Ombrelo Welcome" >/dev/null
  xdotool key Return
  wait_active "Ombrelo Directory" >/dev/null
  xdotool key End shift+Home
  xdotool type --delay 30 "$1"
  xdotool key Return
  page 7302
  xdotool key Return
  page 7304
  xdotool key Return
  page 700
  xdotool key Return
  wait "$setup"
}
# started LAUNCHER DIRECTORY: the player the launcher started maps its
# window, runs the installed program in DIRECTORY, and is quit again.
started() {
  local player pid
  player=$(wait_active "Ombrelo - playlst")
  pid=$(xdotool getwindowpid "$player")
  [ "$(readlink "/proc/$pid/exe")" = "$2/ombrelo.exe" ] \
    || fail "$1 started $(readlink "/proc/$pid/exe"), not $2/ombrelo.exe"
  [ "$(readlink "/proc/$pid/cwd")" = "$2" ] || fail "$1 started the player in $(readlink "/proc/$pid/cwd"), not $2"
  xdotool key --clearmodifiers alt+l
  sleep 0.3
  xdotool key x
  for _ in $(seq 100); do
    [ -d "/proc/$pid" ] || return 0
    sleep 0.1
  done
  fail "the player $1 started did not end"
}

run=0
# (Lower case: the Directory page makes what is typed lower case.)
# shellcheck disable=SC2016 # the dollar and the backticks are the names'
for name in 'a"b' '100%done' '$home' '`id`' 'a,b' 'p(q)' 'my apps' 'café'; do
  run=$((run + 1))
  install "c:\\$name"
  directory=$HOME/$name
  cmp -s "$disk/ombrelo.exe" "$directory/ombrelo.exe" || fail "ombrelo.exe is not installed in $directory"
  entry=$XDG_DATA_HOME/applications/ombrelo-progman_ombrelo_ombrelo.desktop
  [ -f "$entry" ] || fail "no menu entry for $directory"
  desktop-file-validate "$entry" || fail "the entry for $directory is not valid: $(cat "$entry")"
  for desktop in gnome xfce mate kde lxqt; do
    /usr/bin/python3 "$here/menu_folders.py" "$desktop" >"$work/menu.txt" 2>"$work/menu-errors.txt" \
      || fail "the $desktop menu could not be read: $(cat "$work/menu-errors.txt")"
    grep -qxF "Ombrelo	Ombrelo	$entry" "$work/menu.txt" \
      || fail "the $desktop menu has no folder Ombrelo with the entry for $directory: $(grep -i ombrelo "$work/menu.txt")"
  done
  gio launch "$entry"
  started "gio launch" "$directory"
  dex "$entry"
  started dex "$directory"
done
echo "$E2E_NAME: ok"
