#!/usr/bin/env bash
# Builds the engine and plug-in test suites with ThreadSanitizer in a build
# folder of their own and runs them; any data race fails the run. The tests
# that load a module into another program (Ardour, the validator, the
# framework's hosts) and the soak stay in the ordinary build.
#   tests/run-tsan.sh [GoogleTest arguments, e.g. --gtest_filter=ThreadSafety.*]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

BUILD_DIR="${LUMAIRE_TSAN_BUILD_DIR:-build-tsan}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMAIRE_TSAN=ON
fi
cmake --build "$BUILD_DIR" --target LumaireEngineTests LumairePluginTests --parallel "${LUMAIRE_JOBS:-$(nproc)}"

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
status=0
for suite in tests/LumaireEngineTests tests/plugin/LumairePluginTests; do
  "$BUILD_DIR/$suite" "$@" || status=1
done
exit "$status"
