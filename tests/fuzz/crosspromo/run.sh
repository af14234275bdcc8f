#!/usr/bin/env bash
# Builds the cross-promotion fuzz targets (the catalogue rules and the banner image path) with clang's
# libFuzzer and runs each for a while.
#   run.sh [seconds per target] [build folder]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
seconds="${1:-20}"
out="${2:-$root/build/fuzz/crosspromo}"
mkdir -p "$out/corpus" "$out/image-corpus" "$out/obj"
flags=(-std=c++20 -O1 -g -fsanitize=address,undefined -fno-sanitize-recover=undefined -I"$root/src"
       $(pkg-config --cflags fmt libpng libjpeg))
# Each source is compiled once, three at a time, and shared by both targets.
compile() {
  clang++ "${flags[@]}" -fsanitize=fuzzer-no-link -c "$1" -o "$out/obj/$(basename "$1" .cpp).o"
}
sources=("$root/src/game/crosspromo/catalogue.cpp" "$root/src/platform/net/image_decode.cpp"
         "$root/src/platform/core/safe_file.cpp"
         "$here/fuzz_catalogue.cpp" "$here/fuzz_image.cpp")
printf '%s\n' "${sources[@]}" | xargs -P 3 -I{} bash -c "$(declare -f compile); $(declare -p flags out); compile {}"
link() { clang++ "${flags[@]}" -fsanitize=fuzzer "$@" $(pkg-config --libs fmt); }
link "$out/obj/fuzz_catalogue.o" "$out/obj/catalogue.o" -o "$out/fuzz_catalogue"
link "$out/obj/fuzz_image.o" "$out/obj/image_decode.o" "$out/obj/catalogue.o" "$out/obj/safe_file.o" \
  $(pkg-config --libs libpng libjpeg) -o "$out/fuzz_image"
# Findings land in $out; the committed seeds are read but never written to.
cd "$out"
"$out/fuzz_catalogue" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=1024 \
  "$out/corpus" "$here/corpus" "$root/assets/promo"
"$out/fuzz_image" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  "$out/image-corpus" "$here/image-corpus" "$root/assets/promo"
