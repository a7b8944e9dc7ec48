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
# The browser test, where the browser and the browser build's libraries are (tools/web.sh builds
# them once; it runs the test always with --test).
if command -v chromium >/dev/null 2>&1 &&
  [ -f "${KOLVARAN_WEB_CACHE:-$HOME/.cache/kolvaran-web}/prefix/READY" ]; then
  tools/web.sh --test
else
  echo "test: browser test skipped (no chromium or no WebAssembly libraries; tools/web.sh --test runs it)"
fi
