#!/usr/bin/env bash
# Builds the plug-in modules in Release and packs them into
# lumaire-verb_<version>_amd64.deb in the build folder (or $LUMAIRE_PACKAGE_DIR).
# Install it with: sudo apt-get install ./lumaire-verb_1.0.0_amd64.deb
# Also builds lumaire-plugin-scan, which lists the installed plug-ins.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh --target lumaire-main --target lumaire-plugin-scan

BUILD_DIR="${LUMAIRE_BUILD_DIR:-build}"
PACKAGE_DIR="${LUMAIRE_PACKAGE_DIR:-$BUILD_DIR}"
mkdir -p "$PACKAGE_DIR"
cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$(realpath "$PACKAGE_DIR")"
rm -rf "$PACKAGE_DIR/_CPack_Packages"
ls "$PACKAGE_DIR"/lumaire-verb_*.deb
