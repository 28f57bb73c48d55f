#!/usr/bin/env bash
# Prints the folder of the browser build's libraries, building them first when they are not
# there: one folder per recipe (scripts/web/deps-build.sh) and Emscripten version, in the user's
# cache, so every clone and every test reuses them.
#   bash scripts/web/deps-dir.sh
set -euo pipefail
here=$(dirname "$0")
key=$( (cat "$here/deps-build.sh"; dpkg-query -W -f='${Version}' emscripten) |
  sha256sum | cut -c1-16)
dir=${XDG_CACHE_HOME:-$HOME/.cache}/kagehop/web-deps-$key
bash "$here/deps-build.sh" "$dir" >&2
echo "$dir"
