#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer)
# in their own build folder and runs each for a bounded time or number of
# inputs, whichever ends first. Not part of the test suite.
#
#   fuzz/run-fuzzers.sh [--time SECONDS] [--runs N] [--parallel] [TARGET...]
#
# TARGET is a name after "lumaire-fuzz-" (state, preset-chunk, preset-file,
# clap-state); by default all of them. Defaults: 600 seconds and 10^7 inputs
# per target, one target after the other (--parallel: all at once). The corpus
# grows in <build>/fuzz-corpus/ between runs; a crashing input is written to
# <build>/fuzz-findings/ and makes the script fail; so does an input that
# takes more than ten seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=600
runs=10000000
parallel=0
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) seconds="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --parallel) parallel=1; shift ;;
    -*) echo "usage: $0 [--time SECONDS] [--runs N] [--parallel] [TARGET...]" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done

bash scripts/setup.sh --fuzz

BUILD_DIR="${LUMAIRE_FUZZ_BUILD_DIR:-build-fuzz}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMAIRE_BUILD_FUZZERS=ON -DBUILD_TESTING=OFF
fi
cmake --build "$BUILD_DIR" --target fuzzers --parallel "${LUMAIRE_JOBS:-$(nproc)}"

if [ ${#targets[@]} -eq 0 ]; then
  for binary in "$BUILD_DIR"/fuzz/lumaire-fuzz-*; do
    targets+=("${binary##*/lumaire-fuzz-}")
  done
fi

# Seeds: the factory preset files; the state blob inside each of them (the
# component chunk from offset 48, before the 76 bytes of header tail and
# chunk list); the document inside that (its length at offset 4, its text
# from offset 8), as a user preset file holds it; and the blob behind the
# piece-size byte that the CLAP target reads first.
seeds="$BUILD_DIR/fuzz-seeds"
rm -rf "$seeds" && mkdir -p "$seeds/files" "$seeds/states" "$seeds/clap-states"
for preset in resources/*.vstpreset; do
  name=$(basename "$preset" .vstpreset)
  state="$seeds/states/$name.state"
  cp "$preset" "$seeds/files/"
  tail -c +49 "$preset" | head -c $(($(stat -c %s "$preset") - 76)) > "$state"
  tail -c +9 "$state" | head -c "$(od -An -tu4 -j4 -N4 "$state")" > "$seeds/files/$name.preset"
  { printf '\x6f'; cat "$state"; } > "$seeds/clap-states/$name.state"
done

seeds_for() {
  case "$1" in
    state) echo "$seeds/states" ;;
    clap-state) echo "$seeds/clap-states" ;;
    *) echo "$seeds/files" ;;
  esac
}

# The targets' home folders and the preset file target's input file live in
# a scratch folder in memory where there is one, so no input waits for a disk.
scratch=$(mktemp -d /dev/shm/lumaire-fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# One target; its exit status is the fuzzer's.
run_target() {
  local target="$1"
  local binary="$BUILD_DIR/fuzz/lumaire-fuzz-$target"
  local corpus="$BUILD_DIR/fuzz-corpus/$target"
  local findings="$BUILD_DIR/fuzz-findings"
  mkdir -p "$corpus" "$findings"
  TMPDIR="$scratch" "$binary" -dict=fuzz/state.dict -max_total_time="$seconds" -runs="$runs" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$findings/$target-" -print_final_stats=1 \
    "$corpus" "$(seeds_for "$target")" > "$BUILD_DIR/fuzz-$target.log" 2>&1
}

report() {
  local target="$1" status="$2"
  echo "== $target"
  grep -E '^(Done|stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY|fuzz invariant)' "$BUILD_DIR/fuzz-$target.log" || true
  if [ "$status" -ne 0 ]; then
    failed+=("$target")
    echo "$target: FINDING (exit status $status), see $BUILD_DIR/fuzz-$target.log and $BUILD_DIR/fuzz-findings/"
  fi
}

echo "Fuzzing ${targets[*]}: up to $runs inputs or $seconds s each$([ "$parallel" -eq 1 ] && echo ", side by side")"
failed=()
if [ "$parallel" -eq 1 ]; then
  pids=()
  for target in "${targets[@]}"; do
    run_target "$target" &
    pids+=($!)
  done
  for i in "${!targets[@]}"; do
    status=0
    wait "${pids[$i]}" || status=$?
    report "${targets[$i]}" "$status"
  done
else
  for target in "${targets[@]}"; do
    status=0
    run_target "$target" || status=$?
    report "$target" "$status"
  done
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "Findings in: ${failed[*]}"
  exit 1
fi
echo "No findings."
