#!/usr/bin/env bash
# Prints the address of the Debian archive that this machine's apt installs
# from, so that the project's own downloads (trixie's source packages, the
# test roots) go wherever the machine's mirror is.
#
# apt reads the machine's sources itself (one-line entries in sources.list and
# deb822 .sources files alike); an entry counts when the release file apt
# fetched for it names Debian as origin and label (not the security archive,
# not backports, not a third party's repository) and it carries the main
# component. A mirror list (mirror+file:) stands for its first mirror, since
# debootstrap takes one plain address. Needs the machine's package lists
# (apt-get update); exits 1 with a message when no Debian archive is found.
set -euo pipefail

# Origin, label, component and address of every index apt knows.
index_targets() {
  apt-get indextargets --release-info --format '$(ORIGIN)|$(LABEL)|$(COMPONENT)|$(REPO_URI)'
}

debian_archives() {
  index_targets | awk -F'|' '$1 == "Debian" && $2 == "Debian" && $3 == "main" && !seen[$4]++ { print $4 }'
}

# The first mirror of a mirror+file: list (one address a line, each perhaps
# followed by tab-separated details).
first_listed_mirror() {
  local list="${1#mirror+file:}"
  list="/${list#"${list%%[!/]*}"}"
  grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*$' "$list" | head -n 1 | cut -f 1
}

archive=$(debian_archives | head -n 1)
if [ -z "$archive" ]; then
  cat >&2 <<MSG
debian-archive: apt knows no Debian archive (a source whose release file says
  Origin: Debian and Label: Debian, with the main component). Add one to
  /etc/apt/sources.list or /etc/apt/sources.list.d/ and run apt-get update.
MSG
  exit 1
fi

archive="${archive%/}"
case "$archive" in
  mirror+file:*) archive=$(first_listed_mirror "$archive") ;;
esac
echo "${archive%/}"
