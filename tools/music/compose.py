#!/usr/bin/env python3
"""Writes the game's two themes as Standard MIDI Files, from the score below.

usage: compose.py OUTDIR   (writes menu_theme.mid and run_theme.mid)

Each file is one loop: every track ends exactly at the loop's end and no note rings past it,
so that a renderer can play it twice and cut out the second pass as a seamless loop. Both
loops last 64 s, a whole number of 64-sample blocks at 44.1 kHz (the synthesiser's timing
grid), so both passes are timed alike.
"""

import os
import random
import struct
import sys

PPQ = 480

# Note names to MIDI numbers: "A4" = 69, "G#5" = 80, "Bb3" = 58.
_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def n(name):
    step = _STEPS[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + step


# Chords: the bass root and the tones above it (voiced around middle C).
CHORDS = {
    "Am": ("A2", ["A3", "C4", "E4", "A4"]),
    "Fmaj7": ("F2", ["F3", "A3", "C4", "E4"]),
    "F": ("F2", ["F3", "A3", "C4", "F4"]),
    "G": ("G2", ["G3", "B3", "D4", "G4"]),
    "Em7": ("E2", ["E3", "G3", "B3", "D4"]),
    "Em": ("E2", ["E3", "G3", "B3", "E4"]),
    "Dm7": ("D2", ["D3", "F3", "A3", "C4"]),
    "Dm": ("D2", ["D3", "F3", "A3", "D4"]),
    "C": ("C2", ["C3", "E3", "G3", "C4"]),
    "E": ("E2", ["E3", "G#3", "B3", "E4"]),
    "Esus4": ("E2", ["E3", "A3", "B3", "E4"]),
}


class Track:
    def __init__(self, name, channel, program, volume, pan=64, reverb=40, chorus=0):
        self.name, self.channel, self.program = name, channel, program
        self.controls = [(7, volume), (10, pan), (91, reverb), (93, chorus)]
        self.notes = []  # (start tick, length in ticks, pitch, velocity)


class Song:
    def __init__(self, bpm, bars, beats_per_bar=4, seed=1):
        self.bpm, self.bars, self.bpb = bpm, bars, beats_per_bar
        self.tracks = []
        self.rng = random.Random(seed)
        self.end = bars * beats_per_bar * PPQ

    def track(self, *args, **kwargs):
        t = Track(*args, **kwargs)
        self.tracks.append(t)
        return t

    def note(self, track, bar, beat, beats, pitch, velocity, gate=0.92):
        """A note at bar (from 0) and beat (from 0), lasting beats (cut at the loop's end)."""
        start = round((bar * self.bpb + beat) * PPQ)
        length = max(1, min(round(beats * gate * PPQ), self.end - start))
        if start >= self.end:
            return
        velocity = max(1, min(127, velocity + self.rng.randint(-5, 5)))
        track.notes.append((start, length, n(pitch) if isinstance(pitch, str) else pitch,
                            velocity))

    def phrase(self, track, bar, notes, velocity, gate=0.92, beat=0.0):
        """A line of (pitch or None for a rest, beats) from bar on."""
        for pitch, beats in notes:
            if pitch is not None:
                self.note(track, bar, beat, beats, pitch, velocity, gate)
            beat += beats
        return beat


def line(text):
    """'E5:2 D5:1 r:1' as [("E5", 2.0), ("D5", 1.0), (None, 1.0)]."""
    out = []
    for word in text.split():
        pitch, beats = word.split(":")
        out.append((None if pitch == "r" else pitch, float(beats)))
    return out


def eighths(text):
    """'A4 A4 C5 - ...' as eighth notes; '-' is a rest."""
    return [(None if w == "-" else w, 0.5) for w in text.split()]


# --- The menu: a quiet night road. Koto arpeggios, a string pad, a shakuhachi melody. ---

MENU_CHORDS = ("Am Fmaj7 G Em7 Am Fmaj7 Dm7 E "
               "F G Em Am Dm G C E "
               "Am Fmaj7 G Em7 F G Esus4 E").split()

MENU_MELODY = {
    4: "E5:2 D5:1 C5:1", 5: "A4:3 G4:0.5 A4:0.5", 6: "C5:1.5 D5:0.5 F5:1 E5:1", 7: "E5:4",
    8: "A5:1.5 G5:0.5 E5:2", 9: "D5:1 E5:1 G5:2", 10: "E5:1.5 D5:0.5 B4:2", 11: "A4:3 r:1",
    12: "F5:1.5 E5:0.5 D5:1 C5:1", 13: "D5:2 G4:2", 14: "E5:1 G5:1 C6:1.5 B5:0.5",
    15: "B5:2 A5:1 G#5:1",
    16: "A5:2 E5:1 G5:1", 17: "E5:2 C5:2", 18: "D5:1.5 E5:0.5 D5:1 B4:1", 19: "E5:4",
    20: "C5:1 D5:1 E5:1 F5:1", 21: "G5:2 D5:2", 22: "E5:3 D5:1", 23: "B4:2 r:2",
}


def menu_theme():
    s = Song(bpm=90, bars=24, seed=7)
    koto = s.track("Koto", 0, 107, 92, pan=44, reverb=70)
    pad = s.track("Strings", 1, 49, 70, pan=80, reverb=80, chorus=30)
    flute = s.track("Shakuhachi", 2, 77, 100, pan=64, reverb=85)
    bass = s.track("Bass", 3, 32, 88, pan=64, reverb=30)
    taiko = s.track("Taiko", 4, 116, 80, pan=70, reverb=60)
    for bar, name in enumerate(MENU_CHORDS):
        root, tones = CHORDS[name]
        up = [n(t) + 12 for t in tones]
        # Eighth-note arpeggio up and back, the first of each bar leaning in.
        for k, i in enumerate([0, 1, 2, 3, 2, 1, 2, 3]):
            s.note(koto, bar, k * 0.5, 1.0, up[i] - 12 if k == 0 else up[i],
                   74 if k == 0 else 58 + 6 * (k % 2 == 0), gate=1.0)
        for t in tones[1:]:
            s.note(pad, bar, 0, 4, t, 48, gate=1.0)
        s.note(bass, bar, 0, 2.5, root, 80)
        s.note(bass, bar, 2.5, 1.5, n(root) + (7 if bar % 2 else 12), 66)
        if 8 <= bar < 16:  # the middle part: a heartbeat of low drums
            s.note(taiko, bar, 0, 1, "D3", 72)
            if bar % 2 == 1:
                s.note(taiko, bar, 2.5, 1, "A2", 56)
    s.phrase(taiko, 15, line("D3:0.5 D3:0.5 D3:1"), 64, beat=2)
    for bar, text in MENU_MELODY.items():
        s.phrase(flute, bar, line(text), 84, gate=0.97)
    return s


# --- The run: driving drums and bass, a shamisen riff, a flute over the top. ---

RUN_CHORDS = ("Am Am F G Am Am F E "
              "Dm Am F G Dm Am E E "
              "F G Am Am F G E E "
              "Am F G Em Am F G E").split()

RIFF = {
    "a1": "A4 A4 C5 A4 D5 A4 E5 D5", "a2": "C5 A4 G4 A4 C5 D5 E5 -",
    "f1": "F4 F4 A4 F4 C5 A4 D5 C5", "g1": "B4 G4 D5 B4 G5 D5 B4 D5",
    "a3": "E5 G5 E5 D5 C5 D5 E5 -", "f2": "F5 E5 C5 A4 C5 D5 C5 A4",
    "e1": "G#4 B4 E5 B4 G#4 - E4 -", "em": "E4 E4 G4 E4 A4 E4 B4 A4",
}
RUN_RIFF_BARS = {0: "a1", 1: "a2", 2: "f1", 3: "g1", 4: "a1", 5: "a3", 6: "f2", 7: "e1",
                 24: "a1", 25: "f1", 26: "g1", 27: "em", 28: "a1", 29: "f2", 30: "g1", 31: "e1"}
RUN_MELODY = {
    8: "D5:2 F5:1 A5:1", 9: "G5:1 E5:1 D5:1 C5:1", 10: "A4:2 C5:1 D5:1",
    11: "D5:1.5 E5:0.5 G5:2", 12: "F5:1.5 E5:0.5 D5:1 F5:1", 13: "E5:2 A5:2",
    14: "G#5:1 B5:1 A5:1 G#5:1", 15: "E5:3 r:1",
    16: "C6:1.5 A5:0.5 G5:1 A5:1", 17: "B5:1.5 G5:0.5 D6:2", 18: "C6:1 B5:1 A5:1 E5:1",
    19: "A5:4", 20: "A5:1 G5:1 F5:1 A5:1", 21: "G5:1 F5:1 D5:1 B4:1", 22: "G#5:2 B5:2",
    23: "E6:2 r:2",
}

KICK, SNARE, HAT, OPEN_HAT, CRASH, TOM = 36, 38, 42, 46, 49, 45


def run_drums(s, drums, bar):
    section_start = bar % 8 == 0
    if section_start:
        s.note(drums, bar, 0, 1, CRASH, 92)
    for k in range(8):
        s.note(drums, bar, k * 0.5, 0.25, HAT, 70 if k % 2 == 0 else 52)
    kicks = [0, 1.5, 2] if bar % 2 else [0, 2, 2.75]
    for b in kicks:
        s.note(drums, bar, b, 0.25, KICK, 100)
    if bar == 31 or bar == 15:  # fills into the next part
        s.note(drums, bar, 1, 0.25, SNARE, 96)
        for k in range(8):
            s.note(drums, bar, 2 + k * 0.25, 0.2, SNARE if k < 5 else TOM - (k - 5) * 2,
                   70 + 4 * k)
    else:
        s.note(drums, bar, 1, 0.25, SNARE, 96)
        s.note(drums, bar, 3, 0.25, SNARE, 98)
        if bar % 2 == 1:
            s.note(drums, bar, 3.5, 0.5, OPEN_HAT, 64)


def run_theme():
    s = Song(bpm=120, bars=32, seed=11)
    drums = s.track("Drums", 9, 0, 100, reverb=25)
    bass = s.track("Bass", 1, 38, 92, reverb=10)
    riff = s.track("Shamisen", 2, 106, 96, pan=48, reverb=45)
    flute = s.track("Flute", 3, 73, 104, pan=72, reverb=70)
    pad = s.track("Strings", 4, 48, 72, pan=84, reverb=70)
    taiko = s.track("Taiko", 5, 116, 86, pan=56, reverb=40)
    koto = s.track("Koto", 6, 107, 76, pan=88, reverb=60)
    for bar, name in enumerate(RUN_CHORDS):
        root, tones = CHORDS[name]
        run_drums(s, drums, bar)
        r = n(root) + 12
        for k, step in enumerate([0, 0, 12, 0, 0, 0, 12, 7]):
            s.note(bass, bar, k * 0.5, 0.5, r + step - 12, 92 if k % 4 == 0 else 78, gate=0.7)
        if 8 <= bar < 24:  # long strings and low drums under the flute
            for t in tones[1:]:
                s.note(pad, bar, 0, 4, n(t) + 12, 54, gate=1.0)
            for b, v in ((0, 90), (1.5, 70), (2, 80)):
                s.note(taiko, bar, b, 1, "D3", v)
        else:  # short string chords on the off-beats with the riff
            for b in (0.5, 2.5):
                for t in tones[1:]:
                    s.note(pad, bar, b, 0.5, n(t) + 12, 58, gate=0.5)
        if bar >= 24:  # sixteenth-note koto ripple in the last part
            up = [n(t) + 24 for t in tones]
            for k in range(16):
                s.note(koto, bar, k * 0.25, 0.25, up[[0, 1, 2, 3, 2, 1, 2, 1][k % 8]],
                       56 + 10 * (k % 4 == 0), gate=1.0)
    for bar, key in RUN_RIFF_BARS.items():
        s.phrase(riff, bar, eighths(RIFF[key]), 88, gate=0.8)
    for bar, text in RUN_MELODY.items():
        s.phrase(flute, bar, line(text), 92, gate=0.95)
    return s


# --- Standard MIDI File writing ---

def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)


def chunk(events):
    """An MTrk chunk of (tick, order, bytes) events, ended at the last one's tick."""
    data, now = b"", 0
    for tick, _, msg in sorted(events, key=lambda e: (e[0], e[1])):
        data += vlq(tick - now) + msg
        now = tick
    return b"MTrk" + struct.pack(">I", len(data)) + data


def meta(kind, payload):
    return bytes([0xFF, kind]) + vlq(len(payload)) + payload


def smf(song):
    tempo = round(60_000_000 / song.bpm)
    conductor = [(0, 0, meta(0x03, b"Kagehop")),
                 (0, 0, meta(0x51, tempo.to_bytes(3, "big"))),
                 (0, 0, meta(0x58, bytes([song.bpb, 2, 24, 8]))),
                 (0, 0, meta(0x06, b"loopStart")),
                 (song.end, 1, meta(0x06, b"loopEnd")),
                 (song.end, 9, meta(0x2F, b""))]
    chunks = [chunk(conductor)]
    for t in song.tracks:
        c = t.channel
        ev = [(0, 0, meta(0x03, t.name.encode())), (0, 1, bytes([0xC0 | c, t.program]))]
        ev += [(0, 2, bytes([0xB0 | c, cc, v])) for cc, v in t.controls]
        for start, length, pitch, vel in t.notes:
            ev.append((start, 4, bytes([0x90 | c, pitch, vel])))
            ev.append((start + length, 3, bytes([0x80 | c, pitch, 0])))  # offs before ons
        ev.append((song.end, 9, meta(0x2F, b"")))
        chunks.append(chunk(ev))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), PPQ)
    return header + b"".join(chunks)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: compose.py OUTDIR")
    os.makedirs(sys.argv[1], exist_ok=True)
    for name, song in (("menu_theme", menu_theme()), ("run_theme", run_theme())):
        with open(os.path.join(sys.argv[1], name + ".mid"), "wb") as f:
            f.write(smf(song))


if __name__ == "__main__":
    main()
