#!/usr/bin/env bash
# Installs everything the build needs on Debian 12: compilers and libraries from
# the system archive, and JUCE (the version in
# source/framework-internals/framework-version.txt) from Debian's trixie
# source package,
# fetched through a private apt configuration so the system's sources stay as
# they are; that configuration takes trixie from the Debian archive (or
# mirror) that the machine's own sources name (scripts/debian-archive.sh).
# Safe to run again: every step is skipped when its result exists.
#
#   scripts/setup.sh               what the plug-in's build needs, and the
#                                  project's patches to JUCE
#                                  (source/framework-internals/patches)
#   scripts/setup.sh --test-tools  also what the test suite runs: the VST 3
#                                  SDK's validator, built from trixie's vst3sdk
#                                  source package the same private way,
#                                  Ardour, which renders through the module,
#                                  Qtractor, whose scanner loads the CLAP
#                                  module, dpf-source, whose CLAP headers
#                                  cross-check the module's own declarations,
#                                  lilv-utils, which lists the LV2 bundle,
#                                  lv2-dev with sordi, whose lv2_validate
#                                  checks the bundle's Turtle,
#                                  the libraries the given pluginval
#                                  build loads, and openbox, xdotool,
#                                  x11-utils, jackd2 and xsettingsd (a
#                                  desktop's scale) for the host
#                                  scenarios in tests/hosts/, with jalv
#                                  (and libqt5x11extras5, which jalv.qt5's
#                                  X11 wrapper loads) among their hosts,
#                                  lintian, which checks the Debian package,
#                                  and debootstrap, which makes the Debian 12
#                                  and 13 roots the package is installed in
#   scripts/setup.sh --fuzz        also clang with its sanitizer and libFuzzer
#                                  runtimes, for fuzz/run-fuzzers.sh
#   scripts/setup.sh --bench-tools also the peer that lumaire-instance-cost
#                                  measures the plug-in's instances against:
#                                  Debian's DPF-built LV2 plug-ins
set -euo pipefail

WITH_TEST_TOOLS=0
WITH_FUZZ_TOOLS=0
WITH_BENCH_TOOLS=0
for option in "$@"; do
  case "$option" in
    --test-tools) WITH_TEST_TOOLS=1 ;;
    --fuzz) WITH_FUZZ_TOOLS=1 ;;
    --bench-tools) WITH_BENCH_TOOLS=1 ;;
    *) echo "usage: scripts/setup.sh [--test-tools] [--fuzz] [--bench-tools]" >&2; exit 2 ;;
  esac
done

SCRIPTS_DIR=$(dirname "$(realpath "$0")")
JUCE_UPSTREAM_VERSION=$(<"$SCRIPTS_DIR/../source/framework-internals/framework-version.txt")
CACHE_DIR="${LUMAIRE_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/lumaire-verb}"
JUCE_DIR="${LUMAIRE_JUCE_DIR:-$CACHE_DIR/JUCE-$JUCE_UPSTREAM_VERSION}"
VST3_VALIDATOR="$CACHE_DIR/vst3-validator/validator"
JUCE_PATCH_DIR="$(realpath "$SCRIPTS_DIR/../source/framework-internals/patches")"

PACKAGES=(
  g++ cmake ninja-build pkg-config xz-utils ca-certificates ccache
  libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev libxrandr-dev
  libxinerama-dev libxcursor-dev zlib1g-dev libpng-dev
  libgtest-dev xvfb xauth dpkg-dev fonts-liberation2 patch
)
TEST_PACKAGES=(
  ardour dpf-source qtractor lilv-utils lv2file lv2-dev sordi
  zlib1g libpng16-16 libjpeg62-turbo libasound2 libfontconfig1 libfreetype6
  libx11-6 libxext6 libxrandr2 libxinerama1 libxcursor1 libxss1
  openbox xdotool x11-utils jackd2 xsettingsd jalv libqt5x11extras5
  lintian debootstrap
)
FUZZ_PACKAGES=(
  clang libclang-rt-dev
)
BENCH_PACKAGES=(
  dpf-plugins-lv2
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "setup: installing packages needs root; run this as root or install sudo" >&2
    exit 1
  fi
}

install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# A private apt tree: its own sources list, state and cache, so that
# `apt-get source` can reach trixie without touching /etc/apt.
APT_ROOT="$CACHE_DIR/apt"
PRIVATE_APT_OPTIONS=(
  -o "Dir::Etc::SourceList=$APT_ROOT/etc/sources.list"
  -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::Etc::Preferences=$APT_ROOT/etc/preferences"
  -o "Dir::Etc::PreferencesParts=$APT_ROOT/etc/preferences.d"
  -o "Dir::State=$APT_ROOT"
  -o "Dir::State::Lists=$APT_ROOT/lists"
  -o "Dir::State::status=$APT_ROOT/status"
  -o "Dir::Cache=$APT_ROOT"
  -o "Dir::Cache::Archives=$APT_ROOT/archives"
  -o "APT::Sandbox::User=root"
)

# The Debian archive the machine's own apt installs from; the machine's
# package lists are read once more after an update when they name none yet.
machine_debian_archive() {
  "$SCRIPTS_DIR/debian-archive.sh" 2>/dev/null && return 0
  as_root apt-get update -qq >&2
  "$SCRIPTS_DIR/debian-archive.sh"
}

prepare_private_apt() {
  mkdir -p "$APT_ROOT/lists/partial" "$APT_ROOT/archives/partial" "$APT_ROOT/etc/preferences.d" "$CACHE_DIR/src"
  local archive
  archive=$(machine_debian_archive) || exit 1
  echo "deb-src $archive trixie main" > "$APT_ROOT/etc/sources.list"
  [ -f "$APT_ROOT/status" ] || : > "$APT_ROOT/status"
  apt-get "${PRIVATE_APT_OPTIONS[@]}" update -qq
}

# Every version of the juce source package that trixie offers, one a line.
offered_juce_versions() {
  apt-cache "${PRIVATE_APT_OPTIONS[@]}" showsrc juce 2>/dev/null | sed -n 's/^Version: //p' | sort -uV
}

fail_juce() {
  cat >&2 <<MSG
setup: $1
  The build needs JUCE $JUCE_UPSTREAM_VERSION, taken from Debian's trixie source package
  juce (versions offered there: ${2:-none found}). To build against a JUCE
  $JUCE_UPSTREAM_VERSION tree of your own, set LUMAIRE_JUCE_DIR=/path/to/JUCE.
MSG
  exit 1
}

fetch_juce() {
  [ -f "$JUCE_DIR/CMakeLists.txt" ] && return 0
  if [ -n "${LUMAIRE_JUCE_DIR:-}" ]; then
    echo "setup: LUMAIRE_JUCE_DIR=$LUMAIRE_JUCE_DIR holds no JUCE tree (no CMakeLists.txt there)" >&2
    exit 1
  fi
  prepare_private_apt || fail_juce "could not read Debian's trixie source index (network?)"

  # The archive keeps only the newest Debian revision of a package, so any
  # revision of the wanted upstream version is taken.
  local offered revision
  offered=$(offered_juce_versions)
  revision=$(grep -E "^([0-9]+:)?${JUCE_UPSTREAM_VERSION//./\\.}([+~-]|$)" <<<"$offered" | tail -n 1 || true)
  [ -n "$revision" ] || fail_juce "no JUCE $JUCE_UPSTREAM_VERSION source package found" "$(tr '\n' ' ' <<<"$offered")"

  echo "setup: fetching the JUCE source package $revision"
  (cd "$CACHE_DIR/src" && apt-get "${PRIVATE_APT_OPTIONS[@]}" source --download-only "juce=$revision") ||
    fail_juce "downloading juce $revision failed" "$(tr '\n' ' ' <<<"$offered")"

  local orig
  orig=$(find "$CACHE_DIR/src" -maxdepth 1 -name "juce_${JUCE_UPSTREAM_VERSION}*.orig.tar.*" | sort | tail -n 1)
  [ -n "$orig" ] || fail_juce "the juce $revision download holds no upstream tarball" "$revision"

  local tmp="$CACHE_DIR/unpack.$$"
  rm -rf "$tmp" && mkdir -p "$tmp"
  tar -xf "$orig" -C "$tmp"
  local top
  top=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  if ! grep -q "project(JUCE VERSION ${JUCE_UPSTREAM_VERSION} " "$top/CMakeLists.txt" 2>/dev/null; then
    rm -rf "$tmp"
    fail_juce "the unpacked juce $revision is not JUCE $JUCE_UPSTREAM_VERSION" "$revision"
  fi
  rm -rf "$JUCE_DIR"
  mv "$top" "$JUCE_DIR"
  rm -rf "$tmp"
}

# The SDK's validator, from whatever vst3sdk revision trixie offers. Only the
# upstream tarballs are needed (apt checks each against the signed index); the
# package splits the SDK into one tarball per folder of the SDK tree. Only the
# validator binary is kept.
build_vst3_validator() {
  [ -x "$VST3_VALIDATOR" ] && return 0
  local src="$CACHE_DIR/src/vst3sdk" sdk="$CACHE_DIR/vst3sdk.$$" build="$CACHE_DIR/vst3-validator-build.$$"
  echo "setup: fetching the vst3sdk source package and building its validator"
  rm -rf "$src" && mkdir -p "$src"
  prepare_private_apt
  (cd "$src" && apt-get "${PRIVATE_APT_OPTIONS[@]}" source --download-only --tar-only vst3sdk)
  rm -rf "$sdk" && mkdir -p "$sdk"
  local tarball component folder
  for tarball in "$src"/vst3sdk_*.orig*.tar.*; do
    component=$(basename "$tarball" | sed -n 's/.*\.orig-\([a-z0-9-]*\)\.tar\..*/\1/p')
    case "$component" in
      "") folder="" ;;
      public-sdk) folder="public.sdk" ;;
      vstgui4) continue ;;
      *) folder="$component" ;;
    esac
    mkdir -p "$sdk/$folder"
    tar -xf "$tarball" -C "$sdk/$folder" --strip-components=1
  done
  cmake -S "$SCRIPTS_DIR/../tools/vst3-validator" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DVST3_SDK_DIR="$sdk" > /dev/null
  cmake --build "$build" --target validator --parallel "${LUMAIRE_JOBS:-$(nproc)}" > /dev/null
  mkdir -p "$(dirname "$VST3_VALIDATOR")"
  cp "$build/bin/Release/validator" "$VST3_VALIDATOR"
  rm -rf "$sdk" "$build"
}

# The project's own fixes to the framework, in JUCE_PATCH_DIR. Each is applied
# to the fetched tree once: one already in the tree is left alone, one that
# neither applies cleanly nor is already there stops the setup, so a build
# never runs on a tree that lacks a fix.
apply_juce_patches() {
  local patch name
  for patch in "$JUCE_PATCH_DIR"/*.patch; do
    [ -e "$patch" ] || continue
    name=$(basename "$patch")
    if patch -d "$JUCE_DIR" -p1 -R -f -s --dry-run < "$patch" > /dev/null 2>&1; then
      continue
    fi
    if ! patch -d "$JUCE_DIR" -p1 -f -s --dry-run < "$patch" > /dev/null 2>&1; then
      echo "setup: $JUCE_PATCH_DIR/$name does not apply to $JUCE_DIR (not JUCE $JUCE_UPSTREAM_VERSION as fetched?)" >&2
      exit 1
    fi
    patch -d "$JUCE_DIR" -p1 -f -s --no-backup-if-mismatch < "$patch"
    echo "setup: applied $JUCE_PATCH_DIR/$name"
  done
}

install_packages "${PACKAGES[@]}"
fetch_juce
apply_juce_patches
echo "setup: JUCE at $JUCE_DIR"
if [ "$WITH_TEST_TOOLS" -eq 1 ]; then
  install_packages "${TEST_PACKAGES[@]}"
  build_vst3_validator
  echo "setup: VST 3 validator at $VST3_VALIDATOR"
fi
if [ "$WITH_FUZZ_TOOLS" -eq 1 ]; then
  install_packages "${FUZZ_PACKAGES[@]}"
fi
if [ "$WITH_BENCH_TOOLS" -eq 1 ]; then
  install_packages "${BENCH_PACKAGES[@]}"
fi
