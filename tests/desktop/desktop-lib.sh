# Shared by the desktop check scripts (tests/desktop/*-test.sh): source it after `set -euo
# pipefail` with the build directory as $1. Sets root, build, bin, a work folder removed on
# exit, failed=0, and the fail and check functions.

here="$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
bin="$build/bin"
for tool in xvfb-run "$bin/groundwork" "$bin/imagecheck"; do
  command -v "$tool" >/dev/null || { echo "$(basename "$0" .sh): $tool is missing" >&2; exit 2; }
done
# The texts are checked in English, whatever the machine's locale.
export LC_ALL=C.UTF-8
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
fail() { failed=1; echo "   -> FAILED: $*"; }

# check NAME EXPECT ARGS...: runs imagecheck on $work/NAME.png; EXPECT is pass or fail.
check() {
  local name="$1" expect="$2"; shift 2
  local status=0
  "$bin/imagecheck" "$work/$name.png" --size 1280x720 "$@" | sed 's/^/   /' || status=$?
  if [ "$expect" = pass ] && [ "$status" -ne 0 ]; then failed=1; echo "   -> FAILED: $name"; fi
  if [ "$expect" = fail ] && [ "$status" -ne 1 ]; then failed=1; echo "   -> FAILED: $name should not pass these checks"; fi
}
