#!/usr/bin/env bash
# The inputs that crashed an earlier banner decoder, served as a remote catalogue's banners on
# 127.0.0.1 to the whole game: it refuses each picture, caches none, and runs on.
#   hostile_banners.sh SERVER-COMMAND... -- GAME-COMMAND...   (each behind its emulator in a cross build)
set -uo pipefail
server_program=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  server_program+=("$1")
  shift
done
shift
game=("$@")
here="$(cd "$(dirname "$0")" && pwd)"
seeds="$here/../fuzz/crosspromo/image-corpus"
data=$(mktemp -d)
site=$(mktemp -d)
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$data" "$site" "$work"' EXIT
fail() { echo "hostile_banners: $*"; exit 1; }

# One main screen per picture (listed last screen first, as the game reads the list reversed), each a
# game of its own so the backscreen takes them too.
n=0
slots=
for f in "$seeds"/crash-*; do
  n=$((n + 1))
  [ "$n" -le 9 ] || break
  cp "$f" "$site/banner$n.jpg"
  slot="{\"slotid\":\"x${n}1\",\"adurl\":\"https://play.google.com/store/apps/details?id=com.quillmoor.h$n\",\"imgurl\":\"banner$n.jpg\"}"
  slots="$slot${slots:+,$slots}"
done
[ "$n" -gt 0 ] || fail "no crash inputs among the fuzzer's seeds"
echo "{\"slots\":[$slots]}" > "$site/1.json"

"${server_program[@]}" --folder "$site" --port 0 > "$work/server.out" &
server=$!
url=
for _ in $(seq 100); do
  url=$(sed -n 's/^serving .* at //p' "$work/server.out")
  [ -n "$url" ] && break
  sleep 0.05
done
[ -n "$url" ] || fail "the catalogue server did not start"

# Headless frames outrun the wall clock, so the script waits for the fetches themselves.
cat > "$work/play.script" <<'S'
wait 1
while IAS_Manager.Main_IASReady == false
  wait 0.5
end
while IAS_Manager.Backscreen_IASReady == false
  wait 0.5
end
wait 2
expect log "banner image not used"
S
"${game[@]}" --headless --data-dir "$data" --promo-url "$url" --script "$work/play.script" > "$work/out" 2>&1
code=$?
[ "$code" = 0 ] || fail "the game ended with $code: $(tail -5 "$work/out")"
cached=$(ls -A "$data/banner-cache" 2>/dev/null | wc -l)
[ "$cached" = 0 ] || fail "$cached refused pictures were cached"
exit 0
