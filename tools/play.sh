#!/usr/bin/env bash
# Sets up, builds and starts the game in a window. Only the game and the libraries it links
# are built: tools/test.sh builds the tests and benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release
cmake --build --preset release --target kolvaran
exec build/release/kolvaran "$@"
