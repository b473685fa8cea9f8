#!/usr/bin/env bash
# Checks the built LV2 bundle's Turtle with the LV2 project's own checker,
# Debian's lv2_validate (lv2-dev, with sord_validate from sordi), against the
# LV2 vocabularies installed with it: every statement must use its terms
# as they are defined (features as features, extension data as extension
# data, the state's properties defined), and it must report no error.
#   run-lv2-validate.sh BUNDLE
# Without the checker (scripts/setup.sh --test-tools installs it) the test is
# skipped, unless LUMAIRE_REQUIRE_HOST_TOOLS is set, as it is in CI.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/../host-tools.sh"

bundle="$1"

command -v lv2_validate >/dev/null && command -v sord_validate >/dev/null ||
  missing_host_tool "No lv2_validate or sord_validate: run scripts/setup.sh --test-tools"

files=("$bundle"/*.ttl)
report=$(lv2_validate "${files[@]}" 2>&1) || true
echo "$report"
errors=$(grep -c 'error:' <<< "$report" || true)
warnings=$(grep -c 'warning:' <<< "$report" || true)
echo "lv2_validate on ${#files[@]} files: $errors errors, $warnings warnings"
[ "$errors" -eq 0 ]
