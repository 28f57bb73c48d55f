#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the normal build, then the
# address and undefined-behaviour sanitizer build (which also runs the save decoder's fuzz target),
# then the browser build played in headless Chromium (scripts/web.sh --test).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
jobs=$(nproc)

cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs" --no-tests=error

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs" --no-tests=error

# The browser build and its test in headless Chromium; its libraries are built once into the
# user's cache and reused.
bash scripts/web.sh --test
