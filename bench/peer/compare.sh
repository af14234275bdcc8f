#!/usr/bin/env bash
# Side by side with a peer: SuperTuxKart (Debian's supertuxkart package), another 3-D driving game used
# only as a speed reference on the same machine. In alternated pairs (ours, then the peer's), it
# measures
#   headless: the wall time per simulated second, ours driving (bot_across_city), flying
#     (flight_across_city) and in a fire mission (mission_fire) against the peer's profile race with
#     --no-graphics (which needs no display and loads no GL driver: it draws nothing);
#   rendered at 1280x720: the frames per second of the same three runs in a window against the peer's
#     profile race windowed on its lowest settings (every effect off on the command line, the lowest
#     geometry level and no light scattering in its configuration);
#   the menu-ready time: from start until our main menu is up, against the peer's last start-up log
#     line (its main menu laid out);
# and prints the medians, ours, the peer's and the ratio (above 1: ours is faster), on all cores and on
# two (taskset -c 0,1, a phone's big cores).
# What each figure covers:
#   play (the headline): ours from the start of the first frame of driving, flying or a mission to the
#     end of the run (--stats "play": the scene loading, the first-run questions, the menu clicks and
#     the loading card before it left out); the peer's from its profile line, which covers the race
#     only, its start countdown included and its loading left out (timed as a black box, the process
#     takes about 0.2 s headless and 2 s windowed longer than the time it reports).
#   whole run: both processes from start to exit, loading included, per simulated second and frames
#     over that wall time.
#   The peer's profile race steps 120 frames a simulated second (its frame count grows by 120 for each
#     second of --profile-time, plus about 5 s of countdown), so its simulated seconds are its frames
#     over 120; ours are the frames times the fixed frame time. Windowed the peer never runs faster than
#     real time: at 120 frames a second it is at that cap and the ratio only a lower bound (marked "cap").
# Usage: bench/peer/compare.sh [PAIRS]   (default 3; PEER_TRACK, PEER_KARTS, PEER_SECONDS choose the
# peer's race: lighthouse, 4, 20). The game is build/emberlift (make build).
set -euo pipefail
# Each figure also goes to the error output as it is measured.
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../median.sh
source "$root/bench/median.sh"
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
now() { date +%s.%N; }

# Ours: one scripted run; prints "PLAY_WALL_PER_SIMULATED_SECOND PLAY_FRAMES_PER_SECOND
# WHOLE_WALL_PER_SIMULATED_SECOND WHOLE_FRAMES_PER_SECOND".
ours() {  # $1: cores prefix (env or taskset -c 0,1), $2: script, $3: headless or windowed
  local prefix=$1 script=$2 mode=$3 data log args start end
  data=$(mktemp -d "$work/data.XXXX")
  log=$work/ours.log
  args=$(sed -n 's/^# args //p' "$script" | head -n 1)
  local view=(--headless)
  [ "$mode" = windowed ] && view=(--size 1280x720)
  start=$(now)
  # shellcheck disable=SC2086
  if ! (cd "$(dirname "$script")" && $prefix "$game" "${view[@]}" $args --data-dir "$data" --stats \
        --script "$script" >"$log" 2>&1); then
    echo "our run of $(basename "$script") ($mode) failed:" >&2
    tail -5 "$log" >&2
    exit 1
  fi
  end=$(now)
  rm -rf "$data"
  awk -v whole="$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')" '
       /^simulated / { sim = $2 } /^stats: [0-9]+ frames/ { frames = $2 }
       /^stats: play / { playFrames = $3; playWall = $6 }
       END { playSim = playFrames * sim / frames
             printf "%.6f %.2f %.6f %.2f\n", playWall / playSim, playFrames / playWall, whole / sim, frames / whole }' "$log"
}

# The peer's settings: its configuration as a first run writes it, at the lowest geometry level and
# without light scattering (the effects it can turn off on the command line are off there).
peer_home=$work/peer_home
mkdir -p "$peer_home"
HOME=$peer_home "$peer" --profile-time=1 --track="$track" --numkarts=1 --no-console-log --no-graphics \
  >/dev/null 2>&1 || true
peer_config=("$peer_home"/.config/supertuxkart/*/config.xml)
[ -f "${peer_config[0]}" ] || { echo "the peer wrote no configuration" >&2; exit 1; }
sed -i -e 's/geometry_level="[0-9]*"/geometry_level="2"/' -e 's/light_scatter="true"/light_scatter="false"/' \
  "${peer_config[0]}"
rm -f "$peer_home"/.config/supertuxkart/*/stdout.log*

# The peer's profile race; prints the same four figures as ours.
peer_race() {  # $1: cores prefix, the rest: view options
  local prefix=$1 home start end
  shift
  home=$(mktemp -d "$work/home.XXXX")
  cp -r "$peer_home/." "$home"
  start=$(now)
  # shellcheck disable=SC2086
  HOME=$home $prefix "$peer" --profile-time="$seconds" --track="$track" --numkarts="$karts" --no-console-log \
    "$@" >/dev/null 2>&1 || true
  end=$(now)
  local line
  line=$(grep -h "profile: Number of frames" "$home"/.config/supertuxkart/*/stdout.log | tail -n 1)
  rm -rf "$home"
  [ -n "$line" ] || { echo "the peer's profile run printed no figures" >&2; exit 1; }
  echo "$line" | awk -v whole="$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')" '
    { for (i = 1; i <= NF; ++i) { if ($i == "frames:") n = $(i + 1); if ($i == "time") t = $(i + 1) }
      sub(",", "", t); sim = n / 120
      printf "%.6f %.2f %.6f %.2f\n", t / sim, n / t, whole / sim, n / whole }'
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
  local home attempt
  # Now and then the peer stalls while starting and then ignores SIGTERM: that start is tried again.
  for attempt in 1 2 3; do
    home=$(mktemp -d "$work/home.XXXX")
    # shellcheck disable=SC2086
    if HOME=$home $1 python3 "$root/bench/peer/first_line_after.py" --last 2 "]" -- \
        stdbuf -oL "$peer" -w --screensize=1280x720 --log=0 --logbuffer=0 "${lowest[@]}"; then
      rm -rf "$home"
      return
    fi
    rm -rf "$home"
    echo "the peer's start $attempt hung" >&2
  done
  exit 1
}

run_all() {  # $1: label, $2: cores prefix
  local label=$1 prefix=$2 i name script
  for ((i = 1; i <= pairs; ++i)); do
    echo "$label: pair $i of $pairs (load $(cut -d ' ' -f 1-3 /proc/loadavg))" >&2
    for name in driving flying fire; do
      case $name in
        driving) script=$e2e/bot_across_city.script ;;
        flying) script=$e2e/flight_across_city.script ;;
        fire) script=$e2e/mission_fire.script ;;
      esac
      ours "$prefix" "$script" headless | tee -a "$work/$label.$name.headless.ours" >&2
      peer_race "$prefix" --no-graphics | tee -a "$work/$label.$name.headless.peer" >&2
      ours "$prefix" "$script" windowed | tee -a "$work/$label.$name.rendered.ours" >&2
      peer_race "$prefix" -w --screensize=1280x720 "${lowest[@]}" | tee -a "$work/$label.$name.rendered.peer" >&2
    done
    menu_ours "$prefix" | tee -a "$work/$label.menu.ours" >&2
    menu_peer "$prefix" | tee -a "$work/$label.menu.peer" >&2
  done
}

# One line of the table: headless figures are wall time per simulated second (lower is faster),
# rendered ones frames per second.
row() {  # $1: label, $2: headless or rendered, $3: play or whole, $4: the run (driving, flying, fire)
  local label=$1 kind=$2 stretch=$3 name=$4 column=1 o p raced
  [ "$kind" = rendered ] && column=2
  [ "$stretch" = whole ] && column=$((column + 2))
  o=$(median "$work/$label.$name.$kind.ours" $column)
  p=$(median "$work/$label.$name.$kind.peer" $column)
  raced=$(median "$work/$label.$name.$kind.peer" 2)
  awk -v k="$kind" -v n="$name" -v s="$stretch" -v o="$o" -v p="$p" -v raced="$raced" 'BEGIN {
    if (k == "headless")
      printf "%-44s %9.2f ms %9.2f ms %7.2fx\n", "headless " n ", " s " (wall per sim. s)", o * 1000, p * 1000, p / o
    else
      printf "%-44s %8.1f fps %8.1f fps %7.2fx%s\n", "rendered 1280x720 " n ", " s, o, p, o / p,
        (raced >= 110 ? " cap" : "") }'
}

report() {  # $1: label
  local label=$1 kind stretch name o p
  echo "== $label (medians of $pairs alternated pairs; peer: $track, $karts karts, ${seconds} s profile race;" \
    "load $(cut -d ' ' -f 1-3 /proc/loadavg))"
  printf '%-44s %12s %12s %8s\n' "" ours peer ratio
  for kind in headless rendered; do
    for stretch in play whole; do
      for name in driving flying fire; do row "$label" $kind $stretch $name; done
    done
  done
  o=$(median "$work/$label.menu.ours" 1)
  p=$(median "$work/$label.menu.peer" 1)
  awk -v o="$o" -v p="$p" 'BEGIN { printf "%-44s %10.2f s %10.2f s %7.2fx\n", "menu ready", o, p, p / o }'
}

run_all all env
run_all two "taskset -c 0,1"
report all
report two
