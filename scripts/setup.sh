#!/usr/bin/env bash
# Installs everything the build needs on Debian 12: compilers and libraries from
# the system archive, and JUCE 8.0.6 from Debian's trixie source package,
# fetched through a private apt configuration so the system's sources stay as
# they are. The tests also need the VST 3 SDK's validator, built from trixie's
# vst3sdk source package the same way, and Ardour, which renders through the
# module headless. Safe to run again: every step is skipped when its result
# exists.
set -euo pipefail

JUCE_VERSION="8.0.6+ds-2"
JUCE_ORIG="juce_8.0.6+ds.orig.tar.xz"
CACHE_DIR="${LUMAIRE_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/lumaire-verb}"
JUCE_DIR="$CACHE_DIR/JUCE-8.0.6"
VST3_VALIDATOR="$CACHE_DIR/vst3-validator/validator"

PACKAGES=(
  g++ cmake ninja-build pkg-config xz-utils ca-certificates ccache
  libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev libxrandr-dev
  libxinerama-dev libxcursor-dev zlib1g-dev libpng-dev libjpeg-dev
  libgtest-dev libbenchmark-dev xvfb xauth
  ardour
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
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
private_apt() {
  local apt_root="$CACHE_DIR/apt"
  mkdir -p "$apt_root/lists/partial" "$apt_root/archives/partial" "$apt_root/etc/preferences.d"
  echo "deb-src http://deb.debian.org/debian trixie main" > "$apt_root/etc/sources.list"
  : > "$apt_root/status"
  apt-get \
    -o "Dir::Etc::SourceList=$apt_root/etc/sources.list" \
    -o "Dir::Etc::SourceParts=/dev/null" \
    -o "Dir::Etc::Preferences=$apt_root/etc/preferences" \
    -o "Dir::Etc::PreferencesParts=$apt_root/etc/preferences.d" \
    -o "Dir::State=$apt_root" \
    -o "Dir::State::Lists=$apt_root/lists" \
    -o "Dir::State::status=$apt_root/status" \
    -o "Dir::Cache=$apt_root" \
    -o "Dir::Cache::Archives=$apt_root/archives" \
    -o "APT::Sandbox::User=root" \
    "$@"
}

fetch_juce() {
  [ -f "$JUCE_DIR/CMakeLists.txt" ] && return 0
  mkdir -p "$CACHE_DIR/src"
  echo "setup: fetching the JUCE source package $JUCE_VERSION"
  private_apt update -qq
  (cd "$CACHE_DIR/src" && private_apt source --download-only "juce=$JUCE_VERSION")
  local tmp="$CACHE_DIR/unpack.$$"
  rm -rf "$tmp" && mkdir -p "$tmp"
  tar -xJf "$CACHE_DIR/src/$JUCE_ORIG" -C "$tmp"
  local top
  top=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)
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
  private_apt update -qq
  (cd "$src" && private_apt source --download-only --tar-only vst3sdk)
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
  cmake -S "$(dirname "$0")/../tools/vst3-validator" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DVST3_SDK_DIR="$sdk" > /dev/null
  cmake --build "$build" --target validator --parallel "${LUMAIRE_JOBS:-$(nproc)}" > /dev/null
  mkdir -p "$(dirname "$VST3_VALIDATOR")"
  cp "$build/bin/Release/validator" "$VST3_VALIDATOR"
  rm -rf "$sdk" "$build"
}

install_packages
fetch_juce
build_vst3_validator
echo "setup: JUCE at $JUCE_DIR"
echo "setup: VST 3 validator at $VST3_VALIDATOR"
