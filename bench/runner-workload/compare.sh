#!/usr/bin/env bash
# Times the runner workload on our engine against the reference engine's implementation,
# alternating the two back to back, for both variants, and prints the ratios.
#   bash bench/runner-workload/compare.sh [ROUNDS]      (default 3 rounds per variant)
# Needs a release build (build/release/bench/runner_workload) and the reference engine
# (bash scripts/deps.sh bench). KAGEHOP_REFERENCE_DIR points at its workload folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
ours=${KAGEHOP_RUNNER_WORKLOAD:-$root/build/release/bench/runner_workload}
# The reference lies in the shared folder beside the project's.
ref=${KAGEHOP_REFERENCE_DIR:-$root/../shared/bench/runner-workload/godot}
rounds=${1:-3}
[ -x "$ours" ] || { echo "compare.sh: build first: $ours is missing" >&2; exit 1; }
[ -x "$ref/run.sh" ] || { echo "compare.sh: no reference workload at $ref" >&2; exit 1; }

val() { tr ' ' '\n' <<<"$2" | sed -n "s/^$1=//p" | head -n 1; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

status=0
# Counts that follow from the schedules must agree exactly; the ones that depend on each
# engine's random draws (which lane a kunai takes, where the coins sit) within 15 %.
check() { # check NAME OURS THEIRS exact|near
  local ok
  if [ "$4" = exact ]; then
    [ "$2" = "$3" ] && ok=1 || ok=0
  else
    ok=$(awk -v a="$2" -v b="$3" 'BEGIN { d = a - b; if (d < 0) d = -d; print (d <= 0.15 * b) ? 1 : 0 }')
  fi
  if [ "$ok" = 1 ]; then
    printf '  %-15s ours %-7s reference %-7s ok\n' "$1" "$2" "$3"
  else
    printf '  %-15s ours %-7s reference %-7s MISMATCH\n' "$1" "$2" "$3"
    status=1
  fi
}

for rate in 1 10; do
  args=()
  [ "$rate" = 1 ] || args=(--rate="$rate")
  ratios=() oursWall=() refWall=()
  for ((i = 1; i <= rounds; i++)); do
    a=$("$ours" --once "${args[@]}")
    b=$("$ref/run.sh" "${args[@]}")
    wa=$(val wall_s "$a") wb=$(val wall_s "$b")
    oursWall+=("$wa") refWall+=("$wb")
    ratios+=("$(awk -v a="$wa" -v b="$wb" 'BEGIN { printf "%.2f", b / a }')")
    echo "rate=$rate round $i: ours $wa s, reference $wb s, ratio ${ratios[-1]}x"
  done
  echo "rate=$rate counters (last round):"
  for key in frames physics_steps spawned_kunai spawned_coins spawned_demons spawned_shots; do
    check "$key" "$(val "$key" "$a")" "$(val "$key" "$b")" exact
  done
  for key in peak_live coins hits; do
    check "$key" "$(val "$key" "$a")" "$(val "$key" "$b")" near
  done
  printf 'RATIO rate=%s ours_wall_s=%s reference_wall_s=%s ratio_median=%sx (rounds: %s)\n' "$rate" \
    "$(printf '%s\n' "${oursWall[@]}" | median)" "$(printf '%s\n' "${refWall[@]}" | median)" \
    "$(printf '%s\n' "${ratios[@]}" | median)" "${ratios[*]}"
done
exit "$status"
