#!/usr/bin/env bash
# The same runs through the desktop build and the WebAssembly build (under Node.js): for each
# of 20 seeds and 5 daily courses the bot plays one run in each build, the two replays must be
# byte for byte the same, and each replay, played back by the other build, must reach the
# recorded results with the same world after every frame (a digest of every object's position,
# the generator's draws, the ninja and the counters).
#   native_web_replays.sh SOURCE NATIVE_CHECKER ASSETS WORK
set -euo pipefail
source_dir=$1 native=$2 assets=$3 work=$4
export NODE_PATH=/usr/share/nodejs EM_FROZEN_CACHE=1 NODE_OPTIONS=--no-experimental-fetch

# The browser build's libraries (Box2D and nlohmann-json are what the checker needs): where the
# environment says, else the per-user cache that scripts/web.sh uses (built there when missing).
deps=${KAGEHOP_WEB_DEPS:-$(bash "$source_dir/scripts/web/deps-dir.sh")}

web=$work/checker-web
mkdir -p "$web"
cmake -S "$source_dir/tools/replaycheck/web" -B "$web" \
  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DKAGEHOP_WEB_DEPS="$deps" >"$work/checker-web.log" 2>&1 ||
  { cat "$work/checker-web.log"; exit 1; }
cmake --build "$web" -j 8 >>"$work/checker-web.log" 2>&1 || { tail -40 "$work/checker-web.log"; exit 1; }
wasm=(node "$web/kagehop-replaycheck.js")

fresh() { rm -rf "$work/data" && mkdir -p "$work/data"; }
# The first frame at which two traces differ, both lines.
first_difference() {
  cmp -s "$1" "$2" && return 0
  local line
  line=$(cmp "$1" "$2" 2>&1 | grep -o 'line [0-9]*' | cut -d' ' -f2 || true)
  echo "  first difference at trace line ${line:-?}:"
  echo "  desktop:     $(sed -n "${line:-1}p" "$1")"
  echo "  WebAssembly: $(sed -n "${line:-1}p" "$2")"
  return 1
}

cases=()
for s in $(seq 1 20); do cases+=("seed $s"); done
for d in 2026-12-30 2026-12-31 2027-01-01 2027-06-15 2028-02-29; do cases+=("daily $d"); done
failed=0
for c in "${cases[@]}"; do
  read -r kind value <<<"$c"
  n=$work/$kind-$value
  fresh && "$native" record "$assets" "$work/data" "$kind" "$value" "$n.desktop.replay" >/dev/null
  fresh && "${wasm[@]}" record "$assets" "$work/data" "$kind" "$value" "$n.web.replay" >/dev/null
  ok=1
  fresh && "$native" trace "$assets" "$work/data" "$n.desktop.replay" "$n.desktop.trace" >/dev/null ||
    { echo "$c: the desktop does not replay its own run"; ok=0; }
  fresh && "${wasm[@]}" trace "$assets" "$work/data" "$n.desktop.replay" "$n.web.trace" >/dev/null ||
    { echo "$c: the WebAssembly build does not verify the desktop's replay"; ok=0; }
  fresh && "$native" trace "$assets" "$work/data" "$n.web.replay" "$n.desktop-of-web.trace" \
    >/dev/null || { echo "$c: the desktop does not verify the WebAssembly build's replay"; ok=0; }
  cmp -s "$n.desktop.replay" "$n.web.replay" ||
    { echo "$c: the two builds recorded different runs"; ok=0; }
  first_difference "$n.desktop.trace" "$n.web.trace" || ok=0
  frames=$(wc -l <"$n.desktop.trace")
  result=$(grep -m1 '^result ' "$n.desktop.replay" | cut -d' ' -f2-)
  if [ $ok = 1 ]; then
    echo "$c: same in both builds, $frames frames, distance coins rubies $result"
  else
    failed=$((failed + 1))
  fi
done
echo "${#cases[@]} runs, $failed differing"
[ $failed = 0 ]
