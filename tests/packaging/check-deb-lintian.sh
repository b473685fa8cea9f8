#!/usr/bin/env bash
# Debian's package checker must find nothing in the package at its default
# level: no error and no warning.
#   check-deb-lintian.sh PACKAGE
set -euo pipefail
source "$(dirname "$(realpath "$0")")/../host-tools.sh"

command -v lintian >/dev/null || missing_host_tool "No lintian: run scripts/setup.sh --test-tools"
# lintian says on stderr that it prefers not to run as root; its findings go
# to stdout.
findings=$(lintian --fail-on error,warning "$1" 2>/dev/null) || status=$?
if [ "${status:-0}" -ne 0 ] || [ -n "$findings" ]; then
  echo "$findings"
  echo "lintian found the above (exit status ${status:-0})"
  exit 1
fi
echo "lintian: nothing to report on $(basename "$1")"
