#!/usr/bin/env bash
# Renders the renderer's demo through the built LV2 bundle with Debian's
# lv2file, a host nobody here wrote, and compares its audio with the
# renderer's output for the same settings at the same block size: the bits
# must be the same.
#   run-lv2file-render.sh BUNDLE RENDERER
# Without lv2file (scripts/setup.sh --test-tools installs it) the test is
# skipped, unless LUMAIRE_REQUIRE_HOST_TOOLS is set, as it is in CI.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/../host-tools.sh"

bundle="$1"
renderer="$2"
uri=https://farrowgate.com/plugins/lumaire-verb

command -v lv2file >/dev/null || missing_host_tool "No lv2file: run scripts/setup.sh --test-tools"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
use_only_lv2_bundle "$bundle" "$work/lv2"

# The samples of a WAV file: everything after its "data" chunk header. The
# two writers put different chunks before it.
samples() {
  local offset
  offset=$(grep -obUa data "$1" | head -1 | cut -d: -f1)
  tail -c +$((offset + 9)) "$1"
}

status=0
# 512 divides no demo length evenly; 333 is a block length no host rounds to.
for block in 512 333; do
  "$renderer" -o "$work/reference.wav" --dry-output "$work/dry.wav" --block "$block" --tail 0 --quiet
  if ! lv2file -b "$block" --ignore-clipping -i "$work/dry.wav" -o "$work/lv2.wav" "$uri"; then
    echo "lv2file failed at block length $block"; status=1; continue
  fi
  if ! cmp -s <(samples "$work/reference.wav") <(samples "$work/lv2.wav"); then
    echo "at block length $block lv2file's output differs from the renderer's"; status=1
  else
    echo "block length $block: $(samples "$work/lv2.wav" | wc -c) bytes of samples, the same bits"
  fi
done
exit $status
