#!/usr/bin/env bash
# Runs the VST 3 SDK's validator in extensive mode on the built bundle and
# fails unless it reports no failed test.
#   run-vst3-validator.sh VALIDATOR BUNDLE
# Without the validator (scripts/setup.sh builds it) the test is skipped,
# unless LUMAIRE_REQUIRE_HOST_TOOLS is set, as it is in CI.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/../host-tools.sh"

validator="$1"
bundle="$2"

[ -x "$validator" ] || missing_host_tool "No VST 3 validator at $validator: run scripts/setup.sh --test-tools"
use_scratch_home

status=0
output=$("$validator" -e "$bundle" 2>&1) || status=$?
summary=$(grep -E '^Result: [0-9]+ tests passed, [0-9]+ tests failed' <<< "$output" || true)

if [ "$status" -ne 0 ] || [ -z "$summary" ] || ! grep -q ', 0 tests failed' <<< "$summary"; then
  echo "$output"
  echo "The validator failed (exit status $status)."
  exit 1
fi
echo "$summary"
