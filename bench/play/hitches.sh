#!/usr/bin/env bash
# Hitches: the worst frame of each phase of a player's first session (play_through.script) in a
# 1280x720 window, on all cores and on two (taskset -c 0,1, a phone's big cores), runs alternated so a
# change in the machine's load falls on both. Prints the median over the runs of each phase's worst
# frame and whether the first frame is under 20 ms and every frame after the menu's first one at or
# under 33 ms.
# Usage: bench/play/hitches.sh [RUNS]   (default 3 of each; the game is build/emberlift)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-3}
game=$root/build/emberlift
[ -x "$game" ] || { echo "build the game first: make build" >&2; exit 2; }
figures=(firstFrameMs worstAfterMenuMs loadingWorstMs menuWorstMs drivingWorstMs missionWorstMs endWindowWorstMs
         garageWorstMs frameMedianMs)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

play() {  # $1: label; the rest: the command's prefix
  local label=$1 data
  shift
  data=$(mktemp -d)
  if ! "$@" "$root/scripts/with-display" "$game" --size 1280x720 --data-dir "$data" --mission 1 \
      --ad-no-fill interstitial --script "$root/bench/play/play_through.script" >"$out/run" 2>"$out/err"; then
    echo "the play-through failed ($label):" >&2
    cat "$out/err" >&2
    exit 1
  fi
  rm -rf "$data"
  for f in "${figures[@]}"; do
    sed -n "s/^stats\.$f = //p" "$out/run" >>"$out/$label.$f"
  done
}

median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

for ((i = 1; i <= runs; ++i)); do
  echo "run $i of $runs: all cores, then 2" >&2
  play all env
  play two taskset -c 0,1
done

printf '%-18s %12s %12s\n' "worst frame (ms)" "all cores" "2 cores"
for f in "${figures[@]}"; do
  printf '%-18s %12.1f %12.1f\n' "$f" "$(median "$out/all.$f")" "$(median "$out/two.$f")"
done
verdict() {  # $1: label
  local first after
  first=$(median "$out/$1.firstFrameMs")
  after=$(median "$out/$1.worstAfterMenuMs")
  awk -v f="$first" -v a="$after" -v l="$2" 'BEGIN {
    printf "%s: first frame %.1f ms %s (under 20), after the menu %.1f ms %s (33 at most)\n", l, f,
      (f < 20 ? "PASS" : "FAIL"), a, (a <= 33 ? "PASS" : "FAIL") }'
}
verdict all "all cores"
verdict two "2 cores"
