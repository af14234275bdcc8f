#!/usr/bin/env bash
# Runs one automation script in a fresh data folder and checks how it ends. Header lines:
#   "# expect-exit N"         the exit code it must end with (default 0)
#   "# expect-error TEXT"     a text the error output must contain
#   "# windowed"              run in a real window (for screenshots) instead of headless
#   "# args OPTIONS"          further options for the game (for example --mission 2); options given
#                             after "--" on the command line come on top
# Usage: run_script.sh SCRIPT GAME-COMMAND... [-- OPTIONS...]
# A line "# restart" ends one run of the game and starts the next on the same data folder, as a
# player quitting and coming back would; "# restart OPTIONS" gives the next run further options (a
# window of another size, say).
set -uo pipefail
script=$1
shift
# The game's command (behind its emulator in a cross build), then after "--" further options.
game=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  game+=("$1")
  shift
done
[ $# -gt 0 ] && shift
data=$(mktemp -d)
parts=$(mktemp -d)
errors=$(mktemp)
trap 'rm -rf "$data" "$parts" "$errors"' EXIT
expected=$(sed -n 's/^# expect-exit \([0-9]*\).*/\1/p' "$script" | head -n 1)
expected=${expected:-0}
error_text=$(sed -n 's/^# expect-error //p' "$script" | head -n 1)
mode=--headless
grep -qx '# windowed' "$script" && mode=
args=$(sed -n 's/^# args //p' "$script" | head -n 1)
cd "$(dirname "$script")"
if grep -q '^# restart\( \|$\)' "$script"; then
  awk -v dir="$parts" 'BEGIN { n = 0; printf "" > (dir "/0.args") }
    /^# restart( |$)/ { n++; a = $0; sub(/^# restart ?/, "", a); print a > (dir "/" n ".args"); next }
    { print > (dir "/" n ".script") }' "$script"
  runs=$(ls "$parts" | grep '\.script$' | sort -n | sed "s|^|$parts/|")
else
  runs=$script
fi
code=0
for run in $runs; do
  more=$(cat "${run%.script}.args" 2>/dev/null)
  "${game[@]}" $mode $args $more "$@" --data-dir "$data" --script "$run" 2> >(tee -a "$errors" >&2)
  code=$?
  wait
  [ "$code" -eq 0 ] || break
done
if [ "$code" -ne "$expected" ]; then
  echo "exit code $code, expected $expected"
  exit 1
fi
if [ -n "$error_text" ] && ! grep -qF -- "$error_text" "$errors"; then
  echo "the error output does not contain: $error_text"
  exit 1
fi
