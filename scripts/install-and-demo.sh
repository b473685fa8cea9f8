#!/usr/bin/env bash
# The main job: installs dependencies, builds the plug-in modules and the
# renderer in Release, installs the modules into the user's plug-in folders and
# renders the built-in demo through each reverb type. The test suite is built
# by scripts/test.sh, not here.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh --target lumaire-main

BUILD_DIR="${LUMAIRE_BUILD_DIR:-build}"
ARTEFACTS="$BUILD_DIR/packaging/LumaireVerb_artefacts/Release"

# Replaces one installed bundle (a folder, or the single file of a CLAP
# module), named exactly, with the freshly built one. Nothing else in the
# destination folder is touched.
install_bundle() {
  local source="$1" destination_dir="$2"
  local name
  name=$(basename "$source")
  if [ ! -e "$source" ]; then
    echo "install: $source was not built; is $BUILD_DIR a Release build of the plug-in?" >&2
    exit 1
  fi
  case "$name" in
    "Lumaire Verb."*) ;;
    *) echo "install: refusing to install unexpected bundle '$name'" >&2; exit 1 ;;
  esac
  mkdir -p "$destination_dir"
  rm -rf -- "${destination_dir:?}/$name"
  cp -r -- "$source" "$destination_dir/"
  echo "Installed $name into $destination_dir"
}

install_bundle "$ARTEFACTS/VST3/Lumaire Verb.vst3" "$HOME/.vst3"
install_bundle "$ARTEFACTS/CLAP/Lumaire Verb.clap" "$HOME/.clap"
install_bundle "$ARTEFACTS/LV2/Lumaire Verb.lv2" "$HOME/.lv2"

DEMO_DIR="${LUMAIRE_DEMO_DIR:-demo}"
mkdir -p "$DEMO_DIR"
RENDER="$BUILD_DIR/tools/renderer/lumaire-render"
"$RENDER" --dry-output "$DEMO_DIR/demo-dry.wav" --param reverbType=Verbity2 -o "$DEMO_DIR/demo-verbity2.wav"
"$RENDER" --param reverbType=Bloom -o "$DEMO_DIR/demo-bloom.wav"
"$RENDER" --param reverbType=Dattorro -o "$DEMO_DIR/demo-dattorro.wav"
"$RENDER" --preset "Long Verb" -o "$DEMO_DIR/demo-long-verb.wav"
echo "Demo WAV files are in $DEMO_DIR/"
