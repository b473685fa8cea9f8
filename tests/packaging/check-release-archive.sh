#!/usr/bin/env bash
# Makes the release archive and checks it: it holds exactly the files of
# packaging/release/archive-files.txt under one folder named like the archive;
# its install.sh puts the modules where hosts look, for the user (in a
# scratch home) and, with --system, for the machine (under DESTDIR), replacing
# an earlier installation; its uninstall.sh then leaves every folder exactly
# as it was, other plug-ins' files included. The debug archive beside it must
# hold the symbols of exactly the archive's modules, by their build IDs.
#   check-release-archive.sh CPACK_CONFIG FILE_LIST
set -euo pipefail

config="$1"
expected="$2"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G TGZ --config "$config" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
archive=$(ls "$work"/lumaire-verb-*-linux-x86_64.tar.gz)
name=$(basename "$archive" .tar.gz)
echo "built $name.tar.gz"

status=0
actual=$(tar -tzf "$archive" | grep -v '/$' | sort)
wanted=$(sed "s|^|$name/|" "$expected" | sort)
missing=$(comm -13 <(echo "$actual") <(echo "$wanted"))
unexpected=$(comm -23 <(echo "$actual") <(echo "$wanted"))
[ -z "$missing" ] || { echo "missing from the archive:"; echo "$missing"; status=1; }
[ -z "$unexpected" ] || { echo "not expected in the archive:"; echo "$unexpected"; status=1; }

tar -xzf "$archive" -C "$work"
unpacked="$work/$name"

cpack -G TGZ --config "$config" -B "$work" -D LUMAIRE_ARCHIVE_PART=debug >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
debug_files=$(tar -tzf "$work/$name-debug.tar.gz" | sed -n "s|^$name-debug/\.build-id/\(..\)/\(.*\)\.debug$|\1\2|p" | sort)
module_ids=$(find "$unpacked" -name '*.so' -o -name '*.clap' | while read -r module; do
  readelf --notes "$module" | sed -n 's/.*Build ID: //p'
done | sort)
if [ "$debug_files" != "$module_ids" ]; then
  echo "the debug archive's build IDs:"; echo "$debug_files"; echo "the modules' build IDs:"; echo "$module_ids"; status=1
else
  echo "the debug archive holds the symbols of the $(wc -l <<<"$module_ids") modules"
fi

# Every file and folder under a tree, with the content of the files.
snapshot() {
  (cd "$1" && find . -printf '%y %p\n' | sort && find . -type f -exec md5sum {} + | sort -k 2)
}

# Where install.sh must put files of the archive: "archive path|installed path"
# lines, for the user's folders under $1 or for the system's under $1.
user_places() {
  cat <<PLACES
vst3/Lumaire Verb.vst3/Contents/x86_64-linux/Lumaire Verb.so|$1/.vst3/Lumaire Verb.vst3/Contents/x86_64-linux/Lumaire Verb.so
clap/Lumaire Verb.clap|$1/.clap/Lumaire Verb.clap
lv2/Lumaire Verb.lv2/libLumaire Verb.so|$1/.lv2/Lumaire Verb.lv2/libLumaire Verb.so
lv2/Lumaire Verb.lv2/manifest.ttl|$1/.lv2/Lumaire Verb.lv2/manifest.ttl
PLACES
}
system_places() {
  cat <<PLACES
vst3/Lumaire Verb.vst3/Contents/x86_64-linux/Lumaire Verb.so|$1/usr/lib/vst3/Lumaire Verb.vst3/Contents/x86_64-linux/Lumaire Verb.so
clap/Lumaire Verb.clap|$1/usr/lib/clap/Lumaire Verb.clap
lv2/Lumaire Verb.lv2/libLumaire Verb.so|$1/usr/lib/lv2/Lumaire Verb.lv2/libLumaire Verb.so
presets/Long Verb.vstpreset|$1/usr/share/vst3/presets/Farrowgate Plugins/Lumaire Verb/Long Verb.vstpreset
PLACES
}

# Installs twice (the second replaces the first), checks the places,
# uninstalls and compares the tree with how it was before.
#   round_trip LABEL TREE PLACES [INSTALL_OPTION]
round_trip() {
  local label="$1" tree="$2" places="$3"; shift 3
  local before from to changes
  before=$(snapshot "$tree")
  "$unpacked/install.sh" "$@" >/dev/null
  "$unpacked/install.sh" "$@" >/dev/null
  while IFS='|' read -r from to; do
    cmp -s "$unpacked/$from" "$to" || { echo "$label: install.sh did not put $from at $to"; status=1; }
  done < <("$places" "$tree")
  "$unpacked/uninstall.sh" "$@" >/dev/null
  changes=$(diff <(echo "$before") <(snapshot "$tree") || true)
  if [ -n "$changes" ]; then
    echo "$label: install and uninstall changed the tree:"; echo "$changes"; status=1
  else
    echo "$label: installed, replaced and uninstalled; the tree is as before"
  fi
}

# Plug-in folders already in use by other plug-ins.
home="$work/home"
for folder in .vst3 .clap .lv2; do
  mkdir -p "$home/$folder"
  echo other > "$home/$folder/Other Plugin.so"
done
HOME="$home" round_trip "for the user" "$home" user_places

system="$work/system"
for folder in usr/lib/vst3 usr/lib/clap usr/lib/lv2 usr/share/vst3/presets; do
  mkdir -p "$system/$folder"
  echo other > "$system/$folder/Other Plugin"
done
DESTDIR="$system" round_trip "for the system" "$system" system_places --system
exit $status
