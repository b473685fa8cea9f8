#!/usr/bin/env bash
# Checks the built Debian package: the files it installs are exactly those of
# packaging/debian/package-files.txt (a missing or an unexpected one fails),
# and it depends on exactly the packages of the shared libraries that the
# modules may need on any distribution: no C++ runtime (it is linked in) and
# no JPEG library (the modules decode none).
#   check-deb-package.sh PACKAGE FILE_LIST
set -euo pipefail

package="$1"
expected="$2"
allowed_dependencies="libc6 libfontconfig1 libfreetype6 libgcc-s1 libpng16-16 zlib1g"

status=0
actual=$(dpkg-deb --fsys-tarfile "$package" | tar -t | grep -v '/$' | sed 's|^\./|/|' | sort)
wanted=$(sort "$expected")
missing=$(comm -13 <(echo "$actual") <(echo "$wanted"))
unexpected=$(comm -23 <(echo "$actual") <(echo "$wanted"))
[ -z "$missing" ] || { echo "missing from the package:"; echo "$missing"; status=1; }
[ -z "$unexpected" ] || { echo "not expected in the package:"; echo "$unexpected"; status=1; }

depends=$(dpkg-deb -f "$package" Depends)
names=$(tr ',' '\n' <<<"$depends" | sed 's/(.*//; s/ //g' | sort | tr '\n' ' ')
[ "$names" = "$allowed_dependencies " ] || { echo "Depends names '$names', expected '$allowed_dependencies'"; status=1; }
[ "$(dpkg-deb -f "$package" Package)" = lumaire-verb ] || { echo "wrong package name"; status=1; }

[ $status -eq 0 ] && echo "$(wc -l <<< "$actual") files, Depends: $depends"
exit $status
