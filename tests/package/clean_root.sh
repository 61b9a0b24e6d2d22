#!/usr/bin/env bash
# Installs the Debian package into a clean Debian 12 root and uses it there as
# a new user would, on a virtual display under openbox inside that root:
# - the root is made once with debootstrap (minbase, and the tools of the run:
#   Xvfb, openbox, xdotool, xprop, gio) and kept as <work>/base-root;
#   every run starts from a fresh copy of it, in which apt installs the
#   package's dependencies and dpkg installs the package;
# - ombrelo --version and ombrelo-setup --help answer without a display;
# - a new user starts "Ombrelo Setup" from the package's menu entry and
#   presses Enter on every page (first-run.sh); then the player and its help
#   file are in ~/ombrelo, ctl3dv2.dll in the user's system directory, and
#   the menu entry "Ombrelo" that setup made starts the installed player,
#   which plays a play list of a WAV and a MIDI file to its end (the sound
#   libraries and the SoundFont came with the package's dependencies);
# - dpkg --purge removes the package and leaves nothing of it behind.
# Runs as root (debootstrap, and bwrap to enter the root). Leaves in
# <work>/logs the dpkg log, the first run's output and trace, and pictures of
# the setup's first page and of the player.
#
#   clean_root.sh <package.deb> <work directory>
set -euo pipefail

deb=$(readlink -f "$1")
mkdir -p "$2"
work=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "clean_root: $*" >&2; exit 1; }
[ "$(id -u)" = 0 ] || fail "needs root, for debootstrap and to enter the root"

base=$work/base-root root=$work/root logs=$work/logs
tools="xvfb xauth openbox xdotool x11-utils libglib2.0-bin"
if [ "$(cat "$base/.tools" 2>/dev/null)" != "$tools" ]; then
  echo "clean_root: making the base root with debootstrap"
  rm -rf "$base"
  debootstrap --variant=minbase --include="${tools// /,}" bookworm "$base" >"$work/debootstrap.log" 2>&1 \
    || fail "debootstrap failed: $(tail -n 3 "$work/debootstrap.log")"
  echo "$tools" >"$base/.tools"
fi

rm -rf "$root" "$logs"
cp -a "$base" "$root"
mkdir -p "$logs" "$work/apt-archives/partial"
cp "$deb" "$root/tmp/"
cp "$here/first-run.sh" "$here/../e2e/e2e-lib.sh" "$root/tmp/"
package=/tmp/$(basename "$deb")

# in_root COMMAND...: runs a command as root inside the root, with its own
# /dev, /proc and process namespace; downloaded packages are kept between runs.
sandbox=(bwrap --bind "$root" / --dev /dev --proc /proc --ro-bind /etc/resolv.conf /etc/resolv.conf
  --bind "$work/apt-archives" /var/cache/apt/archives --bind "$logs" /logs
  --unshare-pid --die-with-parent --setenv PATH /usr/sbin:/usr/bin:/sbin:/bin
  --setenv DEBIAN_FRONTEND noninteractive)
in_root() { "${sandbox[@]}" "$@"; }

echo "clean_root: installing the dependencies"
depends=$(dpkg-deb -f "$deb" Depends) recommends=$(dpkg-deb -f "$deb" Recommends)
in_root apt-get update -qq >"$logs/apt.log" 2>&1 || fail "apt-get update failed: $(tail -n 3 "$logs/apt.log")"
in_root apt-get satisfy -y -q --no-install-recommends "$depends${recommends:+, $recommends}" >>"$logs/apt.log" 2>&1 \
  || fail "the dependencies did not install: $(tail -n 5 "$logs/apt.log")"

echo "clean_root: dpkg -i $(basename "$deb")"
in_root dpkg -i "$package" >"$logs/dpkg.log" 2>&1 || fail "dpkg -i failed: $(cat "$logs/dpkg.log")"
in_root dpkg -s ombrelo | grep -qx 'Status: install ok installed' || fail "dpkg does not list ombrelo as installed"

# What a user reads before starting anything, without a display.
in_root env -u DISPLAY ombrelo --version >"$logs/commands.log"
in_root env -u DISPLAY ombrelo-setup --help >>"$logs/commands.log"
grep -qx "ombrelo (Ombrelo) $(dpkg-deb -f "$deb" Version)" "$logs/commands.log" \
  || fail "ombrelo --version said $(head -n 1 "$logs/commands.log")"

# A new user, logged in on a fresh desktop: the runtime directory a login
# session has, and the X socket directory the system makes. The run has a
# network of its own, so that its display is nobody else's.
in_root useradd --create-home --shell /bin/bash --uid 1000 user
music=$root/home/user/music
mkdir -p "$music"
python3 "$here/../e2e/sounds.py" tone "$music/tone.wav" 1
python3 "$here/../e2e/sounds.py" note "$music/note.mid" 1
printf 'C:\\music\\tone.wav\r\nC:\\music\\note.mid\r\n' >"$music/first.omb"
chown -R 1000:1000 "$music"
in_root install -d -m 700 -o user -g user /run/user/1000
in_root install -d -m 1777 /tmp/.X11-unix
chown 1000:1000 "$logs"
echo "clean_root: the first run"
"${sandbox[@]}" --unshare-net setpriv --reuid=1000 --regid=1000 --init-groups \
  env -i HOME=/home/user USER=user LOGNAME=user SHELL=/bin/bash PATH=/usr/local/bin:/usr/bin:/bin \
  LANG=C.UTF-8 XDG_RUNTIME_DIR=/run/user/1000 bash /tmp/first-run.sh >"$logs/first-run.log" 2>&1 \
  || fail "the first run failed: $(tail -n 20 "$logs/first-run.log")"
for picture in "$logs"/*.xwd; do
  [ -e "$picture" ] || continue
  convert "xwd:$picture" "${picture%.xwd}.png" && rm "$picture"
done

home=$root/home/user
# Both files played whole: a second of sound each, at the output's rate.
for file in tone.wav note.mid; do
  frames=$(sed -n "s/.*\"ev\":\"play\",\"file\":\"[^\"]*$file\",.*\"frames\":\([0-9]*\).*/\1/p" "$logs/trace.jsonl" | sort -n | tail -n 1)
  { [ -n "$frames" ] && [ "$frames" -gt 20000 ]; } || fail "$file did not play (frames: ${frames:-none})"
done
for name in ombrelo.exe ombrelo.hlp; do
  cmp -s "$root/usr/lib/ombrelo/$name" "$home/ombrelo/$name" || fail "$name is not installed in ~/ombrelo"
done
cmp -s "$root/usr/lib/ombrelo/ctl3dv2.dll" "$home/.local/share/ombrelo/system/ctl3dv2.dll" \
  || fail "ctl3dv2.dll is not in the user's system directory"

echo "clean_root: dpkg --purge ombrelo"
in_root dpkg --purge ombrelo >>"$logs/dpkg.log" 2>&1 || fail "dpkg --purge failed: $(tail -n 5 "$logs/dpkg.log")"
left=$(cd "$root" && { ls -d usr/lib/ombrelo usr/bin/ombrelo* usr/share/doc/ombrelo usr/share/applications/org.ombrelo.* \
  usr/share/icons/hicolor/*/apps/org.ombrelo.* usr/share/metainfo/org.ombrelo.* usr/share/man/man1/ombrelo* 2>/dev/null || true; })
[ -z "$left" ] || fail "the purge left $left"
rm -rf "$root"
echo "clean_root: ok (logs in $logs)"
