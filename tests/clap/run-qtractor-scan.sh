#!/usr/bin/env bash
# Loads the built CLAP module in Qtractor's plug-in scanner, which opens it
# the way that host does, and checks what the host sees: name, a stereo pair
# of audio ports, no MIDI, fourteen parameters and an editor.
#   run-qtractor-scan.sh MODULE
# Without Qtractor (scripts/setup.sh --test-tools installs it) the test is
# skipped, unless LUMAIRE_REQUIRE_HOST_TOOLS is set, as it is in CI.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/../host-tools.sh"

module="$1"
scanner=/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan

[ -x "$scanner" ] || missing_host_tool "No Qtractor plug-in scanner at $scanner: run scripts/setup.sh --test-tools"
use_scratch_home

line=$(echo "CLAP:$module" | QT_QPA_PLATFORM=offscreen timeout 120 "$scanner" 2>&1 | grep '^CLAP|' || true)
echo "$line"

IFS='|' read -r format name audio midi controls modes _ <<< "$line"
status=0
check() {
  if [ "$2" != "$3" ]; then
    echo "$1: expected '$3', got '$2'"; status=1
  fi
}
check format "$format" CLAP
check name "$name" "Lumaire Verb"
check "audio ports" "$audio" "2:2"
check "MIDI ports" "$midi" "0:0"
# The fourteen parameters and the host's bypass.
check parameters "$controls" "15:0"
case ",$modes," in
  *,GUI,*) ;;
  *) echo "modes: expected an editor (GUI), got '$modes'"; status=1 ;;
esac
exit $status
