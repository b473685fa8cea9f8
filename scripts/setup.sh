#!/usr/bin/env bash
# Installs everything the build needs on Debian 12: compilers and libraries from
# the system archive, and JUCE 8.0.6 from Debian's trixie source package,
# fetched through a private apt configuration so the system's sources stay as
# they are. Safe to run again: every step is skipped when its result exists.
set -euo pipefail

JUCE_VERSION="8.0.6+ds-2"
JUCE_ORIG="juce_8.0.6+ds.orig.tar.xz"
CACHE_DIR="${LUMAIRE_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/lumaire-verb}"
JUCE_DIR="$CACHE_DIR/JUCE-8.0.6"

PACKAGES=(
  g++ cmake ninja-build pkg-config xz-utils ca-certificates ccache
  libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev libxrandr-dev
  libxinerama-dev libxcursor-dev zlib1g-dev libpng-dev libjpeg-dev
  libgtest-dev libbenchmark-dev xvfb xauth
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
fetch_juce() {
  [ -f "$JUCE_DIR/CMakeLists.txt" ] && return 0
  local apt_root="$CACHE_DIR/apt"
  mkdir -p "$apt_root/lists/partial" "$apt_root/archives/partial" "$apt_root/etc/preferences.d" "$CACHE_DIR/src"
  echo "deb-src http://deb.debian.org/debian trixie main" > "$apt_root/etc/sources.list"
  : > "$apt_root/status"
  local opts=(
    -o "Dir::Etc::SourceList=$apt_root/etc/sources.list"
    -o "Dir::Etc::SourceParts=/dev/null"
    -o "Dir::Etc::Preferences=$apt_root/etc/preferences"
    -o "Dir::Etc::PreferencesParts=$apt_root/etc/preferences.d"
    -o "Dir::State=$apt_root"
    -o "Dir::State::Lists=$apt_root/lists"
    -o "Dir::State::status=$apt_root/status"
    -o "Dir::Cache=$apt_root"
    -o "Dir::Cache::Archives=$apt_root/archives"
    -o "APT::Sandbox::User=root"
  )
  echo "setup: fetching the JUCE source package $JUCE_VERSION"
  apt-get "${opts[@]}" update -qq
  (cd "$CACHE_DIR/src" && apt-get "${opts[@]}" source --download-only "juce=$JUCE_VERSION")
  local tmp="$CACHE_DIR/unpack.$$"
  rm -rf "$tmp" && mkdir -p "$tmp"
  tar -xJf "$CACHE_DIR/src/$JUCE_ORIG" -C "$tmp"
  local top
  top=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  rm -rf "$JUCE_DIR"
  mv "$top" "$JUCE_DIR"
  rm -rf "$tmp"
}

install_packages
fetch_juce
echo "setup: JUCE at $JUCE_DIR"
