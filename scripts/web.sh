#!/usr/bin/env bash
# The game in the browser. Installs what is missing, builds the libraries for WebAssembly from
# Debian's source packages once (kept in build/web-deps), builds the game for the browser
# (build/web/site) and serves it on this machine with the page's URL printed.
#   bash scripts/web.sh [--port N]   build and serve on 127.0.0.1 (port 8080; Ctrl-C stops)
#   bash scripts/web.sh --test       build, then play it by touch in headless Chromium, and move
#                                    replays and progress between it and the desktop game
set -euo pipefail
cd "$(dirname "$0")/.."

mode=serve
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --test) mode=test ;;
    --port)
      port=${2:?--port needs a number}
      shift
      ;;
    -h | --help)
      sed -n '2,6s/^# \{0,1\}//p' "$0"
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
bash scripts/web/deps-build.sh build/web-deps
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"

site=build/web/site
if [ "$mode" = test ]; then
  # The test's one npm package, at the version in web/test/package.json.
  node_dir=build/web-node
  if ! cmp -s web/test/package.json "$node_dir/package.json" ||
    [ ! -d "$node_dir/node_modules/playwright-core" ]; then
    mkdir -p "$node_dir"
    cp web/test/package.json "$node_dir/package.json"
    (cd "$node_dir" && npm install --no-audit --no-fund --loglevel=error)
  fi
  status=0
  node web/test/browser-test.mjs "$site" "$node_dir/node_modules" || status=$?
  # Replays and progress moved between the browser and the desktop game (built as for play).
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target kagehop >/dev/null
  node web/test/transfer-test.mjs "$site" "$node_dir/node_modules" build/release/src/app/kagehop \
    build/web/transfer-test || status=$?
  exit $status
fi
exec node web/serve.mjs "$site" "$port"
