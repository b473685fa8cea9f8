#!/usr/bin/env bash
# scripts/debian-archive.sh on machines set up in different ways: each case
# is a private apt configuration (sources in one or both formats, and the
# release files apt would have fetched for them) and the archive the script
# must print, or "fails" when it must refuse with a message.
#   check-debian-archive.sh SCRIPT
set -euo pipefail

script="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What each made-up host's release file says: origin and label.
release_of() {
  case "$1" in
    *mirror.test* | *mirror+file:*) printf 'Origin: Debian\nLabel: Debian\n' ;;
    *security.test*) printf 'Origin: Debian\nLabel: Debian-Security\n' ;;
    *backports.test*) printf 'Origin: Debian\nLabel: Debian Backports\n' ;;
    *) printf 'Origin: Elsewhere\nLabel: Elsewhere\n' ;;
  esac
}

# A configuration whose lists hold, for every index apt would fetch, an empty
# index and its release file, as after apt-get update.
configure() {
  local dir="$1" one_line="$2" deb822="$3"
  mkdir -p "$dir/sources.list.d" "$dir/lists" "$dir/mirrors"
  printf '%b' "$one_line" > "$dir/sources.list"
  [ -z "$deb822" ] || printf '%b' "$deb822" > "$dir/sources.list.d/machine.sources"
  printf 'http://list.mirror.test/debian/\tpriority:1\nhttp://second.mirror.test/debian/\n' > "$dir/mirrors/debian.list"
  cat > "$dir/apt.conf" <<CONF
Dir::Etc::sourcelist "$dir/sources.list";
Dir::Etc::sourceparts "$dir/sources.list.d";
Dir::State::lists "$dir/lists";
Acquire::Languages "none";
CONF
  local uri file
  APT_CONFIG="$dir/apt.conf" apt-get update --print-uris 2>/dev/null | while read -r uri file _; do
    case "$file" in
      *_InRelease) release_of "$uri" > "$dir/lists/${file%_InRelease}_Release" ;;
      *_Packages | *_Sources) : > "$dir/lists/$file" ;;
    esac
  done
}

status=0
check() {
  local name="$1" expected="$2" one_line="$3" deb822="$4"
  local dir="$work/$name" output result=0
  configure "$dir" "$one_line" "${deb822//@MIRRORS@/$dir/mirrors/debian.list}"
  output=$(APT_CONFIG="$dir/apt.conf" bash "$script" 2>&1) || result=$?
  if [ "$expected" = fails ]; then
    if [ $result -eq 0 ] || ! grep -q 'no Debian archive' <<<"$output"; then
      echo "$name: expected a refusal, got (status $result) $output"; status=1
    else
      echo "$name: refused"
    fi
  elif [ $result -ne 0 ] || [ "$output" != "$expected" ]; then
    echo "$name: expected $expected, got (status $result) $output"; status=1
  else
    echo "$name: $output"
  fi
}

# name | expected | sources.list | .sources file
check deb822 http://deb.mirror.test/debian "" \
  "# the machine's own\nTypes: deb\nURIs: http://deb.mirror.test/debian\nSuites: bookworm bookworm-updates\nComponents: main\n\nTypes: deb\nURIs: http://security.test/debian-security\nSuites: bookworm-security\nComponents: main\n"
check one-line-with-options http://deb.mirror.test/debian \
  "# comment\ndeb http://security.test/debian-security bookworm-security main\ndeb [arch=amd64 trusted=no] http://deb.mirror.test/debian/ bookworm main contrib\n" ""
check third-party-first http://deb.mirror.test/debian \
  "deb http://elsewhere.test/repo bookworm main\n" \
  "Types: deb\nURIs: http://backports.test/debian\nSuites: bookworm-backports\nComponents: main\n\nTypes: deb\nURIs: http://deb.mirror.test/debian\nSuites: bookworm\nComponents: main\n"
check mirror-list http://list.mirror.test/debian "" \
  "Types: deb\nURIs: mirror+file:@MIRRORS@\nSuites: bookworm\nComponents: main\n"
check without-main fails "deb http://deb.mirror.test/debian bookworm contrib\n" ""
check disabled fails "" \
  "Types: deb\nURIs: http://deb.mirror.test/debian\nSuites: bookworm\nComponents: main\nEnabled: no\n"
check none-but-security-and-others fails \
  "deb http://security.test/debian-security bookworm-security main\ndeb http://elsewhere.test/repo bookworm main\n" ""
exit $status
