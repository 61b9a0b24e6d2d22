#!/usr/bin/env python3
"""Sounds for the end-to-end runs, and what a recording of them holds.

  sounds.py tone FILE SECONDS        a 440 Hz sine at half scale, 16-bit mono 44.1 kHz WAV
  sounds.py note FILE SECONDS        a Standard MIDI File: one organ A4 held SECONDS
  sounds.py segments FILE RATE       the sounding stretches of a raw s16le mono
                                     recording, one "START LENGTH RMS" line each
"""
import math
import struct
import sys
import wave

WINDOW_SECONDS = 0.02  # the recording is judged in windows of 20 ms
SOUNDING_RMS = 0.02    # a window above this level (of full scale) sounds
GAP_WINDOWS = 5        # this much silence (0.1 s) ends a stretch


def tone(path, seconds):
    rate = 44100
    frames = int(rate * seconds)
    samples = (int(16383 * math.sin(2 * math.pi * 440 * i / rate)) for i in range(frames))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples))


def note(path, seconds):
    division = 480  # ticks a quarter note; no tempo event: 120 a minute
    ticks = int(seconds * 2 * division)

    def delta(value):  # variable-length quantity
        out = [value & 0x7F]
        value >>= 7
        while value:
            out.insert(0, 0x80 | (value & 0x7F))
            value >>= 7
        return bytes(out)

    track = (delta(0) + bytes([0xC0, 16])              # program change: organ, which holds its level
             + delta(0) + bytes([0x90, 69, 110])       # note on A4
             + delta(ticks) + bytes([0x80, 69, 0])     # note off
             + delta(0) + bytes([0xFF, 0x2F, 0]))      # end of track
    with open(path, "wb") as out:
        out.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, division))
        out.write(b"MTrk" + struct.pack(">I", len(track)) + track)


def segments(path, rate):
    with open(path, "rb") as raw:
        data = raw.read()
    count = len(data) // 2
    samples = struct.unpack("<%dh" % count, data[:count * 2])
    window = int(rate * WINDOW_SECONDS)
    levels = []
    for start in range(0, count - window + 1, window):
        chunk = samples[start:start + window]
        levels.append(math.sqrt(sum(s * s for s in chunk) / window) / 32768)

    stretch = None  # [first window, last sounding window, sum of squares]
    found = []
    for index, level in enumerate(levels + [0.0] * GAP_WINDOWS):
        if level > SOUNDING_RMS:
            if stretch is None:
                stretch = [index, index, 0.0]
            stretch[1] = index
            stretch[2] += level * level
        elif stretch is not None and index - stretch[1] >= GAP_WINDOWS:
            found.append(stretch)
            stretch = None
    for first, last, squares in found:
        windows = last - first + 1
        print("%.2f %.2f %.3f" % (first * WINDOW_SECONDS, windows * WINDOW_SECONDS, math.sqrt(squares / windows)))


def main(argv):
    if len(argv) == 4 and argv[1] == "tone":
        tone(argv[2], float(argv[3]))
    elif len(argv) == 4 and argv[1] == "note":
        note(argv[2], float(argv[3]))
    elif len(argv) == 4 and argv[1] == "segments":
        segments(argv[2], int(argv[3]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
