#!/usr/bin/env bash
# Qtractor with the CLAP module, used as a musician uses it: the session
# holds a track with the plug-in; open its editor, turn a knob, type a
# preset name and save it, pick a factory preset, type a value into a knob,
# save the session and reopen it, open and close the preset column.
#   run-qtractor-scenario.sh OUTPUT_DIR   (LUMAIRE_CLAP_MODULE names the module)
set -euo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/../harness.sh"

module=${LUMAIRE_CLAP_MODULE:?LUMAIRE_CLAP_MODULE names the CLAP module}
hosts_require qtractor
hosts_init qtractor "$1"
hosts_start_display
hosts_start_jack

session_dir="$HOSTS_SCRATCH/session"
session="$session_dir/verb.qtr"
saved_session="$session_dir/verb.1.qtr"
mkdir -p "$session_dir"
sed -e "s|@SESSION_DIR@|$session_dir|" -e "s|@MODULE@|$module|" "$here/session.qtr.in" > "$session"

# The plug-in in the track list, in Qtractor's main window (which Qt draws
# at the desktop's scale).
track_plugin_entry=($(( 180 * HOSTS_DESKTOP_SCALE )) $(( 179 * HOSTS_DESKTOP_SCALE )))

# start_qtractor N SESSION_FILE
start_qtractor() {
  local title
  title=$(basename "$2")
  hosts_spawn "qtractor$1" env LD_PRELOAD="${LUMAIRE_ALSA_SEQ_STANDIN:?}" qtractor "$2"
  hosts_find_named_window "$title"
  MAIN=$WIN
}

# A double-click on the plug-in in the track list opens its editor, once
# the session has loaded it.
open_editor() {
  local deadline=$(( $(date +%s) + HOSTS_STEP_TIMEOUT ))
  until EDITOR=$("$PROBE" find "$EDITOR_WIDTH" "$EDITOR_HEIGHT" 2000); do
    [ "$(date +%s)" -lt "$deadline" ] || hosts_fail "no editor opened from Qtractor's track list"
    hosts_double_click "$MAIN" "${track_plugin_entry[@]}"
  done
  EDITOR=${EDITOR%% *}
  hosts_expect_pixel "$EDITOR" $(( 5 * HOSTS_DESKTOP_SCALE )) $(( 100 * HOSTS_DESKTOP_SCALE )) "$EDITOR_BACKGROUND" "the editor is drawn"
}

# Closes the editor's window as a person does, through the window manager.
close_editor() {
  local top
  top=$("$PROBE" toplevel "$EDITOR" | awk '{print $1}')
  xdotool windowactivate --sync "$top" key --clearmodifiers alt+F4
  hosts_wait_for "the editor's window to close" bash -c "! xwininfo -id $EDITOR > /dev/null 2>&1"
}

main_title() { xdotool getwindowname "$MAIN"; }
expect_unmodified() {
  case "$(main_title)" in
    *modified*|*\**) hosts_fail "$1: Qtractor marks the session changed: $(main_title)" ;;
  esac
}

# Qtractor offers File > Save only once it counts the session as changed,
# which a plug-in's own edits do not make it; File > Save As always saves,
# by default as verb.1.qtr beside the original.
save_session() {
  xdotool windowactivate --sync "$MAIN"
  xdotool key --clearmodifiers alt+f
  sleep 0.5
  xdotool key a
  hosts_find_named_window "Save Session"
  sleep 0.5
  xdotool key Return
  hosts_wait_for "the saved session" grep -q 'key="state"' "$saved_session"
  sleep 1
}

param_value() {
  sed -n "s|.*<param[^>]*name=\"$1\"[^>]*>\\([^<]*\\)</param>.*|\\1|p" "$saved_session" | head -n 1
}

# -- First session: play with the editor, then save.
start_qtractor 1 "$session"
open_editor
hosts_log "editor $EDITOR in $(hosts_toplevel_size "$EDITOR")"
# On a scaled desktop (LUMAIRE_HOSTS_DESKTOP_SCALE) or at a zoom of the user's
# (LUMAIRE_HOSTS_USER_ZOOM): the editor drawn at the
# scale in a window of exactly its size, and its preset column; the rest is
# the same at any scale.
if [ "$HOSTS_LAYOUT_PERCENT" != 100 ]; then
  hosts_check_editor_window_and_column
  exit 0
fi
hosts_shot "$EDITOR" 1-editor-opened

hosts_drag "$EDITOR" "${EDITOR_CHORUS_LEVEL_KNOB[@]}" -60
hosts_shot "$EDITOR" 2-level-turned

hosts_watch_change "$EDITOR" 0 0 "$EDITOR_WIDTH_WITH_PRESETS" "$EDITOR_HEIGHT" 1500 3-column-opens \
  hosts_toggle_preset_column "$EDITOR_WIDTH_WITH_PRESETS"
hosts_expect_pixel "$EDITOR" "${EDITOR_PRESET_COLUMN_EMPTY[@]}" "$EDITOR_PRESET_COLUMN_BACKGROUND" "the preset column"
[ "$(hosts_toplevel_size "$EDITOR")" = "${EDITOR_WIDTH_WITH_PRESETS}x$EDITOR_HEIGHT" ] ||
  hosts_fail "the host window did not follow the editor to $EDITOR_WIDTH_WITH_PRESETS wide: $(hosts_toplevel_size "$EDITOR")"

hosts_save_typed_preset "$EDITOR" 4-preset

hosts_click "$EDITOR" "${EDITOR_BROWSER_LONG_VERB[@]}"
hosts_shot "$EDITOR" 5-long-verb-picked

hosts_watch_change "$EDITOR" 0 0 "$EDITOR_WIDTH_WITH_PRESETS" "$EDITOR_HEIGHT" 1500 6-column-closes \
  hosts_toggle_preset_column "$EDITOR_WIDTH"
[ "$(hosts_toplevel_size "$EDITOR")" = "${EDITOR_WIDTH}x$EDITOR_HEIGHT" ] ||
  hosts_fail "the host window did not follow the editor back to $EDITOR_WIDTH wide: $(hosts_toplevel_size "$EDITOR")"

hosts_type_decay_value "$EDITOR" 42
hosts_shot "$EDITOR" 7-decay-typed
close_editor
open_editor
xdotool mousemove 0 0
sleep 0.5
hosts_shot "$EDITOR" 8-before-saving

save_session
[ "$(param_value "Reverb Decay (%)")" = 42 ] || hosts_fail "Qtractor's own Reverb Decay is '$(param_value "Reverb Decay (%)")', not the 42 typed into the editor"
[ "$(param_value "Reverb Size (%)")" != 75 ] || hosts_fail "Qtractor's own Reverb Size did not follow the Long Verb preset"
level=$(param_value "Chorus Level (%)")
[ -n "$level" ] && [ "$level" != 45 ] || hosts_fail "Qtractor's own Chorus Level did not follow the knob: '$level'"
expect_unmodified "after saving"
hosts_stop qtractor1

# -- The same session again: the settings come back and nothing is changed.
start_qtractor 2 "$saved_session"
open_editor
sleep 2
xdotool mousemove 0 0
sleep 0.5
hosts_shot "$EDITOR" 9-reopened
"$PROBE" same "$HOSTS_OUT/8-before-saving.png" "$HOSTS_OUT/9-reopened.png" > "$HOSTS_OUT/reopened-difference" ||
  hosts_fail "the reopened editor does not show the saved settings: $(cat "$HOSTS_OUT/reopened-difference")"
expect_unmodified "after reopening"
hosts_stop qtractor2
hosts_log "passed"
