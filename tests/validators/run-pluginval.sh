#!/usr/bin/env bash
# Runs pluginval at strictness level 10, editor tests included, on a built
# VST 3 module or LV2 bundle on a virtual display, prints its whole report,
# and fails unless it ends in success.
#   run-pluginval.sh PLUGINVAL PLUGIN
# Without pluginval the test is skipped, unless LUMAIRE_REQUIRE_VALIDATORS is
# set, as it is under .ci/run.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/../host-tools.sh"

pluginval="$1"
plugin="$2"

[ -x "$pluginval" ] || missing_validator "No pluginval at $pluginval (set LUMAIRE_VALIDATOR_TOOLS_DIR or LUMAIRE_PLUGINVAL)"
use_scratch_home

status=0
report=$(xvfb-run -a "$pluginval" --strictness-level 10 --validate "$plugin" --timeout-ms 600000 2>&1) || status=$?
echo "$report"

if [ "$status" -ne 0 ] || [ "$(tail -n 1 <<< "$report")" != "SUCCESS" ]; then
  echo "pluginval found faults (exit status $status)"
  exit 1
fi
