#!/usr/bin/env bash
# Builds the catalogue fuzz target with clang's libFuzzer and runs it for a while.
#   run.sh [seconds] [build folder]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
seconds="${1:-20}"
out="${2:-$root/build/fuzz/crosspromo}"
mkdir -p "$out/corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" "$here/fuzz_catalogue.cpp" "$root/src/game/crosspromo/catalogue.cpp" \
  $(pkg-config --cflags --libs fmt) -o "$out/fuzz_catalogue"
# Findings land in $out; the committed seeds are read but never written to.
cd "$out"
"$out/fuzz_catalogue" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=1024 \
  "$out/corpus" "$here/corpus" "$root/assets/promo"
