#!/usr/bin/env bash
# Runs a host scenario inside a minimal Debian root of another release (the
# hosts that release ships, on its own Xvfb and openbox), made once from the
# machine's own Debian archive and cached (tests/packaging/
# prepare-debian-root.sh, as ROOTS_DIR/SUITE-hosts). The project's source and
# build folders are seen inside at the same paths, so the scenario finds the
# modules and the screen probe where CTest says; the LUMAIRE_* variables are
# passed on. The scenario runs in namespaces of its own: its mounts, its /tmp
# and its network (X's and JACK's sockets included) are unseen outside and
# go when it ends. The root holds every tool the scenarios need, so one
# missing there fails the scenario. Needs root: run by a user, the scenario is skipped; without
# debootstrap it is skipped too, unless LUMAIRE_REQUIRE_HOST_TOOLS is set.
#   in-debian-root.sh SUITE ROOTS_DIR SCENARIO OUTPUT_DIR [ARGUMENT...]
set -euo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/../host-tools.sh"

suite=$1
roots=$2
scenario=$(realpath "$3")
output=$4
shift 4

# What every scenario needs inside: the hosts (with the library jalv.qt5's
# X11 wrapper loads), a display with a window
# manager (and a desktop scale to set) and the X tools that drive it, JACK,
# and the libraries the modules load (libpng and libX11, which the screen
# probe loads, come with these).
packages=(ardour jalv libqt5x11extras5 xvfb xauth openbox xdotool x11-utils xsettingsd jackd2
  libfreetype6 libfontconfig1 fonts-liberation2)
# After Debian 12, JACK's clients (jack_lsp) come in a package of their own.
[ "$suite" = bookworm ] || packages+=(jack-example-tools)

if [ "$(id -u)" -ne 0 ]; then
  echo "Running hosts in a Debian $suite root needs root: skipped"
  exit 77
fi
command -v debootstrap > /dev/null || missing_host_tool "No debootstrap: run scripts/setup.sh --test-tools"

if [ -z "${LUMAIRE_IN_HOSTS_ROOT:-}" ]; then
  root=$(bash "$here/../packaging/prepare-debian-root.sh" "$suite" "$roots" "$suite-hosts" "${packages[@]}")
  mkdir -p "$output"
  exec unshare --mount --net --propagation "$(mount_namespace_propagation)" \
    env LUMAIRE_IN_HOSTS_ROOT="$root" bash "$0" "$suite" "$roots" "$scenario" "$output" "$@"
fi
root=$LUMAIRE_IN_HOSTS_ROOT
make_private_mount "$root"

# The system's own mounts first, so that a shared folder in /tmp shows over
# the root's fresh /tmp.
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount -t tmpfs tmpfs "$root/dev/shm"
mount -t tmpfs tmpfs "$root/tmp"
mount -t sysfs sysfs "$root/sys"

# The folders the scenario reads and writes, at the same paths inside.
source_dir=$(realpath "$here/../..")
output=$(realpath "$output")
shared=("$source_dir")
# The modules and tools that the LUMAIRE_* variables name.
while IFS= read -r path; do
  [ -e "$path" ] && shared+=("$(dirname "$(realpath "$path")")")
done < <(env | grep -v '^LUMAIRE_IN_HOSTS_ROOT=' | sed -n 's/^LUMAIRE_[A-Z0-9_]*=//p')
shared+=("$output")
for folder in "${shared[@]}"; do
  # Folders inside the source folder are shown with it.
  case "$folder/" in "$source_dir/"?*) continue ;; esac
  mkdir -p "$root$folder"
  mount --bind "$folder" "$root$folder"
done
# The loopback only, for anything that talks to itself over it.
ip link set lo up 2> /dev/null || true

passed=()
while IFS= read -r variable; do passed+=("$variable"); done < <(env | grep -E '^LUMAIRE_[A-Z0-9_]*=' | grep -v '^LUMAIRE_IN_HOSTS_ROOT=')
exec chroot "$root" env -i \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  HOME=/root LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=dumb \
  "${passed[@]}" LUMAIRE_REQUIRE_HOST_TOOLS=1 bash "$scenario" "$output" "$@"
