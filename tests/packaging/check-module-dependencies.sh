#!/usr/bin/env bash
# A module must load wherever a user copies it, on any current Linux
# distribution: it may need only libraries that every one of them has under
# the same name, and from each only symbol versions that every one of them
# has. The C++ runtime is linked in, so it needs no libstdc++ at all; X11 the
# framework opens at run time.
#   check-module-dependencies.sh MODULE...
set -euo pipefail

# Each library a module may need, with the newest symbol version it may ask of
# it; "none" where the module may ask for no version at all.
declare -A NEWEST_VERSION=(
  [libc.so.6]=GLIBC_2.35
  [libm.so.6]=GLIBC_2.35
  [ld-linux-x86-64.so.2]=GLIBC_2.35
  [libgcc_s.so.1]=GCC_7.0.0
  [libfreetype.so.6]=none
  [libfontconfig.so.1]=none
  [libpng16.so.16]=PNG16_0
  [libz.so.1]=ZLIB_1.2.9
)

# "library version" for every symbol version the module requires.
required_versions() {
  readelf -V --wide "$1" | awk '
    /^ *0x[0-9a-f]+: Version: [0-9]+ +File: / { file = $5; next }
    /^ *0x[0-9a-f]+: +Name: / && file != "" { print file, $3 }
    /^Version (symbols|definition) section/ { file = "" }'
}

# True when `version` is the allowed newest one or older, in the same series.
within() {
  local version="$1" newest="$2"
  [ "$newest" != none ] || return 1
  [ "${version%_*}" = "${newest%_*}" ] || return 1
  [[ "${version##*_}" =~ ^[0-9.]+$ ]] || [ "$version" = "$newest" ] || return 1
  [ "$(printf '%s\n%s\n' "$version" "$newest" | sort -V | tail -n 1)" = "$newest" ]
}

check_module() {
  local module="$1" status=0 library version
  local needed
  needed=$(readelf -d "$module" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  for library in $needed; do
    [ -n "${NEWEST_VERSION[$library]+set}" ] || { echo "$module: needs $library"; status=1; }
  done
  while read -r library version; do
    [ -n "${NEWEST_VERSION[$library]+set}" ] || continue
    within "$version" "${NEWEST_VERSION[$library]}" ||
      { echo "$module: asks $library for $version (newest allowed: ${NEWEST_VERSION[$library]})"; status=1; }
  done < <(required_versions "$module")
  if [ $status -eq 0 ]; then
    echo "$module: needs $(echo $needed); newest versions: $(required_versions "$module" | awk '{print $2}' | sort -V | awk -F_ '{newest[$1] = $0} END {for (s in newest) printf "%s ", newest[s]}')"
  fi
  return $status
}

status=0
for module in "$@"; do
  check_module "$module" || status=1
done
exit $status
