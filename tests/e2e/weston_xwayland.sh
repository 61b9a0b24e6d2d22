#!/usr/bin/env bash
# End to end, on a Wayland session with XWayland (weston --xwayland in a
# virtual display), as on a GNOME or KDE desktop: with both WAYLAND_DISPLAY
# and DISPLAY set, the player takes the X display, where it places its own
# windows; its window belongs to its menu entry (class org.ombrelo.Ombrelo).
# Search, About and the "Save Changes?" box come up active, transient for
# the main window and above it; the place each asks for (its size hints) is
# over the main window, the box's centred on it. Escape ends each.
# With SCREENSHOT_DIR set it saves a picture of each there.
#
#   weston_xwayland.sh <disk directory>
set -euo pipefail

source "$(dirname "$0")/e2e-lib.sh"
on_virtual_display "$@"
disk=$(cd "$1" && pwd)
e2e_home
mkdir -p "$HOME/SOUNDS"
silent_wave "$HOME/SOUNDS/DING.WAV" 1

fail() { echo "$E2E_NAME: $*" >&2; exit 1; }

start_weston xwayland
virtual=$DISPLAY
export DISPLAY=$XWAYLAND
shot() { DISPLAY=$virtual screenshot "$1"; }

# asked ID: where the window asked to be, "X Y W H" (its size hints).
asked() {
  xprop -id "$1" WM_NORMAL_HINTS | awk '/specified location:/ { sub(",", "", $(NF - 1)); x = $(NF - 1); y = $NF }
    /specified size:/ { w = $(NF - 2); h = $NF } END { print x, y, w, h }'
}

# over DIALOG MAIN WHAT: DIALOG is active, transient for MAIN, and asked to
# be within it; it overlaps it where the compositor put it.
over() {
  local dx dy dw dh mx my mw mh
  [ "$(xdotool getactivewindow)" = "$1" ] || fail "$3 is not the active window"
  xprop -id "$1" WM_TRANSIENT_FOR | grep -q "window id # $(printf '0x%x' "$2")\$" || fail "$3 is not transient for the main window"
  read -r dx dy dw dh <<<"$(asked "$1")"
  read -r mx my mw mh <<<"$(geometry "$2")"
  if [ -z "$dx" ] || [ "$dx" -lt "$mx" ] || [ "$dy" -lt "$my" ] || [ $((dx + dw)) -gt $((mx + mw)) ] \
    || [ $((dy + dh)) -gt $((my + mh)) ]; then
    fail "$3 asked for $dx $dy $dw $dh, not over the main window at $mx $my $mw $mh"
  fi
  read -r dx dy dw dh <<<"$(geometry "$1")"
  if [ "$dx" -ge $((mx + mw)) ] || [ $((dx + dw)) -le "$mx" ] || [ "$dy" -ge $((my + mh)) ] \
    || [ $((dy + dh)) -le "$my" ]; then
    fail "$3 at $dx $dy $dw $dh does not overlap the main window at $mx $my $mw $mh"
  fi
}

cd "$HOME/SOUNDS"
"$disk/ombrelo.exe" &
player=$!
main=$(wait_active "Ombrelo - playlst")
xprop -id "$main" WM_CLASS | grep -qF '"org.ombrelo.Ombrelo"' || fail "the main window's class is $(xprop -id "$main" WM_CLASS)"

xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key r
search=$(wait_active "Search")
over "$search" "$main" "Search"
shot xwayland-search
# The directory list has the focus: Down onto SOUNDS, the current
# directory, and Enter searches there; the play list changes.
wait_trace '"ev":"dialog","id":1536'
sleep 0.5
xdotool key Down Return
wait_trace '"ev":"enddialog","id":1536,"code":1'
wait_trace '"ev":"window",.*"title":"Ombrelo - playlst"'
wait_active "Ombrelo - playlst" >/dev/null

xdotool key --clearmodifiers alt+h
sleep 0.3
xdotool key a
about=$(wait_active "About Ombrelo")
over "$about" "$main" "About"
shot xwayland-about
xdotool key Escape
wait_trace '"ev":"enddialog","id":100,"code":2'
wait_active "Ombrelo - playlst" >/dev/null

xdotool key --clearmodifiers ctrl+n
wait_trace '"ev":"msgbox","caption":"Ombrelo","text":"Save Changes to playlst?"'
box=$(wait_active "Ombrelo")
over "$box" "$main" "the Save Changes box"
# Weston's window manager does not tell its X clients where it put their
# frames (no synthetic ConfigureNotify), so the program knows where its
# main window is only up to weston's frame: the place it asked for the box
# is centred on the main window up to that frame's width and title bar.
read -r bx by bw bh <<<"$(asked "$box")"
read -r mx my mw mh <<<"$(geometry "$main")"
slack=32
if [ $(((bx + bw / 2) - (mx + mw / 2))) -gt $slack ] || [ $(((mx + mw / 2) - (bx + bw / 2))) -gt $slack ] \
  || [ $(((by + bh / 2) - (my + mh / 2))) -gt $slack ] || [ $(((my + mh / 2) - (by + bh / 2))) -gt $slack ]; then
  fail "the box asked for $bx $by $bw $bh, not centred on the main window at $mx $my $mw $mh"
fi
shot xwayland-message-box
xdotool key Escape
wait_trace '"ev":"msgbox","caption":"Ombrelo","text":"Save Changes to playlst?",.*"result":2'
kill -TERM "$player"
wait "$player"
echo "$E2E_NAME: ok"
