#!/usr/bin/env bash
# Lists the built LV2 bundle with Debian's lilv tools, which read it as hosts
# built on lilv do: the plug-in's URI, name, X11 editor, stereo audio ports,
# the state interface through which it keeps its settings, the four factory
# presets and no other, and the parameters' control ports in the table's
# order.
#   run-lilv-checks.sh BUNDLE
# Without lilv-utils (scripts/setup.sh --test-tools installs it) the test is
# skipped, unless LUMAIRE_REQUIRE_HOST_TOOLS is set, as it is in CI.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/../host-tools.sh"

bundle="$1"
uri=https://farrowgate.com/plugins/lumaire-verb

command -v lv2ls >/dev/null && command -v lv2info >/dev/null ||
  missing_host_tool "No lv2ls or lv2info: run scripts/setup.sh --test-tools"

path=$(mktemp -d)
trap 'rm -rf "$path"' EXIT
use_only_lv2_bundle "$bundle" "$path"

status=0
listed=$(lv2ls)
[ "$listed" = "$uri" ] || { echo "lv2ls lists '$listed', expected only $uri"; status=1; }

info=$(lv2info "$uri")
expect() {
  grep -qE "$1" <<< "$info" || { echo "lv2info shows no line matching: $1"; status=1; }
}
expect '^\s+Name:\s+Lumaire Verb$'
expect '^\s+Author:\s+Farrowgate Plugins$'
expect 'Class:\s+http://lv2plug.in/ns/extensions/ui#X11UI'
expect 'Extension Data:\s+http://lv2plug.in/ns/ext/state#interface'
# The factory presets, which LV2 hosts list in their preset menus, and no
# other.
for preset in "Ambient Wash" "Guitar Starting Point" "Long Verb" "Sheltering Sky"; do
  expect "^\s+$preset$"
done
presets=$(awk '$1 == "Presets:" {listing = 1; n = NF - 1; next} listing && !NF {exit} listing {n++} END {print n + 0}' <<< "$info")
[ "$presets" -eq 4 ] || { echo "lv2info lists $presets presets, expected the four factory presets"; status=1; }
for symbol in audio_in_1 audio_in_2 audio_out_1 audio_out_2 enabled; do
  expect "^\s+Symbol:\s+$symbol$"
done
[ $status -eq 0 ] || echo "$info"

# The parameters' control ports, in port order: the table's order.
declared=$(awk '$1 == "Symbol:" {print $2}' <<< "$info" | tr '\n' ' ')
ports="audio_in_1 audio_in_2 audio_out_1 audio_out_2 chorusLevel chorusEQ delayMix delayTime delayFeedback reverbType reverbSize reverbDecay reverbDampen preDelay highPass lowPass width reverbMix enabled "
[ "$declared" = "$ports" ] || { echo "ports declared as: $declared"; status=1; }
exit $status
