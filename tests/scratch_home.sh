#!/usr/bin/env bash
# Runs a test program with a HOME and XDG folders of its own, new and empty, removed afterwards:
# no test can read or write a real player's profile (CTest runs every test program through it).
home=$(mktemp -d "${TMPDIR:-/tmp}/kagehop-home-XXXXXX") || exit 1
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
  XDG_CACHE_HOME="$home/.cache"
"$@"
status=$?
rm -rf "$home"
exit "$status"
