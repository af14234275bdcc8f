#!/usr/bin/env bash
# Runs one automation script in a fresh data folder and checks how it ends. Header lines:
#   "# expect-exit N"         the exit code it must end with (default 0)
#   "# expect-error TEXT"     a text the error output must contain
#   "# windowed"              run in a real window (for screenshots) instead of headless
set -uo pipefail
game=$1
script=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
expected=$(sed -n 's/^# expect-exit \([0-9]*\).*/\1/p' "$script" | head -n 1)
expected=${expected:-0}
error_text=$(sed -n 's/^# expect-error //p' "$script" | head -n 1)
mode=--headless
grep -qx '# windowed' "$script" && mode=
cd "$(dirname "$script")"
"$game" $mode --data-dir "$data" --script "$script" 2> >(tee "$data/stderr" >&2)
code=$?
wait
if [ "$code" -ne "$expected" ]; then
  echo "exit code $code, expected $expected"
  exit 1
fi
if [ -n "$error_text" ] && ! grep -qF -- "$error_text" "$data/stderr"; then
  echo "the error output does not contain: $error_text"
  exit 1
fi
