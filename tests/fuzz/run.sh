#!/usr/bin/env bash
# Builds the fuzz preset and runs fuzz_savefile for the given seconds (default 30), seeded
# with the save-file fixtures. Crashing inputs and the logs of -jobs runs are kept in
# build-fuzz/fuzz-artifacts/.
#
#   tests/fuzz/run.sh [seconds]
#
# GW_FUZZ_CORPUS=DIR keeps the corpus in DIR across runs (seeded with the fixtures on each
# run); without it a temporary corpus is used and removed. Extra libFuzzer options can be
# given in GW_FUZZ_ARGS, e.g. GW_FUZZ_ARGS="-jobs=8 -workers=8".
set -euo pipefail

seconds=${1:-30}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
fixtures=${GW_FIXTURES_DIR:-$root/../shared/fixtures}/saves

if [ -n "${GW_FUZZ_CORPUS:-}" ]; then
  mkdir -p "$GW_FUZZ_CORPUS"
  corpus=$(cd "$GW_FUZZ_CORPUS" && pwd)
else
  corpus=$(mktemp -d "${TMPDIR:-/tmp}/gw-fuzz-corpus.XXXXXX")
  trap 'rm -rf "$corpus"' EXIT
fi
# Copies, so that the fuzzer never writes into the shared fixtures.
install -m 0644 "$fixtures"/*.dat "$corpus/"

cd "$root"
# GW_WERROR=ON (set by ./test, which CI runs) makes compiler warnings errors.
cmake --preset fuzz ${GW_WERROR:+-DGW_WERROR=$GW_WERROR} >/dev/null
cmake --build --preset fuzz --target fuzz_savefile

artifacts=$root/build-fuzz/fuzz-artifacts
mkdir -p "$artifacts"
cd "$artifacts"  # where -jobs puts its fuzz-<n>.log files
# shellcheck disable=SC2086  # GW_FUZZ_ARGS is a list of options
"$root/build-fuzz/bin/fuzz_savefile" \
  -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 \
  -dict="$root/tests/fuzz/savefile.dict" -artifact_prefix="$artifacts/" \
  ${GW_FUZZ_ARGS:-} "$corpus"
