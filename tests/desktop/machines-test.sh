#!/usr/bin/env bash
# Screenshot tests of the machine yard in a virtual X display (software OpenGL): the
# excavator at 16:9 with its two four-way bars at the bottom corners and its yellow body in
# view from the side, and the crane truck at 4:3 with its four-way, telescope and hook bars
# at their anchors, its outriggers out; and the excavator's pad labels in Chinese with every
# stroke drawn. Installs nothing.
#
#   tests/desktop/machines-test.sh [BUILD_DIR]     (default: build)
set -euo pipefail
source "$(dirname "$0")/desktop-lib.sh"

# shot NAME W H FRAMES ARGS...: renders the yard and writes $work/NAME.png
shot() {
  local name="$1" w="$2" h="$3" frames="$4"; shift 4
  echo "== $name (${w}x${h})"
  xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$bin/groundwork" --width "$w" --height "$h" --mute \
    --data-dir "$work/data-$name" --screenshot "$work/$name.png" --frames "$frames" --scene MachineYard "$@"
}
check() {
  local name="$1" size="$2"; shift 2
  "$bin/imagecheck" "$work/$name.png" --size "$size" "$@" | sed 's/^/   /' || { failed=1; echo "   -> FAILED: $name"; }
}

# A finger on empty ground orbits the chase camera round to the machine's side.
orbit() {
  local from="$1"
  echo "$from touch began 5 900 300"
  for i in $(seq 1 15); do echo "$((from + i)) touch moved 5 $((900 - 8 * i)) 300"; done
  echo "$((from + 20)) touch ended 5"
}

thumb=f2b81a  # the thumbs' emission colour, exact on screen
orbit 20 > "$work/excavator.txt"
shot Excavator 1280 720 120 --input "$work/excavator.txt"
check Excavator 1280x720 --region sky 0 0.9 0.3 1 87b5e0 4 0.95 \
  --region slew-boom-thumb 0.10 0.17 0.13 0.23 $thumb 6 0.9 \
  --region stick-bucket-thumb 0.87 0.17 0.90 0.23 $thumb 6 0.9 \
  --region excavator-house 0.33 0.2 0.42 0.28 ffee20 50 0.5

{ printf '%s\n' '10 touch began 0 @NextMachineButton' '12 touch ended 0' '15 touch began 0 @NextMachineButton' '17 touch ended 0'
  orbit 60; } > "$work/crane.txt"
shot CraneTruck 1024 768 160 --input "$work/crane.txt"
check CraneTruck 1024x768 --region slew-luff-thumb 0.13 0.17 0.17 0.23 $thumb 6 0.9 \
  --region telescope-thumb 0.82 0.07 0.85 0.11 $thumb 6 0.9 \
  --region hook-thumb 0.92 0.48 0.95 0.52 $thumb 6 0.9
# The checks can fail: the crane truck has no thumb where the excavator has its second one.
if "$bin/imagecheck" "$work/CraneTruck.png" --region no-second-four-way 0.86 0.17 0.89 0.23 $thumb 6 0.9 >/dev/null; then
  failed=1; echo "   -> FAILED: a thumb where the crane truck has none"
fi
# Small text keeps its thin strokes: in Chinese the left pad's "左" is about twelve pixels
# high, and its top stroke, a quarter of a pixel thick at that size, lies on rows 550-551.
# Sampled once per pixel, the glyph's distance field can miss such a stroke whole, leaving
# those rows the pad's own colour (#292933); with the text shader's four taps they are ink.
echo "== Excavator in Chinese (1280x720)"
LC_ALL=zh_CN.UTF-8 xvfb-run -a -s "-screen 0 1280x720x24" "$bin/groundwork" --width 1280 --height 720 --mute \
  --data-dir "$work/data-zh" --screenshot "$work/ExcavatorZh.png" --frames 60 --scene MachineYard
if "$bin/imagecheck" "$work/ExcavatorZh.png" --region left-label-top-stroke 0.0504 0.2340 0.0570 0.2365 292933 12 0.6; then
  failed=1; echo "   -> FAILED: the top stroke of the left pad's label is missing"
fi
# Keep the pictures for a look when asked.
if [ -n "${GW_SHOTS_DIR:-}" ]; then mkdir -p "$GW_SHOTS_DIR" && cp "$work"/*.png "$GW_SHOTS_DIR"/; fi

if [ "$failed" -ne 0 ]; then echo "machine screenshot tests FAILED"; exit 1; fi
echo "machine screenshot tests passed"
