#!/usr/bin/env bash
# Installs every Debian package Kolvaran needs to build, test and run. Safe to run again:
# packages already present are left alone.
#
# tools/setup.sh --web also installs the browser build's toolchain and headless browser, and
# fetches the Debian source packages of the libraries the browser build compiles itself into
# ${KOLVARAN_WEB_CACHE:-$HOME/.cache/kolvaran-web}/src (tools/web.sh builds them).
set -euo pipefail

web=0
case "${1:-}" in
  --web) web=1 ;;
  "") ;;
  *)
    echo "usage: tools/setup.sh [--web]" >&2
    exit 2
    ;;
esac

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
if [ "$web" -eq 1 ]; then
  # Emscripten (clang 14) for WebAssembly, dpkg-dev and patch for apt-get source, the browser
  # the web test drives, make for zlib's build and tclsh for SQLite's single-file source.
  packages+=(emscripten dpkg-dev patch chromium python3 make tcl)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@" # asks for a password when it needs one
  else
    echo "setup: this needs root or sudo: $*" >&2
    return 1
  fi
}

source_lists_enabled() {
  grep -qsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/*
}

# Debian's source lists, next to its binary ones, so apt-get source finds the libraries.
enable_source_lists() {
  local list=/etc/apt/sources.list.d/kolvaran-src.sources
  local binary=/etc/apt/sources.list.d/debian.sources
  if [ ! -f "$binary" ]; then
    echo "setup: $binary is missing; add a deb-src entry for the Debian archive by hand" >&2
    exit 1
  fi
  echo "setup: enabling Debian's source lists in $list"
  sed 's/^Types:.*/Types: deb-src/' "$binary" | as_root tee "$list" >/dev/null
  as_root apt-get update -qq
}

# Fetches one source package into the working folder. The archive mirror does not hold every
# version's files: a security update's may be missing while the release's are there, and a few
# packages are there only in unstable's version. So: the candidate version, then every other
# version the lists know, then unstable's (through lists of its own, so the system's apt still
# sees the release alone; its files are checked against unstable's index by apt).
fetch_source() {
  local pkg="$1" cache="$2" v
  apt-get source -qq "$pkg" >/dev/null 2>&1 && return 0
  for v in $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -ruV); do
    rm -rf ./*
    apt-get source -qq "$pkg=$v" >/dev/null 2>&1 && return 0
  done
  rm -rf ./*
  local apt_dir="$cache/apt-unstable"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian sid main" >"$apt_dir/sources.list"
  local opts=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o Dir::Etc::sourceparts=-
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir")
  apt-get "${opts[@]}" update -qq >/dev/null
  # The .dsc itself may be the missing file; the tarballs are enough to unpack by hand.
  apt-get "${opts[@]}" source -qq --download-only "$pkg" >/dev/null 2>&1 || true
  local orig debian
  orig=$(ls ./*.orig.tar.* 2>/dev/null | head -1)
  debian=$(ls ./*.debian.tar.* 2>/dev/null | head -1)
  [ -n "$orig" ] && [ -n "$debian" ] || return 1
  if ls ./*.dsc >/dev/null 2>&1 && dpkg-source -x ./*.dsc >/dev/null 2>&1; then
    return 0
  fi
  local dir="$pkg-unpacked"
  mkdir "$dir"
  tar -xf "$orig" -C "$dir" --strip-components=1
  tar -xf "$debian" -C "$dir"
  if [ -f "$dir/debian/patches/series" ]; then
    local patch
    while read -r patch _; do
      case "$patch" in "" | "#"*) continue ;; esac
      patch -d "$dir" -p1 -s <"$dir/debian/patches/$patch"
    done <"$dir/debian/patches/series"
  fi
}

# The source packages the browser build compiles, one folder each under $cache/src.
web_sources=(libsdl2 bullet recastnavigation freetype libpng1.6 zlib libjpeg-turbo sqlite3)
fetch_web_sources() {
  local cache="${KOLVARAN_WEB_CACHE:-$HOME/.cache/kolvaran-web}"
  mkdir -p "$cache/src"
  local needed=()
  for s in "${web_sources[@]}"; do
    [ -f "$cache/src/$s/FETCHED" ] || needed+=("$s")
  done
  [ ${#needed[@]} -eq 0 ] && return 0
  source_lists_enabled || enable_source_lists
  local failed=()
  for s in "${needed[@]}"; do
    echo "setup: fetching the Debian source of $s"
    rm -rf "${cache:?}/src/$s"
    mkdir -p "$cache/src/$s"
    if (cd "$cache/src/$s" && fetch_source "$s" "$cache"); then
      touch "$cache/src/$s/FETCHED"
    else
      failed+=("$s")
    fi
  done
  if [ ${#failed[@]} -ne 0 ]; then
    echo "setup: could not fetch the Debian source of ${failed[*]}" >&2
    exit 1
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: every package is installed"
  if [ "$web" -eq 1 ]; then
    fetch_web_sources
  fi
  exit 0
fi

if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null 2>&1; then
  echo "setup: these packages are missing and installing them needs root or sudo:" >&2
  echo "  ${missing[*]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
as_root apt-get update -qq
as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
if [ "$web" -eq 1 ]; then
  fetch_web_sources
fi
