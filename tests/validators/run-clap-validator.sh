#!/usr/bin/env bash
# Runs clap-validator with every test it has on the built CLAP module, prints
# its whole report without colours, and fails on any failed test or any
# warning, and unless the preset-discovery tests ran and passed.
#   run-clap-validator.sh VALIDATOR MODULE
# Without the validator the test is skipped, unless LUMAIRE_REQUIRE_VALIDATORS
# is set, as it is under .ci/run.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/../host-tools.sh"

validator="$1"
module="$2"

[ -x "$validator" ] ||
  missing_validator "No clap-validator at $validator (set LUMAIRE_VALIDATOR_TOOLS_DIR or LUMAIRE_CLAP_VALIDATOR)"
use_scratch_home

# Runs the validator with the given options; sets `report` (without colours)
# and `summary` (its last line of counts), returns the validator's status.
validate() {
  local status=0
  report=$("$validator" validate "$@" "$module" 2>&1 | sed 's/\x1b\[[0-9;]*m//g') || status=$?
  summary=$(grep -E '^[0-9]+ tests? run, [0-9]+ passed, [0-9]+ failed, [0-9]+ warnings?, [0-9]+ skipped' <<< "$report" | tail -n 1 || true)
  return "$status"
}

clean() { [ -n "$summary" ] && grep -qE ', 0 failed, 0 warnings?,' <<< "$summary"; }

# The preset-discovery tests run only when the module offers the factory; a
# skip there means hosts' preset browsers no longer see the presets.
required_tests='^preset-discovery-'
all_ran() {
  local run passed skipped
  read -r run passed skipped < <(sed -E 's/^([0-9]+) tests? run, ([0-9]+) passed, .* ([0-9]+) skipped$/\1 \2 \3/' <<< "$summary")
  [ "${run:-0}" -gt 0 ] && [ "$run" = "$passed" ] && [ "$skipped" = 0 ]
}
check_required_tests() {
  local status=0
  validate -t "$required_tests" || status=$?
  echo "Tests that must run: $summary"
  if [ "$status" -ne 0 ] || ! all_ran; then
    echo "$report"
    echo "clap-validator: the tests matching $required_tests did not all run and pass"
    exit 1
  fi
}

status=0
validate || status=$?
echo "$report"
if [ "$status" -eq 0 ] && clean; then
  check_required_tests
  exit 0
fi
whole_run="$summary"

# process-audio-denormals warns when 50 blocks of subnormal input take more
# than twice as long as 50 blocks of noise. Its clock also runs while the
# validator makes that input, with subnormal arithmetic of its own, and the
# blocks take a few milliseconds: on a loaded machine the warning comes and
# goes with no cause in the plug-in, whose process calls alone take no longer
# on subnormal input. A warning from that test alone counts when each of
# three further runs of it warns again.
timing_test=process-audio-denormals
warned=$(grep -oE 'WARN Test [a-z0-9-]+ completed with a warning' <<< "$report" | awk '{ print $3 }' | sort -u)
if [ "$status" -eq 0 ] && grep -qE ', 0 failed,' <<< "$summary" && [ "$warned" = "$timing_test" ] \
   && [ "$(grep -oE '[0-9]+ warnings?' <<< "$summary" | grep -oE '^[0-9]+')" = 1 ]; then
  for attempt in 1 2 3; do
    rerun=0
    validate -t "^$timing_test\$" || rerun=$?
    echo "$timing_test again ($attempt): $summary"
    if [ "$rerun" -eq 0 ] && clean; then
      echo "The $timing_test warning did not come back: the machine's load, not the plug-in."
      check_required_tests
      exit 0
    fi
  done
fi

echo "clap-validator found faults (exit status $status): ${whole_run:-no summary}"
exit 1
