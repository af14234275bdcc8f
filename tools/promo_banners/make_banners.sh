#!/usr/bin/env bash
# Rebuilds the bundled promotion banners and their catalogue in assets/promo.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -O2 "$here/promo_banners.cpp" $(pkg-config --cflags --libs stb) -o "$tmp/promo_banners"
fonts="$root/assets/fonts"
"$tmp/promo_banners" "$root/assets/promo" "$fonts/DejaVuSans-Bold.ttf" "$fonts/DejaVuSans.ttf"
