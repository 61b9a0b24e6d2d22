#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the end-to-end runs and
# the lint need.
# Installs only what is missing; prints nothing when everything is there.
# With --package-root, also what scripts/package.sh needs to make and enter a
# clean Debian root.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libfontconfig-dev
  libsndfile1-dev libfluidsynth-dev timgm6mb-soundfont libsdl2-dev libsamplerate0-dev libpulse-dev
  libgtest-dev
  xvfb xauth openbox xdotool x11-utils imagemagick optipng libglib2.0-bin
  xfwm4 icewm weston xwayland qt6-wayland
  desktop-file-utils python3 python3-xdg
  dex python3-gi gnome-menus gir1.2-gmenu-3.0 libgarcon-common gir1.2-garcon-1.0
  mate-menus gir1.2-matemenu-2.0 libkf5service-bin libkf5service-data lxqt-panel inotify-tools
  pulseaudio pulseaudio-utils dbus-daemon playerctl
  at-spi2-core python3-pyatspi orca
  dpkg-dev file lintian appstream man-db
  clang libclang-rt-14-dev libomp-14-dev
  clang-format shellcheck
)
[ "${1:-}" = --package-root ] && packages+=(debootstrap bubblewrap)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    SUDO=sudo
  else
    echo "install-deps: these packages are missing and this user cannot install them:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
else
  SUDO=
fi

export DEBIAN_FRONTEND=noninteractive
if ! $SUDO apt-get update -qq >/dev/null 2>&1 \
   || ! $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
  echo "install-deps: apt-get could not install the packages (no network, or no package source)." >&2
  echo "  Connect the machine to a Debian mirror and run: apt-get install ${missing[*]}" >&2
  exit 1
fi
