#!/usr/bin/env bash
# Screenshot tests of the material jobs in a virtual X display (software OpenGL): Level4's
# excavator digging into the spoil heap, then pouring its bucket into the dumper truck's
# body, with the load and its progress bar growing, at 16:9 and 4:3; Level5's mixer pouring the foundation with its boom pump; the free mode's
# mixer pouring with its chute, at 16:9 and 4:3; Level6's recovery truck winching a
# broken-down car in, seen from the side. Installs nothing.
#
#   tests/desktop/material-test.sh [BUILD_DIR]     (default: build)
set -euo pipefail
source "$(dirname "$0")/desktop-lib.sh"

# The play-throughs' first tasks up to the pour: Level4's excavator digs, swings round and
# curls its bucket over the dumper, Level5's mixer parks beside the foundation and starts
# its boom pump.
sed -n '1,/^26.5s/p' "$root/tests/career/playthrough/level4.txt" > "$work/Level4.txt"
sed -n '1,/^3.1s/p' "$root/tests/career/playthrough/level5.txt" > "$work/Level5.txt"
sed -n '1,/^3.0s/p' "$root/tests/career/playthrough/level6.txt" > "$work/Level6.txt"

# shot NAME W H FRAMES SCENE: renders the scene with its script and writes $work/NAME.png
shot() {
  local name="$1" w="$2" h="$3" frames="$4" scene="$5"
  echo "== $name (${w}x${h})"
  xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$bin/groundwork" --width "$w" --height "$h" --mute \
    --data-dir "$work/data-$name" --screenshot "$work/$name.png" --frames "$frames" --scene "$scene" \
    --input "$work/$scene.txt"
}
check() {
  local name="$1" size="$2"; shift 2
  "$bin/imagecheck" "$work/$name.png" --size "$size" "$@" | sed 's/^/   /' || { failed=1; echo "   -> FAILED: $name"; }
}

bar=f2b219     # the progress bar's fill, exact on screen
switch=4dbf4d  # the driving/arm switch
thumb=f2b219   # an arm thumb held over one of its words
# At 3.5 s the stick is pushed out into the heap (its thumb on OUT) and the bucket is full.
shot DigWide 1280 720 210 Level4
check DigWide 1280x720 --region stick-thumb-out 0.93 0.195 0.965 0.215 $thumb 8 0.9 \
  --region switch-button 0.055 0.47 0.068 0.5 $switch 8 0.9 --region sky 0 0.9 0.15 0.95 b8bcb3 6 0.9
# At 25 s the bucket is curled over the empty body; at about 32 s it pours into it: the load
# rises in the body (a strip across it changes: about 70 % of its pixels once the load is in;
# half is asked) and the bar grows.
shot EmptyWide 1280 720 1500 Level4
shot LoadWide 1280 720 1900 Level4
check LoadWide 1280x720 --region load-bar-filling 0.508 0.80 0.52 0.82 $bar 8 0.9 \
  --differs load-in-body 0.51 0.36 0.53 0.38 "$work/EmptyWide.png" 0.5 --region switch-button 0.055 0.47 0.068 0.5 $switch 8 0.9
shot LoadSquare 1024 768 1900 Level4
check LoadSquare 1024x768 --region load-bar-filling 0.513 0.80 0.522 0.82 $bar 8 0.9 \
  --region switch-button 0.075 0.47 0.09 0.5 $switch 8 0.9
# The checks can fail: the far end of the bar is still empty, so no fill colour there.
if "$bin/imagecheck" "$work/LoadSquare.png" --region bar-end 0.664 0.80 0.678 0.82 $bar 8 0.9 >/dev/null; then
  failed=1; echo "   -> FAILED: the load's bar is full already"
fi
shot BoomPour 1280 720 480 Level5
check BoomPour 1280x720 --region foundation-bar-filling 0.508 0.80 0.52 0.82 $bar 8 0.9 \
  --region pour-button 0.28 0.70 0.295 0.74 $switch 8 0.9 --region sky 0 0.75 0.15 0.8 80b3f2 10 0.9
# The free mode: the cement mixer truck bought and driven, the chute chosen with the panel's
# selection button (at 13 s) and poured with its pour button (13.5 s): the button stands at CHUTE
# and the stream falls behind the truck.
# The shots start in the free mode itself at the window's size: the script's screen size,
# consent and main-menu taps go.
grep -v -e '^1 ' -e '^4 ' -e '^5 ' -e '^10 ' -e '^11 ' "$root/tests/freemode/playthrough/mixer-pour.txt" > "$work/FreeMode.txt"
shot ChuteChosen 1280 720 800 FreeMode
shot ChutePour 1280 720 930 FreeMode
check ChutePour 1280x720 --region select-at-chute 0.17 0.675 0.18 0.69 f2b81a 8 0.9 \
  --region pour-button 0.28 0.70 0.295 0.74 $switch 8 0.9 --differs chute-stream 0.493 0.43 0.507 0.48 "$work/ChuteChosen.png" 0.3
if "$bin/imagecheck" "$work/ChutePour.png" --region select-at-boom 0.17 0.735 0.18 0.75 f2b81a 8 0.9 >/dev/null; then
  failed=1; echo "   -> FAILED: the selection button still stands at BOOM"
fi
shot ChutePourSquare 1024 768 930 FreeMode
check ChutePourSquare 1024x768 --region select-at-chute 0.062 0.677 0.075 0.69 f2b81a 8 0.9 \
  --region pour-button 0.2 0.71 0.215 0.76 $switch 8 0.9
# The tow seen from the side: the car coming in on the left, the yellow drop-off between,
# the truck's blue cab on the right (its painted metal's wear spreads the blue).
shot Winching 1280 720 360 Level6
check Winching 1280x720 --region winch-button 0.195 0.52 0.21 0.535 f27319 8 0.9 \
  --region towed-car 0.22 0.36 0.25 0.38 702925 10 0.9 --region drop-off 0.36 0.33 0.46 0.37 fffc1a 10 0.9 \
  --region truck-cab 0.66 0.39 0.68 0.405 3a629e 40 0.9
# Keep the pictures for a look when asked.
if [ -n "${GW_SHOTS_DIR:-}" ]; then mkdir -p "$GW_SHOTS_DIR" && cp "$work"/*.png "$GW_SHOTS_DIR"/; fi

if [ "$failed" -ne 0 ]; then echo "material screenshot tests FAILED"; exit 1; fi
