#!/usr/bin/env python3
"""Draws the game's application icon: a four-pointed throwing star on a night-blue disc.

usage: make_icon.py SIZE OUT.png
"""

import math
import struct
import sys
import zlib


def png(width, height, rows):
    """PNG bytes of RGBA rows."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\0" + bytes(r) for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def coverage(size, inside, samples=4):
    """Fraction of each pixel for which inside(x, y) holds, x and y in -1..1."""
    out = []
    for py in range(size):
        row = []
        for px in range(size):
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = ((px + (sx + 0.5) / samples) / size) * 2 - 1
                    y = ((py + (sy + 0.5) / samples) / size) * 2 - 1
                    hits += inside(x, y)
            row.append(hits / samples ** 2)
        out.append(row)
    return out


def in_star(x, y):
    """A four-pointed star, tilted a little, with a hole in its middle."""
    a = math.atan2(y, x) + 0.35
    r = math.hypot(x, y)
    if r < 0.11:
        return False
    # The edge runs from the tips (0.82) to the waist (0.26) between them.
    t = abs(((a / (math.pi / 2)) % 1) - 0.5) * 2  # 1 at a tip, 0 between tips
    return r < 0.26 + (0.82 - 0.26) * t ** 2.2


def main():
    size, out = int(sys.argv[1]), sys.argv[2]
    disc = coverage(size, lambda x, y: x * x + y * y < 0.96 ** 2)
    star = coverage(size, in_star)
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            d, s = disc[py][px], star[py][px]
            y = py / size
            # A night-blue disc, lighter at the top, and a steel star with a warm rim of light.
            bg = (int(40 + 30 * (1 - y)), int(36 + 20 * (1 - y)), int(90 + 50 * (1 - y)))
            fg = (int(215 - 60 * y), int(222 - 60 * y), int(235 - 50 * y))
            rgb = [round(bg[i] * (1 - s) + fg[i] * s) for i in range(3)]
            row += rgb + [round(255 * max(d, s * d))]
        rows.append(row)
    with open(out, "wb") as f:
        f.write(png(size, size, rows))


if __name__ == "__main__":
    main()
