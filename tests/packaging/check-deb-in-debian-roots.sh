#!/usr/bin/env bash
# Installs the Debian package in a fresh copy of minimal Debian roots (12 and
# 13 by default) with apt, as a user would, and shows there that
#  - each module loads and processes: lumaire-plugin-scan finds the VST 3,
#    LV2 and CLAP plug-in where hosts look and runs noise through each;
#  - the LV2 bundle renders through Debian's lv2file with the same bits as
#    the renderer gives on the build machine;
#  - purging the package (and the libraries it pulled in) leaves the system's
#    files as they were before.
# The roots are made once and cached (prepare-debian-root.sh). Needs root
# (debootstrap, chroot): run by a user, the test is skipped. Without
# debootstrap it is skipped too, unless LUMAIRE_REQUIRE_HOST_TOOLS is set, as
# it is in CI.
#   check-deb-in-debian-roots.sh PACKAGE PLUGIN_SCAN RENDERER ROOTS_DIR [SUITE...]
set -euo pipefail

package=$(realpath "$1")
plugin_scan=$(realpath "$2")
renderer=$(realpath "$3")
roots="$4"
shift 4
suites=(bookworm trixie)
[ $# -eq 0 ] || suites=("$@")
here=$(dirname "$(realpath "$0")")
source "$here/../host-tools.sh"
uri=https://farrowgate.com/plugins/lumaire-verb
block=512

if [ "$(id -u)" -ne 0 ]; then
  echo "Installing into Debian roots needs root: skipped"
  exit 77
fi
command -v debootstrap >/dev/null || missing_host_tool "No debootstrap: run scripts/setup.sh --test-tools"

# Mounts made for the chroots vanish with this process, whatever happens.
# The work folder is made a private mount of its own, so that nothing mounted
# in it shows outside even where the root folder is no mount point (in a
# chroot) and its propagation cannot be changed.
if [ -z "${LUMAIRE_IN_PRIVATE_MOUNTS:-}" ]; then
  exec unshare --mount --propagation unchanged env LUMAIRE_IN_PRIVATE_MOUNTS=1 bash "$0" "$package" "$plugin_scan" "$renderer" "$roots" "${suites[@]}"
fi

work=$(mktemp -d)
mount --bind "$work" "$work"
mount --make-private "$work"
# Whatever is still mounted in the copies goes first, and the removal never
# crosses into another file system.
clean_up() {
  { grep -o " $work/[^ ]*" /proc/self/mounts || true; } | sort -r | xargs -r -n 1 umount -l
  umount -l "$work"
  rm -rf --one-file-system "$work"
}
trap clean_up EXIT

# The samples of a WAV file: everything after its "data" chunk header.
samples() {
  local offset
  offset=$(grep -obUa data "$1" | head -1 | cut -d: -f1)
  tail -c +$((offset + 9)) "$1"
}

# The names of the files the packages own, as a snapshot to compare.
system_files() {
  find "$1/usr" "$1/etc" "$1/opt" -xdev ! -path "$1/etc/ld.so.cache" -printf '%P\n' | sort
}

in_root() {
  chroot "$root" env HOME=/tmp/home LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}

"$renderer" -o "$work/reference.wav" --dry-output "$work/dry.wav" --block "$block" --tail 0 --quiet

status=0
fail() { echo "$suite: $*"; status=1; }

for suite in "${suites[@]}"; do
  base=$("$here/prepare-debian-root.sh" "$suite" "$roots")
  root="$work/$suite"
  cp -a "$base" "$root"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mount -t proc proc "$root/proc"
  mkdir -p "$root/tmp/home"
  cp "$package" "$plugin_scan" "$work/dry.wav" "$root/tmp/"
  before=$(system_files "$root")

  if ! in_root apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$package")" > "$work/$suite-install.log" 2>&1; then
    fail "apt-get could not install the package:"; cat "$work/$suite-install.log"; continue
  fi
  echo "$suite: installed $(in_root dpkg-query -W -f '${Package} ${Version}' lumaire-verb)"

  scan=$(in_root "/tmp/$(basename "$plugin_scan")" --process 2>&1 || true)
  for format in VST3 LV2 CLAP; do
    peak=$(grep -A1 "^$format | Lumaire Verb |" <<<"$scan" | sed -n 's/.*output peak \(-\?[0-9.]*\) dBFS/\1/p' || true)
    if [ -z "$peak" ] || awk -v p="$peak" 'BEGIN { exit !(p <= -1000) }'; then
      fail "the $format module did not load and process:"; echo "$scan"
    else
      echo "$suite: $format module loads, noise peak $peak dBFS"
    fi
  done

  if ! in_root lv2file -b "$block" --ignore-clipping -i /tmp/dry.wav -o /tmp/lv2.wav "$uri" > "$work/$suite-lv2file.log" 2>&1; then
    fail "lv2file failed:"; cat "$work/$suite-lv2file.log"
  elif ! cmp -s <(samples "$work/reference.wav") <(samples "$root/tmp/lv2.wav"); then
    fail "lv2file's output differs from the renderer's"
  else
    echo "$suite: lv2file renders the renderer's bits"
  fi

  in_root apt-get purge -y -qq --autoremove lumaire-verb > "$work/$suite-purge.log" 2>&1 ||
    { fail "purging failed:"; cat "$work/$suite-purge.log"; }
  left=$(comm -3 <(echo "$before") <(system_files "$root"))
  if [ -n "$left" ]; then
    fail "purging left the system changed (< before only, > after only):"; echo "$left" | sed 's/^\t/> /; /^[^>]/s/^/< /'
  else
    echo "$suite: purged, the system's files are as before"
  fi
  umount "$root/proc"
done
exit $status
