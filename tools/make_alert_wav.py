#!/usr/bin/env python3
"""Writes resources/sounds/alert.wav: a short two-note chime, 16-bit mono PCM at 22050 Hz.

Each note is a bell-like tone (a fundamental with two soft overtones) that starts with a short
attack and dies away exponentially. The output is the same on every run.
"""
import math
import os
import struct
import sys
import wave

RATE = 22050
LENGTH = 0.7  # seconds
PEAK = 0.6    # of full scale, so the overtones never clip

# (start seconds, fundamental Hz, loudness)
NOTES = [(0.0, 1318.51, 1.0),   # E6
         (0.14, 1046.50, 0.9)]  # C6
OVERTONES = [(1.0, 1.0), (2.0, 0.35), (3.01, 0.12)]  # (frequency ratio, amplitude)
ATTACK = 0.004   # seconds
DECAY = 7.0      # 1/seconds


def sample(t):
    value = 0.0
    for start, freq, loud in NOTES:
        u = t - start
        if u < 0:
            continue
        envelope = min(1.0, u / ATTACK) * math.exp(-DECAY * u)
        for ratio, amp in OVERTONES:
            value += loud * amp * envelope * math.sin(2 * math.pi * freq * ratio * u)
    return value


def main(path):
    frames = [sample(i / RATE) for i in range(int(RATE * LENGTH))]
    # Fade the last 20 ms so the sound ends on silence, not with a click.
    fade = int(RATE * 0.02)
    for i in range(fade):
        frames[-1 - i] *= i / fade
    scale = PEAK * 32767 / max(abs(f) for f in frames)
    data = b"".join(struct.pack("<h", int(round(f * scale))) for f in frames)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(data)


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "sounds", "alert.wav"))
