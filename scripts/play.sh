#!/usr/bin/env bash
# Installs what is missing, builds the game (with everything cmake --install puts in place) and
# starts it. Arguments go to the game; relative paths in them are taken from the folder the
# command is run in.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
(
  cd "$root"
  bash scripts/deps.sh play
  cmake --preset release >/dev/null
  cmake --build --preset release --target kagehop-installable -j "$(nproc)"
)
exec "$root/build/release/src/app/kagehop" "$@"
