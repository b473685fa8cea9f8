#!/usr/bin/env bash
# Renders noise through the VST 3 bundle in Ardour, headless, and leaves the
# 32-bit float export in WORK_DIR/export/render.wav.
#   render-in-ardour.sh BUNDLE WORK_DIR [SECONDS [bypassed]]
# Ardour runs with a home of its own inside WORK_DIR, so the user's
# configuration, plug-in cache and ~/.vst3 play no part.
set -euo pipefail

bundle=$(realpath "$1")
work=$(realpath -m "$2")
seconds="${3:-4}"
bypassed="${4:-}"
here=$(dirname "$(realpath "$0")")

ardour_lib=/usr/lib/ardour7
for tool in /usr/bin/ardour7-lua "$ardour_lib/ardour-vst3-scanner"; do
  [ -x "$tool" ] || { echo "render-in-ardour: $tool is missing (scripts/setup.sh installs Ardour)" >&2; exit 2; }
done

rm -rf "$work"
mkdir -p "$work/home/.vst3" "$work/home/.config/ardour7/export" "$work/export"
export HOME="$work/home"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME

# The bundle goes where Ardour looks for VST 3 plug-ins; the scanner records
# it in the plug-in cache that the session reads. Ardour trusts a cache entry
# only when the module is older than it by whole seconds, so the copy is
# dated back.
cp -r "$bundle" "$HOME/.vst3/"
scanned="$HOME/.vst3/$(basename "$bundle")"
find "$scanned" -exec touch -d "1 minute ago" {} +
LD_LIBRARY_PATH="$ardour_lib" "$ardour_lib/ardour-vst3-scanner" -f "$scanned"

# A float WAV preset, so that a non-finite sample would reach the file as it is.
preset_id="134fd4f8-38cb-447e-ad9c-095148ae2288"
cat > "$HOME/.config/ardour7/export/float-wav.preset" <<PRESET
<?xml version="1.0" encoding="UTF-8"?>
<ExportPreset id="$preset_id" name="Float WAV">
  <ExportFormat id="20b4ab09-6452-4cb3-bd66-b921cdbd2942"/>
  <ExportFilename>
    <Folder relative="1" path="export"/>
    <Field name="label" enabled="0"/>
    <Field name="session" enabled="0"/>
    <Field name="snapshot" enabled="0"/>
    <Field name="timespan" enabled="1"/>
    <Field name="revision" enabled="0"/>
    <Field name="time" enabled="0" value="T_None"/>
    <Field name="date" enabled="0" value="D_None"/>
  </ExportFilename>
</ExportPreset>
PRESET

# Ardour 7.3's AVX-512 mixing routine writes past a buffer during export and
# aborts now and then; its SSE/AVX/FMA routines (flags 95) do not. Without
# AVX and FMA, the plain SSE ones (flags 15).
if grep -qw avx /proc/cpuinfo && grep -qw fma /proc/cpuinfo; then
  export ARDOUR_FPU_FLAGS=95
else
  export ARDOUR_FPU_FLAGS=15
fi

ardour7-lua "$here/render-in-ardour.lua" "$work/session" "$work/export" "$seconds" "$preset_id" $bypassed
