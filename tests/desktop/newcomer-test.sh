#!/usr/bin/env bash
# A newcomer's Level1 on the desktop, played with the keyboard alone at the default settings
# (tests/desktop/newcomer-drive.txt: the key bindings press the on-screen controls as
# fingers, no debug moves): the headless run must finish the level and pay its rewards, and
# the virtual display shows each moment a newcomer relies on. The pictures are kept in
# BUILD_DIR/screenshots/newcomer/ for review.
#
#   tests/desktop/newcomer-test.sh [BUILD_DIR]     (default: build)
set -euo pipefail
source "$(dirname "$0")/desktop-lib.sh"
drive="$here/newcomer-drive.txt"
shots="$build/screenshots/newcomer"
mkdir -p "$shots"

echo "== the keyboard drive finishes Level1 (headless)"
"$bin/groundwork" --headless --scene Level1 --input "$drive" --data-dir "$work/headless" --seconds 34 \
  > "$work/headless.log" 2>&1 || { cat "$work/headless.log"; fail "the headless drive stopped with an error"; }
prefs="$work/headless/prefs.json"
for want in '"Level1": 99' '"Level1DoneOnce": 1' '"Money": 4500'; do
  if grep -q "$want" "$prefs" 2>/dev/null; then echo "   ok $want"; else fail "prefs.json lacks $want"; fi
done

# shot NAME FRAMES SCRIPT: the first FRAMES frames of SCRIPT at 1280x720, kept as NAME.png.
shot() {
  xvfb-run -a -s "-screen 0 1280x720x24" "$bin/groundwork" --width 1280 --height 720 --mute \
    --data-dir "$work/data-$1" --scene Level1 --input "$3" --screenshot "$shots/$1.png" --frames "$2" \
    > "$work/$1.log" 2>&1 || { cat "$work/$1.log"; fail "screenshot $1"; }
}
# check NAME REGION...: imagecheck on a kept picture (regions from the bottom-left, 0..1).
check() {
  local name="$1"; shift
  "$bin/imagecheck" "$shots/$name.png" --size 1280x720 "$@" | sed 's/^/   /' || fail "$name"
}

# The pause: the same drive, P pressed while the truck coasts towards the bay.
sed -n '1,6p' "$drive" > "$work/pause.txt"
printf '7.0s key down P\n7.1s key up P\n' >> "$work/pause.txt"

echo "== screenshots under a virtual display (kept in $shots)"
shot bay 300 "$drive" &
shot marks 720 "$drive" &
shot pause 500 "$work/pause.txt" &
shot complete 2000 "$drive" &
wait

# Colours as the level authors them, lit or glowing: the bay's yellow and its beacon, the
# controls (gas green, brake red, horn yellow) with their white labels; the pause menu's
# panel and buttons with no control showing through; the completion menu's title.
bay=(--region bay 0.50 0.66 0.56 0.69 f2d51a 60 0.3)
gas=(--region gas-pedal 0.80 0.14 0.83 0.2 408f40 40 0.6)
brake=(--region brake-pedal 0.68 0.12 0.75 0.16 a8302a 40 0.6)
brake_label=(--region brake-label 0.69 0.17 0.74 0.2 ffffff 60 0.05)
echo "-- bay: the yellow bay and the labelled controls seen from the chase camera"
check bay "${bay[@]}" "${gas[@]}" "${brake[@]}" "${brake_label[@]}"
echo "-- marks: the white road marks ahead on the main street, wider than the truck (their left ends beside it)"
check marks --region marks 0.44 0.5 0.46 0.55 f0f0ea 40 0.1 "${gas[@]}"
echo "-- pause: the menu, and nothing of the driving controls through it"
check pause --region info-text 0.4 0.45 0.7 0.55 ffffff 60 0.03
"$bin/imagecheck" "$shots/pause.png" --size 1280x720 "${gas[@]}" >/dev/null && fail "the gas pedal shows through the pause menu"
"$bin/imagecheck" "$shots/pause.png" --size 1280x720 --region options 0.40 0.88 0.44 0.96 767690 30 0.5 >/dev/null \
  && fail "the options button shows through the pause menu"
echo "-- complete: the level completion menu with its title"
check complete --region title 0.4 0.69 0.6 0.74 ffd933 60 0.05

if [ "$failed" -ne 0 ]; then echo "newcomer tests FAILED"; exit 1; fi
echo "newcomer tests passed"
