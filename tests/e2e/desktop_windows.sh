#!/usr/bin/env bash
# End to end, on a virtual X display under the window manager E2E_WM
# (openbox, xfwm4 or icewm), what a new user meets on that desktop:
# - the player's window belongs to its menu entry (class org.ombrelo.Ombrelo);
# - a click on the main window while Search or About is up, and on icewm and
#   xfwm4 a click on its title bar too, leaves the dialog active: Escape then
#   ends it;
# - a play list whose first entry is a path of 161 characters, scrolled to
#   the end with the horizontal scroll bar's right arrow: the right part of
#   the entry shows its text on the selection highlight;
# - the installer's "in use" page, while the installed player runs: Copy
#   Anyway is disabled and drawn grey beside Skip File;
# - an installer message box ("Error creating destination directory.") is
#   wide enough for its whole caption, "Setup Windows Application".
# With SCREENSHOT_DIR set it saves a picture of each there, named after the
# window manager.
#
#   desktop_windows.sh <disk directory>
set -euo pipefail

source "$(dirname "$0")/e2e-lib.sh"
on_virtual_display "$@"
disk=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
e2e_home
wm=${E2E_WM:-openbox}

long="C:\\COLLECTION\\"
for _ in 1 2 3 4; do long+="EVENING CONCERTS AND RECORDINGS\\"; done
long+='THE LAST SONG 1.WAV'
[ ${#long} -eq 161 ] || { echo "$E2E_NAME: the long path has ${#long} characters" >&2; exit 1; }
mkdir -p "$HOME/lists"
printf '%s\r\nC:\\SOUNDS\\DING.WAV\r\n' "$long" >"$HOME/lists/long.omb"
printf '[Recent File List]\r\nFile1=C:\\lists\\long.omb\r\n' >"$XDG_CONFIG_HOME/ombrelo/ombrelo.INI"

fail() { echo "$E2E_NAME ($wm): $*" >&2; exit 1; }

# shot NAME FILE: the screen as a PPM picture in FILE (and as NAME.png in
# SCREENSHOT_DIR).
shot() {
  screenshot "$wm-$1"
  import -window root -depth 8 "ppm:$2"
}

# dialog_keeps_keyboard DIALOG MAIN: clicks on the main window, and on its
# title bar where the window manager activates a window from there, leave
# DIALOG the active window.
dialog_keeps_keyboard() {
  local x y top
  xdotool mousemove --window "$2" 150 120 click 1
  sleep 1
  [ "$(xdotool getactivewindow)" = "$1" ] \
    || fail "a click on the main window took the focus to \"$(xdotool getactivewindow getwindowname)\""
  read -r x y _ <<<"$(geometry "$2")"
  read -r _ _ top _ <<<"$(frame_extents "$2")"
  xdotool mousemove $((x + 60)) $((y - top / 2)) click 1
  sleep 1
  [ "$(xdotool getactivewindow)" = "$1" ] \
    || fail "a click on the main window's title bar took the focus to \"$(xdotool getactivewindow getwindowname)\""
}

start_desktop
cd "$HOME"
"$disk/ombrelo.exe" &
player=$!
wait_active "Ombrelo - playlst" >/dev/null
main=$(open_recent "Ombrelo - LONG.OMB")
xprop -id "$main" WM_CLASS | grep -qF '"org.ombrelo.Ombrelo"' || fail "the main window's class is $(xprop -id "$main" WM_CLASS)"

# Search, then About: the click on the disabled main window.
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key r
search=$(wait_active "Search")
dialog_keeps_keyboard "$search" "$main"
shot search-after-click "$work/search.ppm"
xdotool key Escape
wait_trace '"ev":"enddialog","id":1536,"code":2'
wait_active "Ombrelo - LONG.OMB" >/dev/null
xdotool key --clearmodifiers alt+h
sleep 0.3
xdotool key a
about=$(wait_active "About Ombrelo")
dialog_keeps_keyboard "$about" "$main"
shot about-after-click "$work/about.ppm"
xdotool key Escape
wait_trace '"ev":"enddialog","id":100,"code":2'
wait_active "Ombrelo - LONG.OMB" >/dev/null

# The list: its first entry is selected; the highlight gives the list's
# face, and the face's white ends at the horizontal scroll bar.
sleep 0.5
read -r mx my mw mh <<<"$(geometry "$main")"
import -window root -crop "${mw}x${mh}+${mx}+${my}" -depth 8 "ppm:$work/main.ppm"
read -r hx hy hw hh <<<"$("$here/pixels.py" highlight "$work/main.ppm")"
[ "$hw" -gt 100 ] || fail "no selected entry is drawn ($hx $hy $hw $hh)"
bar=$("$here/pixels.py" white-below "$work/main.ppm" $((hx + 4)) $((hy + hh)))
arrow_x=$((mx + hx + hw - 8))
arrow_y=$((my + bar + 8))
xdotool mousemove "$arrow_x" "$arrow_y"
for _ in $(seq 60); do
  xdotool click 1
  sleep 0.05
done
sleep 0.5
shot list-scrolled "$work/scrolled.ppm"
read -r lit text <<<"$("$here/pixels.py" text-on-highlight "$work/scrolled.ppm" \
  $((mx + hx + hw / 2)) $((my + hy)) $((hw / 2)) "$hh")"
if [ "$lit" -lt 50 ] || [ "$text" -lt 20 ]; then
  fail "the right part of the scrolled entry shows no text on its highlight (highlight $lit%, text $text pixels)"
fi
xdotool key --clearmodifiers alt+l
sleep 0.3
xdotool key x
wait "$player"

# The installed player runs while the installer replaces it: its file is in
# use, and Copy Anyway cannot force it.
mkdir -p "$HOME/ombrelo"
cp "$disk/ombrelo.exe" "$HOME/ombrelo/ombrelo.exe"
(cd "$disk" && exec "$HOME/ombrelo/ombrelo.exe") &
installed=$!
wait_active "Ombrelo - playlst" >/dev/null
"$disk/setup.exe" &
setup=$!
wait_active "Ombrelo Welcome" >/dev/null
xdotool key Return
wait_active "Ombrelo Directory" >/dev/null
xdotool key Return
for page in 7302 7304; do
  wait_trace "\"ev\":\"dialog\",\"id\":$page,"
  sleep 0.5
  xdotool key Return
done
wait_trace '"ev":"dialog","id":7305,'
grep '"ev":"dialog","id":7305,' "$OMBRELO_TRACE" | grep -q '"disabled":\[1008\]' \
  || fail "Copy Anyway is not disabled on the in-use page: $(grep '"id":7305,' "$OMBRELO_TRACE")"
sleep 0.5
page=$(xdotool getactivewindow)
read -r px py pw ph <<<"$(geometry "$page")"
shot in-use-page "$work/in-use.ppm"
# The buttons' text, in the template's dialog units (201 x 131): Skip File
# at 14..54, Copy Anyway at 75..125, both at 105..119.
text_box() { echo $((px + pw * $1 / 201)) $((py + ph * 108 / 131)) $((pw * $2 / 201)) $((ph * 8 / 131)); }
read -r sx sy sw sh <<<"$(text_box 20 28)"
read -r cx cy cw ch <<<"$(text_box 81 38)"
skip=$("$here/pixels.py" darkest "$work/in-use.ppm" "$sx" "$sy" "$sw" "$sh")
copy=$("$here/pixels.py" darkest "$work/in-use.ppm" "$cx" "$cy" "$cw" "$ch")
if [ "$skip" -ge 80 ] || [ "$copy" -le $((skip + 40)) ]; then
  fail "Copy Anyway is drawn like Skip File (darkest text $copy beside $skip)"
fi
xdotool key Return
wait_trace '"ev":"dialog","id":\(200\|700\),'
sleep 0.5
xdotool key Return
wait "$setup"
kill -TERM "$installed"
wait "$installed" || true

# A directory that cannot be made: the installer's box says so.
"$disk/setup.exe" &
setup=$!
wait_active "Ombrelo Welcome" >/dev/null
xdotool key Return
wait_active "Ombrelo Directory" >/dev/null
xdotool type --delay 20 'z:\proc\ombrelo'
xdotool key Return
for page in 7302 7304; do
  wait_trace "\"ev\":\"dialog\",\"id\":$page,"
  for _ in $(seq 50); do
    [ "$(grep -c "\"ev\":\"dialog\",\"id\":$page," "$OMBRELO_TRACE")" -ge 2 ] && break
    sleep 0.1
  done
  sleep 0.5
  xdotool key Return
done
wait_trace '"ev":"msgbox","caption":"Setup Windows Application"'
box=$(wait_active "Setup Windows Application")
shot message-box "$work/box.ppm"
read -r _ _ bw _ <<<"$(geometry "$box")"
read -r left right _ _ <<<"$(frame_extents "$box")"
# The caption in a bold 12-point font, with room for two title bar buttons.
caption=$(convert -font DejaVu-Sans-Bold -pointsize 16 label:"Setup Windows Application" -format %w info:)
[ $((bw + left + right)) -ge $((caption + 40)) ] \
  || fail "the box is $bw pixels wide, too narrow for its caption ($caption pixels)"
xdotool key Return
wait_trace '"ev":"dialog","id":\(200\|700\),'
sleep 0.5
xdotool key Return
wait "$setup"
echo "$E2E_NAME ($wm): ok"
