#!/usr/bin/env bash
# The main job: installs dependencies, builds in Release, installs the VST 3
# bundle into ~/.vst3 and renders the built-in demo through each reverb type.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh

BUILD_DIR="${LUMAIRE_BUILD_DIR:-build}"
BUNDLE=$(find "$BUILD_DIR/packaging" -type d -name "*.vst3" -path "*VST3*" | head -n 1)
VST3_DIR="$HOME/.vst3"
mkdir -p "$VST3_DIR"
rm -rf "$VST3_DIR/$(basename "$BUNDLE")"
cp -r "$BUNDLE" "$VST3_DIR/"
echo "Installed $(basename "$BUNDLE") into $VST3_DIR"

DEMO_DIR="${LUMAIRE_DEMO_DIR:-demo}"
mkdir -p "$DEMO_DIR"
RENDER="$BUILD_DIR/tools/renderer/lumaire-render"
"$RENDER" --dry-output "$DEMO_DIR/demo-dry.wav" --param reverbType=Verbity2 -o "$DEMO_DIR/demo-verbity2.wav"
"$RENDER" --param reverbType=Bloom -o "$DEMO_DIR/demo-bloom.wav"
"$RENDER" --param reverbType=Dattorro -o "$DEMO_DIR/demo-dattorro.wav"
"$RENDER" --preset "Long Verb" -o "$DEMO_DIR/demo-long-verb.wav"
echo "Demo WAV files are in $DEMO_DIR/"
