#!/usr/bin/env bash
# Side by side with a peer: SuperTuxKart (Debian's supertuxkart package), another 3-D driving game used
# only as a speed reference on the same machine. In alternated pairs (ours, then the peer's), it
# measures
#   headless: the wall time per simulated second, ours driving (bot_across_city), flying
#     (flight_across_city) and in a fire mission (mission_fire) against the peer's profile race with
#     --no-graphics;
#   rendered at 1280x720: the frames per second of the same three runs in a window against the peer's
#     profile race windowed on its lowest settings;
#   the menu-ready time: from start until our main menu is up, against the peer's last start-up log
#     line (its main menu laid out);
# and prints the medians, ours, the peer's and the ratio (above 1: ours is faster), on all cores and on
# two (taskset -c 0,1, a phone's big cores).
# Usage: bench/peer/compare.sh [PAIRS]   (default 3; PEER_TRACK, PEER_KARTS, PEER_SECONDS choose the
# peer's race: lighthouse, 4, 20). The game is build/emberlift (make build).
set -euo pipefail
# Each figure also goes to the error output as it is measured.
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${PEER_BENCH_DISPLAY:-}" ]; then
  # One display for every run, so no run pays for starting one.
  exec env PEER_BENCH_DISPLAY=1 "$root/scripts/with-display" "$0" "$@"
fi
pairs=${1:-3}
game=$root/build/emberlift
peer=$(command -v supertuxkart || echo /usr/games/supertuxkart)
[ -x "$game" ] || { echo "build the game first: make build" >&2; exit 2; }
if [ ! -x "$peer" ]; then
  echo "the peer is not installed: sudo apt-get install -y supertuxkart (bench only)" >&2
  exit 2
fi
track=${PEER_TRACK:-lighthouse}
karts=${PEER_KARTS:-4}
seconds=${PEER_SECONDS:-20}
lowest=(--disable-glow --disable-bloom --disable-light-shaft --disable-dof --disable-particles
        --disable-animated-characters --disable-motion-blur --disable-mlaa --disable-ssao --disable-ibl
        --disable-hd-textures --disable-dynamic-lights --anisotropic=0 --shadows=0)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
e2e=$root/tests/e2e

# Ours: one scripted run; prints "WALL_PER_SIMULATED_SECOND FRAMES_PER_SECOND".
ours() {  # $1: cores prefix (env or taskset -c 0,1), $2: script, $3: headless or windowed
  local prefix=$1 script=$2 mode=$3 data log args
  data=$(mktemp -d "$work/data.XXXX")
  log=$work/ours.log
  args=$(sed -n 's/^# args //p' "$script" | head -n 1)
  local view=(--headless)
  [ "$mode" = windowed ] && view=(--size 1280x720)
  # shellcheck disable=SC2086
  if ! (cd "$(dirname "$script")" && $prefix "$game" "${view[@]}" $args --data-dir "$data" --stats \
        --script "$script" >"$log" 2>&1); then
    echo "our run of $(basename "$script") ($mode) failed:" >&2
    tail -5 "$log" >&2
    exit 1
  fi
  rm -rf "$data"
  awk '/^simulated / { sim = $2; wall = $5 } /^stats: [0-9]+ frames/ { frames = $2 }
       END { printf "%.6f %.2f\n", wall / sim, frames / wall }' "$log"
}

# The peer's profile race; prints "WALL_PER_SIMULATED_SECOND FRAMES_PER_SECOND".
peer_race() {  # $1: cores prefix, the rest: view options
  local prefix=$1 home
  shift
  home=$(mktemp -d "$work/home.XXXX")
  # shellcheck disable=SC2086
  HOME=$home $prefix "$peer" --profile-time="$seconds" --track="$track" --numkarts="$karts" --no-console-log \
    "$@" >/dev/null 2>&1 || true
  local line
  line=$(grep -h "profile: Number of frames" "$home"/.config/supertuxkart/*/stdout.log | tail -n 1)
  rm -rf "$home"
  [ -n "$line" ] || { echo "the peer's profile run printed no figures" >&2; exit 1; }
  echo "$line" | awk -v s="$seconds" '{ for (i = 1; i <= NF; ++i) { if ($i == "time") t = $(i + 1); if ($i == "FPS:") f = $(i + 1) }
    sub(",", "", t); printf "%.6f %.2f\n", t / s, f }'
}

menu_ours() {  # $1: cores prefix
  local data
  data=$(mktemp -d "$work/data.XXXX")
  # shellcheck disable=SC2086
  $1 python3 "$root/bench/peer/first_line_after.py" "MainMenuPanel.active = " -- \
    stdbuf -oL "$game" --size 1280x720 --data-dir "$data" --script "$root/bench/peer/menu_ready.script"
  rm -rf "$data"
}

menu_peer() {  # $1: cores prefix
  local home
  home=$(mktemp -d "$work/home.XXXX")
  # shellcheck disable=SC2086
  HOME=$home $1 python3 "$root/bench/peer/first_line_after.py" --last 2 "]" -- \
    stdbuf -oL "$peer" -w --screensize=1280x720 --log=0 --logbuffer=0 "${lowest[@]}"
  rm -rf "$home"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

run_all() {  # $1: label, $2: cores prefix
  local label=$1 prefix=$2 i name script
  for ((i = 1; i <= pairs; ++i)); do
    echo "$label: pair $i of $pairs" >&2
    for name in driving flying fire; do
      case $name in
        driving) script=$e2e/bot_across_city.script ;;
        flying) script=$e2e/flight_across_city.script ;;
        fire) script=$e2e/mission_fire.script ;;
      esac
      ours "$prefix" "$script" headless | awk '{ print $1 }' | tee -a "$work/$label.$name.headless.ours" >&2
      peer_race "$prefix" --no-graphics | awk '{ print $1 }' | tee -a "$work/$label.$name.headless.peer" >&2
      ours "$prefix" "$script" windowed | awk '{ print $2 }' | tee -a "$work/$label.$name.rendered.ours" >&2
      peer_race "$prefix" -w --screensize=1280x720 "${lowest[@]}" | awk '{ print $2 }' |
        tee -a "$work/$label.$name.rendered.peer" >&2
    done
    menu_ours "$prefix" | tee -a "$work/$label.menu.ours" >&2
    menu_peer "$prefix" | tee -a "$work/$label.menu.peer" >&2
  done
}

report() {  # $1: label
  local label=$1 name o p
  echo "== $label (medians of $pairs alternated pairs; peer: $track, $karts karts, ${seconds} s profile race)"
  printf '%-34s %12s %12s %8s\n' "" ours peer ratio
  for name in driving flying fire; do
    o=$(median <"$work/$label.$name.headless.ours")
    p=$(median <"$work/$label.$name.headless.peer")
    awk -v n="$name" -v o="$o" -v p="$p" 'BEGIN { printf "%-34s %9.2f ms %9.2f ms %7.2fx\n",
      "headless " n " (wall per sim. s)", o * 1000, p * 1000, p / o }'
  done
  for name in driving flying fire; do
    o=$(median <"$work/$label.$name.rendered.ours")
    p=$(median <"$work/$label.$name.rendered.peer")
    awk -v n="$name" -v o="$o" -v p="$p" 'BEGIN { printf "%-34s %8.1f fps %8.1f fps %7.2fx\n",
      "rendered 1280x720 " n, o, p, o / p }'
  done
  o=$(median <"$work/$label.menu.ours")
  p=$(median <"$work/$label.menu.peer")
  awk -v o="$o" -v p="$p" 'BEGIN { printf "%-34s %10.2f s %10.2f s %7.2fx\n", "menu ready", o, p, p / o }'
}

run_all all env
run_all two "taskset -c 0,1"
report all
report two
