#!/usr/bin/env python3
"""Checks a rendered music loop: long enough, never at full scale, and seamless where it wraps.

usage: check_loop.py --oggdec EXE --min-seconds S FILE.ogg ...

Seamless: the step from the last sample to the first is no bigger than the steps inside the
loop usually are (no click), and the music sounds on either side of the wrap (no gap).
"""

import argparse
import array
import math
import subprocess
import sys


def decode(oggdec, path):
    raw = subprocess.run([oggdec, "-Q", "-R", "-b", "16", "-e", "0", "-s", "1", "-o", "-", path],
                         check=True, stdout=subprocess.PIPE).stdout
    pcm = array.array("h")
    pcm.frombytes(raw)
    if sys.byteorder != "little":
        pcm.byteswap()
    return pcm


def rms(values):
    return math.sqrt(sum(v * v for v in values) / max(1, len(values)))


def check(pcm, min_seconds, rate=44100):
    problems = []
    frames = len(pcm) // 2
    if frames < min_seconds * rate:
        problems.append(f"{frames / rate:.1f} s long, under {min_seconds} s")
    peak = max(max(pcm), -min(pcm))
    if peak >= 32767:
        problems.append("reaches full scale")
    for ch in (0, 1):
        x = pcm[ch::2]
        steps = sorted(abs(x[i + 1] - x[i]) for i in range(0, len(x) - 1, 7))
        usual = steps[int(len(steps) * 0.999)]
        wrap = abs(x[0] - x[-1])
        if wrap > max(usual, 64):
            problems.append(f"channel {ch}: a step of {wrap} at the wrap (usual at most {usual})")
        # The music goes on across the wrap: neither side of it fades to silence.
        window = rate // 20
        before, after = rms(x[-window:]), rms(x[:window])
        if min(before, after) < 0.05 * rms(x[::5]):
            problems.append(f"channel {ch}: near silence at the wrap ({before:.0f} before, "
                            f"{after:.0f} after)")
    return problems


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--oggdec", required=True)
    p.add_argument("--min-seconds", type=float, default=60)
    p.add_argument("files", nargs="+")
    a = p.parse_args()
    failed = False
    for path in a.files:
        problems = check(decode(a.oggdec, path), a.min_seconds)
        for problem in problems:
            print(f"{path}: {problem}")
        failed |= bool(problems)
        if not problems:
            print(f"{path}: a seamless loop")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
