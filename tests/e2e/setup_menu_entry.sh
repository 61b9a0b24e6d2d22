#!/usr/bin/env bash
# End to end, on a virtual X display with a window manager: installs with
# Enter on every page, then checks the menu entry the installer made as a
# dock reads it: its icon is the player's own (a PNG picture the entry
# names), and its StartupWMClass is the class of the window of the player
# that the desktop's launcher (gio launch) starts from it. With
# SCREENSHOT_DIR set it saves a picture of the started player there.
#
#   setup_menu_entry.sh <disk directory>
set -euo pipefail

source "$(dirname "$0")/e2e-lib.sh"
on_virtual_display "$@"
disk=$(cd "$1" && pwd)
e2e_home

fail() { echo "$E2E_NAME: $*" >&2; exit 1; }

start_desktop
cd "$HOME"
"$disk/setup.exe" &
setup=$!
wait_active "Ombrelo Welcome" >/dev/null
xdotool key Return
wait_active "Ombrelo Directory" >/dev/null
xdotool key Return
for page in 7302 7304 700; do
  wait_trace "\"ev\":\"dialog\",\"id\":$page,"
  sleep 0.5
  xdotool key Return
done
wait "$setup"

entry=$(grep -l '^Name=Ombrelo$' "$XDG_DATA_HOME"/applications/*.desktop)
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -n "$icon" ] || fail "the entry names no icon: $(cat "$entry")"
[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the entry's icon $icon is no PNG picture"
identify "$icon" | grep -q ' PNG 48x48 ' || fail "the entry's icon is $(identify "$icon")"
class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$class" ] || fail "the entry names no window class: $(cat "$entry")"

gio launch "$entry"
player=$(wait_active "Ombrelo - playlst")
screenshot installed-player
xprop -id "$player" WM_CLASS | grep -qF ", \"$class\"" \
  || fail "the started player's class is $(xprop -id "$player" WM_CLASS), the entry's $class"
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key x
for _ in $(seq 100); do
  xdotool search --name '^Ombrelo - playlst$' >/dev/null 2>&1 || break
  sleep 0.1
done
echo "$E2E_NAME: ok"
