# Common part of the host acceptance scenarios: sourced by each run-*.sh.
# A scenario drives a real host the way a person does, on a virtual display
# of its own, and judges what the screen shows. See README.md.
#
# The scenario is called with: OUTPUT_DIR (screenshots and logs are kept
# there), and finds its tools through LUMAIRE_SCREEN_PROBE and, where needed,
# LUMAIRE_ALSA_SEQ_STANDIN, and the editor's layout through
# LUMAIRE_EDITOR_LAYOUT: the file the build writes from the editor itself
# (lumaire-editor-layout), where its controls lie (CTest passes all three).

source "$(dirname "${BASH_SOURCE[0]}")/../host-tools.sh"
source "${LUMAIRE_EDITOR_LAYOUT:?LUMAIRE_EDITOR_LAYOUT names the editor layout file the build writes}"

HOSTS_PIDS=()
HOSTS_NAMES=()
HOSTS_STEP_TIMEOUT=${LUMAIRE_HOSTS_STEP_TIMEOUT:-20}
# LUMAIRE_HOSTS_DESKTOP_SCALE=N, a whole number: the display's desktop asks
# for that scale as GNOME does (below), and the editor's layout is counted
# in the screen's pixels at it.
HOSTS_DESKTOP_SCALE=${LUMAIRE_HOSTS_DESKTOP_SCALE:-1}
# LUMAIRE_HOSTS_USER_ZOOM=P: the user has picked a zoom of P % on the
# editor's logo before (its settings file is in the scratch home when the
# host starts), and the editor's layout is counted at it on top of the
# desktop's scale.
HOSTS_USER_ZOOM=${LUMAIRE_HOSTS_USER_ZOOM:-100}
# The scale the editor's layout is counted at, in percent
# (hosts_scale_layout); the virtual screen grows with it, so that the scaled
# editor and its host fit.
HOSTS_LAYOUT_PERCENT=100

hosts_log() {
  local tenths=$(( ($(date +%s%N) - HOSTS_STARTED_NS) / 100000000 ))
  printf '[%4d.%ds] %s\n' $(( tenths / 10 )) $(( tenths % 10 )) "$*"
}

# A failing scenario leaves a picture of the whole screen as it was.
hosts_fail() {
  hosts_log "FAIL: $*"
  local root
  root=$(xwininfo -root 2> /dev/null | awk '/Window id/ {print $4}')
  [ -z "$root" ] || "$PROBE" shot "$root" "$HOSTS_OUT/failure-screen.png" 2> /dev/null || true
  exit 1
}

# hosts_require TOOL...: a missing host or tool skips the scenario
# (missing_host_tool).
hosts_require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" > /dev/null || missing_host_tool "needs $tool: run scripts/setup.sh --test-tools"
  done
}

# hosts_init NAME OUTPUT_DIR: scratch HOME, output folder, clean-up on exit.
hosts_init() {
  HOSTS_NAME=$1
  HOSTS_OUT=$2
  HOSTS_STARTED_NS=$(date +%s%N)
  hosts_require Xvfb openbox xdotool xprop
  [ "$HOSTS_DESKTOP_SCALE" = 1 ] || hosts_require xsettingsd
  PROBE=${LUMAIRE_SCREEN_PROBE:?LUMAIRE_SCREEN_PROBE names the lumaire-screen-probe program}
  rm -rf "$HOSTS_OUT" && mkdir -p "$HOSTS_OUT"
  HOSTS_SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/lumaire-$HOSTS_NAME.XXXXXX")
  export HOME="$HOSTS_SCRATCH/home" XDG_CONFIG_HOME="$HOSTS_SCRATCH/home/.config"
  export XDG_RUNTIME_DIR="$HOSTS_SCRATCH/runtime"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  trap hosts_cleanup EXIT
  # A step that fails outside the checks says which, with a picture.
  set -E
  trap 'hosts_fail "line $LINENO of $(basename "${BASH_SOURCE[0]}"): $BASH_COMMAND"' ERR
  hosts_log "$HOSTS_NAME: output in $HOSTS_OUT"
  [ "$HOSTS_USER_ZOOM" = 100 ] || hosts_write_user_zoom "$HOSTS_USER_ZOOM"
  hosts_scale_layout $(( HOSTS_DESKTOP_SCALE * HOSTS_USER_ZOOM ))
}

# hosts_write_user_zoom P: the editor's settings file as the zoom menu on
# its logo leaves it after a pick of P %.
hosts_write_user_zoom() {
  local folder="$XDG_CONFIG_HOME/Farrowgate Plugins/Lumaire Verb"
  mkdir -p "$folder"
  printf '<?xml version="1.0" encoding="UTF-8"?>\n\n<PROPERTIES>\n  <VALUE name="zoom" val="%d"/>\n</PROPERTIES>\n' "$1" \
    > "$folder/editor.settings"
}

# hosts_scale_layout PERCENT: the editor's sizes and places (its layout
# file) in the screen's pixels of an editor drawn that much larger than they
# are counted now, rounded as the editor rounds its size; its colours and
# folders stay.
hosts_scale_layout() {
  local name i
  [ "$1" != 100 ] || return 0
  HOSTS_LAYOUT_PERCENT=$(( HOSTS_LAYOUT_PERCENT * $1 / 100 ))
  for name in $(compgen -A variable EDITOR_); do
    case "$name" in *_BACKGROUND|*_FOLDER_IN_HOME) continue ;; esac
    eval "for i in \${!$name[@]}; do $name[i]=\$(( ($name[i] * $1 + 50) / 100 )); done"
  done
  hosts_log "the editor's layout at $HOSTS_LAYOUT_PERCENT %: ${EDITOR_WIDTH}x$EDITOR_HEIGHT"
}

# hosts_start_desktop_scale N: the desktop's settings manager (xsettingsd)
# publishes the scale as GNOME does: a window scale of N
# (Gdk/WindowScalingFactor) and N x 96 dpi (Xft/DPI, in 1024ths).
hosts_start_desktop_scale() {
  local config="$HOSTS_SCRATCH/xsettingsd.conf"
  printf 'Gdk/WindowScalingFactor %d\nXft/DPI %d\n' "$1" $(( $1 * 96 * 1024 )) > "$config"
  hosts_spawn xsettingsd xsettingsd -c "$config"
  hosts_wait_for "the desktop's settings manager" grep -q "Took ownership" "$HOSTS_OUT/xsettingsd.log"
  hosts_log "the desktop asks for scale $1"
}

# hosts_spawn NAME COMMAND...: runs a program in the background, its output
# in OUTPUT_DIR/NAME.log; it is ended when the scenario ends.
hosts_spawn() {
  local name=$1; shift
  "$@" > "$HOSTS_OUT/$name.log" 2>&1 &
  HOSTS_PIDS+=($!)
  HOSTS_NAMES+=("$name")
  eval "HOSTS_PID_${name//[^A-Za-z0-9]/_}=$!"
}

hosts_spawned_names_but() {
  local name
  for name in "${HOSTS_NAMES[@]}"; do
    case " $* " in *" $name "*) ;; *) echo "$name" ;; esac
  done
}

hosts_pid_of() { eval "echo \${HOSTS_PID_${1//[^A-Za-z0-9]/_}:-}"; }

# hosts_stop NAME: ends one spawned program and waits for it (up to 10 s).
hosts_stop() {
  local pid
  pid=$(hosts_pid_of "$1")
  [ -n "$pid" ] || return 0
  kill "$pid" 2> /dev/null || true
  for _ in $(seq 100); do kill -0 "$pid" 2> /dev/null || return 0; sleep 0.1; done
  kill -9 "$pid" 2> /dev/null || true
}

hosts_cleanup() {
  local i
  # Hosts first, then JACK, given time to leave its shared-memory table tidy.
  for name in $(hosts_spawned_names_but jackd xvfb openbox xsettingsd); do hosts_stop "$name"; done
  hosts_stop jackd
  # The display last, given time to go: a display of a fixed number left
  # half-closed would meet the next scenario's.
  hosts_stop xsettingsd
  hosts_stop openbox
  hosts_stop xvfb
  for (( i=${#HOSTS_PIDS[@]}-1; i>=0; i-- )); do
    kill "${HOSTS_PIDS[$i]}" 2> /dev/null || true
  done
  sleep 0.5
  for pid in "${HOSTS_PIDS[@]}"; do kill -9 "$pid" 2> /dev/null || true; done
  rm -rf "$HOSTS_SCRATCH"
  hosts_log "$HOSTS_NAME: done"
}

# hosts_wait_for DESCRIPTION COMMAND...: retries until the command succeeds,
# failing the scenario after HOSTS_STEP_TIMEOUT seconds.
hosts_wait_for() {
  local what=$1; shift
  local deadline=$(( $(date +%s) + HOSTS_STEP_TIMEOUT ))
  until "$@" > /dev/null 2>&1; do
    [ "$(date +%s)" -lt "$deadline" ] || hosts_fail "timed out waiting for $what"
    sleep 0.2
  done
}

# hosts_start_display [--no-window-manager]: a virtual screen of our own
# with openbox on it. Xvfb picks a free display number, unless
# LUMAIRE_HOSTS_DISPLAY names one (on a machine shared with others). A
# display number that another server was still giving up when ours took it
# can leave openbox unable to open the display while the other server still
# answers there; the display is then started again.
hosts_start_display() {
  local attempt
  for attempt in 1 2 3; do
    if hosts_try_display "$@"; then
      hosts_log "display $DISPLAY ready"
      [ "$HOSTS_DESKTOP_SCALE" = 1 ] || hosts_start_desktop_scale "$HOSTS_DESKTOP_SCALE"
      return 0
    fi
    hosts_log "display $DISPLAY: openbox could not start there (attempt $attempt)"
    hosts_stop openbox
    hosts_stop xvfb
  done
  hosts_fail "no display with a window manager"
}

hosts_screen_size() {
  local percent=$(( HOSTS_LAYOUT_PERCENT > 100 ? HOSTS_LAYOUT_PERCENT : 100 ))
  echo "$(( 1280 * percent / 100 ))x$(( 1024 * percent / 100 ))x24"
}

hosts_try_display() {
  local numberFile="$HOSTS_SCRATCH/display-number"
  if [ -n "${LUMAIRE_HOSTS_DISPLAY:-}" ]; then
    hosts_spawn xvfb Xvfb ":${LUMAIRE_HOSTS_DISPLAY#:}" -screen 0 "$(hosts_screen_size)" -nolisten tcp -br
    export DISPLAY=":${LUMAIRE_HOSTS_DISPLAY#:}"
    hosts_wait_for "Xvfb" xprop -root
  else
    rm -f "$numberFile"
    hosts_spawn xvfb Xvfb -displayfd 3 -screen 0 "$(hosts_screen_size)" -nolisten tcp -br 3> "$numberFile"
    hosts_wait_for "Xvfb" grep -q '^[0-9]' "$numberFile"
    export DISPLAY=":$(head -n 1 "$numberFile")"
  fi
  [ "${1:-}" != "--no-window-manager" ] || return 0
  hosts_spawn openbox openbox --sm-disable
  hosts_wait_for "openbox" xprop -root _NET_SUPPORTING_WM_CHECK
  # The window manager seen must be ours, still running a moment later.
  sleep 0.3
  kill -0 "$(hosts_pid_of openbox)" 2> /dev/null
}

# hosts_start_jack: JACK's dummy back end under a server name of our own.
# The name is made from the output folder: it differs between checkouts (two
# runs of one scenario in two build folders never meet on one server) and
# stays the same from run to run in one, because JACK keeps a small table of
# servers in shared memory where a server killed before it could leave holds
# its place until one of the same name starts.
hosts_start_jack() {
  hosts_require jackd jack_lsp cksum
  export JACK_DEFAULT_SERVER="lumaire-$HOSTS_NAME-$(printf '%s' "$HOSTS_OUT" | cksum | cut -d ' ' -f 1)"
  export JACK_NO_AUDIO_RESERVATION=1
  hosts_spawn jackd jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 1024
  hosts_wait_for "JACK" jack_lsp
}

# hosts_find_window WIDTH HEIGHT: sets WIN to the innermost window of that
# size, once one is shown.
hosts_find_window() {
  local found
  found=$("$PROBE" find "$1" "$2" $(( HOSTS_STEP_TIMEOUT * 1000 ))) || hosts_fail "no window of $1x$2 appeared"
  WIN=${found%% *}
}

# hosts_find_named_window TITLE: sets WIN to a window whose title holds
# TITLE, once one is shown (hosts keep hidden windows of the same title,
# Ardour among them). xdotool's search fails now and then when a
# window goes while it looks (hosts open and close many at start-up): it is
# simply asked again.
hosts_find_named_window() {
  local deadline=$(( $(date +%s) + HOSTS_STEP_TIMEOUT ))
  until WIN=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n 1) && [ -n "$WIN" ]; do
    [ "$(date +%s)" -lt "$deadline" ] || hosts_fail "no window titled '$1' appeared"
    sleep 0.2
  done
}

# hosts_activate WINDOW: raises the window and gives it the keyboard, as a
# click on it in the window manager would, once the window is shown (a host
# names its window before it maps it).
hosts_activate() {
  hosts_wait_for "window $1 to be activated" timeout 5 xdotool windowactivate --sync "$1"
}

hosts_toplevel_size() { "$PROBE" toplevel "$1" | awk '{print $4 "x" $5}'; }

# hosts_parent_size WINDOW: WIDTHxHEIGHT of the part of the window the given
# one is embedded in (the host's window around the editor) that lies from
# the editor's top-left corner on: the room the host gives the editor (a
# host may place it below a toolbar of its own in the same window). A window
# around it larger than the screen is the editor's own frame (which it uses
# in a host that sizes the window it is handed in logical pixels): the
# host's lies around that.
hosts_parent_size() {
  local window=$1 screen x y w h ex ey
  screen=$(xwininfo -root | awk '/Width:/ {print $2}')
  read -r ex ey _ <<< "$(hosts_window_geometry "$1")"
  while window=$(xwininfo -tree -id "$window" | awk '/Parent window id/ {print $4}'); do
    read -r x y w h <<< "$(hosts_window_geometry "$window")"
    [ "$w" -gt "$screen" ] || break
  done
  echo "$(( x + w - ex ))x$(( y + h - ey ))"
}

# hosts_window_geometry WINDOW: "X Y WIDTH HEIGHT", X and Y on the screen.
hosts_window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}

# hosts_expect_host_window WINDOW WIDTH HEIGHT: waits until the host's window
# around the editor is exactly that size.
hosts_expect_host_window() {
  local deadline=$(( $(date +%s) + HOSTS_STEP_TIMEOUT ))
  until [ "$(hosts_parent_size "$1")" = "$2x$3" ]; do
    [ "$(date +%s)" -lt "$deadline" ] ||
      hosts_fail "the host's window around the editor is $(hosts_parent_size "$1"), not $2x$3"
    sleep 0.2
  done
  hosts_log "the host's window around the editor is $2x$3"
}

# hosts_toggle_preset_column WIDTH: clicks the editor's PRESETS toggle and,
# once the editor is WIDTH wide, sets EDITOR to its window. Whether the host's
# window followed is each host's own check.
hosts_toggle_preset_column() {
  hosts_click "$EDITOR" "${EDITOR_PRESETS_TOGGLE[@]}"
  hosts_find_window "$1" "$EDITOR_HEIGHT"
  EDITOR=$WIN
}

# hosts_check_editor_window_and_column: the editor (EDITOR) sits in a host
# window of exactly its size; a click at PRESETS opens the preset column,
# watching every frame (column-opens/), and the host's window follows; a
# preset is saved under a typed name; the column closes again
# (column-closes/) and the window follows back; a value is typed into
# DECAY. Keeps opened.png, column-open.png and column-closed.png.
hosts_check_editor_window_and_column() {
  hosts_expect_host_window "$EDITOR" "$EDITOR_WIDTH" "$EDITOR_HEIGHT"
  hosts_shot "$EDITOR" opened
  hosts_watch_change "$EDITOR" 0 0 "$EDITOR_WIDTH_WITH_PRESETS" "$EDITOR_HEIGHT" 1500 column-opens \
    hosts_toggle_preset_column "$EDITOR_WIDTH_WITH_PRESETS"
  hosts_expect_host_window "$EDITOR" "$EDITOR_WIDTH_WITH_PRESETS" "$EDITOR_HEIGHT"
  hosts_expect_pixel "$EDITOR" "${EDITOR_PRESET_COLUMN_EMPTY[@]}" "$EDITOR_PRESET_COLUMN_BACKGROUND" "the preset column"
  hosts_shot "$EDITOR" column-open
  hosts_save_typed_preset "$EDITOR" preset
  # The pointer rests on PRESETS before the column closes, so that the
  # buttons' hover colours are in the picture before.
  hosts_move "$EDITOR" "${EDITOR_PRESETS_TOGGLE[@]}"
  hosts_wait_until_still "$EDITOR" pointer-on-presets
  hosts_watch_change "$EDITOR" 0 0 "$EDITOR_WIDTH_WITH_PRESETS" "$EDITOR_HEIGHT" 1500 column-closes \
    hosts_toggle_preset_column "$EDITOR_WIDTH"
  hosts_expect_host_window "$EDITOR" "$EDITOR_WIDTH" "$EDITOR_HEIGHT"
  hosts_shot "$EDITOR" column-closed
  hosts_type_decay_value "$EDITOR" 42
  hosts_log "the editor and its preset column fill the host's window exactly at $HOSTS_LAYOUT_PERCENT %, and take typing"
}

# hosts_point WINDOW X Y: sets SCREEN_X and SCREEN_Y to where that point of
# the window lies on the screen.
hosts_point() {
  local area x y
  area=$("$PROBE" area "$1") || hosts_fail "window $1 is gone"
  read -r x y _ <<< "$area"
  SCREEN_X=$(( x + $2 ))
  SCREEN_Y=$(( y + $3 ))
}

# hosts_move WINDOW X Y: the pointer to a point of the window. xdotool's
# synchronous move waits for the pointer to move, which takes it 15 s
# where it is already there.
hosts_move() {
  hosts_point "$@"
  local X Y SCREEN WINDOW
  eval "$(xdotool getmouselocation --shell)"
  [ "$X $Y" = "$SCREEN_X $SCREEN_Y" ] || xdotool mousemove --sync "$SCREEN_X" "$SCREEN_Y"
}

# hosts_click WINDOW X Y: a left click at a point of the window.
hosts_click() {
  hosts_move "$@"
  xdotool click 1
}

hosts_double_click() {
  hosts_move "$@"
  xdotool click --repeat 2 --delay 80 1
}

# hosts_drag WINDOW X Y DY: press at a point, move DY pixels (up is
# negative) in small steps, release.
hosts_drag() {
  local step
  hosts_move "$1" "$2" "$3"
  xdotool mousedown 1
  for step in $(seq 1 10); do
    xdotool mousemove --sync "$SCREEN_X" $(( SCREEN_Y + $4 * step / 10 ))
    sleep 0.02
  done
  xdotool mouseup 1
}

# Keys go wherever the X keyboard focus is, as a person's typing does.
hosts_type() { xdotool type --delay 40 -- "$1"; }
hosts_key() { xdotool key --delay 40 "$@"; }

# hosts_shot WINDOW NAME [X Y W H]: OUTPUT_DIR/NAME.png as the screen shows it.
hosts_shot() {
  local window=$1 name=$2; shift 2
  local attempt
  # A window being mapped or moved can refuse a grab for a moment.
  for attempt in 1 2 3 4 5; do
    "$PROBE" shot "$window" "$HOSTS_OUT/$name.png" "$@" && return 0
    sleep 0.2
  done
  hosts_fail "no screenshot of window $window"
}

hosts_pixel() { "$PROBE" pixel "$1" "$2" "$3"; }

# hosts_wait_for_new_picture WINDOW NAME PREVIOUS.png [X Y W H]: waits until
# the window (or that part of it) shows a picture other than PREVIOUS and
# holds still, and keeps it as OUTPUT_DIR/NAME.png. A host that hangs never
# repaints the window, and the step fails.
hosts_wait_for_new_picture() {
  local window=$1 name=$2 previous=$3 shot="$HOSTS_OUT/$2.png"
  shift 3
  local deadline=$(( $(date +%s) + HOSTS_STEP_TIMEOUT ))
  while hosts_shot "$window" "$name" "$@" && cmp -s "$shot" "$previous"; do
    [ "$(date +%s)" -lt "$deadline" ] || hosts_fail "$name: the window did not change (is the host hanging?)"
    sleep 0.2
  done
  hosts_settle "$window" "$name" "$deadline" "$@"
}

# hosts_wait_until_still WINDOW NAME: waits until the window shows the same
# picture twice in a row, and keeps it as OUTPUT_DIR/NAME.png.
hosts_wait_until_still() {
  hosts_shot "$1" "$2"
  hosts_settle "$1" "$2" $(( $(date +%s) + HOSTS_STEP_TIMEOUT ))
}

# hosts_settle WINDOW NAME DEADLINE [X Y W H]: from the picture last kept as
# OUTPUT_DIR/NAME.png, takes pictures until two in a row are the same.
hosts_settle() {
  local window=$1 name=$2 deadline=$3 shot="$HOSTS_OUT/$2.png" settled="$HOSTS_SCRATCH/settled.png"
  shift 3
  cp "$shot" "$settled"
  until sleep 0.3 && hosts_shot "$window" "$name" "$@" && cmp -s "$shot" "$settled"; do
    [ "$(date +%s)" -lt "$deadline" ] || hosts_fail "$name: the window did not settle"
    cp "$shot" "$settled"
  done
}

# hosts_expect_keyboard_elsewhere WINDOW WHAT: the window system's keyboard
# focus is not on the window (the plug-in has given it back to the host).
hosts_expect_keyboard_elsewhere() {
  local deadline=$(( $(date +%s) + HOSTS_STEP_TIMEOUT ))
  until [ "$(xdotool getwindowfocus -f)" != "$1" ]; do
    [ "$(date +%s)" -lt "$deadline" ] || hosts_fail "$2: the keyboard focus stays on window $1"
    sleep 0.2
  done
}

hosts_pixel_is() { [ "$(hosts_pixel "$1" "$2" "$3")" = "$4" ]; }

# hosts_expect_pixel WINDOW X Y RRGGBB WHAT: waits until the point shows
# that colour.
hosts_expect_pixel() {
  local deadline=$(( $(date +%s) + HOSTS_STEP_TIMEOUT ))
  until hosts_pixel_is "$1" "$2" "$3" "$4"; do
    [ "$(date +%s)" -lt "$deadline" ] ||
      hosts_fail "$5: expected $4 at $2,$3, the screen shows $(hosts_pixel "$1" "$2" "$3")"
    sleep 0.2
  done
}

# hosts_watch_change WINDOW X Y W H MS NAME COMMAND...: records every
# distinct picture of a part of the window while COMMAND runs and for MS
# milliseconds after, then checks that each one shows, where the window was
# visible at that moment, only what was there before, what is there after,
# or the fill colours of the after-picture.
hosts_watch_change() {
  local window=$1 x=$2 y=$3 w=$4 h=$5 ms=$6 name=$7; shift 7
  local dir="$HOSTS_OUT/$name"
  mkdir -p "$dir"
  "$PROBE" shot "$window" "$dir/before.png" "$x" "$y" "$w" "$h" || hosts_fail "no picture before $name"
  "$PROBE" watch "$window" "$x" "$y" "$w" "$h" "$ms" "$dir" > "$dir/count" &
  local watcher=$!
  sleep 0.1
  "$@"
  wait "$watcher" || hosts_fail "recording $name failed"
  "$PROBE" shot "$window" "$dir/after.png" "$x" "$y" "$w" "$h" || hosts_fail "no picture after $name"
  hosts_log "$name: $(cat "$dir/count") distinct frames"
  "$PROBE" check-frames "$dir" > "$dir/foreign" ||
    hosts_fail "$name: frames with colours the editor does not paint: $(tr '\n' ' ' < "$dir/foreign")"
}

# Typing into the editor, the two ways a musician does. The window system's
# keyboard focus must reach the clicked text field inside the host's window.

# hosts_save_typed_preset WINDOW NAME: in the open preset column, types
# "Hosted Verb" into the name field, takes "Verb" back with Backspace, types
# "Room" and presses SAVE: "Hosted Room.preset" must appear in the browser's
# folder and its row in the list. Keeps OUTPUT_DIR/NAME-typed.png (the name
# in the field) and NAME-saved.png (the list with the new row).
HOSTS_TYPED_PRESET="Hosted Room"
hosts_save_typed_preset() {
  local window=$1 name=$2
  hosts_shot "$window" "$name-list-before" "${EDITOR_PRESET_LIST[@]}"
  hosts_click "$window" "${EDITOR_PRESET_NAME_FIELD[@]}"
  hosts_type "Hosted Verb"
  hosts_key BackSpace BackSpace BackSpace BackSpace
  hosts_type "Room"
  sleep 0.5 # for the picture: the field takes the keys a little after they are sent
  hosts_shot "$window" "$name-typed"
  hosts_click "$window" "${EDITOR_PRESET_SAVE_BUTTON[@]}"
  hosts_wait_for "the preset file '$HOSTS_TYPED_PRESET.preset' (typing into the name field)" \
    test -f "$HOME/$EDITOR_PRESET_FOLDER_IN_HOME/$HOSTS_TYPED_PRESET.preset"
  hosts_wait_for_new_picture "$window" "$name-saved" "$HOSTS_OUT/$name-list-before.png" "${EDITOR_PRESET_LIST[@]}"
}

# hosts_type_decay_value WINDOW VALUE: clicks DECAY's value, types VALUE over
# it and presses Return: the knob must turn (VALUE differs from the value it
# shows before; an open value box alone would not turn it), and the keyboard
# go back to the host. Keeps OUTPUT_DIR/decay-dial-typed.png.
hosts_type_decay_value() {
  hosts_shot "$1" decay-dial-before "${EDITOR_DECAY_DIAL[@]}"
  hosts_click "$1" "${EDITOR_DECAY_VALUE[@]}"
  hosts_key ctrl+a
  hosts_type "$2"
  hosts_key Return
  hosts_wait_for_new_picture "$1" decay-dial-typed "$HOSTS_OUT/decay-dial-before.png" "${EDITOR_DECAY_DIAL[@]}"
  hosts_expect_keyboard_elsewhere "$1" "the value typed into DECAY is taken"
}
