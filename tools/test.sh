#!/usr/bin/env bash
# Sets up, checks the formatting, builds everything and runs every test (what CI runs).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/check_format.sh
cmake --preset debug
cmake --build --preset debug
ctest --preset debug
# A short fuzzing run of the feed reader and the picture decoder (KOLVARAN_FUZZ_SECONDS=0 skips).
if [ "${KOLVARAN_FUZZ_SECONDS:-15}" != "0" ]; then
  tools/fuzz.sh "${KOLVARAN_FUZZ_SECONDS:-15}"
fi
