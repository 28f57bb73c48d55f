#!/usr/bin/env bash
# The game in the browser. Installs what is missing, builds the libraries for WebAssembly from
# Debian's source packages once (kept in a cache outside the project, linked as build/web-deps),
# builds the game for the browser (build/web/site) and serves it on this machine with the
# page's URL printed.
#   bash scripts/web.sh [--port N]   build and serve on 127.0.0.1 (port 8080; Ctrl-C stops)
#   bash scripts/web.sh --test       build, then play it by touch in headless Chromium, and move
#                                    replays and progress between it and the desktop game
#   bash scripts/web.sh --soak [MIN] build, then play it restlessly for MIN minutes (30)
set -euo pipefail
cd "$(dirname "$0")/.."

mode=serve
port=8080
minutes=30
while [ $# -gt 0 ]; do
  case "$1" in
    --test) mode=test ;;
    --soak)
      mode=soak
      if [[ "${2:-}" =~ ^[0-9]+$ ]]; then
        minutes=$2
        shift
      fi
      ;;
    --port)
      port=${2:?--port needs a number}
      shift
      ;;
    -h | --help)
      sed -n '2,8s/^# \{0,1\}//p' "$0"
      exit 0
      ;;
    *)
      echo "web.sh: unknown argument '$1'" >&2
      exit 2
      ;;
  esac
  shift
done

bash scripts/deps.sh web
export NODE_PATH=/usr/share/nodejs  # emcc's JavaScript modules, whichever Node.js runs it
# The libraries are built once per recipe and compiler into the user's cache, so a fresh clone
# (CI's) reuses them; build/web-deps points there.
deps_dir=$(bash scripts/web/deps-dir.sh)
mkdir -p build
if [ "$(readlink build/web-deps 2>/dev/null)" != "$deps_dir" ]; then
  rm -rf build/web-deps
  ln -s "$deps_dir" build/web-deps
fi
# The npm packages of the site's build (workbox-build) and of the tests (playwright-core), at
# the versions of web/package-lock.json, installed again when it changes.
node_dir=build/web-node
if ! cmp -s web/package-lock.json "$node_dir/package-lock.json" ||
  [ ! -d "$node_dir/node_modules/workbox-build" ]; then
  rm -rf "$node_dir"
  mkdir -p "$node_dir"
  cp web/package.json web/package-lock.json "$node_dir/"
  (cd "$node_dir" && npm ci --no-audit --no-fund --loglevel=error)
fi
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"

site=build/web/site
case "$mode" in
  test)
    status=0
    node web/test/browser-test.mjs "$site" "$node_dir/node_modules" || status=$?
    # Replays and progress moved between the browser and the desktop game (built as for play).
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$(nproc)" --target kagehop >/dev/null
    node web/test/transfer-test.mjs "$site" "$node_dir/node_modules" build/release/src/app/kagehop \
      build/web/transfer-test || status=$?
    exit $status
    ;;
  soak) exec node web/test/soak.mjs "$site" "$node_dir/node_modules" "$minutes" ;;
esac
exec node web/serve.mjs "$site" "$port"
