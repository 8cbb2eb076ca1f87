#!/usr/bin/env bash
# Builds everything and runs every test, against both builds of the module.
#   scripts/test.sh [-j N]              the normal build, in build/
#   scripts/test.sh --sanitize [-j N]   the same under AddressSanitizer and UBSan, in build-asan/
# The number of jobs: -j N, else JOBS or CMAKE_BUILD_PARALLEL_LEVEL, else every core.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/jobs.sh
kv_parse_jobs "$@"
set -- ${kv_args[@]+"${kv_args[@]}"}
bash scripts/deps.sh
build=build
flags=()
case "${1:-}" in
  --sanitize)
    build=build-asan
    flags=(-DKV_SANITIZE=ON -DKV_BENCH=OFF)
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ;;
  "") ;;
  *) echo "usage: scripts/test.sh [--sanitize] [-j N]" >&2; exit 2 ;;
esac
# KV_WERROR=ON (CI sets it) makes any compiler warning fail the build.
flags+=(-DKV_WERROR="${KV_WERROR:-OFF}")
cmake -S . -B "$build" -G Ninja ${flags[@]+"${flags[@]}"} >/dev/null
cmake --build "$build" -j "$kv_jobs"
ctest --test-dir "$build" -j "$kv_test_jobs" --output-on-failure --timeout 300
