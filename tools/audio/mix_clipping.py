#!/usr/bin/env python3
"""Plays the game with the bot for a while through SDL's disk audio driver, which writes the
final mix (16-bit stereo, 44.1 kHz) to a file in real time, and counts how often that mix
reaches full scale.

usage: mix_clipping.py GAME [SECONDS] [--scene NAME] [--check]

Prints the samples at full scale per minute, the clipped stretches (runs of such samples) per
minute and the mix's peak; with --check it exits 1 when the mix reached full scale at all.
Needs no display: the game runs on SDL's dummy video driver.
"""

import argparse
import array
import os
import subprocess
import sys
import tempfile


def main():
    p = argparse.ArgumentParser()
    p.add_argument("game")
    p.add_argument("seconds", type=float, nargs="?", default=60)
    p.add_argument("--scene", default="gameplay")
    p.add_argument("--check", action="store_true")
    a = p.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        mix = os.path.join(tmp, "mix.raw")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="disk",
                   SDL_DISKAUDIOFILE=mix)
        game = subprocess.Popen([a.game, "--autoplay", "--scene", a.scene, "--seed", "1",
                                 "--data-dir", os.path.join(tmp, "data")],
                                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            game.wait(timeout=a.seconds)
            sys.exit(f"mix_clipping.py: the game stopped early (exit {game.returncode})")
        except subprocess.TimeoutExpired:
            game.terminate()
            game.wait()
        pcm = array.array("h")
        with open(mix, "rb") as f:
            pcm.frombytes(f.read())
    if sys.byteorder != "little":
        pcm.byteswap()
    minutes = len(pcm) / 2 / 44100 / 60
    full = stretches = 0
    previous = False
    for v in pcm:
        at = v >= 32767 or v <= -32767
        full += at
        stretches += at and not previous
        previous = at
    peak = max(max(pcm), -min(pcm)) if pcm else 0
    print(f"{minutes * 60:.1f} s of mix: {full / minutes:.0f} samples at full scale a minute, "
          f"{stretches / minutes:.0f} clipped stretches a minute, peak {peak / 32767:.3f}")
    if a.check and (full or not pcm):
        sys.exit(1)


if __name__ == "__main__":
    main()
