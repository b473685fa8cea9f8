#!/usr/bin/env bash
# Installs dependencies, builds, and runs the whole test suite through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --test-tools
bash scripts/build.sh

BUILD_DIR="${LUMAIRE_BUILD_DIR:-build}"
# setup.sh has installed the VST 3 SDK's validator and the hosts: their tests
# must run, not skip.
export LUMAIRE_REQUIRE_HOST_TOOLS=1
cd "$BUILD_DIR"

# The community's validators are given ready-built beside the project
# (docs/building.md), which a plain clone lacks: there their tests skip, and
# the run says so once at its end. .ci/run requires them
# (LUMAIRE_REQUIRE_VALIDATORS).
missing_validators=()
for tool in LUMAIRE_CLAP_VALIDATOR LUMAIRE_PLUGINVAL; do
  path=$(sed -n "s/^$tool:FILEPATH=//p" CMakeCache.txt)
  [ -x "$path" ] || missing_validators+=("$path")
done

status=0
ctest --output-on-failure --timeout 900 -j "${LUMAIRE_JOBS:-$(nproc)}" --label-exclude validator || status=$?
# The validators' whole reports belong in the log, whether they pass or not.
ctest --verbose --timeout 900 --label-regex validator || status=$?
if [ ${#missing_validators[@]} -gt 0 ] && [ -z "${LUMAIRE_REQUIRE_VALIDATORS:-}" ]; then
  echo "Validators skipped (ClapValidator, PluginvalVst3, PluginvalLv2): not found at ${missing_validators[*]}. To run them, put clap-validator/clap-validator and pluginval/pluginval in ../shared/tools beside the project (or configure with -DLUMAIRE_CLAP_VALIDATOR=... -DLUMAIRE_PLUGINVAL=...) and run ./scripts/test.sh again."
fi
exit "$status"
