#!/usr/bin/env bash
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../harness.sh"
bundle=$(realpath "${LUMAIRE_LV2_BUNDLE}")
hosts_init jalv.gtk3 "$1"
hosts_start_display
hosts_start_jack
use_only_lv2_bundle "$bundle" "$HOSTS_SCRATCH/lv2"
hosts_spawn jalv stdbuf -oL jalv.gtk3 https://farrowgate.com/plugins/lumaire-verb
hosts_find_window "$EDITOR_WIDTH" "$EDITOR_HEIGHT"
EDITOR=$WIN
sleep 1
for round in $(seq ${ROUNDS:-10}); do
  (hosts_watch_host_change 800 "open-$round" hosts_toggle_preset_column "$EDITOR_WIDTH_WITH_PRESETS") > /dev/null 2>&1 || echo "open-$round foreign"
  hosts_find_window "$EDITOR_WIDTH_WITH_PRESETS" "$EDITOR_HEIGHT"; EDITOR=$WIN
  (hosts_watch_host_change 800 "close-$round" hosts_toggle_preset_column "$EDITOR_WIDTH") > /dev/null 2>&1 || echo "close-$round foreign"
  hosts_find_window "$EDITOR_WIDTH" "$EDITOR_HEIGHT"; EDITOR=$WIN
done
