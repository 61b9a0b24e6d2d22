# shellcheck shell=bash
# Shared by the benchmarks that run the whole player on a virtual display
# (sourced; configured into the build with the paths below): the home, the
# desktop and the keys of the end-to-end runs, and the songs they play.

disk=@OMBRELO_DISK_DIR@
# shellcheck source=../tests/e2e/e2e-lib.sh
source "@PROJECT_SOURCE_DIR@/tests/e2e/e2e-lib.sh"
# shellcheck disable=SC2034  # for the scripts that source this
font=/usr/share/sounds/sf2/FluidR3_GM.sf2

# need_package PACKAGE PATH: installs the Debian package unless PATH (a
# file it holds) is there; what only the benchmarks use is installed here.
need_package() {
  [ -e "$2" ] && return 0
  local sudo
  sudo=$([ "$(id -u)" -eq 0 ] || echo sudo)
  $sudo apt-get install -y -qq --no-install-recommends "$1" >/dev/null 2>&1 \
    || { echo "$(basename "$0"): $1 could not be installed" >&2; exit 1; }
}

# write_sounds DIR SECONDS: DIR/tone.wav, a 440 Hz sine in 16-bit stereo at
# 44.1 kHz, and DIR/song.mid, a General MIDI song (piano chords, strings,
# bass and drums, 120 a minute), both SECONDS long.
write_sounds() {
  python3 - "$1" "$2" <<'PY'
import math, struct, sys, wave
directory, seconds = sys.argv[1], int(sys.argv[2])
rate = 44100
one = [int(16383 * math.sin(2 * math.pi * 440 * i / rate)) for i in range(100)]  # 441 Hz: 100 samples a cycle
cycle = b"".join(struct.pack("<hh", s, s) for s in one)
with wave.open(directory + "/tone.wav", "wb") as out:
    out.setnchannels(2)
    out.setsampwidth(2)
    out.setframerate(rate)
    out.writeframes(cycle * (rate * seconds // 100))

def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)

tpq = 96
events = []  # (tick, bytes)
for channel, program in ((0, 0), (1, 48), (2, 33)):
    events.append((0, bytes([0xC0 | channel, program])))
chords = ((60, 64, 67), (57, 60, 64), (53, 57, 60), (55, 59, 62))
for bar in range(seconds // 2):
    start = bar * 4 * tpq
    chord = chords[bar % 4]
    for key in chord:  # strings hold the bar
        events.append((start, bytes([0x91, key, 70])))
        events.append((start + 4 * tpq - 1, bytes([0x81, key, 0])))
    for beat in range(4):
        at = start + beat * tpq
        for key in chord:  # piano on every beat
            events.append((at, bytes([0x90, key + 12, 90])))
            events.append((at + tpq - 1, bytes([0x80, key + 12, 0])))
        for half in (0, tpq // 2):  # bass and drums in eighths
            events.append((at + half, bytes([0x92, chord[0] - 24, 100])))
            events.append((at + half + tpq // 2 - 1, bytes([0x82, chord[0] - 24, 0])))
            events.append((at + half, bytes([0x99, 36 if half == 0 else 42, 100])))
            events.append((at + half + 10, bytes([0x89, 36 if half == 0 else 42, 0])))
events.sort(key=lambda event: (event[0], event[1][0] & 0xF0 != 0x80))
track, last = b"", 0
for tick, data in events:
    track += vlq(tick - last) + data
    last = tick
track += vlq(seconds // 2 * 4 * tpq - last) + b"\xff\x2f\x00"
with open(directory + "/song.mid", "wb") as out:
    out.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, tpq) + b"MTrk" + struct.pack(">I", len(track)) + track)
PY
}

# start_player LIST: starts the player with a recent-file list of the play
# list LIST (a DOS path), opens it and plays its first entry whole (Play
# File); $player is its process.
start_player() {
  printf '[Recent File List]\r\nFile1=%s\r\n' "$1" >"$XDG_CONFIG_HOME/ombrelo/ombrelo.INI"
  "$disk/ombrelo.exe" &
  player=$!
  wait_active "Ombrelo - playlst" >/dev/null
  open_recent "Ombrelo - $(basename "${1//\\//}" | tr '[:lower:]' '[:upper:]')" >/dev/null
  xdotool key --clearmodifiers alt+f
}

# stop_player: quits the player through its menu.
stop_player() {
  xdotool key --clearmodifiers alt+l
  sleep 0.3
  xdotool key x
  wait "$player"
}
