#!/usr/bin/env bash
# The look of the game, kept for a person to judge: a 1280x720 screenshot of every level
# (briefing closed, the truck moving off), of every machine of the yard at work (its arm
# keys held, the camera orbited to its side), of the wheel loader turning, of the recovery
# truck's cab from the front, of the free mode's required-vehicles tiles and vehicle gallery
# and of the cement mixer pouring there, each a few frames, in BUILD_DIR/screenshots/looks/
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
# ORBIT: pixels a frame the finger moves (default 8; negative orbits the other way).
machine() {
  local steps="$1" orbit="${2:-8}" f=10
  for _ in $(seq "$steps"); do echo "$f key down N"; echo "$((f + 1)) key up N"; f=$((f + 5)); done
  echo "$f touch began 5 900 300"
  for i in $(seq 1 15); do echo "$((f + i)) touch moved 5 $((900 - orbit * i)) 300"; done
  echo "$((f + 20)) touch ended 5"
  printf '%s\n' "$((f + 25)) key down I" "$((f + 25)) key down J" "$((f + 45)) key down T" \
    "$((f + 80)) key up I" "$((f + 80)) key up J" "$((f + 80)) key up T"
}
steps=0
for name in Excavator WheelLoader CraneTruck RecoveryTruck DumperTruck Forklift; do
  # The loader faces away from the yard's camera: orbit round to its front, arms and joint.
  if [ "$name" = WheelLoader ]; then machine "$steps" -20; else machine "$steps"; fi > "$work/$name.txt"
  shot "Machine$name" "$((steps * 5 + 120))" --scene MachineYard --input "$work/$name.txt"
  steps=$((steps + 1))
done

# The wheel loader turning: driven, the steering held at full lock to the right, then back
# to its arm's view with the steering still held, the camera orbited round to its side: the
# front frame, arms and bucket drawn bent at the frame joint.
{
  printf '%s\n' '10 key down N' '11 key up N' '30 touch began 1 @DriveOrWorkButton' '31 touch ended 1' '50 key down D' \
    '100 touch began 1 @DriveOrWorkButton' '101 touch ended 1' '110 touch began 5 900 300'
  for i in $(seq 1 15); do echo "$((110 + i)) touch moved 5 $((900 + 20 * i)) 300"; done
  echo "130 touch ended 5"
} > "$work/loader-turning.txt"
shot MachineWheelLoaderTurning 170 --scene MachineYard --input "$work/loader-turning.txt"

# The recovery truck's cab from its front left: three steps to it, the camera orbited round.
{
  for s in 1 2 3; do echo "$((5 * s + 5)) key down N"; echo "$((5 * s + 6)) key up N"; done
  echo "40 touch began 5 400 300"
  for i in $(seq 1 15); do echo "$((40 + i)) touch moved 5 $((400 + 40 * i)) 300"; done
  echo "60 touch ended 5"
} > "$work/recovery-cab.txt"
shot MachineRecoveryTruckCab 110 --scene MachineYard --input "$work/recovery-cab.txt"

# The free mode's levels menu: past the tutorial, the career strip dragged to Level4 and its
# play button tapped: the required-vehicles menu with each missing vehicle's picture on its tile.
{
  printf '%s\n' '30 touch began 1 @TutorialNextButton' '31 touch ended 1' '60 touch began 1 @CompanyNameField' \
    '61 touch ended 1' '70 type Kestrel' '80 touch began 1 @TutorialNextButton' '81 touch ended 1' \
    '110 touch began 1 @TutorialNextButton' '111 touch ended 1' '150 touch began 1 @PauseButton' '151 touch ended 1' \
    '180 touch began 1 @ModesButton' '181 touch ended 1' '210 touch began 1 @CareerModePhoto' '211 touch ended 1'
  f=240
  for _ in 1 2 3; do
    echo "$f touch began 2 640 378"
    for i in 1 2 3 4 5; do echo "$((f + i)) touch moved 2 $((640 - 110 * i)) 378"; done
    echo "$((f + 6)) touch ended 2"
    f=$((f + 8))
  done
  printf '%s\n' "$((f + 120)) touch began 1 @Level4PlayButton" "$((f + 121)) touch ended 1"
} > "$work/required.txt"
shot FreeModeRequiredVehicles 470 --scene FreeMode --input "$work/required.txt"

# The free mode: past the tutorial, the vehicles gallery swiped to its last card, the cement
# mixer (its picture drawn from the vehicle, FreeModeGallery), then the mixer bought, driven and
# pouring from its chute (MachineCementMixer: the drum turns back while it pours).
{
  printf '%s\n' '30 touch began 1 @TutorialNextButton' '31 touch ended 1' '60 touch began 1 @CompanyNameField' \
    '61 touch ended 1' '70 type Kestrel' '80 touch began 1 @TutorialNextButton' '81 touch ended 1' \
    '110 touch began 1 @TutorialNextButton' '111 touch ended 1' '150 touch began 1 @PauseButton' '151 touch ended 1' \
    '180 touch began 1 @VehiclesButton' '181 touch ended 1'
  f=220
  for _ in $(seq 22); do  # each stroke's 550 pixels move the strip 5.5 units; the cards stand 11 apart
    echo "$f touch began 2 640 378"
    for i in 1 2 3 4 5; do echo "$((f + i)) touch moved 2 $((640 - 110 * i)) 378"; done
    echo "$((f + 6)) touch ended 2"
    f=$((f + 8))
  done
  printf '%s\n' "$((f + 40)) shot FreeModeGallery" "$((f + 50)) touch began 1 @BuyButton11" "$((f + 51)) touch ended 1" \
    "$((f + 80)) touch began 1 @ConfirmBuyButton" "$((f + 81)) touch ended 1" "$((f + 110)) touch began 1 @DriveButton11" \
    "$((f + 111)) touch ended 1" "$((f + 170)) touch began 1 @SelectPumpButton" "$((f + 171)) touch ended 1" \
    "$((f + 200)) touch began 1 @PourButton" "$((f + 201)) touch ended 1"
} > "$work/mixer.txt"
shot MachineCementMixer "$((f + 320))" --scene FreeMode --input "$work/mixer.txt"
if cp "$shots/FreeModeGallery.png" "$work/FreeModeGallery.png" 2>/dev/null; then
  check FreeModeGallery pass
  "$bin/thumbnail" "$shots/FreeModeGallery.png" "$shots/FreeModeGallery.jpg" 400 || failed=1
else
  failed=1; echo "   -> FAILED: no gallery picture"
fi

echo "pictures in $shots"
if [ "$failed" -ne 0 ]; then echo "looks tests FAILED"; exit 1; fi
echo "looks tests passed"
