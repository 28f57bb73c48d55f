#!/usr/bin/env bash
# Installs the Debian packages of the groups asked for, only when some are missing:
#   bash scripts/deps.sh [play|test|bench|web ...]      (play when none is given)
# play: build and run the game; test: play and what the tests need; bench, web: their extras.
# As root apt-get runs directly, otherwise through sudo; without sudo it prints the line to run.
set -euo pipefail

# One package a line, in its group.
play_packages=(
  cmake
  g++
  make
  pkg-config
  libsdl2-dev
  libsdl2-image-dev
  libsdl2-ttf-dev
  libsdl2-mixer-dev
  libvorbis-dev
  libbox2d-dev
  nlohmann-json3-dev
  fonts-dejavu-core
  fonts-bebas-neue
  librsvg2-bin
  python3
  fluidsynth
  timgm6mb-soundfont
  vorbis-tools
)
test_packages=(
  clang
  libclang-rt-14-dev
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  xvfb
  xauth
)
bench_packages=(
  libbenchmark-dev
  godot3-server
  xvfb
)
# The browser build: its compiler, the tools that unpack Debian's source packages, the JSON
# headers, what makes the assets (pictures, music) and the fonts it packs, and the browser its
# test drives (npm below).
web_packages=(
  emscripten
  cmake
  make
  pkg-config
  bzip2
  xz-utils
  nlohmann-json3-dev
  librsvg2-bin
  python3
  fluidsynth
  timgm6mb-soundfont
  vorbis-tools
  fonts-dejavu-core
  fonts-bebas-neue
  chromium
)
# Installed without their recommendations (a synthesiser front-end and a 140 MB soundfont).
bare_packages=(
  fluidsynth
  vorbis-tools
)

groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(play)
wanted=()
for g in "${groups[@]}"; do
  case "$g" in
    play) wanted+=("${play_packages[@]}") ;;
    test) wanted+=("${play_packages[@]}" "${test_packages[@]}") ;;
    bench) wanted+=("${play_packages[@]}" "${bench_packages[@]}") ;;
    web)
      wanted+=("${web_packages[@]}")
      # Some Node.js builds bring npm along; Debian's Node.js has it as a package of its own.
      command -v npm >/dev/null 2>&1 || wanted+=(npm)
      ;;
    *)
      echo "deps.sh: unknown group '$g' (play, test, bench or web)" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${wanted[@]}"; do
  [[ " ${missing[*]} " == *" $p "* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

full=() bare=()
for p in "${missing[@]}"; do
  if [[ " ${bare_packages[*]} " == *" $p "* ]]; then bare+=("$p"); else full+=("$p"); fi
done
install_line="apt-get update"
[ ${#full[@]} -gt 0 ] && install_line+=" && apt-get install -y ${full[*]}"
[ ${#bare[@]} -gt 0 ] && install_line+=" && apt-get install -y --no-install-recommends ${bare[*]}"
tell_root() {
  echo "Missing packages: ${missing[*]}" >&2
  echo "$1 Install them as root, then run this command again:" >&2
  echo "  $install_line" >&2
  exit 1
}

# apt-get ran with the rights it needs and failed: most often no network or a package source
# that cannot be reached.
tell_failed() {
  echo "Missing packages: ${missing[*]}" >&2
  echo "$1 The packages could not be downloaded or installed: check the network connection" \
    "and the package sources (/etc/apt/sources.list), then run this command again." >&2
  exit 1
}

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  # sudo only for a user who may use it: a member of its group, or one it lets in already.
  command -v sudo >/dev/null 2>&1 || tell_root "This user is not root and sudo is not installed."
  if ! sudo -n true 2>/dev/null && ! id -nG | tr ' ' '\n' | grep -qxE 'sudo|wheel|admin'; then
    tell_root "This user may not use sudo."
  fi
  # A password is asked for only on a terminal.
  if ! sudo -n true 2>/dev/null && ! { [ -t 0 ] && sudo true; }; then
    tell_root "sudo did not let this user in."
  fi
  # sudo resets the environment: the non-interactive setting goes on its command line.
  as_root=(sudo DEBIAN_FRONTEND=noninteractive)
else
  export DEBIAN_FRONTEND=noninteractive
fi

echo "Installing missing packages: ${missing[*]}"
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=120 update -q ||
  tell_failed "apt-get update failed."
if [ ${#full[@]} -gt 0 ]; then
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=120 install -y -q "${full[@]}" ||
    tell_failed "apt-get install failed."
fi
if [ ${#bare[@]} -gt 0 ]; then
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=120 install -y -q --no-install-recommends \
    "${bare[@]}" || tell_failed "apt-get install failed."
fi
