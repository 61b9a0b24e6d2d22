#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the player from the
# distribution directory. Without a display the player runs on Qt's VNC
# platform; connect a VNC viewer to the address printed below.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default

disk=build/disk
program=$disk/ombrelo.exe
if [ ! -x "$program" ]; then
  echo "run: the player is not built yet; nothing to start." >&2
  exit 1
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  port=${OMBRELO_VNC_PORT:-5900}
  export QT_QPA_PLATFORM="vnc:size=1024x768:port=$port"
  echo "run: no display found; connect a VNC viewer to localhost:$port"
  echo "run: the VNC server has no password and listens on every network interface: use it on a trusted network only"
fi

cd "$disk"
exec ./ombrelo.exe "$@"
