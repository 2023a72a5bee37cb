#!/usr/bin/env bash
# Day, night and the mini-map in the desktop game: renders the first level in a virtual X
# display (software OpenGL) at a fixed day, a fixed night and the day-and-night cycle in the
# middle of the morning, and checks with imagecheck that night is much darker than day, that
# the city's lights shine at night only, and that the mini-map is drawn into its corner once
# a task runs. Installs nothing.
#
#   tests/desktop/daynight-test.sh [BUILD_DIR]     (default: build)
set -euo pipefail
source "$(dirname "$0")/desktop-lib.sh"

# shot NAME TIME_SETTING ARGS...: renders Level1 at 1280x720 with the time setting stored as
# a previous run would have left it (the cycle at 0.125, half-way from sunrise to noon).
shot() {
  local name="$1" setting="$2"; shift 2
  echo "== $name"
  mkdir -p "$work/data-$name"
  printf '{"version": 1, "int": {"TimeSettings": %s}, "float": {"CurrDayTime": 0.125, "CurrSunIntensity": 1, "CurrEnviorenmentIntensity": 0.8}, "string": {}}\n' \
    "$setting" > "$work/data-$name/prefs.json"
  xvfb-run -a -s "-screen 0 1280x720x24" "$bin/groundwork" --width 1280 --height 720 --mute \
    --data-dir "$work/data-$name" --screenshot "$work/$name.png" "$@"
}

# The level as it opens (its start menu over the street), seen by the chase camera from the
# south end of the main street.
shot Day 0 --scene Level1 --frames 30
shot Night 1 --scene Level1 --frames 30
shot Morning 2 --scene Level1 --frames 30

# The lit windows of the office tower east of the main street (City template,
# CityLights/Windows/OfficeTowerWindowsStreet*) fill most of this strip above the menu at night.
windows=(--region office-tower-windows 0.59 0.76 0.68 0.96 ffcc73 40 0.3)
# The clear-day sky is the chase camera's background; at night the sky is a dark blue.
day_sky=(--region sky 0.0 0.88 0.15 1 87b5e0 6 0.9)
night_sky=(--region sky 0.0 0.88 0.15 1 050814 10 0.9)
check Day pass "${day_sky[@]}"
check Day fail "${windows[@]}"
check Night pass "${night_sky[@]}" "${windows[@]}" --darker-than "$work/Day.png" 40
check Night fail "${day_sky[@]}"
# Mid-morning of the cycle is daylight: the sky and no city lights, but the sun stands
# elsewhere than in the fixed day, so its shadows fall differently on the street.
check Morning pass "${day_sky[@]}" --differs shadows 0 0 1 0.25 "$work/Day.png" 0.05
check Morning fail "${windows[@]}"

# The mini-map: play in the level start menu, OK on the briefing, and the first task runs;
# its map is a square a third of the screen high, 1% in from the top-right corner. The same
# run with the map camera drawing nothing must differ there.
printf '%s\n' '10 touch began 0 @PlayButton' '12 touch ended 0' '40 touch began 0 @CloseBriefing1' \
  '42 touch ended 0' > "$work/start.txt"
shot Map 0 --scene Level1 --input "$work/start.txt" --frames 70
mkdir -p "$work/hidden"
cp -r "$root/content/." "$work/hidden/"
sed -i '/"MiniMapCamera"/s/"clearFlags": "color"/"clearFlags": "nothing"/; /"MiniMapCamera"/s/"cullingMask": [0-9]*/"cullingMask": 0/' \
  "$work/hidden/scenes/CareerLevel.json"
shot MapHidden 0 --scene Level1 --input "$work/start.txt" --frames 70 --content-dir "$work/hidden"
map=(0.80 0.66 0.985 0.985)
check Map pass --differs mini-map "${map[@]}" "$work/MapHidden.png" 0.5
# Outside the map both runs show the same street.
check Map fail --differs street 0.1 0.3 0.7 0.6 "$work/MapHidden.png" 0.05

if [ "$failed" -ne 0 ]; then echo "day and night tests FAILED"; exit 1; fi
echo "day and night tests passed"
