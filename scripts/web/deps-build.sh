#!/usr/bin/env bash
# Builds the libraries of the browser build (SDL2, SDL2_image with libpng and zlib, SDL2_ttf with
# FreeType, SDL2_mixer, libvorbis with libogg, Box2D) for WebAssembly from Debian's source packages, into one prefix
# that the game's CMake build reads. Done once: a finished prefix is reused until this script
# changes.
#   bash scripts/web/deps-build.sh PREFIX
set -Eeuo pipefail
prefix=$(realpath -m "${1:?usage: deps-build.sh PREFIX}")
recipe=$(sha256sum "$0" | cut -d' ' -f1)
if [ "$(cat "$prefix/.complete" 2>/dev/null)" = "$recipe" ]; then
  exit 0
fi
work="$prefix.work"
jobs=$(( $(nproc) > 6 ? 6 : $(nproc) ))
export NODE_PATH=/usr/share/nodejs   # emcc's own JavaScript modules
export EM_FROZEN_CACHE=1
# Configure checks run what they compile under Node.js, which runs this Emscripten's output only
# without its own fetch.
export NODE_OPTIONS=--no-experimental-fetch
started=$(date +%s)

# Debian's source packages need deb-src lines; add them once beside the machine's own sources.
src_list=/etc/apt/sources.list.d/kagehop-deb-src.sources
if ! apt-get source --print-uris libsdl2/bookworm >/dev/null 2>&1; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' \
    'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
    "${sudo_cmd[@]}" tee "$src_list" >/dev/null
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=120 update -q
fi

rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
cd "$work"
# Each library's build log is kept beside it in $work when its build fails.
trap 'echo "web deps: failed; the build log: $(ls -t "$work"/*.log 2>/dev/null | head -n 1)" >&2' ERR
# The bookworm suite names the versions its pool holds (the security suite's index may not).
# As root apt downloads without its sandbox user, and says so each time: that is left out.
for pkg in zlib libpng1.6 freetype libogg libvorbis libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer \
  box2d; do
  apt-get source -q --download-only "$pkg/bookworm" 2>&1 >/dev/null | grep -v 'unsandboxed' >&2 || true
  ls "$pkg"_*.dsc >/dev/null
done
unpack() {  # unpacks the upstream tarball of a source package and prints its folder
  local tarball
  tarball=$(ls "$1"_*.orig.tar.* | grep -v '\.asc$' | head -n 1)
  mkdir -p "$1" && tar -xf "$tarball" -C "$1" --strip-components=1
  echo "$work/$1"
}

cmake_build() {  # folder, then CMake options
  local dir=$1
  shift
  emcmake cmake -S "$dir" -B "$dir/_build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$dir.log" 2>&1
  cmake --build "$dir/_build" -j "$jobs" >>"$dir.log" 2>&1
  cmake --install "$dir/_build" >>"$dir.log" 2>&1
}

step() { echo "web deps: $1 ($(( $(date +%s) - started )) s)"; }

# zlib's CMake build needs files its Debian tarball lacks; its own configure works.
step zlib
dir=$(unpack zlib)
(cd "$dir" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j "$jobs" install) \
  >"$dir.log" 2>&1

step libpng
dir=$(unpack libpng1.6)
cmake_build "$dir" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF \
  -DZLIB_ROOT="$prefix"

step freetype
dir=$(unpack freetype)
cmake_build "$dir" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix" \
  -DFT_DISABLE_BROTLI=ON

configure_build() {  # folder, then configure options (for the libraries whose CMake build
  local dir=$1        # cannot size its types under Emscripten)
  shift
  (cd "$dir" && emconfigure ./configure --prefix="$prefix" --disable-shared --enable-static "$@" &&
    emmake make -j "$jobs" && emmake make install) >"$dir.log" 2>&1
}

step libogg
dir=$(unpack libogg)
configure_build "$dir"

step libvorbis
dir=$(unpack libvorbis)
PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" configure_build "$dir" --with-ogg="$prefix" \
  --disable-docs --disable-examples --disable-oggtest

step SDL2
dir=$(unpack libsdl2)
cmake_build "$dir" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON

step SDL2_image
dir=$(unpack libsdl2-image)
cmake_build "$dir" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF

step SDL2_ttf
dir=$(unpack libsdl2-ttf)
cmake_build "$dir" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF

step SDL2_mixer
dir=$(unpack libsdl2-mixer)
cmake_build "$dir" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF

step Box2D
dir=$(unpack box2d)
cmake_build "$dir" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# nlohmann-json is headers only: the machine's copy (from the native build's packages) serves.
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

rm -rf "$work"
echo "$recipe" >"$prefix/.complete"
step "done in $prefix"
