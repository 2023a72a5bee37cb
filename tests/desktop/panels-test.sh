#!/usr/bin/env bash
# Screenshot tests of the notice panels over the main menu, at 1920x1080 and at 1280x720, in
# a virtual X display (software OpenGL), checked with imagecheck: the first-start consent
# panel; the privacy panel opened by the menu's Privacy button and the age-rating panel by
# its Age button (its card fitted to 85 % of the
# canvas height, its close button orange at the card's corner, its text drawn, the menu
# dimmed around it); and a toast of the ad manager over the menu with the play button still
# free below it. Both sizes use the same canvas layout (1920 units wide), so the regions are
# the same fractions of the picture. Installs nothing.
#
#   tests/desktop/panels-test.sh [BUILD_DIR]     (default: build)
set -euo pipefail
source "$(dirname "$0")/desktop-lib.sh"

# shot NAME W H FRAMES ARGS...: renders the main menu at W x H and writes $work/NAME.png.
shot() {
  local name="$1" w="$2" h="$3" frames="$4"; shift 4
  echo "== $name"
  xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$bin/groundwork" --width "$w" --height "$h" --mute \
    --data-dir "$work/data-$name" --screenshot "$work/$name.png" --frames "$frames" --scene MainMenu "$@"
}
# accepted NAME: the player of shot NAME agreed to the terms in an earlier run ("tongyi" = 1).
accepted() {
  mkdir -p "$work/data-$1"
  echo '{"version": 1, "int": {"tongyi": 1}, "float": {}, "string": {}}' > "$work/data-$1/prefs.json"
}
# check NAME SIZE EXPECT ARGS...: runs imagecheck on $work/NAME.png; EXPECT is pass or fail.
check() {
  local name="$1" size="$2" expect="$3" status=0; shift 3
  "$bin/imagecheck" "$work/$name.png" --size "$size" "$@" | sed 's/^/   /' || status=$?
  if [ "$expect" = pass ] && [ "$status" -ne 0 ]; then failed=1; echo "   -> FAILED: $name"; fi
  if [ "$expect" = fail ] && [ "$status" -ne 1 ]; then failed=1; echo "   -> FAILED: $name should not pass these checks"; fi
}

# The consent card (light, orange border) with its orange Agree button; the sky dimmed.
consent=(--region card 0.18 0.16 0.25 0.2 f7f5eb 6 0.95 --region agree 0.56 0.26 0.6 0.28 ef8c1a 8 0.9
         --region dim-sky 0 0.93 0.05 1 36485a 10 0.9)
# The privacy card: fill below the scrolling text, the close button's orange beside its cross,
# the title line's dark glyphs, and the menu's sky dimmed around the card.
privacy=(--region card 0.2 0.09 0.8 0.12 f7f5eb 6 0.95 --region close 0.8764 0.891 0.8844 0.895 e68014 10 0.9
         --region text 0.12 0.80 0.45 0.86 000000 80 0.04 --region dim-sky 0 0.93 0.05 1 3d5164 8 0.9)
# The age-rating card: its text ends above the card's bottom margin.
age=(--region card-bottom 0.2 0.09 0.8 0.13 f7f5eb 6 0.97 --region close 0.8645 0.883 0.8725 0.887 e68014 10 0.9)
# The toast: its dark strip (80 % over the yard), its white text, and the play button below.
toast=(--region toast 0.4 0.395 0.6 0.41 363430 10 0.9 --region toast-text 0.3 0.33 0.7 0.39 ffffff 40 0.08
       --region play-button 0.40 0.16 0.43 0.24 ff8c14 6 0.9)

printf '5 touch began 0 @PrivacyButton\n6 touch ended 0\n' > "$work/privacy.txt"
printf '5 touch began 0 @AgeButton\n6 touch ended 0\n' > "$work/age.txt"
printf '5 message AdManager ShowToast Advertisement request failed\n' > "$work/toast.txt"
for size in 1920x1080 1280x720; do
  w="${size%x*}" h="${size#*x}"
  shot "Consent$w" "$w" "$h" 20
  check "Consent$w" "$size" pass "${consent[@]}"
  accepted "Privacy$w"
  shot "Privacy$w" "$w" "$h" 30 --input "$work/privacy.txt"
  check "Privacy$w" "$size" pass "${privacy[@]}"
  accepted "Age$w"
  shot "Age$w" "$w" "$h" 30 --input "$work/age.txt"
  check "Age$w" "$size" pass "${age[@]}"
  accepted "Toast$w"
  shot "Toast$w" "$w" "$h" 60 --input "$work/toast.txt"
  check "Toast$w" "$size" pass "${toast[@]}"
  # The checks can fail: a menu whose player agreed before shows neither consent nor privacy card.
  check "Toast$w" "$size" fail "${privacy[@]}"
  check "Toast$w" "$size" fail "${consent[@]}"
done

if [ "$failed" -ne 0 ]; then echo "panel screenshot tests FAILED"; exit 1; fi
echo "panel screenshot tests passed"
