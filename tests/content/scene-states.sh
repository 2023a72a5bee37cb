#!/usr/bin/env bash
# The state of every shipped scene one frame after it loads, pinned: for each scene of
# content/build.json and the machine yard, `groundwork --headless --scene S --frames 1
# --dump-state` must hash to the value in scene-states.txt beside this script. A change to a
# scene, a template or a base scene that was not meant to move anything fails here, naming
# the scene.
#
# An edit meant to change a level: check it (play it, look at it), then pin the new states
# with `tests/content/scene-states.sh build --update` and commit scene-states.txt with the
# edit. To see what moved, dump the scene before and after the edit and diff the two files.
#
#   tests/content/scene-states.sh BUILD_DIR [--update]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
bin="$(cd "${1:?usage: scene-states.sh BUILD_DIR [--update]}" && pwd)/bin/groundwork"
update="${2:-}"
pins="$here/scene-states.txt"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The build list's scene names (values of {"0": "MainMenu", ...}), then the yard, which no
# build index names.
scenes="$(tr ',{}' '\n\n\n' < "$root/content/build.json" | sed -n 's/^[^:]*: *"\([^"]*\)".*/\1/p') MachineYard"

failed=0
: > "$work/states.txt"
for scene in $scenes; do
  dump="$work/$scene.json"
  if ! "$bin" --headless --content-dir "$root/content" --data-dir "$work/data-$scene" --scene "$scene" \
      --frames 1 --dump-state "$dump" > "$work/$scene.log" 2>&1; then
    echo "$scene: the run failed:" >&2
    tail -n 5 "$work/$scene.log" >&2
    failed=1
    continue
  fi
  echo "$scene $(sha256sum "$dump" | cut -d' ' -f1)" >> "$work/states.txt"
done
[ "$failed" = 0 ] || exit 1

if [ "$update" = "--update" ]; then
  cp "$work/states.txt" "$pins"
  echo "pinned $(wc -l < "$pins") scene states in ${pins#"$root"/}"
  exit 0
fi
while read -r scene hash; do
  pinned="$(awk -v s="$scene" '$1 == s { print $2 }' "$pins")"
  if [ -z "$pinned" ]; then
    echo "$scene: no pinned state in ${pins#"$root"/} (pin it with --update)" >&2
    failed=1
  elif [ "$pinned" != "$hash" ]; then
    echo "$scene: the state one frame after loading differs from the pinned one." >&2
    echo "  If the edit was meant to change it, run: tests/content/scene-states.sh build --update" >&2
    failed=1
  fi
done < "$work/states.txt"
[ "$failed" = 0 ] && echo "$(wc -l < "$work/states.txt") scene states match ${pins#"$root"/}"
exit "$failed"
