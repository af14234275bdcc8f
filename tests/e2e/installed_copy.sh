#!/usr/bin/env bash
# The game installed under a prefix, then moved elsewhere, still finds its assets beside itself, plays
# a scenario from a folder of its own, keeps its data and log in the XDG data folder and writes
# nothing under the prefix; the program alone, without its assets, says where it looked.
#   installed_copy.sh BUILD-FOLDER SCENARIO
set -uo pipefail
build=$1
scenario=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "installed_copy: $*"; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install failed"
mv "$work/prefix" "$work/moved"
game=$(find "$work/moved" -type f -name emberlift -perm -u+x)
[ -n "$game" ] || fail "no emberlift program under the prefix"
[ -f "$work/moved/share/emberlift/scenes/start.json" ] || fail "no assets under share/emberlift"
mkdir "$work/play"
cp "$scenario" "$work/play/scenario.script"
touch "$work/stamp"
sleep 1
(cd "$work/play" && XDG_DATA_HOME="$work/data" "$game" --headless --script scenario.script) ||
  fail "the scenario failed on the installed copy"
[ -f "$work/data/emberlift/emberlift.log" ] || fail "no emberlift.log in the XDG data folder"
[ -f "$work/data/emberlift/store/settings.sqlite3" ] || fail "no settings store in the XDG data folder"
written=$(find "$work/moved" -newer "$work/stamp")
[ -z "$written" ] || fail "the game wrote under its prefix: $written"

cp "$game" "$work/alone"
out=$(cd "$work" && XDG_DATA_HOME="$work/data2" ./alone --headless --seconds 1 2>&1)
code=$?
[ $code -eq 2 ] || fail "the program without its assets ended with $code, not 2"
grep -q "cannot find the game's assets" <<<"$out" && grep -qF "$work/assets" <<<"$out" ||
  fail "the program without its assets did not say where it looked: $out"
echo "installed_copy: the moved install played the scenario and wrote only to its data folder"
