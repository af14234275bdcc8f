#!/usr/bin/env bash
# Every benchmark program (build/bench/*/bench_*) on all cores and on two (taskset -c 0,1, a phone's big
# cores), one after the other for each program so a change in the machine's load falls on both, under
# one display for the ones that open a window. Prints one table: each benchmark's time per iteration on
# all cores, on two and how many times slower two are, its own counters below it. Each program runs briefly
# (--benchmark_min_time, or the iterations it fixes itself), so the whole command takes a few minutes.
# Usage: bench/cores.sh [KEEP_DIR] [PROGRAM...]   (KEEP_DIR keeps each run's whole output and JSON;
# PROGRAM names some programs, e.g. bench_game, instead of all; BENCH_MIN_TIME sets the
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
import math
import os
import sys

out, programs = sys.argv[1], [os.path.basename(p) for p in sys.argv[2:]]
# What Google Benchmark writes for every run; any other number is the benchmark's own counter.
standard = {"family_index", "per_family_instance_index", "repetitions", "repetition_index", "threads",
            "iterations", "real_time", "cpu_time"}


def runs(program, cores):
    with open(os.path.join(out, f"{program}.{cores}.json")) as f:
        found = json.load(f)["benchmarks"]
    return {r["name"]: r for r in found if r.get("run_type") == "iteration"}


def line(name, a, b, unit=""):
    ratio = f"{b / a:7.2f}x" if a else "       -"
    print(f"  {name:62} {a:11.6g} {unit:2} {b:11.6g} {unit:2} {ratio}")


print(f"{'benchmark (real time per iteration; its counters below it)':64} {'all cores':>14} {'2 cores':>14}"
      f" {'2 / all':>8}")
for program in programs:
    every, two = runs(program, "all"), runs(program, "two")
    print(program)
    for name, run in every.items():
        other = two.get(name, {})
        line(name, run["real_time"], other.get("real_time", math.nan), run["time_unit"])
        for key, value in run.items():
            if key not in standard and isinstance(value, (int, float)) and not isinstance(value, bool):
                line("  " + key, value, other.get(key, math.nan))
EOF
