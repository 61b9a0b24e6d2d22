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

# A port is taken when something on this machine already answers on it.
port_taken() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  if [ -n "${OMBRELO_VNC_PORT:-}" ]; then
    port=$OMBRELO_VNC_PORT
    if port_taken "$port"; then
      echo "run: port $port (OMBRELO_VNC_PORT) is already in use; choose another or leave it unset to take a free one." >&2
      exit 1
    fi
  else
    port=
    for candidate in $(seq 5900 5999); do
      if ! port_taken "$candidate"; then
        port=$candidate
        break
      fi
    done
    if [ -z "$port" ]; then
      echo "run: no display found and every VNC port from 5900 to 5999 is in use; set OMBRELO_VNC_PORT to a free port." >&2
      exit 1
    fi
    [ "$port" -ne 5900 ] && echo "run: port 5900 is in use; the VNC server takes port $port instead"
  fi
  export QT_QPA_PLATFORM="vnc:size=1024x768:port=$port"
  echo "run: no display found; connect a VNC viewer to localhost:$port"
  echo "run: the VNC server has no password and listens on every network interface: use it on a trusted network only"
fi

cd "$disk"
exec ./ombrelo.exe "$@"
