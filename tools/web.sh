#!/usr/bin/env bash
# Builds Kolvaran for the browser (WebAssembly and WebGL 2) and serves it on a loopback port.
#
#   tools/web.sh [--port PORT] [--libs-only] [--test]
#
# The libraries are built once, from Debian's source packages, into
# ${KOLVARAN_WEB_CACHE:-$HOME/.cache/kolvaran-web}/prefix (READY there once all are in); the game
# builds with the CMake preset "web" into build/web. Without --test the page is served until
# Ctrl-C; with --test the browser test runs against it and its status is the exit status.
set -euo pipefail
cd "$(dirname "$0")/.."

port=8023
libs_only=0
test=0
while [ $# -gt 0 ]; do
  case "$1" in
    --port)
      port="$2"
      shift
      ;;
    --libs-only) libs_only=1 ;;
    --test) test=1 ;;
    *)
      echo "usage: tools/web.sh [--port PORT] [--libs-only] [--test]" >&2
      exit 2
      ;;
  esac
  shift
done

tools/setup.sh --web

export KOLVARAN_WEB_CACHE="${KOLVARAN_WEB_CACHE:-$HOME/.cache/kolvaran-web}"
cache="$KOLVARAN_WEB_CACHE"
prefix="$cache/prefix"
jobs="${KOLVARAN_WEB_JOBS:-$(nproc)}"
# Debian's emcc runs its JavaScript tools with the system's Node.js, which finds the modules
# Debian packages for it (acorn, terser, ...) only through NODE_PATH.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

start=$(date +%s)
tools/web_libs.sh "$cache" "$jobs"
libs_done=$(date +%s)
echo "web: libraries ready in $((libs_done - start)) s ($prefix)"
[ "$libs_only" -eq 1 ] && exit 0

cmake --preset web
cmake --build --preset web -j "$jobs"
game_done=$(date +%s)
echo "web: game built in $((game_done - libs_done)) s (build/web/index.html)"
# What a browser downloads, compressed as a server sends it.
total=0
for f in build/web/index.html build/web/index.js build/web/index.wasm build/web/index.data; do
  total=$((total + $(gzip -9c "$f" | wc -c)))
done
echo "web: download $((total / 1024)) KiB with gzip"

server=(python3 tools/web_serve.py --root build/web --port "$port")
url="http://127.0.0.1:$port/"

if [ "$test" -eq 0 ]; then
  echo "web: serving $url (Ctrl-C stops)"
  exec "${server[@]}"
fi

"${server[@]}" >"build/web-serve.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  curl -sf -o /dev/null "$url" && break
  sleep 0.1
done
echo "web: serving $url"
status=0
python3 tools/web_test.py --url "$url" || status=$?
echo "web: served $url; browser test exit status $status; $(($(date +%s) - start)) s in all"
exit "$status"
