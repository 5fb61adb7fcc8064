#!/usr/bin/env bash
# Installs what the build needs and is missing, then builds the interface and
# the native program into build/. Sourced by ./run and ./test.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build"

say() { printf '==> %s\n' "$*" >&2; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_apt_packages() {
  local wanted missing=()
  wanted=$(grep -v '^\s*#' "$ROOT/tools/apt-packages.txt" | awk 'NF{print $1}')
  for pkg in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    say "installing Debian packages: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

check_node() {
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    say "node and npm are missing: installing Debian's nodejs"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq nodejs npm >/dev/null
  fi
  local version
  version=$(node -p 'process.versions.node')
  if ! node -e 'const [a,b]=process.versions.node.split(".").map(Number); process.exit(a>20||(a===20&&b>=19)?0:1)'; then
    say "node $version is too old: the interface build needs node 20.19 or newer"
    exit 1
  fi
}

install_npm_packages() {
  local stamp="$ROOT/ui/node_modules/.package-lock.json"
  if [ ! -f "$stamp" ] || [ "$ROOT/ui/package-lock.json" -nt "$stamp" ]; then
    say "installing the interface's npm packages"
    (cd "$ROOT/ui" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

# ONNX Runtime for the on-device models: the library from the npm registry and
# the C API header from a Debian package, both checked against the pins of
# src/models/runtime/onnxruntime.pins. Verified copies are kept in a cache
# folder outside the tree, so a second build (or one without a network) reuses
# them; build/onnxruntime/ gets the copies that CMake and the tests use.
ORT_PINS="$ROOT/src/models/runtime/onnxruntime.pins"
ORT_CACHE="${MARROWLACE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/marrowlace}/onnxruntime"

ort_pin() { awk -F= -v key="$1" '$1 == key { print $2 }' "$ORT_PINS"; }

has_sha256() { [ -f "$1" ] && [ "$(sha256sum "$1" | cut -d' ' -f1)" = "$2" ]; }

# Puts a file in place in one rename, so that a build running beside this one
# never sees half of it.
place_file() {
  cp "$1" "$2.partial.$$"
  mv -f "$2.partial.$$" "$2"
}

# The library comes out of the package's tarball (npm pack runs no install
# script; the package's own script downloads other files and is never run).
fetch_onnxruntime_library() {
  local target="$1" sha="$2" tmp
  tmp=$(mktemp -d)
  say "fetching ONNX Runtime $(ort_pin version) from the npm package $(ort_pin npm_package)"
  (cd "$tmp" && npm pack "$(ort_pin npm_package)@$(ort_pin version)" --silent >/dev/null &&
    tar -xzf ./*.tgz "$(ort_pin library_path)")
  if ! has_sha256 "$tmp/$(ort_pin library_path)" "$sha"; then
    rm -rf "$tmp"
    say "the ONNX Runtime library from npm does not match its pin"
    return 1
  fi
  place_file "$tmp/$(ort_pin library_path)" "$target"
  rm -rf "$tmp"
}

# The header comes out of the Debian package, downloaded with a source list and
# apt state of its own; the machine's sources and package lists stay untouched.
fetch_onnxruntime_header() {
  local target="$1" sha="$2" tmp suite opts
  tmp=$(mktemp -d)
  chmod 755 "$tmp"
  suite=$(ort_pin header_suite)
  say "fetching the ONNX Runtime C API header from Debian $suite's $(ort_pin header_package)"
  mkdir -p "$tmp/lists/partial" "$tmp/cache/archives/partial" "$tmp/parts"
  echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main" \
    >"$tmp/sources.list"
  touch "$tmp/status"
  opts=(-o "Dir::Etc::SourceList=$tmp/sources.list" -o "Dir::Etc::SourceParts=$tmp/parts"
    -o "Dir::State=$tmp" -o "Dir::State::Lists=$tmp/lists" -o "Dir::State::status=$tmp/status"
    -o "Dir::Cache=$tmp/cache" -o "APT::Architectures=amd64" -o "Acquire::Languages=none"
    -o "APT::Sandbox::User=root")
  if ! (cd "$tmp" && apt-get "${opts[@]}" -qq update &&
    apt-get "${opts[@]}" -qq download "$(ort_pin header_package)=$(ort_pin header_package_version)" &&
    dpkg-deb -x ./*.deb extracted); then
    rm -rf "$tmp"
    say "could not download $(ort_pin header_package) from Debian $suite"
    return 1
  fi
  if ! has_sha256 "$tmp/extracted/usr/include/onnxruntime/onnxruntime_c_api.h" "$sha"; then
    rm -rf "$tmp"
    say "the ONNX Runtime header from Debian does not match its pin"
    return 1
  fi
  place_file "$tmp/extracted/usr/include/onnxruntime/onnxruntime_c_api.h" "$target"
  rm -rf "$tmp"
}

fetch_onnxruntime() {
  local cache="$ORT_CACHE/$(ort_pin version)" dest="$BUILD/onnxruntime"
  local lib_sha header_sha
  lib_sha=$(ort_pin library_sha256)
  header_sha=$(ort_pin header_sha256)
  mkdir -p "$cache" "$dest/lib" "$dest/include"
  has_sha256 "$cache/libonnxruntime.so.1" "$lib_sha" || fetch_onnxruntime_library "$cache/libonnxruntime.so.1" "$lib_sha"
  has_sha256 "$cache/onnxruntime_c_api.h" "$header_sha" || fetch_onnxruntime_header "$cache/onnxruntime_c_api.h" "$header_sha"
  cmp -s "$cache/libonnxruntime.so.1" "$dest/lib/libonnxruntime.so.1" ||
    place_file "$cache/libonnxruntime.so.1" "$dest/lib/libonnxruntime.so.1"
  cmp -s "$cache/onnxruntime_c_api.h" "$dest/include/onnxruntime_c_api.h" ||
    place_file "$cache/onnxruntime_c_api.h" "$dest/include/onnxruntime_c_api.h"
}

build_ui() {
  say "building the interface"
  (cd "$ROOT/ui" && npx tsc --noEmit -p . && npx vite build --logLevel warn)
}

build_native() {
  say "building the native program"
  local jobs
  jobs=$(nproc)
  if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$BUILD" -j "$jobs" | grep -vE '^\[[0-9]+/[0-9]+\] (Building|Linking)' || true
  test -x "$BUILD/marrowlace"
}

bootstrap() {
  install_apt_packages
  check_node
  install_npm_packages
  fetch_onnxruntime
  build_ui
  build_native
}
