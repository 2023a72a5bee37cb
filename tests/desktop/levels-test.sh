#!/usr/bin/env bash
# The career levels played at the keyboard alone (tests/desktop/levelN-keys.txt: the key
# bindings press the on-screen controls as fingers, no debug moves, no touches), and Level1
# by touches alone (tests/desktop/level1-touch.txt: fingers on the pixels the screenshots show). Each script
# must finish its level headless; then it is played once more under a virtual display, which
# keeps a picture of each task's start and end (the scripts' `shot` lines) in
# BUILD_DIR/screenshots/levels/ for review. The levels play side by side; all six, headless and
# on the display, take a few seconds (the display run steps its frames as headless does and
# draws only the pictures).
#
#   tests/desktop/levels-test.sh [BUILD_DIR]     (default: build)
set -euo pipefail
source "$(dirname "$0")/desktop-lib.sh"
shots="$build/screenshots/levels"
mkdir -p "$shots"

# LEVEL FRAME_DT FRAMES [SCRIPT]: the level's script (levelN-keys by default), the frame time
# it was written for and the frames it takes to its level completion menu.
levels=("1 0.0166667 2040" "2 0.02 5244" "3 0.016666667 18250" "4 0.02 5552" "5 0.02 3507" "6 0.02 3460"
        "1 0.0166667 2040 level1-touch")

# The screen the scripts were timed on; the world at half resolution keeps the software
# renderer quick.
size=(--width 1280 --height 720)
play() {  # LEVEL FRAME_DT FRAMES [SCRIPT]
  local n="$1" dt="$2" frames="$3" name="${4:-level$1-keys}"
  local script="$here/$name.txt"
  "$bin/groundwork" --headless "${size[@]}" --frame-dt "$dt" --scene "Level$n" --input "$script" \
    --data-dir "$work/headless-$name" --frames "$frames" > "$work/headless-$name.log" 2>&1 \
    || { cat "$work/headless-$name.log"; return 1; }
  grep -q "\"Level$n\": 99" "$work/headless-$name/prefs.json" || { echo "Level$n not finished ($name)"; return 1; }
  xvfb-run -a -s "-screen 0 1280x720x24" "$bin/groundwork" "${size[@]}" --render-scale 0.5 --mute \
    --frame-dt "$dt" --data-dir "$work/desktop-$name" --scene "Level$n" --input "$script" \
    --screenshot "$shots/${name%-keys}-end.png" --frames "$frames" > "$work/desktop-$name.log" 2>&1 \
    || { cat "$work/desktop-$name.log"; return 1; }
  grep -q "\"Level$n\": 99" "$work/desktop-$name/prefs.json" || { echo "Level$n not finished on the desktop ($name)"; return 1; }
}

echo "== each level finished at the keyboard, headless and on a virtual display (pictures in $shots)"
pids=()
for entry in "${levels[@]}"; do
  read -r n dt frames name <<<"$entry"
  name="${name:-level$n-keys}"
  play "$n" "$dt" "$frames" "$name" > "$work/play-$name.out" 2>&1 &
  pids+=("$!:$name")
done
for p in "${pids[@]}"; do
  if wait "${p%%:*}"; then echo "   ok ${p##*:}"; else sed 's/^/   /' "$work/play-${p##*:}.out"; fail "${p##*:}"; fi
done

echo "-- a picture of each task's start and end"
for entry in "${levels[@]}"; do
  read -r n _ _ script <<<"$entry"
  for name in $(sed -n 's/^[^#]* shot \([A-Za-z0-9_-]*\).*/\1/p' "$here/${script:-level$n-keys}.txt"); do
    if [ -s "$shots/$name.png" ]; then echo "   ok $name"; else fail "no picture $name"; fi
  done
done

if [ "$failed" -ne 0 ]; then echo "levels tests FAILED"; exit 1; fi
echo "levels tests passed"
