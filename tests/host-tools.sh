# Shared by the test scripts that run programs from outside the project
# (validators, hosts, Debian's plug-in tools): sourced, not run.

# missing_host_tool MESSAGE: the tool a test needs is not installed. The test
# is skipped (CTest's SKIP_RETURN_CODE 77), except where the tools are
# promised (scripts/test.sh sets LUMAIRE_REQUIRE_HOST_TOOLS): there it fails.
missing_host_tool() {
  echo "$1"
  [ -n "${LUMAIRE_REQUIRE_HOST_TOOLS:-}" ] && exit 1
  exit 77
}

# missing_validator MESSAGE: one of the community's validators, given only
# beside the project (docs/building.md), is not there. The test is skipped,
# except where they are promised (.ci/run sets LUMAIRE_REQUIRE_VALIDATORS):
# there it fails.
missing_validator() {
  echo "$1"
  [ -n "${LUMAIRE_REQUIRE_VALIDATORS:-}" ] && exit 1
  exit 77
}

# use_only_lv2_bundle BUNDLE FOLDER: LV2 hosts started from here on find
# this bundle and no other: LV2_PATH names FOLDER, made to hold nothing but a
# link to the bundle.
use_only_lv2_bundle() {
  mkdir -p "$2"
  ln -s "$(realpath "$1")" "$2/$(basename "$1")"
  export LV2_PATH="$2"
}

# use_scratch_home: every plug-in instance installs the factory presets
# under the home folder (and some tools keep settings there), so the tools
# run with a home of their own, removed when the script ends.
use_scratch_home() {
  scratch_home=$(mktemp -d)
  trap 'rm -rf "$scratch_home"' EXIT
  export HOME="$scratch_home"
}

# mount_namespace_propagation: what `unshare --mount --propagation` is given
# for a namespace whose mounts must not show outside: private, where the
# root folder is a mount point. In a chroot it is not, and unshare cannot
# change its propagation there ("Invalid argument"): the namespace keeps the
# propagation it has (unchanged), and the caller makes the folder it mounts
# into a private mount of its own (make_private_mount).
mount_namespace_propagation() {
  if unshare --mount --propagation private true 2> /dev/null; then
    echo private
  else
    echo unchanged
  fi
}

# make_private_mount FOLDER: FOLDER becomes a mount of its own that shares
# nothing with the system's, so that what is mounted in it later stays in
# this namespace.
make_private_mount() {
  mount --bind "$1" "$1"
  mount --make-private "$1"
}
