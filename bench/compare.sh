#!/usr/bin/env bash
# Runs the engine's benchmarks against their plain-Bullet references, interleaved on one
# pinned core, and prints the figures of docs/performance.md as a table: each ratio is the
# median over rounds of (ours / reference) from runs made back to back, so a load that comes
# and goes on the machine touches both sides of a pair alike. Beside each median stands its
# spread over the rounds (lowest to highest), and each target is marked met or not.
#
# usage: bench/compare.sh [--build DIR] [--core N] [--rounds R] [--gl]
#   --build DIR  build folder (default ./build); targets groundwork, first_frame_probe and
#                the four *_bench
#   --core N     CPU to pin every run to (default: the last one)
#   --rounds R   interleaved rounds (default 7, the fewest the targets are judged on)
#   --gl         also Level1 in a 1280x720 window under Xvfb (software GL) against glxgears
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
core=$(($(nproc) - 1))
rounds=7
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
for tool in taskset python3 "$bin/groundwork" "$bin/physics_bench" "$bin/bullet_physics_bench" "$bin/traffic_bench" \
            "$bin/bullet_traffic_bench"; do
  command -v "$tool" >/dev/null || { echo "compare.sh: $tool is missing (build the bench targets)" >&2; exit 2; }
done
# The start to the first frame needs a virtual display, glxgears and the probe library.
startup=1
probe="$(ls "$build"/bench/libfirst_frame_probe.so "$build"/lib/libfirst_frame_probe.so 2>/dev/null | head -n1 || true)"
for tool in xvfb-run glxgears; do
  command -v "$tool" >/dev/null || { echo "compare.sh: $tool is missing (scripts/deps.txt): start-up not measured" >&2; startup=0; }
done
[ -n "$probe" ] || { echo "compare.sh: first_frame_probe is not built: start-up not measured" >&2; startup=0; }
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
load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "load $(load)" >"$work/load"

# bench ROUND PROGRAM: each size's CPU microseconds per step, and the trigger events of the
# fixed warm-up steps where the program counts them (as PROGRAM:events).
bench() {
  pinned "$bin/$2" --benchmark_format=csv --benchmark_min_time=0.5 2>/dev/null |
    awk -F, -v r="$1" -v p="$2" '
      NR == 1 { for (i = 1; i <= NF; ++i) if ($i == "\"warmup_events\"") ev = i; next }
      { split($1, a, "/"); print r, p, a[2] + 0, $4; if (ev && $ev != "") print r, p ":events", a[2] + 0, $ev }' \
      >>"$results"
}

# headless ROUND NAME ARGS...: the frames-alone real-time factor (CPU) of a headless run.
headless() {
  local r="$1" name="$2"
  shift 2
  rm -rf "$work/data"
  pinned "$bin/groundwork" --headless --benchmark --data-dir "$work/data" "$@" 2>/dev/null |
    sed -n "s/^real-time factor (simulated s per s): .* \([0-9.]*\)x frames alone (cpu).*/$r $name 0 \1/p" >>"$results"
}

# Every scene of the build list, and the machine yard, which is no career or free level.
scenes="$(python3 -c 'import json,sys; print(" ".join(json.load(open(sys.argv[1])).values()))' \
  "$root/content/build.json") MachineYard"

# startup: in one virtual display, glxgears and the game alternately, each from its start to
# its first frame shown (first_frame_probe ends the process there), wall clock. The game's
# first frame is its opening frame, shown as soon as the window has its context; "menu" is
# the same start timed to its second frame, the main menu's first drawn one.
startupRuns() {
  cat >"$work/startup.sh" <<SH
stamp() { date +%s%N; }
for r in \$(seq $rounds); do
  for prog in glxgears game menu; do
    rm -rf "$work/sudata"
    t0=\$(stamp)
    # The probe ends a run at its first frame with status 0; a run that failed to start
    # (no display, no GL) is left out rather than timed.
    if [ \$prog = glxgears ]; then
      vblank_mode=0 LD_PRELOAD="$probe" glxgears -geometry 1280x720 >/dev/null 2>&1 && ok=1 || ok=0
    else
      frame=1; [ \$prog = menu ] && frame=2
      vblank_mode=0 GW_PROBE_FRAME=\$frame LD_PRELOAD="$probe" "$bin/groundwork" --width 1280 --height 720 --mute \
        --data-dir "$work/sudata" >/dev/null 2>&1 && ok=1 || ok=0
    fi
    [ \$ok = 1 ] && echo "\$r startup:\$prog 0 \$(( (\$(stamp) - t0) / 1000 ))"
  done
done
SH
  pinned xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/startup.sh" >>"$results"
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
  echo "round $r of $rounds (core $core, load $(load))" >&2
  if [ $((r % 2)) = 1 ]; then
    bench "$r" bullet_physics_bench; bench "$r" physics_bench
    bench "$r" bullet_traffic_bench; bench "$r" traffic_bench
  else
    bench "$r" physics_bench; bench "$r" bullet_physics_bench
    bench "$r" traffic_bench; bench "$r" bullet_traffic_bench
  fi
  headless "$r" driving:Level1 --input "$root/tests/app/drives/level1-drive.txt"
  for s in $scenes; do headless "$r" "idle:$s" --scene "$s" --seconds 60; done
done
[ "$startup" = 1 ] && startupRuns
[ "$gl" = 1 ] && window
echo "load $(load)" >>"$work/load"

echo "core $core of $(nproc); 1, 5 and 15 minute load averages at the start and the end: $(sed -n 's/^load //p' "$work/load" | paste -sd/ -)"
awk -v scenes="$scenes" -f "$root/bench/compare-table.awk" "$results"
