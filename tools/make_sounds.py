#!/usr/bin/env python3
"""Writes the game's sounds into the home folder: sound effects and anthems.

Run by hand from the top of the repository:

    python3 tools/make_sounds.py [data-folder]

The sound effects are short WAV files (16-bit mono, 22050 Hz) synthesized
here from noise, filters and decaying tones: the crack of the bat, the pop
of the mitt, the whoosh of a throw, a swing and a miss, the crowd. Their
names are those the plays ask for. The anthems are MIDI files written from
note lists of the two public-domain melodies.

The random numbers come from a fixed seed: a run writes the same files again.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
SEED = 1119


class Synth:
    def __init__(self, rng):
        self.rng = rng

    def silence(self, seconds):
        return [0.0] * int(seconds * RATE)

    def noise(self, seconds):
        return [self.rng.uniform(-1.0, 1.0) for _ in range(int(seconds * RATE))]


def lowpass(x, cutoff):
    a = math.exp(-2 * math.pi * cutoff / RATE)
    y, prev = [], 0.0
    for v in x:
        prev = (1 - a) * v + a * prev
        y.append(prev)
    return y


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [v - l for v, l in zip(x, low)]


def resonator(x, freq, decay):
    """A two-pole filter that rings at freq; decay is the ring's time in seconds."""
    r = math.exp(-1.0 / (decay * RATE))
    c = 2 * r * math.cos(2 * math.pi * freq / RATE)
    y1 = y2 = 0.0
    out = []
    for v in x:
        y = v + c * y1 - r * r * y2
        out.append(y)
        y2, y1 = y1, y
    return out


def envelope(x, attack, decay):
    """An attack ramp, then an exponential decay with time constant decay."""
    out = []
    for i, v in enumerate(x):
        t = i / RATE
        g = t / attack if t < attack else math.exp(-(t - attack) / decay)
        out.append(v * g)
    return out


def swell(x, rise, fall):
    """A smooth rise and fall over the whole sound (a whoosh, a crowd)."""
    n = len(x)
    out = []
    for i, v in enumerate(x):
        t = i / RATE
        end = (n - i) / RATE
        g = min(1.0, t / rise) * min(1.0, end / fall)
        out.append(v * math.sin(g * math.pi / 2) ** 2)
    return out


def tone(seconds, freq, decay, phase=0.0):
    return [math.sin(2 * math.pi * freq * i / RATE + phase) * math.exp(-i / RATE / decay)
            for i in range(int(seconds * RATE))]


def mix(*parts):
    """Adds sounds, each (start in seconds, samples, gain)."""
    length = max(int(start * RATE) + len(s) for start, s, _ in parts)
    out = [0.0] * length
    for start, s, gain in parts:
        at = int(start * RATE)
        for i, v in enumerate(s):
            out[at + i] += v * gain
    return out


def normalise(x, peak=0.85):
    top = max(abs(v) for v in x) or 1.0
    return [v * peak / top for v in x]


def write_wav(path, samples):
    samples = normalise(samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(v * 32767)) for v in samples))


# ---- the sounds of the field ------------------------------------------------

def crack(s, pitch, sharpness, length=0.35):
    """The bat meets the ball: a click, a ringing knock and a short thump."""
    click = envelope(highpass(s.noise(length), 2500), 0.0005, 0.004 * sharpness)
    knock = resonator(envelope(s.noise(length), 0.0005, 0.003), pitch, 0.045 * sharpness)
    wood = resonator(envelope(s.noise(length), 0.0005, 0.003), pitch * 0.53, 0.06)
    thump = envelope(tone(length, 140, 0.03), 0.001, 0.03)
    return mix((0, click, 1.0), (0, normalise(knock), 0.9), (0, normalise(wood), 0.5),
               (0, thump, 0.4))


def pop(s, pitch=180, length=0.25, brightness=1800):
    """The ball in a glove or the catcher's mitt: leather slapped hard."""
    slap = envelope(lowpass(s.noise(length), brightness), 0.0008, 0.012)
    body = envelope(tone(length, pitch, 0.04), 0.001, 0.04)
    return mix((0, normalise(slap), 1.0), (0, body, 0.6))


def whoosh(s, length, low, high):
    """Air moved fast: a band of noise that swells and fades."""
    band = highpass(lowpass(s.noise(length), high), low)
    return swell(normalise(band), length * 0.45, length * 0.5)


def crowd(s, length, excitement):
    """Many voices: murmuring noise with slow waves and shouted vowels."""
    base = lowpass(highpass(s.noise(length), 250), 2200)
    n = len(base)
    waves = [1.0 + 0.25 * math.sin(2 * math.pi * (0.7 * i / RATE) + 1.3) for i in range(n)]
    voices = [0.0] * n
    for _ in range(int(14 * excitement)):
        start = s.rng.uniform(0, length * 0.7)
        dur = s.rng.uniform(0.25, 0.7)
        formant = s.rng.choice([550, 700, 850, 1000, 1200])
        v = resonator(s.noise(dur), formant, 0.02)
        v = swell(normalise(v), dur * 0.3, dur * 0.5)
        at = int(start * RATE)
        for i, x in enumerate(v):
            if at + i < n:
                voices[at + i] += x * 0.35
    body = [b * w + v for b, w, v in zip(normalise(base), waves, voices)]
    return swell(body, length * 0.25, length * 0.4)


def sounds(s):
    out = {}
    # Bats: sharp cracks for line drives and hits, duller for pop-ups and bunts.
    out["hit.wav"] = crack(s, 1650, 1.0)
    out["57430.wav"] = crack(s, 1500, 1.2)
    out["3017.wav"] = crack(s, 1250, 0.9)
    out["37880.wav"] = crack(s, 1900, 0.8)
    out["37979.wav"] = lowpass(crack(s, 900, 0.7), 2500)  # under the ball: a pop-up
    out["37830.wav"] = mix((0, crack(s, 1700, 1.3), 1.0), (0.12, crowd(s, 1.6, 1.4), 0.55))
    out["57435.wav"] = lowpass(crack(s, 700, 0.5, 0.25), 1800)  # a bunt: the bat held still
    # The ball fielded, caught, thrown.
    out["37906.wav"] = mix((0, lowpass(s.noise(0.05), 900), 0.2), (0.03, pop(s, 210, 0.25, 1500), 1.0))
    out["37909.wav"] = pop(s, 160, 0.3, 2200)
    out["37910.wav"] = pop(s, 190, 0.3, 2600)
    out["60290.wav"] = mix((0, pop(s, 150, 0.3, 2000), 1.0), (0.05, crowd(s, 0.8, 0.4), 0.25))
    out["61400.wav"] = mix((0, whoosh(s, 0.35, 300, 2000), 0.6), (0.33, pop(s, 200, 0.25), 1.0))
    out["61714.wav"] = mix((0, whoosh(s, 0.5, 250, 1600), 0.6), (0.48, pop(s, 180, 0.25), 1.0))
    out["21904.wav"] = mix((0, whoosh(s, 0.28, 600, 4000), 0.9), (0.2, pop(s, 170, 0.25, 2400), 0.9))
    out["61817.wav"] = mix((0, whoosh(s, 0.22, 800, 5000), 0.9), (0.16, pop(s, 160, 0.25, 2000), 0.8),
                           (0.25, crowd(s, 0.9, 0.6), 0.3))
    # The crowd before the first pitch, and a wild pitch to the backstop.
    out["4540.wav"] = crowd(s, 2.2, 2.0)
    thud = envelope(lowpass(s.noise(0.3), 400), 0.001, 0.05)
    out["15533.wav"] = mix((0, normalise(thud), 1.0), (0.15, normalise(thud), 0.5),
                           (0.05, crowd(s, 1.3, 0.8), 0.5))
    return out


# ---- the anthems ------------------------------------------------------------

NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi_note(name):
    """'Bb4' -> 70; 'R' (a rest) -> None."""
    if name == "R":
        return None
    n = NOTE[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        n += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + n


# The United States anthem, in B flat, 3/4: (note, beats).
USA = [
    ("F4", .75), ("D4", .25),
    ("Bb3", 1), ("D4", 1), ("F4", 1), ("Bb4", 2), ("D5", .75), ("C5", .25),
    ("Bb4", 1), ("D4", 1), ("E4", 1), ("F4", 2), ("F4", .5), ("F4", .5),
    ("D5", 1.5), ("C5", .5), ("Bb4", 1), ("A4", 2), ("G4", .75), ("A4", .25),
    ("Bb4", 1), ("Bb4", 1), ("F4", 1), ("D4", 1), ("Bb3", 1), ("F4", .75), ("D4", .25),
    ("Bb3", 1), ("D4", 1), ("F4", 1), ("Bb4", 2), ("D5", .75), ("C5", .25),
    ("Bb4", 1), ("D4", 1), ("E4", 1), ("F4", 2), ("F4", .5), ("F4", .5),
    ("D5", 1.5), ("C5", .5), ("Bb4", 1), ("A4", 2), ("G4", .75), ("A4", .25),
    ("Bb4", 1), ("Bb4", 1), ("F4", 1), ("D4", 1), ("Bb3", 1), ("D5", .5), ("D5", .5),
    ("D5", 1), ("Eb5", 1), ("F5", 1), ("F5", 2), ("Eb5", .5), ("D5", .5),
    ("C5", 1), ("D5", 1), ("Eb5", 1), ("Eb5", 2), ("Eb5", 1),
    ("D5", 1.5), ("C5", .5), ("Bb4", 1), ("A4", 2), ("G4", .75), ("A4", .25),
    ("Bb4", 1), ("D4", 1), ("E4", 1), ("F4", 2), ("F4", 1),
    ("Bb4", 1), ("Bb4", 1), ("Bb4", .5), ("A4", .5), ("G4", 1), ("G4", 1), ("G4", 1),
    ("C5", 1), ("Eb5", .5), ("D5", .5), ("C5", .5), ("Bb4", .5), ("Bb4", 1), ("A4", 1),
    ("F4", .5), ("F4", .5), ("Bb4", 1.5), ("C5", .5), ("D5", .5), ("Eb5", .5), ("F5", 2),
    ("Bb4", .5), ("C5", .5), ("D5", 1.5), ("Eb5", .5), ("C5", 1), ("Bb4", 3),
]

# The Canadian anthem, in C, 4/4: (note, beats).
CANADA = [
    ("E4", 2), ("G4", 1.5), ("G4", .5), ("C4", 3), ("D4", 1),
    ("E4", 1), ("F4", 1), ("G4", 1), ("A4", 1), ("D4", 3), ("R", 1),
    ("E4", 2), ("F#4", 1.5), ("F#4", .5), ("G4", 3), ("A4", 1),
    ("B4", 1), ("C5", 1), ("D5", 1), ("D5", 1), ("G4", 3), ("R", 1),
    ("E5", 1.5), ("D5", .5), ("C5", 1), ("B4", 1), ("A4", 1.5), ("B4", .5), ("C5", 2),
    ("A4", 1), ("G4", 1), ("F4", 1), ("E4", 1), ("D4", 3), ("R", 1),
    ("E5", 1.5), ("D5", .5), ("C5", 1), ("B4", 1), ("A4", 1.5), ("B4", .5), ("C5", 2),
    ("A4", 1), ("G4", 1), ("F4", 1), ("E4", 1), ("D4", 3), ("R", 1),
    ("G4", 2), ("C5", 1.5), ("C5", .5), ("C5", 3), ("R", 1),
    ("A4", 2), ("D5", 1.5), ("D5", .5), ("D5", 3), ("R", 1),
    ("G4", 2), ("E5", 1.5), ("E5", .5), ("F5", 1), ("E5", 1), ("D5", 1), ("C5", 1),
    ("B4", 2), ("C5", 1), ("D5", 1), ("C5", 3), ("R", 1),
    ("G4", 2), ("C5", 1.5), ("C5", .5), ("C5", 3), ("R", 1),
    ("A4", 2), ("D5", 1.5), ("D5", .5), ("D5", 3), ("R", 1),
    ("G4", 2), ("G4", 1), ("C5", 1), ("E5", 2), ("D5", 2), ("C5", 4),
]


def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, (n & 0x7F) | 0x80)
        n >>= 7
    return bytes(out)


def write_midi(path, melody, bpm, program):
    """A type-0 MIDI file of one melody, played by one General MIDI instrument."""
    ticks = 480
    events = bytearray()
    events += varlen(0) + b"\xFF\x51\x03" + int(60_000_000 / bpm).to_bytes(3, "big")
    events += varlen(0) + bytes([0xC0, program])
    wait = 0
    for name, beats in melody:
        note = midi_note(name)
        length = int(beats * ticks)
        if note is None:
            wait += length
            continue
        sound = int(length * 0.92)
        events += varlen(wait) + bytes([0x90, note, 96])
        events += varlen(sound) + bytes([0x80, note, 0])
        wait = length - sound
    events += varlen(wait) + b"\xFF\x2F\x00"
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, ticks))
        f.write(b"MTrk" + struct.pack(">I", len(events)) + events)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "data"
    s = Synth(random.Random(SEED))
    for name, samples in sounds(s).items():
        write_wav(os.path.join(folder, name), samples)
    write_midi(os.path.join(folder, "usan.mid"), USA, 72, 61)      # brass section
    write_midi(os.path.join(folder, "canada.mid"), CANADA, 80, 61)


if __name__ == "__main__":
    main()
