#!/usr/bin/env bash
# The look of the game, kept for a person to judge: a 1280x720 screenshot of every level
# (briefing closed, the truck moving off) and of every machine of the yard at work (its arm
# keys held, the camera orbited to its side), each a few frames, in BUILD_DIR/screenshots/looks/
# with a small JPEG of each beside it (the set shown in docs/art-pipeline.md). Each picture
# must be drawn (not blank or uniform) and the sky must be above the ground. Installs nothing.
#
#   tests/desktop/looks-test.sh [BUILD_DIR]     (default: build)
set -euo pipefail
source "$(dirname "$0")/desktop-lib.sh"
shots="$(cd "${1:-$root/build}" && pwd)/screenshots/looks"
mkdir -p "$shots"

# shot NAME FRAMES ARGS...: renders NAME at 1280x720 into $shots/NAME.png and its thumbnail.
shot() {
  local name="$1" frames="$2"; shift 2
  echo "== $name"
  mkdir -p "$work/data-$name"
  echo '{"version": 1, "int": {"tongyi": 1}, "float": {}, "string": {}}' > "$work/data-$name/prefs.json"
  xvfb-run -a -s "-screen 0 1280x720x24" "$bin/groundwork" --width 1280 --height 720 --mute \
    --data-dir "$work/data-$name" --screenshot "$shots/$name.png" --frames "$frames" "$@" 2>&1 | grep '^screenshot' || true
  cp "$shots/$name.png" "$work/$name.png" 2>/dev/null || { failed=1; echo "   -> FAILED: no picture"; return; }
  check "$name" pass
  "$bin/thumbnail" "$shots/$name.png" "$shots/$name.jpg" 400 || failed=1
}

# A level: Enter starts it and closes its briefing, then the gas is held for a second.
printf '%s\n' '20 key down Return' '21 key up Return' '45 key down Return' '46 key up Return' \
  '60 key down W' '120 key up W' > "$work/level.txt"
for level in Level1 Level2 Level3 Level4 Level5 Level6; do
  shot "$level" 130 --scene "$level" --input "$work/level.txt"
done
shot MainMenu 20 --scene MainMenu
shot FreeMode 40 --scene FreeMode

# A machine of the yard: N steps to it, a finger orbits the camera round to its side, then
# its first bar (I: boom, arms, bed, mast) and its first four-way bar's side (J: slew) are
# held, the second bar (T: bucket, hook) a little later.
machine() {
  local steps="$1" f=10
  for _ in $(seq "$steps"); do echo "$f key down N"; echo "$((f + 1)) key up N"; f=$((f + 5)); done
  echo "$f touch began 5 900 300"
  for i in $(seq 1 15); do echo "$((f + i)) touch moved 5 $((900 - 8 * i)) 300"; done
  echo "$((f + 20)) touch ended 5"
  printf '%s\n' "$((f + 25)) key down I" "$((f + 25)) key down J" "$((f + 45)) key down T" \
    "$((f + 80)) key up I" "$((f + 80)) key up J" "$((f + 80)) key up T"
}
steps=0
for name in Excavator WheelLoader CraneTruck RecoveryTruck DumperTruck Forklift; do
  machine "$steps" > "$work/$name.txt"
  shot "Machine$name" "$((steps * 5 + 120))" --scene MachineYard --input "$work/$name.txt"
  steps=$((steps + 1))
done

echo "pictures in $shots"
if [ "$failed" -ne 0 ]; then echo "looks tests FAILED"; exit 1; fi
echo "looks tests passed"
