#!/usr/bin/env bash
# A data folder that cannot be written: the game starts on the progress stored there, says on screen
# and in the log that progress cannot be saved, plays on in memory and leaves the folder as it was.
#   read_only_folder.sh GAME-COMMAND...   (the game, behind its emulator in a cross build)
set -uo pipefail
game=("$@")
data=$(mktemp -d)
work=$(mktemp -d)
trap 'chmod -R u+w "$data" 2>/dev/null; rm -rf "$data" "$work"' EXIT
fail() { echo "read_only_folder: $*"; exit 1; }

mkdir -p "$data/store"
python3 - "$data/store/settings.sqlite3" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)")
db.execute("INSERT INTO prefs VALUES('Cash', 500)")
db.commit()
PY
before=$(cd "$data" && find . -printf '%p %s %T@\n' | sort)

# The stored coins, then a coin picked up as in a first run (the consent questions come first).
cat > "$work/play.script" <<'S'
wait 2.5
expect log "progress cannot be saved"
expect pref Cash == 500
click ConsentForm/Backdrop/Panel/Consent
frames 1
click Canvas/ConsentScreen/Card/Continue
click op:Play
wait 2.2
axis Vertical 1
wait 3.6
expect pref Cash == 525
S
# Read-only for real: a read-only mount when run as root (who may write anywhere), else no write bits.
if [ "$(id -u)" = 0 ]; then
  unshare -m sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" "$1" && shift && exec "$@"' \
    sh "$data" "${game[@]}" --headless --data-dir "$data" --script "$work/play.script" >"$work/out" 2>&1
else
  chmod -R a-w "$data"
  "${game[@]}" --headless --data-dir "$data" --script "$work/play.script" >"$work/out" 2>&1
fi
code=$?
[ "$code" = 0 ] || fail "the game did not play on a read-only folder (exit $code): $(tail -5 "$work/out")"
grep -q "progress cannot be saved" "$work/out" || fail "no word that progress cannot be saved"
after=$(cd "$data" && find . -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the read-only folder changed"
exit 0
