#!/usr/bin/env bash
# Hitches: the worst frame of each phase of a player's first session (play_through.script) in a
# 1280x720 window, on all cores and on two (taskset -c 0,1, a phone's big cores). Prints the median
# over the runs of each phase's worst frame and whether the first frame is under 20 ms and every frame
# after the menu's first one at or under 33 ms; then each phase's median and 95th percentile frame,
# its steady cost (what a heavy view costs the rasteriser every frame, apart from one-off work).
# Given a second build, its runs alternate with this build's, so a change in the machine's load falls
# on both, and the figures stand side by side (a build without the steady figures shows "-" there).
# Usage: bench/play/hitches.sh [RUNS] [OTHER_GAME]   (default 3 of each; the game is build/emberlift)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../median.sh
source "$root/bench/median.sh"
runs=${1:-3}
games=("$root/build/emberlift")
[ -n "${2:-}" ] && games+=("$(realpath "$2")")
for game in "${games[@]}"; do
  [ -x "$game" ] || { echo "no game at $game (build it first: make build)" >&2; exit 2; }
done
figures=(firstFrameMs worstAfterMenuMs loadingWorstMs menuWorstMs drivingWorstMs missionWorstMs endWindowWorstMs
         garageWorstMs frameMedianMs frame95Ms)
phases=(loading menu driving mission endWindow garage)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

play() {  # $1: game index, $2: all or two
  local game=${games[$1]} label=$1.$2 data prefix=(env)
  [ "$2" = two ] && prefix=(taskset -c 0,1)
  data=$(mktemp -d)
  # The steady figures are printed last: a build that lacks them fails there, after the rest.
  if ! "${prefix[@]}" "$root/scripts/with-display" "$game" --size 1280x720 --data-dir "$data" --mission 1 \
      --ad-no-fill interstitial --script "$root/bench/play/play_through.script" >"$out/run" 2>"$out/err" &&
      ! grep -q "^stats\.frame95Ms = " "$out/run"; then
    echo "the play-through failed ($game, $2 cores):" >&2
    cat "$out/err" >&2
    exit 1
  fi
  rm -rf "$data"
  local f p
  for f in "${figures[@]}"; do keep "$label" "$f"; done
  for p in "${phases[@]}"; do
    for f in "${p}MedianMs" "${p}95Ms"; do keep "$label" "$f"; done
  done
}

keep() {  # $1: label, $2: figure; appends the figure the run printed (numbers only: not an error text)
  sed -n "s/^stats\.$2 = \([-+.0-9eE]*\)\$/\1/p" "$out/run" >>"$out/$1.$2"
}

for ((i = 1; i <= runs; ++i)); do
  echo "run $i of $runs: all cores, then 2" >&2
  for cores in all two; do
    for g in "${!games[@]}"; do play "$g" "$cores"; done
  done
done

columns=()
for cores in all two; do
  for g in "${!games[@]}"; do
    name="all cores"
    [ "$cores" = two ] && name="2 cores"
    [ "${#games[@]}" -gt 1 ] && name="$name $([ "$g" = 0 ] && echo this || echo other)"
    columns+=("$g.$cores|$name")
  done
done
table() {  # $1: heading; the rest: figure names
  local heading=$1 f c
  shift
  printf '%-20s' "$heading"
  for c in "${columns[@]}"; do printf ' %16s' "${c#*|}"; done
  printf '\n'
  for f in "$@"; do
    printf '%-20s' "$f"
    for c in "${columns[@]}"; do printf ' %16s' "$(median "$out/${c%%|*}.$f" 1 %.1f)"; done
    printf '\n'
  done
}
table "worst frame (ms)" "${figures[@]}"
steady=()
for p in "${phases[@]}"; do steady+=("${p}MedianMs" "${p}95Ms"); done
echo
table "steady frame (ms)" "${steady[@]}"
echo
for c in "${columns[@]}"; do
  first=$(median "$out/${c%%|*}.firstFrameMs" 1 %.1f)
  after=$(median "$out/${c%%|*}.worstAfterMenuMs" 1 %.1f)
  awk -v f="$first" -v a="$after" -v l="${c#*|}" 'BEGIN {
    printf "%s: first frame %.1f ms %s (under 20), after the menu %.1f ms %s (33 at most)\n", l, f,
      (f < 20 ? "PASS" : "FAIL"), a, (a <= 33 ? "PASS" : "FAIL") }'
done
