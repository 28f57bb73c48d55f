#!/usr/bin/env python3
"""Writes the game's pictures as SVG files under assets/art, one per picture, at the resource
path the game loads them by (assets/art/Sprites/Player/ninja7_lg.svg is the picture
"Sprites/Player/ninja7_lg"). The build rasterises each at 1x and 2x (and 4x for the pictures
listed in assets/art/4x.txt, the ones menus show large); nine-slice borders go beside them as
NAME.slice.json. Run it after changing a drawing and commit its output:

    python3 tools/art/make_art.py

The SVG files are the sources the build uses; they can be edited in any SVG editor, but a
later run of this script writes them again.
"""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import marks  # noqa: E402
import ninjas  # noqa: E402
import ui  # noqa: E402
import weapons  # noqa: E402
import world  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
ART = ROOT / "assets" / "art"


def main():
    written, dense = set(), []
    for module in (ninjas, weapons, world, ui, marks):
        for path, svg, densities in module.pictures():
            file = ART / (path + ".svg")
            file.parent.mkdir(parents=True, exist_ok=True)
            if not file.exists() or file.read_text() != svg:
                file.write_text(svg)
            written.add(file)
            if 4 in densities:
                dense.append(path)
    for path, border in ui.BORDERS.items():
        file = ART / (path + ".slice.json")
        file.write_text(json.dumps({"border": border}) + "\n")
        written.add(file)
    listing = ART / "4x.txt"
    listing.write_text("".join(p + "\n" for p in sorted(dense)))
    written.add(listing)
    for stale in ART.rglob("*"):
        if stale.is_file() and stale not in written:
            stale.unlink()
    print("make_art: %d files in %s" % (len(written), ART))


if __name__ == "__main__":
    main()
