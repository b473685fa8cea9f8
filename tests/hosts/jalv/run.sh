#!/usr/bin/env bash
# jalv (jalv.gtk3 or jalv.qt5) with the LV2 bundle, as a musician uses it:
# the plug-in's editor shown in jalv's window, a knob turned, a factory
# preset picked from jalv's own Presets menu (the four factory presets are
# there, and one loads), the preset column opened, a preset picked in the
# plug-in's browser, the column closed; jalv.gtk3's window follows the
# editor's size both ways.
#   LUMAIRE_JALV=jalv.gtk3|jalv.qt5 LUMAIRE_LV2_BUNDLE=path/to/Lumaire\ Verb.lv2 run.sh OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../harness.sh"

frontend=${LUMAIRE_JALV:?LUMAIRE_JALV names the jalv front end}
bundle=$(realpath "${LUMAIRE_LV2_BUNDLE:?LUMAIRE_LV2_BUNDLE names the built LV2 bundle}")
hosts_init "$frontend" "$1"
hosts_require "$frontend" jackd

plugin_uri=https://farrowgate.com/plugins/lumaire-verb
factory_presets=("Ambient Wash" "Guitar Starting Point" "Long Verb" "Sheltering Sky")

# Points of the editor's fixed layout: the PRESETS toggle, the DECAY knob,
# and the browser's "Long Verb" and "Sheltering Sky" rows (rows of 22 pixels
# from y 8: FACTORY, Ambient Wash, Guitar Starting Point, Long Verb,
# Sheltering Sky).
presets_toggle=(254 20)
decay_knob=(212 272)
browser_long_verb=(620 85)
browser_sheltering_sky=(620 107)
# The REVERB section, which every factory preset shows differently.
reverb_section=(8 210 544 250)

# jalv's "Presets" menu title, relative to the editor below the menu bar,
# and how many steps down its first preset lies (jalv.gtk3 lists "Save
# Preset..." and "Delete Current Preset..." above the presets).
case "$frontend" in
  jalv.gtk3) presets_menu=(70 -14); first_preset_steps=3 ;;
  jalv.qt5) presets_menu=(62 -11); first_preset_steps=1 ;;
  *) hosts_fail "unknown jalv front end $frontend" ;;
esac

# wait_for_new_picture NAME PREVIOUS.png [X Y W H]: waits until the editor
# (or that part of it) shows a picture other than PREVIOUS and holds still,
# and keeps it as NAME.png.
wait_for_new_picture() {
  local name=$1 previous=$2 shot="$HOSTS_OUT/$1.png" settled="$HOSTS_SCRATCH/settled.png"
  shift 2
  local deadline=$(( $(date +%s) + HOSTS_STEP_TIMEOUT ))
  while hosts_shot "$EDITOR" "$name" "$@" && cmp -s "$shot" "$previous"; do
    [ "$(date +%s)" -lt "$deadline" ] || hosts_fail "$name: the editor did not change"
    sleep 0.2
  done
  cp "$shot" "$settled"
  until sleep 0.3 && hosts_shot "$EDITOR" "$name" "$@" && cmp -s "$shot" "$settled"; do
    [ "$(date +%s)" -lt "$deadline" ] || hosts_fail "$name: the editor did not settle"
    cp "$shot" "$settled"
  done
}

host_width() { hosts_toplevel_size "$EDITOR" | cut -dx -f1; }

# expect_host_width WIDTH: jalv's window takes the editor's width (after the
# window manager has had its say). jalv.qt5 cannot: suil's X11-in-Qt5
# wrapper answers the editor's ui:resize by resizing only the embedding
# widget, and jalv.qt5 gives a UI that sizes itself a window of fixed size,
# so there the width is only recorded.
expect_host_width() {
  if [ "$frontend" = jalv.qt5 ]; then
    hosts_log "jalv.qt5's window is $(host_width) wide with the editor $1 wide"
    return
  fi
  hosts_wait_for "$frontend's window to be $1 wide" bash -c "[ \"\$('$PROBE' toplevel $EDITOR | awk '{print \$4}')\" = $1 ]"
}

hosts_start_display
hosts_start_jack

# Only this bundle, as an LV2 host finds it.
mkdir -p "$HOSTS_SCRATCH/lv2"
ln -s "$bundle" "$HOSTS_SCRATCH/lv2/"
export LV2_PATH="$HOSTS_SCRATCH/lv2"

hosts_spawn jalv "$frontend" "$plugin_uri"
hosts_find_window 560 468
EDITOR=$WIN
expect_host_width 560
hosts_shot "$EDITOR" opened
hosts_shot "$EDITOR" defaults-reverb "${reverb_section[@]}"
hosts_log "the editor is open"

hosts_drag "$EDITOR" "${decay_knob[@]}" -40
wait_for_new_picture knob-turned "$HOSTS_OUT/defaults-reverb.png" "${reverb_section[@]}"
hosts_log "a knob turned"

# jalv's own Presets menu: picking its first preset loads settings of a
# factory preset (with only the framework's "Default" there, nothing would
# change). jalv.gtk3 also names the loaded preset in its title.
# A menu that opens slowly can miss the keys, so the pick is tried again.
pick_first_host_preset() {
  hosts_click "$EDITOR" "${presets_menu[@]}"
  sleep 1
  for (( step = 0; step < first_preset_steps; ++step )); do hosts_key Down; done
  hosts_key Return
}
for attempt in 1 2 3; do
  pick_first_host_preset
  sleep 2
  hosts_shot "$EDITOR" host-preset-attempt "${reverb_section[@]}"
  cmp -s "$HOSTS_OUT/host-preset-attempt.png" "$HOSTS_OUT/knob-turned.png" || break
  hosts_log "jalv's Presets menu: nothing loaded at attempt $attempt"
  hosts_key Escape Escape
done
wait_for_new_picture host-preset "$HOSTS_OUT/knob-turned.png" "${reverb_section[@]}"
if [ "$frontend" = jalv.gtk3 ]; then
  title=$(xdotool getwindowname "$("$PROBE" toplevel "$EDITOR" | cut -d' ' -f1)")
  printf '%s\n' "${factory_presets[@]}" | grep -qxF "${title#* - }" ||
    hosts_fail "jalv's first preset is not a factory preset (its title: $title)"
fi
hosts_log "jalv's Presets menu loaded a preset"

# The preset column: jalv's window widens with the editor, the browser loads
# a preset, and the window narrows again when the column closes.
hosts_click "$EDITOR" "${presets_toggle[@]}"
hosts_find_window 760 468
EDITOR=$WIN
expect_host_width 760
hosts_shot "$EDITOR" column-open
hosts_shot "$EDITOR" column-open-reverb "${reverb_section[@]}"
# In jalv.qt5 the column lies outside the window, out of reach.
if [ "$frontend" = jalv.gtk3 ]; then
  # The browser's pick must differ from the preset jalv's menu loaded, or
  # nothing would change to see.
  if [ "${title#* - }" = "Sheltering Sky" ]; then
    hosts_click "$EDITOR" "${browser_long_verb[@]}"
  else
    hosts_click "$EDITOR" "${browser_sheltering_sky[@]}"
  fi
  wait_for_new_picture browser-preset "$HOSTS_OUT/column-open-reverb.png" "${reverb_section[@]}"
fi
hosts_click "$EDITOR" "${presets_toggle[@]}"
hosts_find_window 560 468
EDITOR=$WIN
expect_host_width 560
hosts_shot "$EDITOR" column-closed
hosts_log "the preset column opened and closed"
