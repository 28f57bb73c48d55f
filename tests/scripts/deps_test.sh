#!/usr/bin/env bash
# scripts/deps.sh as a user who is not root, against stand-ins for id, dpkg-query, sudo and
# apt-get: without sudo rights it names the packages and the apt-get line to run as root and
# exits 1; with them it runs apt-get through sudo, non-interactively; with nothing missing it
# does nothing.
set -uo pipefail
deps="$1/scripts/deps.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/kagehop-deps-XXXXXX")
trap 'rm -rf "$work"' EXIT
fake="$work/bin"
mkdir -p "$fake"
log="$work/calls"

cat >"$fake/id" <<'SH'
#!/bin/sh
case "$1" in -u) echo "${FAKE_UID:-1000}" ;; -nG) echo "$FAKE_GROUPS" ;; *) echo "uid=1000(player)" ;; esac
SH
cat >"$fake/dpkg-query" <<'SH'
#!/bin/sh
# Every package is installed but those in $FAKE_MISSING.
for p in $FAKE_MISSING; do [ "$p" = "$3" ] && exit 1; done
echo "install ok installed"
SH
cat >"$fake/sudo" <<SH
#!/bin/sh
echo "sudo \$*" >>"$log"
[ "\$1" = "-n" ] && exit \${FAKE_SUDO_N:-1}
[ "\$1" = "true" ] && exit 1
shift  # DEBIAN_FRONTEND=...
exec "\$@"
SH
cat >"$fake/apt-get" <<SH
#!/bin/sh
echo "apt-get \$* (DEBIAN_FRONTEND=\$DEBIAN_FRONTEND)" >>"$log"
exit \${FAKE_APT_STATUS:-0}
SH
chmod +x "$fake"/*

fail() {
  echo "FAIL: $1"
  echo "--- output:"
  cat "$work/out"
  echo "--- calls:"
  cat "$log" 2>/dev/null
  exit 1
}
run() {
  rm -f "$log"
  env PATH="$fake:$PATH" "$@" bash "$deps" play >"$work/out" 2>&1 </dev/null
}

# No sudo rights: the line to run as root, exit 1, no apt-get.
run FAKE_GROUPS="player" FAKE_MISSING="libsdl2-dev fluidsynth"
status=$?
[ $status -eq 1 ] || fail "exit $status without sudo rights"
grep -q "Missing packages: libsdl2-dev fluidsynth" "$work/out" || fail "missing packages not named"
grep -qF "apt-get update && apt-get install -y libsdl2-dev && apt-get install -y --no-install-recommends fluidsynth" \
  "$work/out" || fail "no apt-get line"
grep -q "^apt-get" "$log" 2>/dev/null && fail "apt-get ran without rights"

# sudo that lets the user in: apt-get through sudo, non-interactive.
run FAKE_GROUPS="player sudo" FAKE_SUDO_N=0 FAKE_MISSING="libsdl2-dev"
status=$?
[ $status -eq 0 ] || fail "exit $status through sudo"
grep -q "^sudo DEBIAN_FRONTEND=noninteractive apt-get .*install -y -q libsdl2-dev" "$log" ||
  fail "apt-get install not run through sudo non-interactively"

# Nothing missing: nothing runs.
run FAKE_GROUPS="player" FAKE_MISSING=""
status=$?
[ $status -eq 0 ] || fail "exit $status with nothing missing"
[ -e "$log" ] && fail "something ran with nothing missing"

# Root with no network: apt-get fails, and the message says to check the network, not to
# become root.
run FAKE_UID=0 FAKE_MISSING="libsdl2-dev" FAKE_APT_STATUS=100
status=$?
[ $status -eq 1 ] || fail "exit $status when apt-get failed"
grep -q "check the network connection" "$work/out" || fail "no word of the network"
grep -q "as root" "$work/out" && fail "root was told to install as root"

# An unknown group is refused.
env PATH="$fake:$PATH" bash "$deps" games >"$work/out" 2>&1
[ $? -eq 2 ] || fail "an unknown group was not refused"
echo "deps.sh: 5 cases passed"
