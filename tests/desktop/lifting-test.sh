#!/usr/bin/env bash
# Screenshot tests of the lifting levels in a virtual X display (software OpenGL). Level2, the
# crane yard: the tower crane's bars, the first pipe's green guide mark and its yellow bay, and
# the attach button, which shows only once the hook has reached the pipe. Level3, the pipeline
# road: the crane truck at its first stand with its boom raised and slewed over the culvert
# pipe (bars, switch, guide mark, attach button), and its last task, taken up again, with the
# boom raised nearly upright. Installs nothing.
#
#   tests/desktop/lifting-test.sh [BUILD_DIR]     (default: build)
set -euo pipefail
source "$(dirname "$0")/desktop-lib.sh"

# shot NAME FRAMES: Level2 from a fresh start, the jib swung 45 degrees toward the first pipe
shot() {
  local name="$1" frames="$2"
  echo "== $name (1280x720, frame $frames)"
  xvfb-run -a -s "-screen 0 1280x720x24" "$bin/groundwork" --width 1280 --height 720 --mute \
    --data-dir "$work/data-$name" --screenshot "$work/$name.png" --frames "$frames" --scene Level2 \
    --input "$work/swing.txt"
}
check() {
  local name="$1"; shift
  "$bin/imagecheck" "$work/$name.png" --size 1280x720 "$@" | sed 's/^/   /' || { failed=1; echo "   -> FAILED: $name"; }
}
printf '%s\n' '10 touch began 0 @PlayButton' '11 touch ended 0' '40 touch began 0 @CloseBriefing1' '41 touch ended 0' \
  '100 touch began 1 @SlewTrolleyThumb' '102 touch moved 1 @SlewTrolleyLeft' '327 touch ended 1' > "$work/swing.txt"

thumb=f2b81a
attach="0.78 0.56 0.86 0.62 26b333 30 0.8"
shot Swinging 200
check Swinging --region hoist-thumb 0.93 0.47 0.96 0.51 $thumb 6 0.9
# The checks can fail: the hook is still on its way, so there is nothing to attach.
if "$bin/imagecheck" "$work/Swinging.png" --region attach-button $attach >/dev/null; then
  failed=1; echo "   -> FAILED: the attach button shows before the hook reaches a load"
fi
shot HookOverPipe 480
check HookOverPipe --region attach-button $attach \
  --region slew-trolley-thumb 0.10 0.17 0.13 0.23 $thumb 6 0.9 \
  --region guide-mark 0.45 0.44 0.49 0.51 33f24c 40 0.05 \
  --region pipe-bay 0.58 0.38 0.64 0.41 f2bf19 60 0.1 \
  --region sand-beyond-the-yard 0 0.9 0.3 1 fffab7 30 0.5
# level3 NAME FRAMES SCRIPT: Level3 on its own data folder (prepared by the caller)
level3() {
  local name="$1" frames="$2" script="$3"
  echo "== $name (1280x720, frame $frames)"
  mkdir -p "$work/data-$name"
  xvfb-run -a -s "-screen 0 1280x720x24" "$bin/groundwork" --width 1280 --height 720 --mute \
    --data-dir "$work/data-$name" --screenshot "$work/$name.png" --frames "$frames" --scene Level3 --input "$script"
}
switch="0.052 0.47 0.068 0.5 f2731a 40 0.8"
level3 CraneTruckOverPipe 960 "$root/tests/career/playthrough/level3.txt"
check CraneTruckOverPipe --region attach-button $attach --region switch-button $switch \
  --region slew-luff-thumb 0.095 0.17 0.13 0.23 $thumb 6 0.9 \
  --region guide-mark 0.49 0.45 0.53 0.55 33f24c 40 0.05
mkdir -p "$work/data-RaisedBoom"
printf '%s\n' '{"float": {}, "int": {"Level3": 10, "TimeSettings": 0}, "string": {}, "version": 1}' \
  > "$work/data-RaisedBoom/prefs.json"
printf '%s\n' '20 touch began 0 @CloseBriefing11' '21 touch ended 0' > "$work/last-task.txt"
level3 RaisedBoom 120 "$work/last-task.txt"
check RaisedBoom --region boom-upright 0.49 0.72 0.51 0.94 b81c19 50 0.6 --region switch-button $switch \
  --region road 0.3 0.1 0.6 0.3 55555b 20 0.5

if [ -n "${GW_SHOTS_DIR:-}" ]; then mkdir -p "$GW_SHOTS_DIR" && cp "$work"/*.png "$GW_SHOTS_DIR"/; fi

if [ "$failed" -ne 0 ]; then echo "lifting screenshot tests FAILED"; exit 1; fi
echo "lifting screenshot tests passed"
