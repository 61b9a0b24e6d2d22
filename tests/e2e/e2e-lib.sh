# Shared by the end-to-end runs, which source it.
#
# e2e_home: a home of its own below a fresh work directory (drive C: is this
# home, the profile goes below it), no session bus (a run that needs one
# starts its own), the silent real-time sound output and the trace; the work
# directory goes when the run ends.
#
# wait_trace PATTERN: waits until the trace holds a line that matches, or
# fails after 20 s. The scripts that run on the virtual display source this
# file again to have it there.

e2e_home() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
  export XDG_RUNTIME_DIR=$work/run OMBRELO_PLATFORM_INI=$work/home/config/ombrelo/platform.ini
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/run/bus
  export OMBRELO_TRACE=$work/trace.jsonl E2E_NAME
  E2E_NAME=$(basename "$0" .sh)
  unset QT_QPA_PLATFORM
  mkdir -p "$XDG_CONFIG_HOME/ombrelo" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  printf '[Sound]\r\noutput=null\r\n' >"$OMBRELO_PLATFORM_INI"
}

# silent_wave FILE SECONDS: a silent wave file of that length, 8-bit mono at
# 8000 Hz.
_le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }
silent_wave() {
  local bytes=$(($2 * 8000))
  {
    printf 'RIFF'; _le32 $((36 + bytes)); printf 'WAVEfmt '
    _le32 16; printf '\x01\x00\x01\x00'; _le32 8000; _le32 8000; printf '\x01\x00\x08\x00'
    printf 'data'; _le32 "$bytes"
    head -c "$bytes" /dev/zero | tr '\0' '\200'
  } >"$1"
}

wait_trace() {
  for _ in $(seq 200); do
    grep -q -- "$1" "$OMBRELO_TRACE" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "$E2E_NAME: the trace never showed $1" >&2
  return 1
}

# The helpers below run on the virtual display.
#
# start_desktop: starts the window manager (openbox) and waits until it is
# ready, so that windows get frames, titles and the focus as on any desktop.
# Openbox claims the screen before it has read its theme and fonts (seconds on
# a cold font cache) and does not focus a window that maps in between, so the
# wait is for its start-up command, which it runs once it manages windows.
start_desktop() {
  local ready
  ready=$(mktemp -u)
  openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
  for _ in $(seq 300); do
    if [ -e "$ready" ]; then
      rm -f "$ready"
      return 0
    fi
    sleep 0.1
  done
  echo "$E2E_NAME: the window manager did not start" >&2
  return 1
}

# wait_active TITLE: waits until the window that has the focus is titled
# TITLE (as the window manager gives it to a new window), and prints its id.
wait_active() {
  for _ in $(seq 100); do
    id=$(xdotool getactivewindow 2>/dev/null || true)
    if [ -n "$id" ] && [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  echo "$E2E_NAME: no window titled \"$1\" got the focus (focus: $(xdotool getactivewindow getwindowname 2>/dev/null))" >&2
  return 1
}

# open_recent TITLE: opens the first list of the recent-file menu with the
# keyboard and waits until the main window, titled TITLE, has the focus;
# prints its id.
open_recent() {
  xdotool key --clearmodifiers alt+l
  sleep 0.3
  xdotool key 1
  wait_active "$1"
}

# check_title ID TITLE: the title bar text the desktop reads. The program
# sets the window's two title properties one after the other, so a change is
# given up to 5 s to reach both.
check_title() {
  for _ in $(seq 50); do
    xprop -id "$1" -notype WM_NAME | grep -qx "WM_NAME = \"$2\"" \
      && xprop -id "$1" -notype _NET_WM_NAME | grep -qx "_NET_WM_NAME = \"$2\"" \
      && return 0
    sleep 0.1
  done
  echo "$E2E_NAME: window $1 is not titled \"$2\":" >&2
  xprop -id "$1" WM_NAME _NET_WM_NAME >&2
  return 1
}

# check_modal ID OWNER: a modal dialog's frame: transient for its owner, no
# minimize or maximize asked for, not resizable, modal.
check_modal() {
  local props
  props=$(xprop -id "$1" WM_TRANSIENT_FOR _MOTIF_WM_HINTS _NET_WM_ALLOWED_ACTIONS _NET_WM_STATE WM_NORMAL_HINTS)
  if ! printf '%s\n' "$props" | grep -q "WM_TRANSIENT_FOR(WINDOW): window id # $(printf '0x%x' "$2")\$"; then
    echo "$E2E_NAME: window $1 is not transient for $2:" >&2; printf '%s\n' "$props" >&2; return 1
  fi
  # Motif functions: 8 minimize, 16 maximize.
  local functions
  functions=$(printf '%s\n' "$props" | sed -n 's/^_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x[0-9a-f]*, \(0x[0-9a-f]*\),.*/\1/p')
  if [ -z "$functions" ] || [ $((functions & 24)) -ne 0 ]; then
    echo "$E2E_NAME: window $1 asks for minimize or maximize:" >&2; printf '%s\n' "$props" >&2; return 1
  fi
  if printf '%s\n' "$props" | grep '_NET_WM_ALLOWED_ACTIONS' | grep -qE 'ACTION_RESIZE|ACTION_MAXIMIZE'; then
    echo "$E2E_NAME: the window manager lets window $1 be resized or maximized:" >&2; printf '%s\n' "$props" >&2; return 1
  fi
  printf '%s\n' "$props" | grep -q '_NET_WM_STATE_MODAL' \
    || { echo "$E2E_NAME: window $1 is not modal:" >&2; printf '%s\n' "$props" >&2; return 1; }
}

# screenshot NAME: with SCREENSHOT_DIR set, saves the screen as NAME.png.
screenshot() {
  [ -n "${SCREENSHOT_DIR:-}" ] || return 0
  sleep 0.4  # let the windows finish painting
  import -window root "$SCREENSHOT_DIR/$1.png"
}
