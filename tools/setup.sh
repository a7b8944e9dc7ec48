#!/usr/bin/env bash
# Installs every Debian package Kolvaran needs to build, test and run. Safe to run again:
# packages already present are left alone.
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build pkg-config clang-format
  # engine layer
  libsdl2-dev libepoxy-dev libglm-dev libbullet-dev librecast-dev
  libfreetype-dev libfontconfig-dev fonts-wqy-microhei
  libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev libturbojpeg0-dev libpng-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libssl-dev
  # the fuzz targets (clang's libFuzzer)
  clang libclang-rt-14-dev
  xvfb xauth libgl1-mesa-dri libegl-mesa0 libgles2 mesa-utils
  # making the sound assets and the story voices
  sox espeak-ng
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: every package is installed"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo) # asks for a password when it needs one
else
  echo "setup: these packages are missing and installing them needs root or sudo:" >&2
  echo "  ${missing[*]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
