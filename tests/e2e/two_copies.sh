#!/usr/bin/env bash
# Two copies of the game on one data folder, and a store locked by another program: the second copy is
# refused with a clear message and leaves the first one's log alone, a locked store is waited for or
# left alone, and no progress is lost.
#   two_copies.sh GAME-COMMAND...   (the game, behind its emulator in a cross build)
set -uo pipefail
game=("$@")
data=$(mktemp -d)
work=$(mktemp -d)
first=
trap '[ -n "$first" ] && kill "$first" 2>/dev/null; rm -rf "$data" "$work"' EXIT
fail() { echo "two_copies: $*"; exit 1; }
store="$data/store/settings.sqlite3"

# Reads a stored value the way another program would; empty while the key is missing or the file busy.
pref() {
  python3 - "$store" "$1" <<'PY'
import sqlite3, sys
try:
    row = sqlite3.connect(sys.argv[1], timeout=0.2).execute("SELECT value FROM prefs WHERE key = ?", (sys.argv[2],)).fetchone()
    print(row[0] if row else "")
except sqlite3.Error:
    print("")
PY
}
# Holds an exclusive lock on the store for $1 seconds, in the background.
hold_lock() {
  python3 - "$store" "$1" "$work/locked" <<'PY' &
import sqlite3, sys, time, pathlib
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("BEGIN EXCLUSIVE")
pathlib.Path(sys.argv[3]).touch()
time.sleep(float(sys.argv[2]))
db.execute("COMMIT")
PY
  for _ in $(seq 100); do [ -e "$work/locked" ] && break; sleep 0.05; done
  rm -f "$work/locked"
}
set_aside_files() { ls "$data/store" | grep -c unreadable; }

# The first copy answers the first run's ads questions, earns a coin, then keeps driving (and may earn
# more).
cat > "$work/first.script" <<'S'
wait 2.5
click ConsentForm/Backdrop/Panel/Consent
frames 1
click Canvas/ConsentScreen/Card/Continue
click op:Play
wait 2.2
axis Vertical 1
wait 3.6
expect pref Cash >= 35
wait 100000
S
"${game[@]}" --headless --data-dir "$data" --script "$work/first.script" >/dev/null 2>&1 &
first=$!
earned() { local v; v=$(pref Cash); [ -n "$v" ] && [ "$v" -ge 35 ]; }
# Asking twice could catch the game mid-write the second time, which reads as empty.
stored=
for _ in $(seq 300); do earned && { stored=1; break; }; sleep 0.1; done
[ -n "$stored" ] || fail "the first copy never stored its coin"

echo "frames 5" > "$work/short.script"
log_before=$(wc -c < "$data/emberlift.log")
"${game[@]}" --headless --data-dir "$data" --script "$work/short.script" >/dev/null 2>"$work/second.err"
code=$?
# The refused copy leaves the running one's log alone: not emptied, not moved aside.
[ "$(wc -c < "$data/emberlift.log")" -ge "$log_before" ] || fail "the refused copy cut the running copy's log"
[ ! -e "$data/emberlift.log.1" ] || fail "the refused copy moved the running copy's log aside"
[ "$code" -ne 0 ] || fail "the second copy on the same data folder started"
grep -q "in use by another running copy" "$work/second.err" || fail "no clear message: $(cat "$work/second.err")"
kill -0 "$first" 2>/dev/null || fail "the first copy died"
kill "$first"
wait "$first" 2>/dev/null
first=
cash=$(pref Cash)
[ -n "$cash" ] || fail "the stored coins could not be read after the first copy quit"

printf 'expect pref Cash == %s\n' "$cash" > "$work/check.script"
# A lock held for a moment is waited for.
hold_lock 1
"${game[@]}" --headless --data-dir "$data" --script "$work/check.script" >/dev/null 2>"$work/third.err" ||
  fail "a briefly locked store lost progress: $(cat "$work/third.err")"
wait
# A lock held longer than the game waits: the store is left alone, not set aside or overwritten.
hold_lock 6
printf 'frames 5\nexpect log "is busy"\n' > "$work/busy.script"
"${game[@]}" --headless --data-dir "$data" --script "$work/busy.script" >/dev/null 2>"$work/fourth.err" ||
  fail "a busy store was not reported as busy: $(cat "$work/fourth.err")"
wait
[ "$(set_aside_files)" = 0 ] || fail "a good store was set aside"
"${game[@]}" --headless --data-dir "$data" --script "$work/check.script" >/dev/null 2>&1 ||
  fail "progress was lost after the store was busy"
exit 0
