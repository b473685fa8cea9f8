#!/usr/bin/env bash
# Makes (once) a minimal Debian root of the given release in ROOTS_DIR/SUITE
# and prints its path: debootstrap's minbase from the Debian archive that the
# machine's own apt uses (scripts/debian-archive.sh), plus lv2file, the host
# that renders through the installed LV2 bundle. A root that exists is
# reused as it is; its package lists are refreshed when a day old. Needs root.
#   prepare-debian-root.sh SUITE ROOTS_DIR
set -euo pipefail

suite="$1"
roots="$2"
here=$(dirname "$(realpath "$0")")
root="$roots/$suite"
lists_max_age_minutes=$((24 * 60))

mkdir -p "$roots"
# One preparation at a time, whichever test run asks.
exec 9>"$roots/.$suite.lock"
flock 9

if [ ! -x "$root/usr/bin/lv2file" ]; then
  archive=$("$here/../../scripts/debian-archive.sh")
  echo "preparing a $suite root from $archive" >&2
  partial="$roots/.$suite.partial"
  rm -rf "$partial"
  debootstrap --variant=minbase --include=lv2file "$suite" "$partial" "$archive" >&2 ||
    { echo "debootstrap of $suite failed; its log: $partial/debootstrap/debootstrap.log" >&2; exit 1; }
  chroot "$partial" apt-get clean
  rm -rf "$root"
  mv "$partial" "$root"
elif [ -n "$(find "$root/var/lib/apt/lists" -maxdepth 1 -name '*_InRelease' -mmin +$lists_max_age_minutes)" ]; then
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  chroot "$root" apt-get update -qq >&2
fi
echo "$root"
