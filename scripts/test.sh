#!/usr/bin/env bash
# Installs dependencies, builds, and runs the whole test suite through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --test-tools
bash scripts/build.sh

BUILD_DIR="${LUMAIRE_BUILD_DIR:-build}"
# setup.sh has installed the validator and Ardour: their tests must run, not skip.
export LUMAIRE_REQUIRE_HOST_TOOLS=1
cd "$BUILD_DIR"
ctest --output-on-failure --timeout 900 -j "${LUMAIRE_JOBS:-$(nproc)}"
