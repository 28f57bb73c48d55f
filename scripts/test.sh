#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the normal build, then the
# address and undefined-behaviour sanitizer build (which also runs the fuzz targets), then the
# browser build played in headless Chromium (scripts/web.sh --test).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
# The browser build's tools and libraries come first: CTest also plays the same runs through the
# desktop build and a WebAssembly build under Node.js (built once into the user's cache).
bash scripts/deps.sh web
bash scripts/web/deps-dir.sh >/dev/null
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
