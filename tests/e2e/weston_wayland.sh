#!/usr/bin/env bash
# End to end, on a Wayland session without X (weston in a virtual display,
# no XWayland, no DISPLAY): the installer and the player start on Qt's
# Wayland platform. What they tell the compositor (the Wayland protocol the
# programs send, WAYLAND_DEBUG): the installer's Welcome page is a toplevel
# transient for the installer's main window (set_parent), and it and the
# player's main window have a fixed size (least and most the same), so the
# compositor offers no maximize; each toplevel names its menu entry as its
# application id. SIGTERM, as at the end of the session, ends both.
# With SCREENSHOT_DIR set it saves a picture of both there.
#
#   weston_wayland.sh <disk directory>
set -euo pipefail

source "$(dirname "$0")/e2e-lib.sh"
on_virtual_display "$@"
disk=$(cd "$1" && pwd)
e2e_home

fail() { echo "$E2E_NAME: $*" >&2; exit 1; }

start_weston wayland
cd "$HOME"
env -u DISPLAY WAYLAND_DEBUG=1 "$disk/setup.exe" 2>"$work/setup.wayland" &
setup=$!
wait_trace '"ev":"dialog","id":301,'
env -u DISPLAY WAYLAND_DEBUG=1 "$disk/ombrelo.exe" 2>"$work/player.wayland" &
player=$!
wait_trace '"ev":"window","title":"Ombrelo - playlst"'
sleep 1
screenshot wayland-welcome-and-player

# toplevel LOG TITLE: the object of the toplevel first titled TITLE.
toplevel() {
  grep -o "xdg_toplevel@[0-9]*\.set_title(\"$2\")" "$1" | head -n 1 | sed 's/\..*//'
}
# request LOG OBJECT REQUEST: the arguments of OBJECT's first REQUEST.
request() {
  grep -o "$2\.$3([^)]*)" "$1" | head -n 1 | sed 's/^[^(]*(//; s/)$//'
}
# fixed_size LOG OBJECT WHAT: the toplevel's least and most sizes are one.
fixed_size() {
  local least most
  least=$(grep -o "$2\.set_min_size([^)]*)" "$1" | tail -n 1 | sed 's/^[^(]*//')
  most=$(grep -o "$2\.set_max_size([^)]*)" "$1" | tail -n 1 | sed 's/^[^(]*//')
  if [ -z "$least" ] || [ "$least" != "$most" ] || [ "$least" = "(0, 0)" ]; then
    fail "$3 may take another size (least $least, most $most)"
  fi
}

welcome=$(toplevel "$work/setup.wayland" "Ombrelo Welcome")
[ -n "$welcome" ] || fail "the installer showed no Welcome page"
owner=$(request "$work/setup.wayland" "$welcome" set_parent)
[ -n "$owner" ] || fail "the Welcome page is not transient for any window"
grep -q "$owner\.set_title(\"Setup Windows Application" "$work/setup.wayland" \
  || fail "the Welcome page is transient for $owner, not for the installer's main window"
fixed_size "$work/setup.wayland" "$welcome" "the Welcome page"
[ "$(request "$work/setup.wayland" "$welcome" set_app_id)" = '"org.ombrelo.Ombrelo.Setup"' ] \
  || fail "the Welcome page's application id is $(request "$work/setup.wayland" "$welcome" set_app_id)"

main=$(toplevel "$work/player.wayland" "Ombrelo")
[ -n "$main" ] || fail "the player showed no main window"
fixed_size "$work/player.wayland" "$main" "the player's main window"
[ "$(request "$work/player.wayland" "$main" set_app_id)" = '"org.ombrelo.Ombrelo"' ] \
  || fail "the player's application id is $(request "$work/player.wayland" "$main" set_app_id)"

kill -TERM "$player" "$setup"
wait "$player" || fail "the player did not end on SIGTERM"
wait "$setup" || true
echo "$E2E_NAME: ok"
