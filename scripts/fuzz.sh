#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each of them.
#   scripts/fuzz.sh [SECONDS] [NAME...]   fuzz each target in turn (default 60 seconds each,
#                                         every target); new inputs go to fuzz/corpus-NAME/
#   scripts/fuzz.sh --ci [SECONDS]        every target at once over its seeds and corpus,
#                                         SECONDS in all (default 50); nothing is kept
# The readers whose limits lie beyond libFuzzer's default input length of 4,096 bytes (the
# wire's frames up to 60,000 bytes, archives, XML documents, pictures, the grid's stream) are
# given longer inputs (max_len below).
# Every sanitizer report and every crash, leak or time-out ends the target's run; the script
# then shows the report, names the input that caused it, and exits 1 when any target failed.
# The build uses CMAKE_BUILD_PARALLEL_LEVEL jobs when that is set, else every core.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
ci=0
if [ "${1:-}" = "--ci" ]; then
  ci=1
  shift
fi
seconds=${1:-$([ $ci = 1 ] && echo 50 || echo 60)}
shift || true
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKV_FUZZ=ON -DKV_WERROR="${KV_WERROR:-OFF}" >/dev/null
cmake --build build-fuzz -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in build-fuzz/fuzz/fuzz_*; do targets+=("$(basename "$f" | sed 's/^fuzz_//')"); done
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# The longest input a target is given, in bytes.
max_len() {
  case $1 in
    wire_client|wire_server|appserver_calls) echo 65536 ;;
    archive_entries|xml_reply|xmldom|pictures|gridstream) echo 262144 ;;
    *) echo 4096 ;;
  esac
}

# Runs one target; its whole output goes to $logs/NAME.log.
run() {
  local t=$1 corpus=$2
  local inputs=("$corpus")
  [ -d "fuzz/seeds/$t" ] && inputs+=("fuzz/seeds/$t")
  [ $ci = 1 ] && [ -d "fuzz/corpus-$t" ] && inputs+=("fuzz/corpus-$t")
  build-fuzz/fuzz/fuzz_"$t" -max_total_time="$seconds" -max_len="$(max_len "$t")" -timeout=60 -print_final_stats=1 \
    -artifact_prefix="$logs/$t-" "${inputs[@]}" >"$logs/$t.log" 2>&1
}

# Shows how a target's run ended: the last lines when it ran clean, the report when not.
report() {
  local t=$1 rc=$2
  if [ "$rc" -eq 0 ] && ! grep -q -E 'runtime error:|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)' "$logs/$t.log"; then
    echo "== fuzz_$t: clean"
    tail -n 4 "$logs/$t.log"
    return 0
  fi
  echo "== fuzz_$t: FAILED (exit code $rc)"
  # The report starts at the sanitizer's or libFuzzer's first line about it.
  sed -n '/runtime error:\|==ERROR:\|ERROR: libFuzzer\|^==[0-9]*== ERROR/,$p' "$logs/$t.log" | head -n 80
  for a in "$logs/$t"-*; do
    [ -e "$a" ] || continue
    mkdir -p fuzz/artifacts
    cp "$a" fuzz/artifacts/
    echo "   input kept as fuzz/artifacts/$(basename "$a")"
  done
  return 1
}

failed=0
if [ $ci = 1 ]; then
  echo "== every fuzz target for ${seconds}s, side by side"
  declare -A pids
  for t in "${targets[@]}"; do
    mkdir -p "$logs/corpus-$t"
    run "$t" "$logs/corpus-$t" &
    pids[$t]=$!
  done
  for t in "${targets[@]}"; do
    rc=0
    wait "${pids[$t]}" || rc=$?
    report "$t" "$rc" || failed=1
  done
else
  for t in "${targets[@]}"; do
    mkdir -p "fuzz/corpus-$t"
    echo "== fuzz_$t for ${seconds}s"
    rc=0
    run "$t" "fuzz/corpus-$t" || rc=$?
    report "$t" "$rc" || failed=1
  done
fi
exit $failed
