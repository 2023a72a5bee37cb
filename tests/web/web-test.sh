#!/usr/bin/env bash
# The web build in headless Chromium (tests/web/browser-test.py): the page served from
# 127.0.0.1, the terms agreed, the company named and the way to Level1 walked by touch
# events, its first task played by touch, the page reloaded with Money and progress kept,
# Level1's controls on a phone held sideways, and the recorded task (level1-task1.txt)
# replayed in the web build with the desktop build's Money, progress keys and save-file
# sizes. The screenshots are kept in WEB_BUILD_DIR/screenshots/ for review.
#
#   tests/web/web-test.sh [BUILD_DIR] [WEB_BUILD_DIR]     (defaults: build, build-web)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
web="$(cd "${2:-$root/build-web}" && pwd)"
for need in "$build/bin/groundwork" "$web/groundwork.wasm" "$web/index.html" /usr/bin/python3 chromium; do
  command -v "$need" >/dev/null || [ -f "$need" ] || { echo "web-test: $need is missing" >&2; exit 2; }
done
work="$(mktemp -d)"
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The desktop build's replay of the recorded task, from an empty data folder.
"$build/bin/groundwork" --headless --input "$here/level1-task1.txt" --data-dir "$work/desktop" > "$work/desktop.log" 2>&1 ||
  { cat "$work/desktop.log"; echo "web-test: the desktop replay failed" >&2; exit 1; }

# The page and the recording it replays, served from a folder of their own on a free port.
mkdir -p "$work/site"
cp "$web"/index.html "$web"/groundwork* "$here/level1-task1.txt" "$work/site/"
GW_SERVE_QUIET=1 python3 "$root/scripts/serve-web.py" --port 0 "$work/site" > "$work/serve.log" 2>&1 &
server=$!
for _ in $(seq 50); do grep -q "served at" "$work/serve.log" && break; sleep 0.1; done
url="$(grep -o 'http://127.0.0.1:[0-9]*' "$work/serve.log" || true)"
[ -n "$url" ] || { cat "$work/serve.log"; echo "web-test: the server did not start" >&2; exit 1; }
cd "$here"
/usr/bin/python3 browser-test.py "$url" "$work/desktop" "$web/screenshots"
