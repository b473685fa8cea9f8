#!/usr/bin/env bash
# Builds the plug-in modules in Release and packs the release archive for
# other distributions, lumaire-verb-<version>-linux-x86_64.tar.gz (the modules,
# the factory presets, the licence notices, a README and install.sh /
# uninstall.sh), and beside it ...-debug.tar.gz with the modules' symbols, in
# the build folder (or $LUMAIRE_PACKAGE_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh --target lumaire-main

BUILD_DIR="${LUMAIRE_BUILD_DIR:-build}"
PACKAGE_DIR="$(realpath "${LUMAIRE_PACKAGE_DIR:-$BUILD_DIR}")"
mkdir -p "$PACKAGE_DIR"
for part in modules debug; do
  cpack -G TGZ --config "$BUILD_DIR/CPackConfig.cmake" -B "$PACKAGE_DIR" -D LUMAIRE_ARCHIVE_PART="$part"
done
rm -rf "$PACKAGE_DIR/_CPack_Packages"
ls "$PACKAGE_DIR"/lumaire-verb-*-linux-x86_64*.tar.gz
