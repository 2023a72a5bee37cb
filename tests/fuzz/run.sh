#!/usr/bin/env bash
# Builds the fuzz preset and runs each libFuzzer target for the given seconds (default 30):
#   fuzz_savefile  the save-file decoders, seeded with tests/fixtures/saves/*.dat
#   fuzz_prefs     the preferences decoder, seeded with tests/fuzz/prefs-seeds/
#   fuzz_scene     the scene and template loader, seeded with tests/fuzz/scene-seeds/
# Crashing inputs and the logs of -jobs runs are kept in build-fuzz/fuzz-artifacts/.
#
#   tests/fuzz/run.sh [seconds] [savefile|prefs|scene ...]
#
# GW_FUZZ_CORPUS=DIR keeps each target's corpus in DIR/<target> across runs (seeded on each
# run); without it a temporary corpus is used and removed. Extra libFuzzer options can be
# given in GW_FUZZ_ARGS, e.g. GW_FUZZ_ARGS="-jobs=8 -workers=8".
set -euo pipefail

seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(savefile prefs scene)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

declare -A seeds=(
  [savefile]="$root/tests/fixtures/saves/*.dat"
  [prefs]="$root/tests/fuzz/prefs-seeds/*"
  [scene]="$root/tests/fuzz/scene-seeds/*"
)
declare -A max_len=([savefile]=4096 [prefs]=4096 [scene]=8192)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/gw-fuzz-corpus.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

cd "$root"
cmake --preset fuzz >/dev/null
for target in "${targets[@]}"; do
  [ -n "${seeds[$target]:-}" ] || { echo "run.sh: unknown fuzz target '$target'" >&2; exit 2; }
  cmake --build --preset fuzz --target "fuzz_$target"
done

artifacts=$root/build-fuzz/fuzz-artifacts
mkdir -p "$artifacts"
for target in "${targets[@]}"; do
  if [ -n "${GW_FUZZ_CORPUS:-}" ]; then
    corpus=$GW_FUZZ_CORPUS/$target
  else
    corpus=$scratch/$target
  fi
  mkdir -p "$corpus"
  # Copies, so that the fuzzer never writes into the seeds.
  # shellcheck disable=SC2086  # the seed pattern is meant to expand
  install -m 0644 ${seeds[$target]} "$corpus/"
  echo "== fuzz_$target for $seconds s"
  # -jobs puts its fuzz-<n>.log files in the current folder.
  # shellcheck disable=SC2086  # GW_FUZZ_ARGS is a list of options
  (cd "$artifacts" && "$root/build-fuzz/bin/fuzz_$target" \
    -max_total_time="$seconds" -max_len="${max_len[$target]}" -timeout=10 -print_final_stats=1 \
    -dict="$root/tests/fuzz/$target.dict" -artifact_prefix="$artifacts/$target-" \
    ${GW_FUZZ_ARGS:-} "$corpus")
done
