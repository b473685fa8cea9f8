#!/bin/sh
# Installs Lumaire Verb from the folder this script is in.
#
#   ./install.sh            for you: the VST 3 module into ~/.vst3, the CLAP
#                           module into ~/.clap and the LV2 bundle into ~/.lv2
#   ./install.sh --system   for every user of the machine (run it as root):
#                           the modules into /usr/lib/vst3, /usr/lib/clap and
#                           /usr/lib/lv2, the factory presets into
#                           /usr/share/vst3/presets/Farrowgate Plugins/Lumaire Verb
#
# A Lumaire Verb already installed there is replaced; nothing else in those
# folders is touched. DESTDIR, when set, is put in front of the system
# folders, for staged installations. ./uninstall.sh removes what this installs.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
. "$here/folders.sh"
choose_folders "$@"

# Replaces one module (a bundle folder or a single file) in a folder.
install_item() {
  item="$1" folder="$2"
  mkdir -p "$folder"
  rm -rf "$folder/$(basename "$item")"
  cp -R "$item" "$folder/"
  echo "installed $folder/$(basename "$item")"
}

for format in vst3 clap lv2 presets; do
  folder=$(folder_for "$format")
  [ -n "$folder" ] || continue
  for item in "$here/$format"/*; do
    install_item "$item" "$folder"
  done
done
