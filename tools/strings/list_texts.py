#!/usr/bin/env python3
"""Lists every text the player sees that the game's files hold: the Text components of the
scenes and templates, and the whole texts that the game's code writes into texts.

    python3 tools/strings/list_texts.py                 # TEXT<tab>where, one a line
    python3 tools/strings/list_texts.py --check         # exit 1 naming the texts without a key

A text is looked up by its English form with its numbers as {n} ("Need {n} rubies"); texts of
digits and signs alone, single letters and the grades are shown as they are and need no key.
Texts that code puts together from pieces ("Need " + price + " rubies") are not seen here: the
screen checks of the tests look them up as they are shown.
"""
import argparse
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]

# A statement of the code that writes a text: the literals in it are texts the player sees.
WRITES = re.compile(r"showButton\(|\bsay\(|\bfinish\(|setText\(|->text\s*=|\.text\s*=|"
                    r"\btr\(|strings::format\(")
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
NUMBER = re.compile(r"\d+(?:[,.'\u00a0\u202f]\d{3}(?!\d))*")


def needs_key(text):
    if text in ("SS", "SSS"):
        return False
    return re.search(r"[^\W\d_]{2}", text) is not None


def key_of(text):
    return NUMBER.sub("{n}", text)


def scene_texts():
    for path in sorted((ROOT / "assets").rglob("*.json")):
        rel = path.relative_to(ROOT)
        if rel.parts[1] in ("strings", "Animations", "art"):
            continue
        data = json.loads(path.read_text())
        stack = list(data.get("objects", [data])) if isinstance(data, dict) else []
        while stack:
            o = stack.pop()
            for c in o.get("components", []):
                if c.get("type") == "Text" and c.get("text"):
                    yield c["text"], "%s: %s" % (rel, o.get("name", "?"))
            stack.extend(o.get("children", []))


def statements(source):
    """The code's statements, one string each (comments dropped)."""
    source = re.sub(r"//[^\n]*", "", source)
    return re.split(r"[;{}]", source)


def code_texts():
    for path in sorted((ROOT / "src").rglob("*.cpp")):
        rel = path.relative_to(ROOT)
        if rel.parts[1] == "platform" and rel.parts[2] != "ads":
            continue  # the engine shows no texts of its own but the video screen's
        for st in statements(path.read_text()):
            if not WRITES.search(st) or "log(" in st:
                continue
            for m in LITERAL.finditer(st):
                before, after = st[:m.start()].rstrip(), st[m.end():].lstrip()
                piece = m.group(1)
                if before.endswith("+") or after.startswith("+") or piece != piece.strip():
                    continue  # a piece of a text put together in code
                yield bytes(m.group(1), "utf-8").decode("unicode_escape"), str(rel)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="exit 1 when a text has no key in assets/strings/en.json")
    args = parser.parse_args()
    seen = {}
    for text, where in list(scene_texts()) + list(code_texts()):
        if needs_key(text):
            seen.setdefault(text, where)
    if not args.check:
        for text, where in sorted(seen.items()):
            print("%s\t%s" % (json.dumps(text, ensure_ascii=False), where))
        return 0
    keys = json.loads((ROOT / "assets" / "strings" / "en.json").read_text())
    missing = [(t, w) for t, w in sorted(seen.items()) if t not in keys and key_of(t) not in keys]
    for text, where in missing:
        print("no key for %s (%s)" % (json.dumps(text, ensure_ascii=False), where))
    print("%d texts, %d without a key" % (len(seen), len(missing)))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
