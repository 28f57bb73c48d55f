#!/usr/bin/env python3
"""The key check of the string tables on a small project of its own: a marked text, a whole
text written by code and a scene's text pass with their keys; one without a key, and a text
put together from pieces, fail it."""
import json
import pathlib
import subprocess
import sys
import tempfile

TOOL = pathlib.Path(__file__).resolve().parents[2] / "tools" / "strings" / "list_texts.py"

KEYED = '''
constexpr std::string_view kNames[] = {kh::textKey("Steel Star"), kh::textKey("Blue "
                                                                              "Ring")};
void show(Ref<Text> t, int n) {
  setText(t, "You can buy it.");
  kh::showNotice(kh::fillIn(kh::textKey("Saved {file}"), {{"file", "a; b"}}));
  setText(t, n > 1 ? "Pressed 2 times" : "Press me");
}
'''


def check(root, source, keys):
    (root / "src" / "menus").mkdir(parents=True, exist_ok=True)
    (root / "assets" / "strings").mkdir(parents=True, exist_ok=True)
    (root / "assets" / "scenes").mkdir(parents=True, exist_ok=True)
    (root / "src" / "menus" / "Shop.cpp").write_text(source)
    scene = {"objects": [{"name": "Title", "components": [{"type": "Text", "text": "Shop"}]}]}
    (root / "assets" / "scenes" / "Menu.json").write_text(json.dumps(scene))
    (root / "assets" / "strings" / "en.json").write_text(json.dumps({k: k for k in keys}))
    run = subprocess.run([sys.executable, "-B", str(TOOL), "--check", "--root", str(root)],
                         capture_output=True, text=True)
    return run.returncode, run.stdout


def main():
    keys = ["Steel Star", "Blue Ring", "You can buy it.", "Saved {file}", "Pressed {n} times",
            "Press me", "Shop"]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        status, out = check(root, KEYED, keys)
        if status != 0:
            failures.append("every text has its key, yet the check fails:\n" + out)
        status, out = check(root, KEYED, [k for k in keys if k not in ("Blue Ring", "Shop")])
        if status != 1 or '"Blue Ring"' not in out or '"Shop"' not in out:
            failures.append("a marked text and a scene's text without a key pass:\n" + out)
        status, out = check(root, KEYED + 'void f() { kh::showNotice("Saved " + file); }\n', keys)
        if status != 1 or '"Saved "' not in out:
            failures.append("a text put together from pieces passes:\n" + out)
    for f in failures:
        print(f)
    print("%d passed, %d failed" % (3 - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
