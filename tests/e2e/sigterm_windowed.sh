#!/usr/bin/env bash
# A scripted run in a real window stops when it is sent SIGTERM, as a player's session manager or CI
# would end it, instead of playing its script to the end.
#   sigterm_windowed.sh GAME-COMMAND...   (the game, behind its emulator in a cross build)
set -uo pipefail
game=("$@")
data=$(mktemp -d)
script=$(mktemp)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$data" "$script"' EXIT
echo "wait 100000" > "$script"
"${game[@]}" --data-dir "$data" --script "$script" --size 640x360 >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do [ -s "$data/store/settings.sqlite3" ] && break; sleep 0.1; done
sleep 1
kill -0 "$pid" 2>/dev/null || { echo "the game did not start"; exit 1; }
kill -TERM "$pid"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  echo "the windowed scripted run ignored SIGTERM"
  exit 1
fi
wait "$pid"
pid=
exit 0
