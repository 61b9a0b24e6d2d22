#!/usr/bin/env bash
# End to end, on a virtual X display with a window manager: the installer,
# driven with the keyboard, against what a bad disk, a shared directory or
# another user can put in its way. Each fault is made for real:
# - a disk on a tmpfs, unmounted as soon as the installer has ended: the
#   group server it started from there keeps nothing on it;
# - setup.exe -d in a directory everyone may write (not sticky), where
#   the user nobody planted setup.err as a link to the user's own file:
#   "Unable to open error report file.", the install goes on, the file
#   keeps its contents;
# - over a good install, a disk whose ombrelo.exe is cut short (4,096 and
#   1,000,000 bytes) or has a broken version block: the install error
#   page says the new file cannot be read, with Copy Anyway disabled, and
#   the good copy stays;
# - a FIFO named ombrelo.hlp on the disk, then at the destination: the
#   installer does not hang, it says so on its install error page;
# - an installer killed between its copy and its rename: the next run
#   installs and removes the temporary copy the killed one left;
# - an empty read-only directory as the destination: the file cannot be
#   created (not "write protected");
# - a DDE directory of another user: the group step fails with its
#   message, the installer's standard error names the directory and its
#   owner, and no menu folder is left.
# Root is needed for the mounts and the other user; without it those
# cases are said to be left out. With SCREENSHOT_DIR set it saves a picture
# of each install error page there.
#
#   setup_damage.sh <disk directory>
set -euo pipefail

source "$(dirname "$0")/e2e-lib.sh"
on_virtual_display "$@"
disk=$(cd "$1" && pwd)
e2e_home
mounts=()
shared=
cleanup() {
  for m in "${mounts[@]}"; do umount -l "$m" 2>/dev/null || true; done
  [ -n "$shared" ] && rm -rf "$shared"
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$E2E_NAME: $*" >&2; exit 1; }
as_root() { [ "$(id -u)" = 0 ] || { echo "$E2E_NAME: not root, so $1 is left out"; return 1; }; }

start_desktop
cd "$HOME"
run=0

# page ID: waits until the page of that template is up in this run's trace
# and for the desktop to give it the focus.
page() {
  wait_trace "\"ev\":\"dialog\",\"id\":$1,"
  sleep 0.3
}
# message TEXT: waits for a message box with that text.
message() {
  wait_trace "\"ev\":\"msgbox\",.*\"text\":\"$1\""
  sleep 0.3
}
# start DISK [ARGS]: starts the installer of DISK with a trace of its own,
# its standard error kept in $errors.
start() {
  local from=$1
  shift
  run=$((run + 1))
  export OMBRELO_TRACE=$work/trace-$run.jsonl
  errors=$work/stderr-$run.txt
  "$from/setup.exe" "$@" 2>"$errors" &
  setup=$!
}
# through_pages [DIRECTORY]: Welcome, Directory (DIRECTORY typed over the
# proposal, when given), Shared file and Confirm, each taken with Enter.
through_pages() {
  wait_active "Ombrelo Welcome" >/dev/null
  xdotool key Return
  wait_active "Ombrelo Directory" >/dev/null
  if [ $# -gt 0 ]; then
    xdotool key End shift+Home
    xdotool type --delay 20 "$1"
  fi
  xdotool key Return
  page 7302
  xdotool key Return
  page 7304
  xdotool key Return
}
# finish ID: the last page, taken with Enter; the installer ends.
finish() {
  page "$1"
  xdotool key Return
  wait "$setup"
}
# refused FILE TEXT: the install error page for FILE says TEXT, without Copy
# Anyway; Skip File stops the install (not complete).
refused() {
  page 7305
  local shown
  shown=$(grep '"ev":"dialog","id":7305,' "$OMBRELO_TRACE")
  printf '%s\n' "$shown" | grep -qF "\"1003\":\"$1\"" || fail "the install error page is not about $1: $shown"
  printf '%s\n' "$shown" | grep -qF "\"1009\":\"$2\"" || fail "the install error page for $1 does not say \"$2\": $shown"
  printf '%s\n' "$shown" | grep -q '"disabled":\[[0-9,]*1008' || fail "Copy Anyway is offered for $1: $shown"
  screenshot "refused-$run"
  xdotool key Return
  finish 200
}
# copy_disk DIRECTORY: the distribution directory, copied there.
copy_disk() {
  mkdir -p "$1"
  cp -a "$disk"/. "$1"
}

# A disk on a tmpfs of its own; the group server starts from it (no server
# runs for this runtime directory yet).
if as_root "the unmounted disk"; then
  medium=$work/medium
  mkdir -p "$medium"
  mount -t tmpfs -o size=256m tmpfs "$medium"
  mounts+=("$medium")
  copy_disk "$medium"
  start "$medium"
  through_pages
  finish 700
  umount "$medium" 2>"$work/umount.txt" \
    || fail "the disk could not be unmounted after the install: $(cat "$work/umount.txt"); $(fuser -vm "$medium" 2>&1)"
  mounts=()
else
  start "$disk"
  through_pages
  finish 700
fi
cmp -s "$disk/ombrelo.exe" "$HOME/ombrelo/ombrelo.exe" || fail "the first install did not install ombrelo.exe"
cp "$HOME/ombrelo/ombrelo.exe" "$work/good.exe"

# The report's name planted by another user in a shared directory.
if as_root "the planted report"; then
  shared=$(mktemp -d /tmp/ombrelo-shared.XXXXXX)
  chmod 777 "$shared"
  printf 'my data\n' >"$HOME/mine.txt"
  chmod 755 "$work" "$HOME"
  setpriv --reuid=nobody --regid=nogroup --clear-groups ln -s "$HOME/mine.txt" "$shared/setup.err"
  [ "$(stat -c %U "$shared/setup.err")" = nobody ] || fail "the link was not planted by nobody"
  cd "$shared"
  start "$disk" -d
  message "Unable to open error report file."
  xdotool key Return
  through_pages
  finish 700
  cd "$HOME"
  [ "$(cat "$HOME/mine.txt")" = "my data" ] || fail "the report was written through the planted link: $(cat "$HOME/mine.txt")"
  [ -L "$shared/setup.err" ] || fail "the planted link was replaced"
fi

# Damaged copies of ombrelo.exe over the good install.
broken_block() { perl -0777 -pi -e 's/\xBD\x04\xEF\xFE/\xBD\x04\xEF\xFF/' "$1"; }
for damage in cut-4096 cut-1000000 broken-block; do
  copy_disk "$work/$damage"
  case $damage in
  cut-*) truncate -s "${damage#cut-}" "$work/$damage/ombrelo.exe" ;;
  broken-block) broken_block "$work/$damage/ombrelo.exe" ;;
  esac
  cmp -s "$disk/ombrelo.exe" "$work/$damage/ombrelo.exe" && fail "the $damage copy is not damaged"
  start "$work/$damage"
  through_pages
  refused ombrelo.exe "Error reading the new file from source directory."
  cmp -s "$work/good.exe" "$HOME/ombrelo/ombrelo.exe" || fail "a disk with a $damage ombrelo.exe replaced the good one"
  rm -rf "${work:?}/$damage"
done

# A FIFO that nobody writes, on the disk and at the destination.
copy_disk "$work/fifo-disk"
rm "$work/fifo-disk/ombrelo.hlp"
mkfifo "$work/fifo-disk/ombrelo.hlp"
start "$work/fifo-disk"
through_pages
refused ombrelo.hlp "Error reading the new file from source directory."
rm "$HOME/ombrelo/ombrelo.hlp"
mkfifo "$HOME/ombrelo/ombrelo.hlp"
start "$disk"
through_pages
refused ombrelo.hlp "Error reading preexisting file during attempt to compare with new file."
[ -p "$HOME/ombrelo/ombrelo.hlp" ] || fail "the FIFO at the destination was replaced"
rm "$HOME/ombrelo/ombrelo.hlp"

# An installer killed between the copy of ombrelo.exe and its rename (when
# the whole copy gets its temporary name), then a run that repairs it.
killed=
for _ in $(seq 10); do
  start "$disk"
  through_pages
  inotifywait -q -e create -e moved_to --include 'VER.*\.TMP' -t 20 "$HOME/ombrelo" >/dev/null || true
  kill -KILL "$setup"
  wait "$setup" 2>/dev/null || true
  left=("$HOME"/ombrelo/VER?????.TMP)
  if [ -e "${left[0]}" ]; then
    killed=yes
    break
  fi
done
[ -n "$killed" ] || fail "no kill landed between the copy and the rename"
start "$disk"
through_pages
finish 700
names=$(cd "$HOME/ombrelo" && printf '%s ' *)
[ "$names" = "ombrelo.exe ombrelo.hlp " ] || fail "the next run left $names in the install directory"

# An empty directory on a read-only medium.
if as_root "the read-only directory"; then
  mkdir -p "$HOME/readonly"
  mount -t tmpfs -o ro,size=1m tmpfs "$HOME/readonly"
  mounts+=("$HOME/readonly")
  start "$disk"
  through_pages 'c:\readonly'
  # The shared file goes to the system directory; the first application
  # file is the first to meet the read-only directory.
  refused ombrelo.exe "Trouble while creating temporary file."
  umount "$HOME/readonly"
  mounts=()
fi

# The DDE directory of a runtime directory made by another user.
if as_root "the refused DDE directory"; then
  export XDG_RUNTIME_DIR=$work/run-refused
  mkdir -p "$XDG_RUNTIME_DIR/ombrelo-dde"
  chmod 700 "$XDG_RUNTIME_DIR"
  chown nobody:nogroup "$XDG_RUNTIME_DIR/ombrelo-dde"
  rm -rf "$XDG_DATA_HOME/applications" "$XDG_DATA_HOME/desktop-directories" "$XDG_CONFIG_HOME/menus"
  rm -f "$XDG_DATA_HOME/ombrelo/progman/groups.ini"
  start "$disk"
  through_pages
  message "Ombrelo files have been installed correctly, but an error occurred while creating the program group.*"
  xdotool key Return
  finish 200
  grep -qF "the DDE directory $XDG_RUNTIME_DIR/ombrelo-dde belongs to nobody (uid 65534), not to this user" "$errors" \
    || fail "the refused DDE directory was not explained: $(cat "$errors")"
  [ -z "$(ls -A "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME/menus" 2>/dev/null)" ] \
    || fail "a refused group step left menu files: $(ls -R "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME/menus")"
fi
echo "$E2E_NAME: ok"
