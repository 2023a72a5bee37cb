#!/usr/bin/env bash
# Level1 driving in a 1280x720 window against glxgears, in one virtual display, on one
# pinned core with Mesa's software renderer on one thread (LP_NUM_THREADS=1): each round
# runs glxgears for 5 s, then the game's --benchmark over a scripted drive (the start menu
# and briefing closed with Enter, then the gas held). Prints each round's frame rates, the
# game's per-pass times, and the median ratio game / glxgears (the target is 0.11: 60 fps).
#
#   bench/window.sh [--build DIR] [--core N] [--rounds R]     (defaults: build, last core, 3)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build" core="$(($(nproc) - 1))" rounds=3
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --core) core="$2"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    *) echo "usage: bench/window.sh [--build DIR] [--core N] [--rounds R]" >&2; exit 2 ;;
  esac
done
bin="$(cd "$build" && pwd)/bin"
for tool in xvfb-run glxgears taskset; do
  command -v "$tool" >/dev/null || { echo "window.sh: $tool is missing (apt-get install xvfb mesa-utils util-linux)" >&2; exit 2; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '%s\n' '20 key down Return' '21 key up Return' '45 key down Return' '46 key up Return' \
  '60 key down W' '600 key up W' > "$work/drive.txt"
cat > "$work/run.sh" <<RUN
for r in \$(seq $rounds); do
  vblank_mode=0 timeout 6 glxgears -geometry 1280x720 2>/dev/null | sed -n "s/.*= \([0-9.]*\) FPS/glxgears \1/p" | tail -n 1
  rm -rf "$work/data"
  vblank_mode=0 "$bin/groundwork" --scene Level1 --benchmark --frames 500 --width 1280 --height 720 --mute \
    --data-dir "$work/data" --input "$work/drive.txt" 2>/dev/null |
    sed -n -e "s/^frames per second (wall clock): mean \([0-9.]*\).*/game \1/p" -e "s/^render passes (ms a frame, over [0-9]* frames): /passes /p"
done
RUN
LP_NUM_THREADS=1 taskset -c "$core" xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/run.sh" | tee "$work/out"
awk '
  $1 == "glxgears" { g = $2 }
  $1 == "game" && g > 0 { r[++n] = $2 / g }
  END {
    if (!n) { print "window.sh: no figures"; exit 1 }
    for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (r[j] < r[i]) { t = r[i]; r[i] = r[j]; r[j] = t }
    printf "Level1 driving / glxgears: median %.3f (%.3f-%.3f) over %d rounds (target 0.11)\n", r[int((n + 1) / 2)], r[1], r[n], n
  }' "$work/out"
