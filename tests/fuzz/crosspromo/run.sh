#!/usr/bin/env bash
# Builds the cross-promotion fuzz targets (the catalogue rules and the banner image path) with clang's
# libFuzzer and runs each for a while.
#   run.sh [seconds per target] [build folder]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
seconds="${1:-20}"
out="${2:-$root/build/fuzz/crosspromo}"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$root/src")
mkdir -p "$out/corpus" "$out/image-corpus"
clang++ "${flags[@]}" "$here/fuzz_catalogue.cpp" "$root/src/game/crosspromo/catalogue.cpp" \
  $(pkg-config --cflags --libs fmt) -o "$out/fuzz_catalogue" &
clang++ "${flags[@]}" "$here/fuzz_image.cpp" "$root/src/platform/net/image_decode.cpp" \
  "$here/stb_image_instrumented.cpp" "$root/src/game/crosspromo/catalogue.cpp" \
  $(pkg-config --cflags --libs fmt) $(pkg-config --cflags stb) -o "$out/fuzz_image" &
wait -n && wait -n
# Findings land in $out; the committed seeds are read but never written to.
cd "$out"
"$out/fuzz_catalogue" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=1024 \
  "$out/corpus" "$here/corpus" "$root/assets/promo"
"$out/fuzz_image" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  "$out/image-corpus" "$here/image-corpus" "$root/assets/promo"
