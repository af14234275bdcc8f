#!/usr/bin/env bash
# Every benchmark program (build/bench/*/bench_*) on all cores and on two (taskset -c 0,1, a phone's big
# cores), one after the other for each program so a change in the machine's load falls on both, under
# one display for the ones that open a window. Prints one table: each benchmark's time per iteration on
# all cores, on two and how many times slower two are. Each program runs briefly
# (--benchmark_min_time, or the iterations it fixes itself), so the whole command takes a few minutes.
# Usage: bench/cores.sh [KEEP_DIR] [PROGRAM...]   (KEEP_DIR keeps each run's whole output, its counters
# included; PROGRAM names some programs, e.g. bench_game, instead of all; BENCH_MIN_TIME sets the
# seconds each benchmark runs for, default 0.1)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${CORES_BENCH_DISPLAY:-}" ]; then
  exec env CORES_BENCH_DISPLAY=1 "$root/scripts/with-display" "$0" "$@"
fi
keep=${1:-}
shift || true
out=${keep:-$(mktemp -d)}
mkdir -p "$out"
[ -n "$keep" ] || trap 'rm -rf "$out"' EXIT
min_time=${BENCH_MIN_TIME:-0.1}

programs=()
if [ $# -gt 0 ]; then
  for name in "$@"; do programs+=("$(ls "$root"/build/bench/*/"$name")"); done
else
  programs=("$root"/build/bench/*/bench_*)
fi
[ -x "${programs[0]}" ] || { echo "build the benchmarks first: make build" >&2; exit 2; }

# Fewer cases where a program has many alike: three of the thirteen mission sites (the warehouse fire,
# a rescue and the water tower fire) keep its run short.
filter() {  # $1: program name
  case $1 in
    bench_mission_site) echo 'BM_MissionSiteInView/(1|2|5)/' ;;
    *) echo . ;;
  esac
}

for program in "${programs[@]}"; do
  name=$(basename "$program")
  for cores in all two; do
    prefix=(env)
    [ $cores = two ] && prefix=(taskset -c "0,1")
    echo "$name on $cores cores (load $(cut -d ' ' -f 1-3 /proc/loadavg))" >&2
    # Some programs read their scenes relative to the program's folder.
    if ! (cd "$(dirname "$program")" && "${prefix[@]}" "$program" --benchmark_min_time="$min_time" \
          --benchmark_filter="$(filter "$name")" --benchmark_out="$out/$name.$cores.json" \
          --benchmark_out_format=json >"$out/$name.$cores.txt" 2>&1); then
      echo "$name failed on $cores cores:" >&2
      tail -5 "$out/$name.$cores.txt" >&2
      exit 1
    fi
  done
done

python3 - "$out" "${programs[@]}" <<'EOF'
import json
import os
import sys

out, programs = sys.argv[1], [os.path.basename(p) for p in sys.argv[2:]]


def times(program, cores):
    with open(os.path.join(out, f"{program}.{cores}.json")) as f:
        runs = json.load(f)["benchmarks"]
    return {r["name"]: (r["real_time"], r["time_unit"]) for r in runs if r.get("run_type") == "iteration"}


print(f"{'benchmark (real time per iteration)':64} {'all cores':>14} {'2 cores':>14} {'2 / all':>8}")
for program in programs:
    every, two = times(program, "all"), times(program, "two")
    print(program)
    for name, (t, unit) in every.items():
        t2 = two.get(name, (float("nan"), unit))[0]
        print(f"  {name:62} {t:11.3f} {unit:2} {t2:11.3f} {unit:2} {t2 / t:7.2f}x")
EOF
