#!/usr/bin/env bash
# Installs dependencies, builds, and runs the whole test suite through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --test-tools
bash scripts/build.sh

BUILD_DIR="${LUMAIRE_BUILD_DIR:-build}"
# setup.sh has installed the VST 3 SDK's validator and the hosts, and the
# community's validators are given beside the project: their tests must run,
# not skip.
export LUMAIRE_REQUIRE_HOST_TOOLS=1
cd "$BUILD_DIR"
status=0
ctest --output-on-failure --timeout 900 -j "${LUMAIRE_JOBS:-$(nproc)}" --label-exclude validator || status=$?
# The validators' whole reports belong in the log, whether they pass or not.
ctest --verbose --timeout 900 --label-regex validator || status=$?
exit "$status"
