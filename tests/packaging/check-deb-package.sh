#!/usr/bin/env bash
# Packs the built modules into the Debian package and checks it: the files it
# installs are exactly those of packaging/debian/package-files.txt (a missing
# or an unexpected one fails), and its dependencies name the shared libraries
# that the modules link.
#   check-deb-package.sh CPACK_CONFIG FILE_LIST
set -euo pipefail

config="$1"
expected="$2"

for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup.sh"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$config" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
package=$(ls "$work"/lumaire-verb_*_amd64.deb)
echo "built $(basename "$package")"

status=0
actual=$(dpkg-deb --fsys-tarfile "$package" | tar -t | grep -v '/$' | sed 's|^\./|/|' | sort)
wanted=$(sort "$expected")
missing=$(comm -13 <(echo "$actual") <(echo "$wanted"))
unexpected=$(comm -23 <(echo "$actual") <(echo "$wanted"))
[ -z "$missing" ] || { echo "missing from the package:"; echo "$missing"; status=1; }
[ -z "$unexpected" ] || { echo "not expected in the package:"; echo "$unexpected"; status=1; }

depends=$(dpkg-deb -f "$package" Depends)
for library in libc6 libstdc++6 libfreetype6 libfontconfig1 libpng16-16 libjpeg62-turbo zlib1g; do
  grep -q "\b$library\b" <<< "$depends" || { echo "Depends lacks $library: $depends"; status=1; }
done
[ "$(dpkg-deb -f "$package" Package)" = lumaire-verb ] || { echo "wrong package name"; status=1; }

[ $status -eq 0 ] && echo "$(wc -l <<< "$actual") files, Depends: $depends"
exit $status
