#!/usr/bin/env bash
# Configures and builds the project in Release into ./build (or $LUMAIRE_BUILD_DIR).
#
#   scripts/build.sh [-DOPTION=VALUE ...] [--target NAME ...]
#
# The build folder is configured on the first run and again whenever options
# are given, so an option added later always takes effect. Without --target
# everything is built.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${LUMAIRE_BUILD_DIR:-build}"
JOBS="${LUMAIRE_JOBS:-$(nproc)}"

export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

options=()
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --target)
      [ $# -ge 2 ] || { echo "build: --target needs a name" >&2; exit 2; }
      targets+=(--target "$2"); shift 2 ;;
    *)
      options+=("$1"); shift ;;
  esac
done

if [ ! -f "$BUILD_DIR/build.ninja" ] || [ ${#options[@]} -gt 0 ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release ${options[@]+"${options[@]}"}
fi
cmake --build "$BUILD_DIR" --parallel "$JOBS" ${targets[@]+"${targets[@]}"}
