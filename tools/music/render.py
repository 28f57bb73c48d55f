#!/usr/bin/env python3
"""Renders one of the game's MIDI loops to an Ogg Vorbis loop that repeats seamlessly.

usage: render.py --fluidsynth EXE --oggenc EXE --soundfont SF2 --peak DBFS IN.mid OUT.ogg

The loop is played twice in a row (and then left to ring out) by FluidSynth; the second pass,
cut at exactly the loop's length, already holds the first pass's reverb and release tails at
its start, so its end flows into its start without a click or a gap. The cut is scaled to the
given peak (headroom for the mix) and encoded by oggenc.
"""

import argparse
import array
import os
import struct
import subprocess
import sys
import tempfile

from compose import vlq

RATE = 44100
TAIL_SECONDS = 6


def read_vlq(data, i):
    """A variable-length number at data[i]: (value, index after it)."""
    value = 0
    while True:
        b = data[i]
        i += 1
        value = (value << 7) | (b & 0x7F)
        if b < 0x80:
            return value, i


def read_smf(data):
    """(ticks per quarter, [track events]) with events as (absolute tick, raw bytes)."""
    if data[:4] != b"MThd":
        raise ValueError("not a MIDI file")
    _, _, count, ppq = struct.unpack(">IHHH", data[4:14])
    pos, tracks = 14, []
    for _ in range(count):
        if data[pos:pos + 4] != b"MTrk":
            raise ValueError("damaged MIDI track")
        (length,) = struct.unpack(">I", data[pos + 4:pos + 8])
        body, pos = data[pos + 8:pos + 8 + length], pos + 8 + length
        events, i, tick, status = [], 0, 0, 0
        while i < len(body):
            delta, i = read_vlq(body, i)
            tick += delta
            start = i
            if body[i] == 0xFF:
                size, j = read_vlq(body, i + 2)
                i = j + size
                events.append((tick, body[start:i]))
                continue
            if body[i] & 0x80:
                status = body[i]
                i += 1
            size = 1 if status & 0xF0 in (0xC0, 0xD0) else 2
            events.append((tick, bytes([status]) + body[i:i + size]))
            i += size
        tracks.append(events)
    return ppq, tracks


def doubled(ppq, tracks):
    """The loop twice in a row and silence to ring out; also the loop's length in seconds."""
    end = max(t for events in tracks for t, msg in events)
    tempo = 500000
    for t, msg in tracks[0]:
        if msg[:2] == b"\xff\x51":
            tempo = int.from_bytes(msg[3:6], "big")
    tail = round(TAIL_SECONDS * 1e6 / tempo * ppq)
    out = b""
    for events in tracks:
        body = [(t, m) for t, m in events if m[:2] != b"\xff\x2f"]
        body += [(t + end, m) for t, m in events if m[0] < 0xF0 and (m[0] & 0xF0) in (0x80, 0x90)]
        body.sort(key=lambda e: (e[0], (e[1][0] & 0xF0) != 0x80))
        body.append((2 * end + tail, b"\xff\x2f\x00"))
        data, now = b"", 0
        for t, m in body:
            data += vlq(t - now) + m
            now = t
        out += b"MTrk" + struct.pack(">I", len(data)) + data
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), ppq)
    return header + out, end * tempo / ppq / 1e6


def wav(samples):
    data = samples.tobytes()
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt "
            + struct.pack("<IHHIIHH", 16, 1, 2, RATE, RATE * 4, 4, 16)
            + b"data" + struct.pack("<I", len(data)) + data)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--fluidsynth", required=True)
    p.add_argument("--oggenc", required=True)
    p.add_argument("--soundfont", required=True)
    p.add_argument("--peak", type=float, default=-3.0, help="peak level in dBFS")
    p.add_argument("midi")
    p.add_argument("out")
    a = p.parse_args()

    with open(a.midi, "rb") as f:
        ppq, tracks = read_smf(f.read())
    twice, seconds = doubled(ppq, tracks)
    frames = round(seconds * RATE)
    with tempfile.TemporaryDirectory() as tmp:
        mid, raw, cut = (os.path.join(tmp, x) for x in ("twice.mid", "render.raw", "loop.wav"))
        with open(mid, "wb") as f:
            f.write(twice)
        subprocess.run([a.fluidsynth, "-q", "-n", "-i", "-R", "1", "-C", "1", "-g", "0.5",
                        "-r", str(RATE), "-T", "raw", "-O", "float", "-E", "little",
                        "-F", raw, a.soundfont, mid],
                       check=True, stdout=subprocess.DEVNULL)
        pcm = array.array("f")
        with open(raw, "rb") as f:
            pcm.frombytes(f.read())
        if sys.byteorder != "little":
            pcm.byteswap()
        if len(pcm) < 4 * frames:
            sys.exit(f"render.py: the render of {a.midi} is too short")
        loop = pcm[2 * frames:4 * frames]
        peak = max(max(loop), -min(loop)) or 1.0
        scale = 10 ** (a.peak / 20) / peak * 32767
        out = array.array("h", (int(round(v * scale)) for v in loop))
        if sys.byteorder != "little":
            out.byteswap()
        with open(cut, "wb") as f:
            f.write(wav(out))
        subprocess.run([a.oggenc, "-Q", "-q", "5", "-o", a.out, cut], check=True)
    print(f"render.py: {os.path.basename(a.out)}: {seconds:.1f} s loop, peak {a.peak} dBFS")


if __name__ == "__main__":
    main()
