#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when some are missing.
#   bash scripts/deps.sh            the native build, its tests and benchmarks
#   bash scripts/deps.sh web        the browser build and its browser test (scripts/web.sh)
set -euo pipefail

native=(
  cmake g++ clang libclang-rt-14-dev make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
)
# The browser build: the compiler and Node.js, the tools that unpack Debian's source packages,
# the JSON headers and the font it packs, and the browser its test drives.
web=(
  emscripten cmake make bzip2 xz-utils
  nlohmann-json3-dev fonts-dejavu-core
  chromium
)

packages=()
for group in "${@:-native}"; do
  case "$group" in
    native) packages+=("${native[@]}") ;;
    web)
      packages+=("${web[@]}")
      # npm comes with some Node.js builds; Debian's own is a package of its own.
      command -v npm >/dev/null || packages+=(npm)
      ;;
    *)
      echo "deps.sh: unknown group '$group' (native or web)" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=120 update -q
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=120 install -y -q "${missing[@]}"
