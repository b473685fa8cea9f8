#!/usr/bin/env bash
# Configures (once) and builds the project in Release into ./build.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${LUMAIRE_BUILD_DIR:-build}"
JOBS="${LUMAIRE_JOBS:-$(nproc)}"

export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
fi
cmake --build "$BUILD_DIR" --parallel "$JOBS"
