#!/usr/bin/env bash
# jalv (jalv.gtk3 or jalv.qt5) with the LV2 bundle, as a musician uses it:
# the plug-in's editor shown in jalv's window, a knob turned, a factory
# preset picked from jalv's own Presets menu (the four factory presets are
# there, and one loads), the preset column opened, a preset saved under a
# typed name and one picked in the plug-in's browser, the column closed, a
# value typed into DECAY (jalv.gtk3 keeps it as the port's value); jalv.gtk3's window
# follows the editor's size both ways, and the plug-in's state saved with
# jalv.gtk3's File > Save comes back with jalv -l. jalv.qt5's window cuts
# the preset column off, so there the column's steps are left out.
#   LUMAIRE_JALV=jalv.gtk3|jalv.qt5 LUMAIRE_LV2_BUNDLE=path/to/Lumaire\ Verb.lv2 run.sh OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../harness.sh"

frontend=${LUMAIRE_JALV:?LUMAIRE_JALV names the jalv front end}
bundle=$(realpath "${LUMAIRE_LV2_BUNDLE:?LUMAIRE_LV2_BUNDLE names the built LV2 bundle}")
hosts_init "$frontend" "$1"
hosts_require "$frontend" jackd stdbuf

plugin_uri=https://farrowgate.com/plugins/lumaire-verb
factory_presets=("Ambient Wash" "Guitar Starting Point" "Long Verb" "Sheltering Sky")

# jalv's "Presets" menu title, relative to the editor below the menu bar,
# and how many steps down its first preset lies (jalv.gtk3 lists "Save
# Preset..." and "Delete Current Preset..." above the presets); and
# jalv.gtk3's "File" menu.
case "$frontend" in
  jalv.gtk3) presets_menu=(70 -14); first_preset_steps=3; file_menu=(20 -14) ;;
  jalv.qt5) presets_menu=(62 -11); first_preset_steps=1 ;;
  *) hosts_fail "unknown jalv front end $frontend" ;;
esac
# A part of the editor that the open Presets menu covers, its first items
# included.
menu_area=(0 0 300 160)

# saved_port_value STATE_FOLDER SYMBOL: the value of a control port in the
# state jalv saved there.
saved_port_value() {
  awk -v symbol="lv2:symbol \"$2\" ;" 'index($0, symbol) { getline; print $2 }' "$1/state.ttl"
}

# save_state FOLDER: jalv.gtk3's File > Save, the folder's path typed into
# its file dialog. The dialog's name field completes the path as it is
# typed, and a Return may only close the completion.
save_state() {
  local deadline=$(( $(date +%s) + HOSTS_STEP_TIMEOUT ))
  hosts_click "$EDITOR" "${file_menu[@]}"
  sleep 0.5
  hosts_key Down Return
  hosts_find_named_window "Save State"
  hosts_type "$1"
  until [ -f "$1/state.ttl" ]; do
    [ "$(date +%s)" -lt "$deadline" ] || hosts_fail "jalv saved no state in $1"
    hosts_key Return
    sleep 1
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

# toggle_preset_column WIDTH: PRESETS clicked; the editor becomes WIDTH wide
# (and jalv.gtk3's window with it). Sets EDITOR to the editor's window.
toggle_preset_column() {
  hosts_toggle_preset_column "$1"
  expect_host_width "$1"
}

hosts_start_display
hosts_start_jack

use_only_lv2_bundle "$bundle" "$HOSTS_SCRATCH/lv2"

# What jalv prints goes to its log line by line, each line as it comes.
hosts_spawn jalv stdbuf -oL "$frontend" "$plugin_uri"
hosts_find_window "$EDITOR_WIDTH" "$EDITOR_HEIGHT"
EDITOR=$WIN
expect_host_width "$EDITOR_WIDTH"
hosts_shot "$EDITOR" opened
hosts_shot "$EDITOR" defaults-reverb "${EDITOR_REVERB_SECTION[@]}"
hosts_log "the editor is open"

# On a scaled desktop (LUMAIRE_HOSTS_DESKTOP_SCALE) or at a zoom of the user's
# (LUMAIRE_HOSTS_USER_ZOOM): the editor drawn at the
# scale in a window of jalv's of exactly its size, the preset column opened
# by a click at PRESETS' scaled place and closed, jalv's window following
# both ways. The rest is the same at any scale.
if [ "$HOSTS_LAYOUT_PERCENT" != 100 ]; then
  [ "$frontend" = jalv.gtk3 ] || hosts_fail "only jalv.gtk3 is tried on a scaled desktop"
  hosts_check_editor_window_and_column
  exit 0
fi

hosts_drag "$EDITOR" "${EDITOR_DECAY_KNOB[@]}" -40
hosts_wait_for_new_picture "$EDITOR" knob-turned "$HOSTS_OUT/defaults-reverb.png" "${EDITOR_REVERB_SECTION[@]}"
hosts_log "a knob turned"

# jalv's own Presets menu: picking its first preset loads settings of a
# factory preset (with only the framework's "Default" there, nothing would
# change). jalv.gtk3 also names the loaded preset in its title.
# On a loaded machine the menu opens and draws slowly, and each step waits
# to be seen before the next goes: the menu shown (it has the keyboard from
# then on), then the highlight moved down an item for each Down, then the
# editor showing the preset after Return. The pictures of the menu's part of
# the editor are kept (menu-*.png).
pick_first_host_preset() {
  local step previous
  hosts_shot "$EDITOR" menu-closed "${menu_area[@]}"
  hosts_click "$EDITOR" "${presets_menu[@]}"
  hosts_wait_for_new_picture "$EDITOR" menu-open "$HOSTS_OUT/menu-closed.png" "${menu_area[@]}"
  previous="$HOSTS_OUT/menu-open.png"
  for (( step = 1; step <= first_preset_steps; ++step )); do
    hosts_key Down
    hosts_wait_for_new_picture "$EDITOR" "menu-down-$step" "$previous" "${menu_area[@]}"
    previous="$HOSTS_OUT/menu-down-$step.png"
  done
  hosts_key Return
}
pick_first_host_preset
hosts_wait_for_new_picture "$EDITOR" host-preset "$HOSTS_OUT/knob-turned.png" "${EDITOR_REVERB_SECTION[@]}"
if [ "$frontend" = jalv.gtk3 ]; then
  title=$(xdotool getwindowname "$("$PROBE" toplevel "$EDITOR" | cut -d' ' -f1)")
  printf '%s\n' "${factory_presets[@]}" | grep -qxF "${title#* - }" ||
    hosts_fail "jalv's first preset is not a factory preset (its title: $title)"
fi
hosts_log "jalv's Presets menu loaded a preset"

# The preset column: jalv's window widens with the editor, a preset is saved
# under a typed name, the browser loads a preset, and the window narrows
# again when the column closes.
# While the column opens, no frame shows a colour the editor does not paint
# (the new strip stayed white for a moment once).
hosts_watch_change "$EDITOR" 0 0 "$EDITOR_WIDTH_WITH_PRESETS" "$EDITOR_HEIGHT" 1500 column-opens \
  toggle_preset_column "$EDITOR_WIDTH_WITH_PRESETS"
hosts_shot "$EDITOR" column-open
hosts_shot "$EDITOR" column-open-reverb "${EDITOR_REVERB_SECTION[@]}"
# In jalv.qt5 the column lies outside the window, out of reach.
if [ "$frontend" = jalv.gtk3 ]; then
  hosts_save_typed_preset "$EDITOR" preset
  # The browser's pick must differ from the preset jalv's menu loaded, or
  # nothing would change to see.
  if [ "${title#* - }" = "Sheltering Sky" ]; then
    hosts_click "$EDITOR" "${EDITOR_BROWSER_LONG_VERB[@]}"
  else
    hosts_click "$EDITOR" "${EDITOR_BROWSER_SHELTERING_SKY[@]}"
  fi
  hosts_wait_for_new_picture "$EDITOR" browser-preset "$HOSTS_OUT/column-open-reverb.png" "${EDITOR_REVERB_SECTION[@]}"
fi
toggle_preset_column "$EDITOR_WIDTH"
hosts_shot "$EDITOR" column-closed
hosts_shot "$EDITOR" column-closed-reverb "${EDITOR_REVERB_SECTION[@]}"
hosts_log "the preset column opened and closed"

# A value typed into DECAY: the editor shows it, and the plug-in writes it
# to its port in jalv (the saved state below holds it).
hosts_type_decay_value "$EDITOR" 42
hosts_wait_for_new_picture "$EDITOR" decay-typed "$HOSTS_OUT/column-closed-reverb.png" "${EDITOR_REVERB_SECTION[@]}"
hosts_log "a value typed into DECAY"
[ "$frontend" = jalv.qt5 ] && exit 0

# The plug-in's state saved from jalv.gtk3 and opened again with jalv -l:
# the settings come back. The knob repainted after typing differs in a pixel
# column from a whole repaint, which the reopened editor gets; the preset
# column opened and closed repaints the whole editor.
toggle_preset_column "$EDITOR_WIDTH_WITH_PRESETS"
toggle_preset_column "$EDITOR_WIDTH"
hosts_shot "$EDITOR" saved-reverb "${EDITOR_REVERB_SECTION[@]}"
state_dir="$HOSTS_SCRATCH/saved-state"
save_state "$state_dir"
decay=$(saved_port_value "$state_dir" reverbDecay)
[ "$decay" = 42.0 ] || [ "$decay" = 42 ] || hosts_fail "jalv saved DECAY's port as '$decay', not the typed 42"
hosts_log "jalv saved DECAY's typed value as its port value"
hosts_stop jalv
hosts_spawn jalv-again "$frontend" -l "$state_dir"
hosts_find_window "$EDITOR_WIDTH" "$EDITOR_HEIGHT"
EDITOR=$WIN
hosts_wait_for_new_picture "$EDITOR" reopened-reverb "$HOSTS_OUT/defaults-reverb.png" "${EDITOR_REVERB_SECTION[@]}"
"$PROBE" same "$HOSTS_OUT/saved-reverb.png" "$HOSTS_OUT/reopened-reverb.png" > "$HOSTS_OUT/reopened-difference" ||
  hosts_fail "jalv -l shows other settings than were saved: $(cat "$HOSTS_OUT/reopened-difference")"
hosts_log "the saved state opened again with its settings"
