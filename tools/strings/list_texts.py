#!/usr/bin/env python3
"""Lists every text the player sees that the game's files hold: the Text components of the
scenes and templates, the texts of the game's code and those of the browser page.

    python3 tools/strings/list_texts.py                 # TEXT<tab>where, one a line
    python3 tools/strings/list_texts.py --check         # exit 1 naming the texts without a key

A text is looked up by its English form with its numbers as {n} ("Need {n} rubies"); texts of
digits and signs alone, single letters and the grades are shown as they are and need no key.

The code's texts are of two kinds:
- every text marked with textKey("..."): the tables of names and lines (ItemInfo.cpp,
  DeathCause.cpp), and the patterns that code fills in (fillIn(textKey("Best {n} m"), ...));
- the whole texts of a statement that writes a text (setText, say, showNotice, text = ...).
A statement that writes a text put together from pieces ("Saved " + file) is reported too: its
pieces are no key, so the text would be shown in English. Write it as a marked pattern
("Saved {file}") and fill it in.
"""
import argparse
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]  # the project; --root names another

# A statement of the code that writes a text: the literals in it are texts the player sees.
WRITES = re.compile(r"showButton\(|\bsay\(|\bfinish\(|setText\(|->text\s*=|\.text\s*=|"
                    r"\btr\(|strings::format\(|showNotice\(")
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
# A marked text: textKey("...") with its adjacent literals ("a" "b" is "ab").
MARKED = re.compile(r'\btextKey\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\)')
NUMBER = re.compile(r"\d+(?:[,.'\u00a0\u202f]\d{3}(?!\d))*")


def needs_key(text):
    if text in ("SS", "SSS"):
        return False
    return re.search(r"[^\W\d_]{2}", text) is not None


def key_of(text):
    return NUMBER.sub("{n}", text)


def unescape(literal):
    return bytes(literal, "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")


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


def without_comments(source):
    return re.sub(r"//[^\n]*", "", source)


TOKEN = re.compile(r'"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'|[;{}]|[^"\';{}]+|.')


def statements(source):
    """The code's statements, one string each (a ";" or brace inside a literal is no end)."""
    out, current = [], []
    for m in TOKEN.finditer(source):
        if m.group(0) in (";", "{", "}"):
            out.append("".join(current))
            current = []
        else:
            current.append(m.group(0))
    out.append("".join(current))
    return out


def code_sources():
    for path in sorted((ROOT / "src").rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        rel = path.relative_to(ROOT)
        if rel.parts[1] == "platform" and rel.parts[2] != "ads":
            continue  # the engine shows no texts of its own but the video screen's
        yield rel, without_comments(path.read_text())


def code_texts(pieces):
    """The code's texts as (text, where); the pieces of texts put together from pieces go to
    pieces."""
    for rel, source in code_sources():
        for m in MARKED.finditer(source):
            yield "".join(unescape(p) for p in LITERAL.findall(m.group(1))), str(rel)
        unmarked = MARKED.sub("textKey()", source)
        for st in statements(unmarked):
            if not WRITES.search(st) or "log(" in st:
                continue
            for m in LITERAL.finditer(st):
                before, after = st[:m.start()].rstrip(), st[m.end():].lstrip()
                piece = unescape(m.group(1))
                if before.endswith("+") or after.startswith("+") or piece != piece.strip():
                    if needs_key(piece):
                        pieces.append((piece, str(rel)))
                    continue
                yield piece, str(rel)


# The browser page's texts: those its scripts look up (text('English ' + 'words', ...)), and
# index.html's data-text and data-label texts (web/tools/build-site.mjs reads them alike).
PAGE_TEXT = re.compile(r"\btext\(\s*((?:'(?:[^'\\\n]|\\.)*'\s*\+?\s*)+)")
PAGE_LITERAL = re.compile(r"'((?:[^'\\\n]|\\.)*)'")


def page_texts():
    web = ROOT / "web"
    if not web.is_dir():
        return
    for path in sorted(web.glob("*.js")):
        rel = path.relative_to(ROOT)
        for m in PAGE_TEXT.finditer(without_comments(path.read_text())):
            yield "".join(re.sub(r"\\(.)", r"\1", l) for l in PAGE_LITERAL.findall(m.group(1))), str(rel)
    html = (web / "index.html").read_text()
    for m in re.finditer(r"\bdata-text>([^<]+)<", html):
        yield m.group(1).strip(), "web/index.html"
    for m in re.finditer(r'\bdata-label="([^"]+)"', html):
        yield m.group(1), "web/index.html"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="exit 1 when a text has no key in assets/strings/en.json, or a "
                             "text is put together from pieces")
    parser.add_argument("--root", type=pathlib.Path, help="the project folder to read")
    args = parser.parse_args()
    global ROOT
    ROOT = args.root.resolve() if args.root else ROOT
    seen, pieces = {}, []
    for text, where in list(scene_texts()) + list(code_texts(pieces)) + list(page_texts()):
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
    for piece, where in pieces:
        print("a text put together from pieces, %s among them (%s): write it as a textKey "
              "pattern" % (json.dumps(piece, ensure_ascii=False), where))
    print("%d texts, %d without a key, %d put together from pieces"
          % (len(seen), len(missing), len(pieces)))
    return 1 if missing or pieces else 0


if __name__ == "__main__":
    sys.exit(main())
