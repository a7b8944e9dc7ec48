#!/usr/bin/env bash
# Sets up, builds and runs every test (what CI runs).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset debug
cmake --build --preset debug
ctest --preset debug
