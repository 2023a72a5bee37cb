#!/usr/bin/env bash
# A run of the window game is recorded and replayed headless: Level1 from its start menu with
# the gas held and the steering buttons pressed, in a virtual X display (software OpenGL),
# recorded with --record; the headless replay of that recording must end with the same digest
# (end state, preferences and save files) as the window run. Installs nothing.
#
#   tests/desktop/replay-test.sh [BUILD_DIR]     (default: build)
set -euo pipefail
source "$(dirname "$0")/desktop-lib.sh"

digest() { grep -o '^digest [0-9a-f]*' "$1" || echo "(no digest in $1)"; }

for dir in window replay; do
  mkdir -p "$work/data-$dir"
  printf '{"version": 1, "int": {"SteerID": 1}, "float": {}, "string": {}}\n' > "$work/data-$dir/prefs.json"
done
printf '%s\n' '10 touch began 0 @PlayButton' '12 touch ended 0' '40 touch began 1 @GasPedal' \
  '120 touch began 2 @SteerRightButton' '160 touch ended 2' '200 touch began 2 @SteerLeftButton' '230 touch ended 2' \
  '260 touch ended 1' > "$work/drive.txt"

echo "== window run, recorded"
xvfb-run -a -s "-screen 0 1280x720x24" "$bin/groundwork" --width 1280 --height 720 --mute --scene Level1 \
  --data-dir "$work/data-window" --input "$work/drive.txt" --frames 300 --screenshot "$work/drive.png" \
  --record "$work/recording.txt" --digest > "$work/window.txt"
cat "$work/window.txt"
echo "== headless replay"
"$bin/groundwork" --headless --data-dir "$work/data-replay" --input "$work/recording.txt" --digest > "$work/replay.txt"
cat "$work/replay.txt"

if [ "$(digest "$work/window.txt")" != "$(digest "$work/replay.txt")" ]; then
  echo "   -> FAILED: the headless replay ended elsewhere than the recorded window run"
  failed=1
fi
grep -q ' touch began 2 ' "$work/recording.txt" || { echo "   -> FAILED: the recording holds no steering"; failed=1; }
exit "$failed"
