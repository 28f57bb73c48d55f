#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh play
cmake --preset release >/dev/null
cmake --build --preset release --target kagehop -j "$(nproc)"
exec ./build/release/src/app/kagehop "$@"
