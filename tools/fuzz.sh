#!/usr/bin/env bash
# Builds the fuzz targets (the promotion feed reader, the picture decoder) with clang's
# libFuzzer and AddressSanitizer, and runs each for a short time: `tools/fuzz.sh [SECONDS]`
# (20 by default). Seeds are the bundled feed and its pictures; findings go to build/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed; skipped"
  exit 0
fi
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKOLVARAN_FUZZ=ON -DKOLVARAN_BENCH=OFF >/dev/null
cmake --build build/fuzz --target fuzz_feed_reader fuzz_picture_decoder -- -j"${FUZZ_JOBS:-6}"

run() {
  local target="$1" max_len="$2"
  shift 2
  local corpus="build/fuzz/corpus/$target"
  mkdir -p "$corpus"
  cp "$@" "$corpus/"
  echo "fuzz: $target for ${seconds}s"
  (cd build/fuzz && "./tests/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len="$max_len" \
    -rss_limit_mb=2048 -print_final_stats=1 "corpus/$target" 2>&1 | tail -n 12)
}
run feed_reader 65536 assets/feed/*.json
run picture_decoder 262144 assets/feed/pictures/*.png
