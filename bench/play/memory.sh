#!/usr/bin/env bash
# Memory: the peak resident memory of a player's first session (play_through.script, as --stats prints
# it) in a 1280x720 window and headless, on all cores and on two (taskset -c 0,1, a phone's big cores),
# and who holds it at its highest: the process's mappings summed by holder (the GL driver's LLVM code,
# the driver, the heap, shared window images, other libraries; memory_holders.py), and with --heap the
# window's heap at its peak by the game's function that asked for it (heaptrack, heap_holders.py).
# Prints the median over the runs of each figure. Given a second build, its runs alternate with this
# build's, so a change in the machine's load falls on both, and the figures stand side by side.
# Usage: bench/play/memory.sh [--heap] [RUNS] [OTHER_GAME]   (default 1 run; the game is $GAME or
# build/emberlift;
# CORES=all or CORES=two measures only on those, MODES=windowed or MODES=headless only so)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../median.sh
source "$root/bench/median.sh"
heap=0
if [ "${1:-}" = --heap ]; then
  heap=1
  shift
fi
runs=${1:-1}
games=("$(realpath "${GAME:-$root/build/emberlift}")")
[ -n "${2:-}" ] && games+=("$(realpath "$2")")
for game in "${games[@]}"; do
  [ -x "$game" ] || { echo "no game at $game (build it first: make build)" >&2; exit 2; }
done
if [ "$heap" = 1 ] && ! command -v heaptrack >/dev/null; then
  echo "--heap needs heaptrack (sudo apt-get install -y heaptrack)" >&2
  exit 2
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The session without its closing figures: only the peak is read, and an older build may not know them.
grep -v '^print ' "$root/bench/play/play_through.script" >"$out/play.script"

# One play-through; appends its peak and its holders to $out/<game>.<mode>.<cores>.*
play() {  # $1: game index, $2: windowed or headless, $3: all or two
  local game=${games[$1]} mode=$2 cores=$3 data prefix=() view=(--headless) tag=$1.$2.$3
  [ "$cores" = two ] && prefix=(taskset -c 0,1)
  [ "$mode" = windowed ] && view=("$root/scripts/with-display" "$game" --size 1280x720)
  [ "$mode" = headless ] && view=("$game" --headless)
  data=$(mktemp -d)
  if ! "${prefix[@]}" python3 "$root/bench/play/memory_holders.py" "$game" -- "${view[@]}" \
      --data-dir "$data" --mission 1 --ad-no-fill interstitial --stats \
      --script "$out/play.script" >"$out/run" 2>"$out/err"; then
    echo "the play-through failed ($game, $mode, $cores cores):" >&2
    grep -Ev '^(holder|file)\.' "$out/err" | tail -20 >&2
    exit 1
  fi
  rm -rf "$data"
  sed -n 's/^stats: .*peak memory \([0-9.]*\) MB$/\1/p' "$out/run" >>"$out/$tag.peak"
  grep -E '^(holder|file)\.' "$out/err" | while IFS=' =' read -r name value; do
    echo "$value" >>"$out/$tag.$name"
  done || true  # a run too short to be sampled has no holders
}

for ((i = 1; i <= runs; ++i)); do
  for mode in ${MODES:-windowed headless}; do
    for cores in ${CORES:-all two}; do
      for g in "${!games[@]}"; do
        echo "run $i of $runs: $mode, $cores cores, ${games[$g]}" >&2
        play "$g" "$mode" "$cores"
      done
    done
  done
done

header() {  # $1: first column's title
  printf '%-34s' "$1"
  for g in "${!games[@]}"; do printf ' %14s %14s' "game $((g + 1)) all" "game $((g + 1)) 2 cores"; done
  printf '\n'
}
row() {  # $1: figure's name, $2: mode
  printf '%-34s' "$1"
  for g in "${!games[@]}"; do
    printf ' %14s %14s' "$(median "$out/$g.$2.all.$1")" "$(median "$out/$g.$2.two.$1")"
  done
  printf '\n'
}

for g in "${!games[@]}"; do echo "game $((g + 1)): ${games[$g]}"; done
echo "machine: $(uptime)"
for mode in ${MODES:-windowed headless}; do
  echo
  header "$mode peak (MB)"
  row peak "$mode"
  echo "  at the highest sample, resident MB by holder:"
  for name in $(ls "$out" | sed -n "s/^[0-9]*\.$mode\.[a-z]*\.\(holder\.[^.]*\)$/\1/p" | sort -u); do
    row "$name" "$mode"
  done
  echo "  the largest mapped files:"
  for name in $(ls "$out" | sed -n "s/^[0-9]*\.$mode\.[a-z]*\.\(file\..*\)$/\1/p" | sort -u); do
    row "$name" "$mode"
  done
done
echo
for mode in ${MODES:-windowed headless}; do
  for cores in ${CORES:-all two}; do
    awk -v mode="$mode" -v cores="$cores" -v peak="$(median "$out/0.$mode.$cores.peak")" 'BEGIN {
      limit = mode == "windowed" ? 150 : 60
      printf "%s on %s cores: %.1f MB %s (%d at most)\n", mode, cores, peak, (peak <= limit ? "PASS" : "FAIL"), limit }'
  done
done

if [ "$heap" = 1 ]; then
  for g in "${!games[@]}"; do
    echo
    echo "game $((g + 1)): the window's heap at its peak (MB), by the game's function that asked for it"
    data=$(mktemp -d)
    "$root/scripts/with-display" heaptrack -o "$out/heap$g" "${games[$g]}" --size 1280x720 --data-dir "$data" \
      --mission 1 --ad-no-fill interstitial --script "$out/play.script" >/dev/null 2>&1
    rm -rf "$data"
    heaptrack_print -f "$out/heap$g."* --print-peaks 0 --print-allocators 0 --print-temporary 0 \
      --flamegraph-cost-type peak -F "$out/stacks$g" >/dev/null 2>&1
    python3 "$root/bench/play/heap_holders.py" "$out/stacks$g" 15
  done
fi
