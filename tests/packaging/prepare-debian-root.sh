#!/usr/bin/env bash
# Makes (once) a minimal Debian root of the given release in ROOTS_DIR/NAME
# and prints its path: debootstrap's minbase from the Debian archive that the
# machine's own apt uses (scripts/debian-archive.sh), plus the given packages
# installed with apt (without recommends). By default the root is named
# after the release and holds lv2file, the host that renders through the
# installed LV2 bundle. A root that exists is reused as it is; its package
# lists are refreshed when a day old. Needs root.
#   prepare-debian-root.sh SUITE ROOTS_DIR [NAME PACKAGE...]
set -euo pipefail

suite="$1"
roots="$2"
name="${3:-$suite}"
packages=("${@:4}")
[ ${#packages[@]} -gt 0 ] || packages=(lv2file)
here=$(dirname "$(realpath "$0")")
source "$here/../host-tools.sh"
root="$roots/$name"
# Written last, so that a root whose making was cut short is made again.
made_with="$root/.lumaire-root-packages"
lists_max_age_minutes=$((24 * 60))

mkdir -p "$roots"
# One preparation at a time, whichever test run asks.
exec 9>"$roots/.$name.lock"
flock 9

# install_packages ROOT: the packages, with apt inside the root. Some
# packages' scripts read /proc; the mounts end with the unshared namespace
# (the root's own private mount is undone as the namespace's shell exits, in
# case the namespace still shares mounts with the system, as in a chroot).
install_packages() {
  cp /etc/resolv.conf "$1/etc/resolv.conf"
  unshare --mount --propagation "$(mount_namespace_propagation)" bash -c '
    source "$0"; root=$1; shift
    make_private_mount "$root" && trap "umount -l \"\$root\"" EXIT &&
    mount -t proc proc "$root/proc" &&
    chroot "$root" apt-get update -qq &&
    chroot "$root" env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 apt-get install -y -qq --no-install-recommends "$@"' \
    "$here/../host-tools.sh" "$1" "${packages[@]}" >&2 ||
    { echo "installing ${packages[*]} in the $suite root failed" >&2; exit 1; }
  chroot "$1" apt-get clean
  echo "${packages[*]}" > "$1/.lumaire-root-packages"
}

if [ ! -f "$made_with" ]; then
  archive=$("$here/../../scripts/debian-archive.sh")
  echo "preparing a $suite root ($name) from $archive" >&2
  partial="$roots/.$name.partial"
  rm -rf "$partial"
  debootstrap --variant=minbase "$suite" "$partial" "$archive" >&2 ||
    { echo "debootstrap of $suite failed; its log: $partial/debootstrap/debootstrap.log" >&2; exit 1; }
  install_packages "$partial"
  rm -rf "$root"
  mv "$partial" "$root"
elif [ "$(cat "$made_with")" != "${packages[*]}" ]; then
  echo "adding ${packages[*]} to the $name root" >&2
  install_packages "$root"
elif [ -n "$(find "$root/var/lib/apt/lists" -maxdepth 1 -name '*_InRelease' -mmin +$lists_max_age_minutes)" ]; then
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  chroot "$root" apt-get update -qq >&2
fi
echo "$root"
