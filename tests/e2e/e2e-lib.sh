# shellcheck shell=bash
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

# on_virtual_display ARGS: called at the top of a run with the run's own
# arguments. Unless the run is already on its virtual display, it runs the
# whole script again there (xvfb-run, 1024x768) and ends with it; the run on
# the display returns and goes on.
on_virtual_display() {
  [ -n "${E2E_ON_DISPLAY:-}" ] && return 0
  export E2E_ON_DISPLAY=1
  local args=(-s "-screen 0 1024x768x24") number
  number=$(free_display) || exit 1
  if [ -n "$number" ]; then
    args+=(-n "$number")
  else
    args+=(-a)
  fi
  exec xvfb-run "${args[@]}" "$0" "$@"
}

# free_display: with OMBRELO_TEST_DISPLAYS=200-219, the first display number
# in that range that no X server holds, so runs on a shared machine cannot
# collide; fails when every one is taken. Without it, prints nothing: the X
# server takes the first free number.
free_display() {
  [ -n "${OMBRELO_TEST_DISPLAYS:-}" ] || return 0
  local first=${OMBRELO_TEST_DISPLAYS%-*} last=${OMBRELO_TEST_DISPLAYS#*-} n
  for ((n = first; n <= last; n++)); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      echo "$n"
      return 0
    fi
  done
  echo "$(basename "$0" .sh): no free display in $OMBRELO_TEST_DISPLAYS" >&2
  return 1
}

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
_le32() { printf '%b' "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }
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
# start_desktop: starts the window manager and waits until it is ready, so
# that windows get frames, titles and the focus as on any desktop. E2E_WM
# names it: openbox (the default), xfwm4 or icewm.
start_desktop() {
  case ${E2E_WM:-openbox} in
    openbox) start_openbox ;;
    # Xfwm4 reads its settings through a session bus of its own.
    xfwm4) start_wm dbus-run-session -- xfwm4 --compositor=off --sm-client-disable ;;
    icewm) start_wm icewm ;;
    *) echo "$E2E_NAME: no window manager named ${E2E_WM}" >&2; return 1 ;;
  esac
}

# Openbox claims the screen before it has read its theme and fonts (seconds
# on a cold font cache) and does not focus a window that maps in between, so
# the wait is for its start-up command, which it runs once it manages
# windows.
start_openbox() {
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

# start_wm COMMAND ARGS: a window manager that says it is there as the
# desktop's standard asks: a window of its own, named in the root window's
# _NET_SUPPORTING_WM_CHECK, which it sets once it manages windows.
start_wm() {
  "$@" >/dev/null 2>&1 &
  local check
  for _ in $(seq 300); do
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
    if [ -n "$check" ] && xprop -id "$check" _NET_WM_NAME >/dev/null 2>&1; then
      sleep 1 # its panels and theme come just after
      return 0
    fi
    sleep 0.1
  done
  echo "$E2E_NAME: the window manager $* did not start" >&2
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

# check_modal ID OWNER: what the window manager was told and offers for a
# modal dialog's frame: a dialog transient for its owner, modal, with a
# fixed frame (below) and no minimize box or function asked for either.
check_modal() {
  local props
  props=$(frame_props "$1")
  printf '%s\n' "$props" | grep -q "WM_TRANSIENT_FOR(WINDOW): window id # $(printf '0x%x' "$2")\$" \
    || { bad_frame "$1" "is not transient for $2" "$props"; return 1; }
  printf '%s\n' "$props" | grep -q '^_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG\b' \
    || { bad_frame "$1" "is not a dialog" "$props"; return 1; }
  printf '%s\n' "$props" | grep -q '_NET_WM_STATE_MODAL' || { bad_frame "$1" "is not modal" "$props"; return 1; }
  local functions decorations
  read -r functions decorations <<<"$(motif "$props")"
  { [ $((functions & 8)) -eq 0 ] && [ $((decorations & 32)) -eq 0 ]; } \
    || { bad_frame "$1" "asks for minimize" "$props"; return 1; }
  fixed_frame "$1" "$props"
}

# check_main ID: the same for a main window with a minimize box: a normal
# window that asks for minimize, which the window manager allows, with a
# fixed frame.
check_main() {
  local props
  props=$(frame_props "$1")
  printf '%s\n' "$props" | grep -q '^_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL$' \
    || { bad_frame "$1" "is not a normal window" "$props"; return 1; }
  local functions decorations
  read -r functions decorations <<<"$(motif "$props")"
  { [ $((functions & 8)) -ne 0 ] && [ $((decorations & 32)) -ne 0 ] \
    && printf '%s\n' "$props" | grep '_NET_WM_ALLOWED_ACTIONS' | grep -q 'ACTION_MINIMIZE'; } \
    || { bad_frame "$1" "has no minimize box" "$props"; return 1; }
  fixed_frame "$1" "$props"
}

# frame_props ID: what the window manager reads and offers for a frame.
frame_props() {
  xprop -id "$1" WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE _MOTIF_WM_HINTS _NET_WM_ALLOWED_ACTIONS _NET_WM_STATE \
    WM_NORMAL_HINTS
}

# motif PROPS: the functions and decorations of the Motif hints in PROPS.
# Functions: 8 minimize, 16 maximize; decorations: 32 minimize, 64 maximize.
motif() {
  printf '%s\n' "$1" \
    | sed -n 's/^_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x[0-9a-f]*, \(0x[0-9a-f]*\), \(0x[0-9a-f]*\),.*/\1 \2/p'
}

# fixed_frame ID PROPS: no maximize box or function asked for, its own size
# as both the least and the most it may take; the window manager then
# allows neither a resize nor a maximize.
fixed_frame() {
  local functions decorations least most
  read -r functions decorations <<<"$(motif "$2")"
  { [ -n "$functions" ] && [ $((functions & 16)) -eq 0 ] && [ $((decorations & 64)) -eq 0 ]; } \
    || { bad_frame "$1" "asks for maximize" "$2"; return 1; }
  least=$(printf '%s\n' "$2" | sed -n 's/^[[:space:]]*program specified minimum size: //p')
  most=$(printf '%s\n' "$2" | sed -n 's/^[[:space:]]*program specified maximum size: //p')
  { [ -n "$least" ] && [ "$least" = "$most" ]; } || { bad_frame "$1" "may take another size" "$2"; return 1; }
  if printf '%s\n' "$2" | grep '_NET_WM_ALLOWED_ACTIONS' | grep -qE 'ACTION_RESIZE|ACTION_MAXIMIZE'; then
    bad_frame "$1" "may be resized or maximized by the window manager" "$2"; return 1
  fi
}

bad_frame() {
  echo "$E2E_NAME: window $1 $2:" >&2
  printf '%s\n' "$3" >&2
}

# check_unresizable ID: a window that may be neither resized nor maximized,
# tried as a user of the window manager would: a double-click on its title
# bar; Maximize from the window menu (Alt+Space, X) and Resize from it
# (Alt+Space, Z, then the arrow key that widens), each checked while openbox
# still shows the menu, which it leaves open on an entry it has disabled;
# and a drag with Alt and the right button. The window keeps its place and
# size and is never maximized.
check_unresizable() {
  local before top x y w h
  before=$(geometry "$1")
  read -r _ _ top _ <<<"$(frame_extents "$1")"
  read -r x y w h <<<"$before"
  xdotool mousemove $((x + w / 2)) $((y - top / 2)) click --repeat 2 --delay 80 1
  unchanged "$1" "$before" "a double-click on its title bar" || return 1
  xdotool key --clearmodifiers alt+space
  sleep 0.3
  xdotool key x
  unchanged "$1" "$before" "Maximize from the window menu" || return 1
  xdotool key Escape
  sleep 0.3
  xdotool key --clearmodifiers alt+space
  sleep 0.3
  xdotool key z Right Right
  unchanged "$1" "$before" "Resize from the window menu" || return 1
  xdotool key Escape
  sleep 0.3
  xdotool mousemove $((x + w * 3 / 4)) $((y + h * 3 / 4)) sleep 0.2 keydown alt sleep 0.2 mousedown 3 sleep 0.2 \
    mousemove_relative 10 10 sleep 0.2 mousemove_relative 40 50 sleep 0.2 mouseup 3 sleep 0.1 keyup alt
  unchanged "$1" "$before" "a drag with Alt and the right button" || return 1
}

# geometry ID: the window's place on the screen and its size, "X Y W H".
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}

# frame_extents ID: the borders the window manager put around the window,
# "LEFT RIGHT TOP BOTTOM".
frame_extents() {
  xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g'
}

# viewable ID: the window is on the screen.
viewable() {
  xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable"
}

# unchanged ID GEOMETRY WHAT: after WHAT, the window still has that geometry
# and is not maximized.
unchanged() {
  sleep 0.5  # the window manager carries out what it allows at once
  local now
  now=$(geometry "$1")
  if [ "$now" != "$2" ] || xprop -id "$1" _NET_WM_STATE | grep -q MAXIMIZED; then
    echo "$E2E_NAME: $3 changed window $1 from $2 to $now ($(xprop -id "$1" _NET_WM_STATE))" >&2
    return 1
  fi
}

# help_shown N CONTEXT [TITLE]: waits for the Nth help topic the trace shows,
# which must be CONTEXT (titled TITLE), and for the help window, titled
# "Ombrelo Help" on the desktop, to have the focus; prints its id.
help_shown() {
  for _ in $(seq 100); do
    [ "$(grep -c '"ev":"help"' "$OMBRELO_TRACE")" -ge "$1" ] && break
    sleep 0.1
  done
  local shown expected help
  shown=$(grep '"ev":"help"' "$OMBRELO_TRACE" | sed -n "$1p")
  expected="\"context\":$2,"
  [ $# -ge 3 ] && expected="\"context\":$2,\"title\":\"$3\""
  if ! printf '%s\n' "$shown" | grep -qF "$expected"; then
    echo "$E2E_NAME: help topic $1 is not $2${3:+ \"$3\"}: ${shown:-none}" >&2
    return 1
  fi
  help=$(wait_active "Ombrelo Help")
  check_title "$help" "Ombrelo Help"
  on_screen "$help" || return 1
  echo "$help"
}

# on_screen ID: the window, with the frame the window manager gave it, lies
# wholly on the screen.
on_screen() {
  local x y w h left right top bottom sw sh
  read -r x y w h <<<"$(geometry "$1")"
  read -r left right top bottom <<<"$(frame_extents "$1")"
  read -r sw sh <<<"$(xwininfo -root | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w, h }')"
  if [ $((x - left)) -lt 0 ] || [ $((y - top)) -lt 0 ] || [ $((x + w + right)) -gt "$sw" ] \
    || [ $((y + h + bottom)) -gt "$sh" ]; then
    echo "$E2E_NAME: window $1 at $x $y, $w x $h (frame $left $right $top $bottom) leaves the $sw x $sh screen" >&2
    return 1
  fi
}

# close_help ID: closes the help window as a user does (Alt+F4) and waits
# until it is gone.
close_help() {
  xdotool key --clearmodifiers alt+F4
  for _ in $(seq 50); do
    viewable "$1" || return 0
    sleep 0.1
  done
  echo "$E2E_NAME: the help window did not close" >&2
  return 1
}

# screenshot NAME: with SCREENSHOT_DIR set, saves the screen as NAME.png.
screenshot() {
  [ -n "${SCREENSHOT_DIR:-}" ] || return 0
  sleep 0.4  # let the windows finish painting
  import -window root "$SCREENSHOT_DIR/$1.png"
}

# start_weston wayland|xwayland: starts weston as a window of the virtual
# display (its X11 back end, 1024x768, drawn in software) and waits until
# it takes Wayland clients on WAYLAND_DISPLAY, which it exports; screenshots
# of the virtual display show what weston shows. With xwayland it also
# serves X clients through XWayland, on the display it exports as XWAYLAND.
start_weston() {
  local log=$work/weston.log options=()
  [ "$1" = xwayland ] && options+=(--xwayland)
  export WAYLAND_DISPLAY=wayland-$E2E_NAME XDG_SESSION_TYPE=wayland
  weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --idle-time=0 \
    --socket="$WAYLAND_DISPLAY" --log="$log" "${options[@]}" >/dev/null 2>&1 &
  weston=$!
  # shellcheck disable=SC2064 # the run's own weston and work directory
  trap "kill $weston 2>/dev/null; rm -rf '$work'" EXIT
  for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && grep -q "launching '.*weston-desktop-shell'" "$log" 2>/dev/null \
      && break
    sleep 0.1
  done
  [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { echo "$E2E_NAME: weston did not start:" >&2; cat "$log" >&2; return 1; }
  if [ "$1" = xwayland ]; then
    for _ in $(seq 100); do
      XWAYLAND=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log")
      [ -n "$XWAYLAND" ] && break
      sleep 0.1
    done
    [ -n "$XWAYLAND" ] || { echo "$E2E_NAME: weston started no XWayland:" >&2; cat "$log" >&2; return 1; }
    export XWAYLAND
  fi
  sleep 1 # its panel and background come just after
}
