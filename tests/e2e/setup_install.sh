#!/usr/bin/env bash
# End to end, on a virtual X display with a window manager: installs this
# build from the disk directory with the keyboard, as a person would.
# - setup.exe -d, F1 on Welcome (no help: the installer has no help file),
#   Enter through Welcome, Directory (c:\ombrelo proposed),
#   Shared file, Confirm and Success: the player and its help file land in
#   ~/ombrelo, ctl3dv2.dll in the system directory, setup.err holds the
#   report, and the menu has an entry "Ombrelo" that a launcher of the
#   desktop (gio launch) starts: the installed player maps its window.
# - A second run over the first installs again without a question.
# - With a newer ctl3dv2.dll already in the system directory the install
#   error dialog (7305) says so (61205); Skip File keeps the newer copy.
# Checks titles and owners with xprop, that the Welcome page can be neither
# maximized nor resized, the dialogs the trace recorded, and the files.
# With SCREENSHOT_DIR set it saves pictures of the Welcome page and of the
# install error dialog there.
#
#   setup_install.sh <disk directory>
set -euo pipefail

source "$(dirname "$0")/e2e-lib.sh"
on_virtual_display "$@"
disk=$(cd "$1" && pwd)
e2e_home
system=$XDG_DATA_HOME/ombrelo/system

start_desktop
cd "$HOME"

# wait_dialog ID [COUNT]: waits until the page of that template is up (its
# COUNTth showing), and until the desktop has given the focus to a window of
# the installer other than its main window and the page before, as a user
# waits to see the page before pressing a key.
wait_dialog() {
  local active
  wait_trace "\"ev\":\"dialog\",\"id\":$1,"
  for _ in $(seq 50); do
    [ "$(grep -c "\"ev\":\"dialog\",\"id\":$1," "$OMBRELO_TRACE")" -ge "${2:-1}" ] && break
    sleep 0.1
  done
  for _ in $(seq 200); do
    active=$(xdotool getactivewindow 2>/dev/null || true)
    [ -n "$active" ] && [ "$active" != "$page" ] && [ "$active" != "$main" ] && break
    sleep 0.1
  done
  page=$active
  sleep 0.3
}
# One run: Enter on every page, the welcome page checked on the way.
install() {
  "$disk/setup.exe" "$@" &
  setup=$!
  welcome=$(wait_active "Ombrelo Welcome")
  check_title "$welcome" "Ombrelo Welcome"
  main=$(xdotool search --name "^Setup Windows Application - Setup\$" | head -n 1)
  check_modal "$welcome" "$main"
  if [ "$run" = 1 ]; then
    check_unresizable "$welcome"
    screenshot welcome-page
    # The installer has no help file: F1 on a page opens nothing.
    xdotool key F1
    sleep 1
    if [ "$(xdotool getactivewindow)" != "$welcome" ] \
      || grep -q "\"ev\":\"help\"\|\"title\":\"Help - " "$OMBRELO_TRACE"; then
      echo "$E2E_NAME: F1 on the Welcome page did more than nothing" >&2
      exit 1
    fi
  fi
  xdotool key Return
  directory=$(wait_active "Ombrelo Directory")
  check_modal "$directory" "$main"
  page=$directory
  xdotool key Return
  wait_dialog 7302 "$run"
  xdotool key Return
  wait_dialog 7304 "$run"
  xdotool key Return
}

page=
run=1
install -d
wait_dialog 700 1
xdotool key Return
wait "$setup"

# The menu entry the group server made, started by the desktop.
entry=$(grep -l "^Name=Ombrelo\$" "$XDG_DATA_HOME"/applications/*.desktop)
gio launch "$entry"
player=$(wait_active "Ombrelo - playlst")
check_title "$player" "Ombrelo - playlst"
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key x
for _ in $(seq 100); do
  xdotool search --name "^Ombrelo - playlst\$" >/dev/null 2>&1 || break
  sleep 0.1
done

run=2
install
wait_dialog 700 2
xdotool key Return
wait "$setup"

# A newer shared file than the one on the disk: version 9.0 in its block.
system=$XDG_DATA_HOME/ombrelo/system
perl -0777 -pe "s/\xBD\x04\xEF\xFE(....)..../\xBD\x04\xEF\xFE\$1\x00\x00\x09\x00/s" \
  "$disk/ctl3dv2.dll" >"$system/ctl3dv2.new"
mv "$system/ctl3dv2.new" "$system/ctl3dv2.dll"
cp "$system/ctl3dv2.dll" "$HOME/newer.dll"
run=3
install
wait_dialog 7305 1
screenshot install-error
xdotool key Return
wait_dialog 700 3
xdotool key Return
wait "$setup"

fail() { echo "setup_install: $*" >&2; exit 1; }

for name in ombrelo.exe ombrelo.hlp; do
  cmp -s "$disk/$name" "$HOME/ombrelo/$name" || fail "$name is not installed in ~/ombrelo"
done
# Skip File kept the newer copy, and no temporary copy stayed.
cmp -s "$HOME/newer.dll" "$system/ctl3dv2.dll" || fail "the newer ctl3dv2.dll was replaced"
[ "$(ls "$system")" = ctl3dv2.dll ] || fail "the system directory holds $(ls "$system")"
installed=$(cd "$HOME/ombrelo" && echo *)
[ "$installed" = "ombrelo.exe ombrelo.hlp" ] || fail "the install directory holds $installed"

# The report of the first run (-d); the later runs wrote none.
report=$(tr -d '\r' <"$HOME/setup.err")
for line in 'MakeDirectory received "c:\ombrelo"' 'MakeDirectory: "c:\ombrelo" now exists.' \
  'InstallFiles: Installing 1 shared files.' 'InstallFiles: Installing 2 application files.' \
  'DoVerInstall: Install result = 0'; do
  printf '%s\n' "$report" | grep -qxF "$line" || fail "setup.err lacks \"$line\""
done

# The pages of the three runs, in order.
pages=$(sed -n 's/.*"ev":"dialog","id":\([0-9]*\),.*/\1/p' "$OMBRELO_TRACE" | grep -v '^2$' | tr '\n' ' ')
expected="301 300 7302 7304 700 301 300 7302 7304 700 301 300 7302 7304 7305 700 "
[ "$pages" = "$expected" ] || fail "the pages were $pages, not $expected"
grep '"ev":"dialog","id":7305,' "$OMBRELO_TRACE" \
  | grep -qF '"1009":"File to install is older than the preexisting file found on the system."' \
  || fail "the install error dialog did not explain the newer copy"
grep '"ev":"dialog","id":7305,' "$OMBRELO_TRACE" | grep -qF '"1003":"ctl3dv2.dll"' \
  || fail "the install error dialog did not name ctl3dv2.dll"
echo "setup_install: ok"
