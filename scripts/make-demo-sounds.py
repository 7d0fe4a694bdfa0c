#!/usr/bin/env python3
"""Writes the demo's own sounds into demo/Sound: short synthesized .wav tones for the events of a test
and the start tune Start.Mid, a little melody of our own composed note by note below.

    scripts/make-demo-sounds.py [FOLDER]     (default: demo/Sound beside this script's folder)

The files are small (22050 Hz, mono, 16 bit) and the output is the same on every run."""
import math
import os
import struct
import sys
import wave

RATE = 22050


def freq(note):
    """The frequency of a MIDI note number."""
    return 440.0 * 2 ** ((note - 69) / 12)


def tone(note, seconds, volume=0.5, bright=0.3, decay=6.0, attack=0.005):
    """One bell-like note: a sine with two overtones under a quick attack and an exponential decay."""
    f = freq(note)
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-decay * t)
        # fade the last 10 ms so that no note ends in a click
        env *= min(1.0, (n - i) / (0.01 * RATE))
        s = math.sin(2 * math.pi * f * t) + bright * math.sin(4 * math.pi * f * t) \
            + bright * 0.4 * math.sin(6 * math.pi * f * t)
        out.append(volume * env * s / (1 + 1.4 * bright))
    return out


def sequence(notes, step, length=None, **kw):
    """Notes (None: a rest) every `step` seconds, each ringing for `length`, mixed into one sound."""
    length = length or step * 2.5
    total = int((step * (len(notes) - 1) + length) * RATE) + 1
    mix = [0.0] * total
    for k, note in enumerate(notes):
        if note is None:
            continue
        chord = note if isinstance(note, tuple) else (note,)
        for n in chord:
            start = int(k * step * RATE)
            for i, s in enumerate(tone(n, length, **kw)):
                mix[start + i] += s / len(chord)
    return mix


def write_wave(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = min(1.0, 0.9 / peak)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(s * scale * 32767)) for s in samples))


C4, D4, E4, F4, G4, A4, B4, C5 = 60, 62, 64, 65, 67, 69, 71, 72

SOUNDS = {
    "Next": sequence([C5, G4 + 12], 0.06, 0.12, bright=0.2, decay=18),
    "Home": sequence([C4, E4, G4, C5], 0.09, 0.35),
    "see": sequence([A4 + 12], 0.1, 0.5, bright=0.6, decay=7),
    "test": sequence([C4, E4, G4, (C5, E4 + 12)], 0.12, 0.5, decay=4),
    "Return": sequence([G4, D4], 0.15, 0.3, decay=7),
    "Break": sequence([E4 - 12, C4 - 12], 0.16, 0.35, bright=0.8, decay=5),
    "time": sequence([B4 + 12, None, B4 + 12, None, B4 + 12], 0.08, 0.06, bright=0.1, decay=30),
    "Dia": sequence([C5, D4 + 12, E4 + 12, G4 + 12, C5 + 12], 0.04, 0.2, bright=0.5, decay=12),
    "Last": sequence([(C4, G4), (F4, C5)], 0.2, 0.5, decay=5),
    "end": sequence([G4, E4, C4], 0.12, 0.35, decay=6),
}

# The grades: from a falling minor third for 1 to a bright rising major arpeggio with its octave for 12.
MAJOR = [0, 4, 7, 12, 16]
for grade in range(1, 13):
    base = 52 + grade  # higher as the grade grows
    if grade <= 3:
        notes = [base + 3, base]
    elif grade <= 6:
        notes = [base, base + 2, base + 4][: grade - 2]
    elif grade <= 9:
        notes = [base + i for i in MAJOR[:3]]
    else:
        notes = [base + i for i in MAJOR[: grade - 6]]
    SOUNDS[str(grade)] = sequence(notes, 0.1, 0.4, bright=0.2 + grade / 40)


def vlq(n):
    """A MIDI variable-length quantity."""
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def track(events):
    """A track chunk from (tick, bytes) events, in order of their ticks."""
    data = b""
    now = 0
    for tick, msg in sorted(events, key=lambda e: e[0]):
        data += vlq(tick - now) + msg
        now = tick
    data += vlq(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data


def notes_on(channel, part, beat, velocity, start=0):
    """(note or None, beats) pairs played one after another from `start`."""
    events = []
    t = start
    for note, beats in part:
        length = int(beats * beat)
        if note is not None:
            chord = note if isinstance(note, tuple) else (note,)
            for n in chord:
                events.append((t, bytes([0x90 | channel, n, velocity])))
                events.append((t + length - 10, bytes([0x80 | channel, n, 0])))
        t += length
    return events


def start_tune():
    beat = 480
    tempo = 500000  # 120 beats a minute
    # The melody: two phrases of four bars, a question and its answer, then a closing bar.
    melody = [
        (E4 + 12, 1), (D4 + 12, 0.5), (C5, 0.5), (G4, 1), (E4, 1),
        (F4, 0.5), (G4, 0.5), (A4, 1), (G4, 2),
        (A4, 1), (B4, 0.5), (C5, 0.5), (D4 + 12, 1), (E4 + 12, 1),
        (D4 + 12, 1.5), (C5, 0.5), (D4 + 12, 2),
        (E4 + 12, 1), (D4 + 12, 0.5), (C5, 0.5), (G4, 1), (E4, 1),
        (F4, 0.5), (A4, 0.5), (C5, 1), (B4, 1), (A4, 1),
        (G4, 1), (A4, 0.5), (B4, 0.5), (C5, 1), (D4 + 12, 1),
        (C5, 3), (None, 1),
    ]
    # Chords under it, one a bar: C F/G G, then the answer coming home.
    harmony = [
        ((C4, E4, G4), 4), ((F4 - 12, A4 - 12, C4), 4), ((A4 - 12, C4, E4), 4), ((G4 - 12, B4 - 12, D4), 4),
        ((C4, E4, G4), 4), ((F4 - 12, A4 - 12, C4), 4), ((G4 - 12, B4 - 12, D4), 4), ((C4, E4, G4), 4),
    ]
    bass = [(n, 2) for n in (36, 43, 41, 48, 45, 40, 43, 38, 36, 43, 41, 45, 43, 38, 36, 36)]
    head = [
        (0, b"\xff\x51\x03" + struct.pack(">I", tempo)[1:]),
        (0, b"\xff\x58\x04\x04\x02\x18\x08"),
    ]
    tune = track(head + [(0, b"\xc0\x0b")] + notes_on(0, melody, beat, 96))  # vibraphone
    pads = track([(0, b"\xc1\x30")] + notes_on(1, harmony, beat, 52))  # strings
    low = track([(0, b"\xc2\x21")] + notes_on(2, bass, beat, 80))  # fingered bass
    header = b"MThd" + struct.pack(">IHHH", 6, 1, 3, beat)
    return header + tune + pads + low


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "demo", "Sound")
    os.makedirs(folder, exist_ok=True)
    for name, samples in SOUNDS.items():
        write_wave(os.path.join(folder, name + ".wav"), samples)
    with open(os.path.join(folder, "Start.Mid"), "wb") as f:
        f.write(start_tune())


if __name__ == "__main__":
    main()
