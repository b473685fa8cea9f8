#!/usr/bin/env bash
# Runs clap-validator with every test it has on the built CLAP module, prints
# its whole report without colours, and fails on any failed test or any
# warning.
#   run-clap-validator.sh VALIDATOR MODULE
# Without the validator the test is skipped, unless LUMAIRE_REQUIRE_HOST_TOOLS
# is set, as it is under scripts/test.sh.
set -euo pipefail

validator="$1"
module="$2"

if [ ! -x "$validator" ]; then
  echo "No clap-validator at $validator (set LUMAIRE_VALIDATOR_TOOLS_DIR or LUMAIRE_CLAP_VALIDATOR)"
  [ -n "${LUMAIRE_REQUIRE_HOST_TOOLS:-}" ] && exit 1
  exit 77
fi

# Every instance installs the factory presets under the home folder.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

status=0
report=$(HOME="$home" "$validator" validate "$module" 2>&1 | sed 's/\x1b\[[0-9;]*m//g') || status=$?
echo "$report"

summary=$(grep -E '^[0-9]+ tests? run, [0-9]+ passed, [0-9]+ failed, [0-9]+ warnings?, [0-9]+ skipped' <<< "$report" | tail -n 1 || true)
if [ "$status" -ne 0 ] || [ -z "$summary" ] || ! grep -qE ', 0 failed, 0 warnings?,' <<< "$summary"; then
  echo "clap-validator found faults (exit status $status): ${summary:-no summary}"
  exit 1
fi
