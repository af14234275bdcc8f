#!/usr/bin/env bash
# Writes the game's fonts (assets/fonts) from Debian's DejaVu Sans (fonts-dejavu-core), cut to the
# characters the font bank bakes (codeRanges in src/platform/render/font_bank.cpp, read from there) and
# without hinting, which stb_truetype does not read: the glyphs draw exactly as the whole fonts' do, in
# a twentieth of the size, and the game keeps a twentieth of the memory for them.
# Needs fontTools (sudo apt-get install -y python3-fonttools); run it after changing the ranges.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source=${DEJAVU_DIR:-/usr/share/fonts/truetype/dejavu}
ranges=$(sed -n 's/.*codeRanges\[\] = {\(.*\)};.*/\1/p' "$root/src/platform/render/font_bank.cpp")
[ -n "$ranges" ] || { echo "no codeRanges in font_bank.cpp" >&2; exit 1; }
unicodes=$(/usr/bin/python3 - "$ranges" <<'PY'
import re, sys
pairs = re.findall(r"\{\s*(0x[0-9a-fA-F]+|\d+)\s*,\s*(\d+)\s*\}", sys.argv[1])
print(",".join(f"U+{int(a, 0):X}-{int(a, 0) + int(n) - 1:X}" for a, n in pairs))
PY
)
for font in DejaVuSans DejaVuSans-Bold; do
  /usr/bin/python3 -m fontTools.subset "$source/$font.ttf" --unicodes="$unicodes" --no-hinting \
    --layout-features='' --name-IDs='*' --name-languages='*' --notdef-outline --glyph-names \
    --output-file="$root/assets/fonts/$font.ttf"
done
