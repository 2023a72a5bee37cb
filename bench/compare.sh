#!/usr/bin/env bash
# Runs the engine's benchmarks against their plain-Bullet references, interleaved on one
# pinned core, and prints the figures of docs/performance.md as a table: each ratio is the
# median over rounds of (ours / reference) from runs made back to back, so a load that comes
# and goes on the machine touches both sides of a pair alike.
#
# usage: bench/compare.sh [--build DIR] [--core N] [--rounds R] [--gl]
#   --build DIR  build folder (default ./build); targets groundwork and the four *_bench
#   --core N     CPU to pin every run to (default: the last one)
#   --rounds R   interleaved rounds (default 5)
#   --gl         also Level1 in a 1280x720 window under Xvfb (software GL) against glxgears
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
core=$(($(nproc) - 1))
rounds=5
gl=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --core) core="$2"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    --gl) gl=1; shift ;;
    *) echo "compare.sh: unknown option $1 (see the head of the script)" >&2; exit 2 ;;
  esac
done
bin="$build/bin"
for tool in taskset "$bin/groundwork" "$bin/physics_bench" "$bin/bullet_physics_bench" "$bin/traffic_bench" \
            "$bin/bullet_traffic_bench"; do
  command -v "$tool" >/dev/null || { echo "compare.sh: $tool is missing (build the bench targets)" >&2; exit 2; }
done
if [ "$gl" = 1 ]; then
  for tool in xvfb-run glxgears; do
    command -v "$tool" >/dev/null || { echo "compare.sh: $tool is missing (apt-get install xvfb mesa-utils)" >&2; exit 2; }
  done
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
results="$work/results"  # lines: round program size value
: >"$results"

pinned() { taskset -c "$core" "$@"; }

# bench ROUND PROGRAM: each size's CPU microseconds per step.
bench() {
  pinned "$bin/$2" --benchmark_format=csv --benchmark_min_time=0.5 2>/dev/null |
    awk -F, -v r="$1" -v p="$2" 'NR > 1 { split($1, a, "/"); print r, p, a[2] + 0, $4 }' >>"$results"
}

# level1 ROUND: the whole-run real-time factor of 60 s of Level1 headless.
level1() {
  rm -rf "$work/data"
  pinned "$bin/groundwork" --headless --scene Level1 --seconds 60 --benchmark --data-dir "$work/data" |
    sed -n "s/^real-time factor (simulated s per s): \([0-9.]*\)x.*/$1 level1 0 \1/p" >>"$results"
}

# window: in one virtual display, glxgears and Level1 in a 1280x720 window, alternately.
window() {
  cat >"$work/gl.sh" <<GL
for r in \$(seq $rounds); do
  vblank_mode=0 timeout 6 glxgears -geometry 1280x720 2>/dev/null | sed -n "s/.*= \([0-9.]*\) FPS/\$r glxgears 0 \1/p"
  rm -rf "$work/gldata"
  vblank_mode=0 "$bin/groundwork" --scene Level1 --benchmark --frames 400 --width 1280 --height 720 --mute \
    --data-dir "$work/gldata" 2>/dev/null | sed -n "s/^frames per second (wall clock): mean \([0-9.]*\).*/\$r window 0 \1/p"
done
GL
  pinned xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/gl.sh" >>"$results"
}

for r in $(seq "$rounds"); do
  echo "round $r of $rounds (core $core)" >&2
  if [ $((r % 2)) = 1 ]; then
    bench "$r" bullet_physics_bench; bench "$r" physics_bench
    bench "$r" bullet_traffic_bench; bench "$r" traffic_bench
  else
    bench "$r" physics_bench; bench "$r" bullet_physics_bench
    bench "$r" traffic_bench; bench "$r" bullet_traffic_bench
  fi
  level1 "$r"
done
[ "$gl" = 1 ] && window

awk -f "$root/bench/compare-table.awk" "$results"
