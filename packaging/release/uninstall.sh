#!/bin/sh
# Removes what ./install.sh installed, with the same option: exactly the files
# that this folder holds, and the folders of Lumaire Verb's own bundles once
# they are empty. Nothing else is removed, not even the plug-in folders.
#
#   ./uninstall.sh            from ~/.vst3, ~/.clap and ~/.lv2
#   ./uninstall.sh --system   from /usr/lib/vst3, /usr/lib/clap, /usr/lib/lv2
#                             and the system's factory preset folder
set -eu

here=$(cd "$(dirname "$0")" && pwd)
. "$here/folders.sh"
choose_folders "$@"

for format in vst3 clap lv2 presets; do
  folder=$(folder_for "$format")
  [ -n "$folder" ] || continue
  (
    cd "$here/$format"
    find . -type f | while read -r file; do
      if [ -e "$folder/$file" ]; then
        rm -f "$folder/$file"
        echo "removed $folder/${file#./}"
      fi
    done
    # The bundles' own folders, deepest first, where they are left empty.
    find . -mindepth 1 -type d | sort -r | while read -r dir; do
      rmdir "$folder/$dir" 2>/dev/null || true
    done
  )
done

# The factory preset folder and its vendor folder are the plug-in's own too.
presets=$(folder_for presets)
if [ -n "$presets" ]; then
  rmdir "$presets" "$(dirname "$presets")" 2>/dev/null || true
fi
