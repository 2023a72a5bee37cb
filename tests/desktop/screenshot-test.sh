#!/usr/bin/env bash
# Screenshot tests of the desktop game: renders the main menu, the free mode and the first
# level in a virtual X display (software OpenGL), and checks the pictures with imagecheck: the
# world is drawn (sky above, ground below), the controls layer lies on top of it in its place,
# 3D text shows, the play button opens the free mode's first-start tutorial, the free mode's
# levels strip swipes to Level5 and opens its required-vehicles menu, the truck drives
# with the gas pedal held
# and the chase camera follows it, a world drawn below the window's resolution keeps the
# controls sharp; and that the press is heard
# through the SDL audio device. Installs nothing.
#
#   tests/desktop/screenshot-test.sh [BUILD_DIR]     (default: build)
set -euo pipefail
source "$(dirname "$0")/desktop-lib.sh"

# accepted NAME: the data folder of shot NAME belongs to a player who agreed to the terms in
# an earlier run ("tongyi" = 1), so the first-start consent panel stays away.
accepted() {
  mkdir -p "$work/data-$1"
  echo '{"version": 1, "int": {"tongyi": 1}, "float": {}, "string": {}}' > "$work/data-$1/prefs.json"
}

# shot NAME ARGS...: renders 30 frames at 1280x720 and writes $work/NAME.png
shot() {
  local name="$1"; shift
  echo "== $name"
  xvfb-run -a -s "-screen 0 1280x720x24" "$bin/groundwork" --width 1280 --height 720 --mute \
    --data-dir "$work/data-$name" --screenshot "$work/$name.png" --frames 30 "$@"
}

# Colours as the scenes author them: the sky is the cameras' background, the play button an
# emission colour (exact); lit surfaces are their colour x (ambient + sun). A level starts
# at the fixed day (no time setting stored): environment light 0.8 and the sun well up.
sky=(--region sky 0 0.88 0.2 1 87b5e0 4 0.95)
menu_ground=(--region ground 0 0 0.25 0.15 c0ab81 20 0.9)  # sand-textured: its grain spreads the colours
play_button=(--region play-button 0.40 0.16 0.43 0.24 ff8c14 6 0.9)
play_text=(--region play-text 0.45 0.17 0.55 0.23 ffffff 40 0.05)
title=(--region title 0.35 0.82 0.65 0.9 ffd61a 40 0.1)
road=(--region road 0.42 0 0.48 0.1 403e3e 20 0.9)  # textured asphalt: its aggregate and cracks spread the grey
lawn=(--region lawn 0.92 0.2 1 0.3 5c8842 16 0.7)

accepted MainMenu
shot MainMenu --scene MainMenu
check MainMenu pass "${sky[@]}" "${menu_ground[@]}" "${play_button[@]}" "${play_text[@]}" "${title[@]}"

shot Level1 --scene Level1
check Level1 pass "${sky[@]}" "${road[@]}" "${lawn[@]}"
# The checks can fail: the first level has no play button where the menu has one.
check Level1 fail "${play_button[@]}"

# Pressing the play button (through the controls camera) opens the level saved, by default
# build index 31: the free mode, whose first start shows the tutorial over the yard. A fresh
# data folder shows the consent panel first: the script agrees to the terms, then presses play.
printf '2 touch began 0 @TongYi\n3 touch ended 0\n5 touch began 0 @PlayButton\n7 touch ended 0\n' > "$work/tap.txt"
tutorial=(--region tutorial 0.21 0.62 0.31 0.75 1a3359 6 0.9)
shot Play --scene MainMenu --input "$work/tap.txt" --frames 40
check Play pass "${sky[@]}" "${tutorial[@]}"
check MainMenu fail "${tutorial[@]}"

# A scripted drive in the first level with the mouse as finger 0: play in the level start
# menu, OK on the briefing, then the gas pedal held for two and a half seconds. The truck must
# roll up the main street into the fuel zone slowly enough to stop, so that its pump button
# shows (green, where the career UI puts it), with the chase camera behind it (the truck's
# orange cab roof in the middle of the picture).
printf '%s\n' '40 touch began 0 @PlayButton' '42 touch ended 0' '70 touch began 0 @CloseBriefing1' \
  '72 touch ended 0' '100 touch began 0 @GasPedal' '250 touch ended 0' > "$work/drive.txt"
pump_button=(--region pump-button 0.425 0.23 0.445 0.29 4cbf40 8 0.9)
truck_cab=(--region truck-cab 0.47 0.605 0.53 0.625 fd8105 40 0.8)
shot Drive --scene Level1 --input "$work/drive.txt" --frames 410
check Drive pass "${pump_button[@]}" "${truck_cab[@]}"
# Before the truck reaches the zone the pump is not offered.
shot DriveStart --scene Level1 --input "$work/drive.txt" --frames 300
check DriveStart fail "${pump_button[@]}"

# A slow device's picture (--render-scale 0.5): the world at half the window's resolution,
# the controls over it at the window's own. The same frame as DriveStart: the controls (fuel
# bar, steering wheel, gas pedal and their labels) come out pixel for pixel as at full
# resolution, while the street's edges show the halved world.
shot DriveHalf --scene Level1 --input "$work/drive.txt" --frames 300 --render-scale 0.5
for control in "fuel 0.14 0.89 0.29 0.96" "wheel 0.14 0.1 0.3 0.35" "gas 0.79 0.12 0.84 0.28"; do
  check DriveHalf fail --differs $control "$work/DriveStart.png" 0.01
done
check DriveHalf pass --differs city 0 0.5 1 0.85 "$work/DriveStart.png" 0.01

# The free mode's levels strip: the first play-through's script (consent, play, tutorial,
# pause, CAREER, the mode, ten swipes) up to Level5's play button, whose required-vehicles
# menu then shows the cement mixer truck's photo (its blue, emission exact) in the middle.
levels_script="$(dirname "$0")/../freemode/playthrough/first-run.txt"
sed -n '1,/@Level5PlayButton/p' "$levels_script" > "$work/levels.txt"
echo '7.05s touch ended 0' >> "$work/levels.txt"
mixer_photo=(--region mixer-photo 0.48 0.39 0.52 0.45 26519e 6 0.9)
shot Levels --input "$work/levels.txt" --frames 460
check Levels pass "${mixer_photo[@]}"
# Before the press the strip shows Level5's play button there.
sed -n '1,/^356 /p' "$levels_script" > "$work/strip.txt"
shot Strip --input "$work/strip.txt" --frames 410
check Strip fail "${mixer_photo[@]}"

# Sound: the play button's own click, alone. The data folder has the terms accepted ("tongyi"
# = 1), so no consent panel is tapped first, and the run ends before the press animation's
# 0.25 s are up and the free mode (which has sounds of its own) loads: it stays in the main
# menu, whose only sound is the click. Frames of 2 ms stretch those 0.25 s of game time over
# 125 rendered frames (the desktop --benchmark draws every frame, where a screenshot run
# would draw only its last), so that SDL's file-writing audio driver, whose thread writes in
# real time, mixes the click into the file even on a loaded machine. Three runs: with the tap the
# loudest sample is well above silence; the same menu untapped is silent, so the sound is the
# click; with --mute no device is opened at all.
loudest() { od -An -t d2 -v "$1" | tr -s ' ' '\n' | awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m + 0 }'; }
printf '5 touch began 0 @PlayButton\n7 touch ended 0\n' > "$work/click.txt"
: > "$work/untapped.txt"
echo "== Sound"
for mode in sound untapped mute; do
  rm -f "$work/$mode.raw"
  accepted "$mode"
  flag=$([ "$mode" = mute ] && echo --mute || true)
  script=$([ "$mode" = untapped ] && echo "$work/untapped.txt" || echo "$work/click.txt")
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$mode.raw" xvfb-run -a -s "-screen 0 1280x720x24" \
    "$bin/groundwork" --width 640 --height 360 --data-dir "$work/data-$mode" --scene MainMenu \
    --input "$script" --benchmark --frames 100 --frame-dt 0.002 $flag \
    >"$work/$mode.out" 2>&1 || true
  grep -q "scene MainMenu," "$work/$mode.out" ||
    { failed=1; echo "   -> FAILED: the $mode run did not end in the main menu: $(tail -1 "$work/$mode.out")"; }
done
peak() { [ -s "$work/$1.raw" ] && loudest "$work/$1.raw" || echo 0; }
echo "   loudest sample with the click: $(peak sound) (needs over 1000), untapped: $(peak untapped) (needs under 100)"
[ "$(peak sound)" -gt 1000 ] || { failed=1; echo "   -> FAILED: the click was not heard"; }
[ -e "$work/untapped.raw" ] || { failed=1; echo "   -> FAILED: the untapped run opened no audio device"; }
[ "$(peak untapped)" -lt 100 ] || { failed=1; echo "   -> FAILED: the untapped menu is not silent"; }
if [ -e "$work/mute.raw" ]; then failed=1; echo "   -> FAILED: --mute opened the audio device"; else echo "   ok --mute opens no device"; fi

# A scene that no camera shows gives a black picture, which must not pass as drawn.
mkdir -p "$work/empty/scenes"
cp -r "$root/content/resources" "$work/empty/"
echo '{"0": "Empty"}' > "$work/empty/build.json"
echo '{"objects": [{"id": 1, "name": "Nothing"}]}' > "$work/empty/scenes/Empty.json"
shot Empty --content-dir "$work/empty" --scene Empty
check Empty fail

# A screenshot run draws only the frame it keeps and simulates the others as a headless run
# does: a late moment of a level (Level4, 1,500 frames) costs about the headless run, and the
# two runs end in byte-identical states.
echo "== screenshot run against the headless run, Level4 after 1500 frames"
accepted late-shot
cp -r "$work/data-late-shot" "$work/data-late-headless"
shot late-shot --scene Level4 --frames 1500 --dump-state "$work/late-shot.json" >/dev/null
"$bin/groundwork" --headless --width 1280 --height 720 --data-dir "$work/data-late-headless" --scene Level4 \
  --frames 1500 --dump-state "$work/late-headless.json" >/dev/null
if cmp -s "$work/late-shot.json" "$work/late-headless.json"; then
  echo "   ok the end states are byte-identical"
else
  failed=1; echo "   -> FAILED: the screenshot run's end state differs from the headless run's"
  diff "$work/late-shot.json" "$work/late-headless.json" | head -n 6 | sed 's/^/   /'
fi
check late-shot pass

if [ "$failed" -ne 0 ]; then echo "screenshot tests FAILED"; exit 1; fi
echo "screenshot tests passed"
