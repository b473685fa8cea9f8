#!/usr/bin/env bash
# Ardour (7 or 8, whichever is installed) with the VST 3 module or the LV2
# bundle, as a musician uses it: a session holding
# the plug-in is opened, the editor shown from the mixer strip, a knob turned
# (the session is marked modified and then stores the new value as Ardour's
# own parameter), a preset
# saved under a name typed into the browser, a factory preset picked in the
# browser, then factory presets picked from Ardour's own preset menu ten
# times in a row (each must load, and the editor show it, without Ardour
# hanging), a value typed into DECAY (Ardour's parameter follows), the
# preset column opened and closed (Ardour's window follows the editor's
# size), the session saved and opened again (settings back, the session not
# marked modified).
#   LUMAIRE_VST3_BUNDLE=path/to/Lumaire\ Verb.vst3 run.sh OUTPUT_DIR
#   LUMAIRE_LV2_BUNDLE=path/to/Lumaire\ Verb.lv2 run.sh OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../harness.sh"

if [ -n "${LUMAIRE_LV2_BUNDLE:-}" ]; then
  format=LV2
  bundle=$(realpath "$LUMAIRE_LV2_BUNDLE")
else
  format=VST3
  bundle=$(realpath "${LUMAIRE_VST3_BUNDLE:?LUMAIRE_VST3_BUNDLE or LUMAIRE_LV2_BUNDLE names the built module}")
fi
hosts_init "ardour-$format" "$1"
hosts_require ardour
# Ardour's files are named after its major version.
ardour_version=$(find /usr/lib -maxdepth 1 -name 'ardour[0-9]*' -printf '%f\n' | sed 's/^ardour//' | sort -n | tail -n 1)
[ -n "$ardour_version" ] || missing_host_tool "no Ardour in /usr/lib: run scripts/setup.sh --test-tools"
hosts_require "ardour$ardour_version-lua"
hosts_log "Ardour $ardour_version with the $format module"
# LUMAIRE_ARDOUR_GUI_SCALE=200: Ardour's own GUI scale, in percent (a whole
# multiple of 100), which Ardour passes to the editor as its VST 3 content
# scale; the editor's layout is counted at it.
gui_scale=${LUMAIRE_ARDOUR_GUI_SCALE:-100}
hosts_scale_layout "$gui_scale"

ardour_lib=/usr/lib/ardour$ardour_version
session_dir="$HOSTS_SCRATCH/session"
session_name=verb
session_file="$session_dir/$session_name.ardour"

# Points of Ardour's windows, relative to the window they lie in: the
# plug-in's entry in the track's mixer strip, and the plug-in window's
# preset drop-down, which lies above the editor and opens a menu listing the
# presets by name; and a point of the editor that the menu never covers.
strip_plugin_entry=(333 207)
strip_plugin_entry_face=(374 207) # clear of the entry's name
preset_dropdown=(311 -17)
plugin_window_toolbar=(110 -17) # a bare part of it
off_the_menu=(540 450)
# The same entry in Ardour's mixer at its GUI scale of 200 %.
if [ "$gui_scale" = 200 ]; then
  strip_plugin_entry=(636 352)
  strip_plugin_entry_face=(719 352)
fi
preset_rounds=10
keyboard_rounds=6
typed_decay=42

# Ardour finds the VST 3 module where users install VST 3 plug-ins; its
# scanner records it in the cache the session reads. A cache entry is trusted
# only when the module is older than it by whole seconds, so the copy is
# dated back. The LV2 bundle is found through LV2_PATH, as the only one.
install_module() {
  if [ "$format" = LV2 ]; then
    use_only_lv2_bundle "$bundle" "$HOSTS_SCRATCH/lv2"
    return
  fi
  mkdir -p "$HOME/.vst3"
  cp -r "$bundle" "$HOME/.vst3/"
  local copy="$HOME/.vst3/$(basename "$bundle")"
  find "$copy" -exec touch -d "1 minute ago" {} +
  LD_LIBRARY_PATH="$ardour_lib" "$ardour_lib/ardour-vst3-scanner" -f "$copy" > "$HOSTS_OUT/scan.log" 2>&1 ||
    hosts_fail "Ardour's scanner rejected the module"
}

# A user who has run Ardour before: no first-run wizard, and the engine
# starts on Ardour's own silent back end, which needs no sound card. (On
# JACK's dummy back end, about one start in three found the server broken by
# garbled requests, jackd printing "Unknown request", and Ardour refused to
# open the editor.) No tooltips: one shown over the preset menu would take
# the click meant for the menu.
configure_ardour() {
  local config="$XDG_CONFIG_HOME/ardour$ardour_version"
  mkdir -p "$config"
  touch "$config/.a$ardour_version"
  cat > "$config/config" <<CONFIG
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="try-autostart-engine" value="1"/>
    <Option name="hide-dummy-backend" value="0"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="" device="Silence" input-device="" output-device="" sample-rate="48000" buffer-size="1024" n-periods="2" input-latency="0" output-latency="0" lm-input="" lm-output="" active="1" use-buffered-io="0" midi-option="" lru="1">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
CONFIG
  # Ardour 8 warns about the memory-lock limit in a dialog of its own where
  # the limit cannot be raised (a container's): told not to, as a user who
  # ticked "Do not show this window again".
  cat > "$config/instant.xml" <<CONFIG
<?xml version="1.0" encoding="UTF-8"?>
<instant>
  <no-memory-warning/>
</instant>
CONFIG
  cat > "$config/ui_config" <<CONFIG
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <UI>
    <Option name="use-tooltips" value="0"/>
    <Option name="font-scale" value="$(( 1024 * gui_scale ))"/>
  </UI>
</Ardour>
CONFIG
}

start_ardour() {
  # Ardour warns about a memory-lock limit in a dialog of its own.
  ulimit -l unlimited 2> /dev/null || true
  hosts_spawn "ardour-$1" env ARDOUR_FPU_FLAGS="$ARDOUR_FPU_FLAGS" ardour -n -a "$session_file"
  hosts_find_named_window "^\\*?$session_name - Ardour\$"
  ARDOUR_WIN=$WIN
}

# The session window's title starts with "*" while the session has unsaved
# changes.
session_is_modified() { xdotool getwindowname "$ARDOUR_WIN" | grep -q '^\*'; }

# Shows the mixer and opens the plug-in's editor from the track's strip,
# unless Ardour has opened it itself (a session saved with the editor open
# reopens it); sets EDITOR to the editor's window. Ardour loses keys sent
# while it is still starting, so the mixer is asked for again until the
# plug-in's entry, red, shows in the strip (alt+m switches between Ardour's
# editor and mixer).
open_editor() {
  local deadline=$(( $(date +%s) + HOSTS_STEP_TIMEOUT ))
  until EDITOR=$("$PROBE" find "$EDITOR_WIDTH" "$EDITOR_HEIGHT" 1000); do
    [ "$(date +%s)" -lt "$deadline" ] || hosts_fail "no editor opened from Ardour's mixer strip"
    if strip_plugin_entry_shown; then
      hosts_double_click "$ARDOUR_WIN" "${strip_plugin_entry[@]}"
    else
      hosts_activate "$ARDOUR_WIN"
      hosts_key alt+m
    fi
  done
  EDITOR=${EDITOR%% *}
}

strip_plugin_entry_shown() {
  local colour
  colour=$(hosts_pixel "$ARDOUR_WIN" "${strip_plugin_entry_face[@]}") || return 1
  (( 16#${colour:0:2} > 16#${colour:2:2} + 30 ))
}

# The values of the plug-in's parameters as the session file stores them,
# one "parameter value" a line (a VST 3 parameter by its number, an LV2 port
# by its symbol).
session_parameters() {
  grep -oE '<Port (id|symbol)="[^"]*" value="[^"]*"' "$session_file" | sed -E 's/<Port (id|symbol)="([^"]*)" value="([^"]*)"/\2 \3/'
}

# The factory presets' port values as the LV2 bundle lists them, one
# "label<TAB>symbol<TAB>value" a line.
lv2_preset_values() {
  awk '/rdfs:label/ { sub(/^[^"]*"/, ""); sub(/".*$/, ""); label = $0 }
       /lv2:symbol/ { gsub(/[";]/, "", $2); symbol = $2 }
       /pset:value/ { print label "\t" symbol "\t" $2 }' "$bundle/presets.ttl"
}

# expect_last_menu_preset_values (LV2): Ardour's own values of the ports,
# as the session keeps them, are those of the factory preset last picked
# from its menu, with DECAY's typed value: the host has learnt every change
# the plug-in made (a host that learns none keeps the first values, or
# zeros).
expect_last_menu_preset_values() {
  local matches
  matches=$(awk -v decay="$typed_decay" '
      FNR == NR { split($0, field, "\t"); preset[field[1]]; value[field[1], field[2]] = field[3]; next }
      { saved[$1] = $2 }
      END {
        saved_decay = saved["reverbDecay"]
        if (saved_decay - decay > 0.001 || decay - saved_decay > 0.001) exit
        for (label in preset) {
          same = 1; count = 0
          for (k in value) {
            split(k, part, SUBSEP)
            if (part[1] != label || part[2] == "reverbDecay") continue
            count++
            d = saved[part[2]] - value[k]
            if (!(part[2] in saved) || d > 0.001 || d < -0.001) same = 0
          }
          if (same && count == 13) print label
        }
      }' <(lv2_preset_values) <(session_parameters))
  [ -n "$matches" ] ||
    hosts_fail "Ardour's saved port values are not those of a factory preset with DECAY at $typed_decay: $(session_parameters | tr '\n' ' ')"
  hosts_log "Ardour keeps the values of $matches, with DECAY at $typed_decay"
}

# quit_ardour NAME: quits the Ardour started as NAME, from its own window.
quit_ardour() {
  hosts_activate "$ARDOUR_WIN"
  hosts_key ctrl+q
  hosts_wait_for "Ardour to quit" bash -c "! kill -0 $(hosts_pid_of "ardour-$1")"
}

save_session() {
  local saved_at
  saved_at=$(stat -c %y "$session_file")
  hosts_activate "$ARDOUR_WIN"
  hosts_key ctrl+s
  hosts_wait_for "the session to be saved" bash -c "[ \"\$(stat -c %y '$session_file')\" != '$saved_at' ]"
  hosts_wait_for "the session to be marked unmodified" bash -c "! xdotool getwindowname $ARDOUR_WIN | grep -q '^\\*'"
}

# toggle_preset_column WIDTH: PRESETS clicked; the editor and Ardour's window
# around it become WIDTH wide. Sets EDITOR to the editor's window.
toggle_preset_column() {
  hosts_toggle_preset_column "$1"
  [ "$(hosts_toplevel_size "$EDITOR" | cut -dx -f1)" -eq "$1" ] || hosts_fail "Ardour's window did not follow the editor to $1 wide"
}

# pick_from_preset_menu INDEX: Ardour's own preset menu, the INDEX-th preset.
# The menu opens where the current preset's item lies over the drop-down, so
# its items are reached from the keyboard, counted from the first, with the
# pointer moved off the menu so that it selects nothing.
pick_from_preset_menu() {
  hosts_click "$EDITOR" "${preset_dropdown[@]}"
  sleep 0.5
  hosts_move "$EDITOR" "${off_the_menu[@]}"
  hosts_key Home
  for (( step = 0; step < $1; ++step )); do hosts_key Down; done
  hosts_key Return
}

# Ardour 7.3's AVX-512 mixing routine writes past a buffer now and then; its
# SSE/AVX/FMA routines (flags 95) do not. Without AVX and FMA, the plain SSE
# ones (flags 15).
if grep -qw avx /proc/cpuinfo && grep -qw fma /proc/cpuinfo; then
  ARDOUR_FPU_FLAGS=95
else
  ARDOUR_FPU_FLAGS=15
fi

hosts_start_display
install_module
configure_ardour
# Ardour 8's Lua interpreter now and then aborts as it exits ("exception not
# rethrown"), after the session is saved: the saved session, holding the
# plug-in, is what counts.
ARDOUR_FPU_FLAGS=$ARDOUR_FPU_FLAGS "ardour$ardour_version-lua" "$here/session.lua" "$session_dir" "$session_name" "$format" > "$HOSTS_OUT/session.log" 2>&1 ||
  hosts_log "ardour$ardour_version-lua ended with status $? (session.log)"
grep -q 'Lumaire Verb' "$session_file" 2> /dev/null ||
  hosts_fail "ardour$ardour_version-lua could not make the session (session.log)"
start_ardour first
open_editor
# At Ardour's own GUI scale (LUMAIRE_ARDOUR_GUI_SCALE) or a zoom of the
# user's (LUMAIRE_HOSTS_USER_ZOOM): the editor drawn at it in a window of
# exactly its size, and its preset column; the rest is the same at any scale.
if [ "$HOSTS_LAYOUT_PERCENT" != 100 ]; then
  hosts_check_editor_window_and_column
  exit 0
fi
hosts_shot "$EDITOR" opened
hosts_shot "$EDITOR" defaults-reverb "${EDITOR_REVERB_SECTION[@]}"
hosts_log "the editor is open"

# A knob turned in the editor is a change of Ardour's own parameter: the
# session is marked modified, and then stores exactly one new value.
before=$(session_parameters)
[ -n "$before" ] || hosts_fail "the session stores no parameter values"
hosts_drag "$EDITOR" "${EDITOR_DECAY_KNOB[@]}" -40
hosts_wait_for_new_picture "$EDITOR" knob-turned "$HOSTS_OUT/opened.png"
hosts_wait_for "Ardour to mark the session modified after a knob turn in the editor" session_is_modified
save_session
changed=$(diff <(echo "$before") <(session_parameters) | grep '^>' || true)
[ "$(grep -c . <<< "$changed")" -eq 1 ] || hosts_fail "after one knob turn the session stores other changed values: $changed"
decay_port=$(awk '{print $2}' <<< "$changed")
hosts_log "the knob turn reached Ardour's parameter"

# A preset saved under a typed name, and the browser's factory preset.
toggle_preset_column "$EDITOR_WIDTH_WITH_PRESETS"
hosts_shot "$EDITOR" column-open
hosts_save_typed_preset "$EDITOR" preset
# Ardour's toolkit answers a click into the plug-in window by moving the
# keyboard to a window of its own, now and then just after the editor took
# it for the text field clicked into. A click into Ardour's part of the
# window and back into the name field, round after round, each followed by a
# digit: the name saved must hold them all. (Two clicks into the field this
# quickly make a double-click, which selects what it holds: End first.)
typed_name=""
for (( round = 1; round <= keyboard_rounds; ++round )); do
  hosts_click "$EDITOR" "${plugin_window_toolbar[@]}"
  sleep 0.4
  hosts_click "$EDITOR" "${EDITOR_PRESET_NAME_FIELD[@]}"
  sleep 0.4 # a person's pace, which leaves Ardour the time to answer
  hosts_key End
  hosts_type "$round"
  typed_name+=$round
done
hosts_click "$EDITOR" "${EDITOR_PRESET_SAVE_BUTTON[@]}"
hosts_wait_for "the preset file '$typed_name.preset' (the keyboard in the name field after each click)" \
  test -f "$HOME/$EDITOR_PRESET_FOLDER_IN_HOME/$typed_name.preset"
hosts_shot "$EDITOR" preset-saved
hosts_click "$EDITOR" "${EDITOR_BROWSER_LONG_VERB[@]}"
hosts_wait_for_new_picture "$EDITOR" browser-long-verb "$HOSTS_OUT/preset-saved.png"
toggle_preset_column "$EDITOR_WIDTH"
hosts_shot "$EDITOR" column-closed
hosts_log "a preset saved under a typed name, one from the browser; the window followed the column both ways"

# Ardour's own preset menu, again and again: each pick must load (the editor
# shows it) without Ardour hanging, and a preset shows the same picture
# each time it is picked. The pictures are of the REVERB section, which the
# menu never covers (the editor repaints what the menu covered in a way that
# may differ in a few pixels from a whole repaint).
hosts_shot "$EDITOR" column-closed-reverb "${EDITOR_REVERB_SECTION[@]}"
previous="$HOSTS_OUT/column-closed-reverb.png"
for (( round = 0; round < preset_rounds; ++round )); do
  preset=$(( round % 4 ))
  pick_from_preset_menu "$preset"
  hosts_wait_for_new_picture "$EDITOR" "menu-$round" "$previous" "${EDITOR_REVERB_SECTION[@]}"
  if [ "$round" -ge 4 ]; then
    cmp -s "$HOSTS_OUT/menu-$round.png" "$HOSTS_OUT/menu-$preset.png" ||
      hosts_fail "preset $preset from Ardour's menu shows another picture than the first time"
  fi
  previous="$HOSTS_OUT/menu-$round.png"
done
hosts_log "$preset_rounds presets from Ardour's menu"

# A value typed into DECAY: the editor shows it, and the session stores it as
# Ardour's own value of the parameter the knob turned.
hosts_type_decay_value "$EDITOR" "$typed_decay"
hosts_wait_for_new_picture "$EDITOR" decay-typed "$previous" "${EDITOR_REVERB_SECTION[@]}"
# The knob repainted after typing differs in a pixel column from a whole
# repaint, which the reopened editor gets; the preset column opened and
# closed repaints the whole editor.
toggle_preset_column "$EDITOR_WIDTH_WITH_PRESETS"
toggle_preset_column "$EDITOR_WIDTH"
hosts_shot "$EDITOR" decay-typed-repainted "${EDITOR_REVERB_SECTION[@]}"
previous="$HOSTS_OUT/decay-typed-repainted.png"

# Save, quit and open again: the settings come back and the session is not
# marked modified.
save_session
# Ardour keeps a VST 3 parameter normalised (DECAY's 0 to 100 % as 0 to
# 1), an LV2 port's value as it is.
stored_decay=$(session_parameters | awk -v port="$decay_port" '$1 == port {print $2}')
scale=100
[ "$format" = VST3 ] || scale=1
awk -v stored="$stored_decay" -v typed="$typed_decay" -v scale="$scale" 'BEGIN { d = stored * scale - typed; exit !(d > -0.001 && d < 0.001) }' ||
  hosts_fail "Ardour stores $stored_decay for DECAY, not the $typed_decay % typed into the editor"
cp "$session_file" "$HOSTS_OUT/saved.ardour"
[ "$format" = VST3 ] || expect_last_menu_preset_values
saved=$(session_parameters)
quit_ardour first
start_ardour again
open_editor
hosts_wait_for_new_picture "$EDITOR" reopened "$HOSTS_OUT/defaults-reverb.png" "${EDITOR_REVERB_SECTION[@]}"
hosts_shot "$EDITOR" reopened-editor
cmp -s "$HOSTS_OUT/reopened.png" "$previous" || hosts_fail "the reopened session shows other settings than were saved"
sleep 2
! session_is_modified || hosts_fail "Ardour marks the reopened session modified"
[ "$(session_parameters)" = "$saved" ] || hosts_fail "the session file changed on reopening"
hosts_log "the reopened session has its settings and is not modified"

# Automation, as a musician records it: DECAY's automation in Touch mode
# (set in the session file while Ardour is closed, as the mixer strip's
# automation button would), the transport rolling, the knob dragged in the
# editor: Ardour records the move (the plug-in's editor touches the host's
# control while dragging). Then in Play mode, from the start: the knob
# follows the recorded move with no hand on it.
decay_parameter=$(grep -o '<Controllable name="Reverb Decay[^>]*' "$session_file" | grep -o ' parameter="[0-9]*"' | grep -o '[0-9]*')
[ -n "$decay_parameter" ] || hosts_fail "the session has no control for DECAY"

# set_decay_automation STATE: DECAY's automation mode in the closed session.
set_decay_automation() {
  sed -i "/<AutomationList automation-id=\"parameter-$decay_parameter\"/ s/ state=\"[A-Za-z]*\"/ state=\"$1\"/" "$session_file"
}

# The events of DECAY's automation in the saved session, one "time value" a
# line.
decay_automation_events() {
  awk -v id="automation-id=\"parameter-$decay_parameter\"" '
    index($0, id) { inside = 1 }
    inside && /<\/AutomationList>/ { inside = 0 }
    inside && /^ *[a-z]?[0-9]+ [-0-9.e]+ *$/ { print $1, $2 }' "$session_file"
}

# Ardour's transport, from its own window: space starts and stops it.
toggle_transport() {
  hosts_activate "$ARDOUR_WIN"
  hosts_key space
}

# A slow drag of DECAY's knob, about a second long, so that the rolling
# transport records several points of it.
drag_decay_slowly() {
  local step
  hosts_move "$EDITOR" "${EDITOR_DECAY_KNOB[@]}"
  xdotool mousedown 1
  for step in $(seq 1 20); do
    xdotool mousemove --sync "$SCREEN_X" $(( SCREEN_Y - 3 * step ))
    sleep 0.05
  done
  xdotool mouseup 1
}

quit_ardour again
set_decay_automation Touch
start_ardour touch
open_editor
# The editor painted: its settings differ from the defaults.
hosts_wait_for_new_picture "$EDITOR" automation-before "$HOSTS_OUT/defaults-reverb.png" "${EDITOR_REVERB_SECTION[@]}"
toggle_transport
sleep 1
drag_decay_slowly
sleep 1
toggle_transport
hosts_wait_for_new_picture "$EDITOR" automation-recorded "$HOSTS_OUT/automation-before.png" "${EDITOR_REVERB_SECTION[@]}"
save_session
cp "$session_file" "$HOSTS_OUT/automation-recorded.ardour"
events=$(decay_automation_events)
[ "$(awk '{print $2}' <<< "$events" | sort -u | grep -c .)" -ge 3 ] ||
  hosts_fail "Ardour recorded no move of DECAY from the editor (its automation events: $(tr '\n' ' ' <<< "$events"))"
hosts_log "Ardour recorded the editor's DECAY move: $(grep -c . <<< "$events") automation events"

quit_ardour touch
set_decay_automation Play
start_ardour play
open_editor
# The editor painted: its settings differ from the defaults.
hosts_wait_for_new_picture "$EDITOR" automation-play-before "$HOSTS_OUT/defaults-reverb.png" "${EDITOR_REVERB_SECTION[@]}"
hosts_activate "$ARDOUR_WIN"
hosts_key Home
# Every picture of DECAY's knob while the transport plays the recorded move
# again (it lay about a second after the start, and took about a second): a
# single jump would be a value set once, not the move played.
playing="$HOSTS_OUT/automation-playing"
mkdir -p "$playing"
"$PROBE" watch "$EDITOR" "${EDITOR_DECAY_DIAL[@]}" 5000 "$playing" > "$playing/count" &
watcher=$!
toggle_transport
wait "$watcher" || hosts_fail "recording the knob during playback failed"
toggle_transport
[ "$(cat "$playing/count")" -ge 4 ] ||
  hosts_fail "the recorded automation did not move the editor's knob (pictures: $(cat "$playing/count"), automation-playing/)"
hosts_log "the recorded automation plays back: the editor's knob moves ($(cat "$playing/count") pictures)"
