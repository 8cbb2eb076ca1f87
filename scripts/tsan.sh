#!/usr/bin/env bash
# Builds the application server daemon, its in-process library and the data layer's tests
# with clang's ThreadSanitizer in build-tsan/ (only what these tests need) and runs the tests;
# the daemons they start run under it as well. Any report, of the tests or of a daemon, fails
# the run and is shown.
#   scripts/tsan.sh [-j N]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/jobs.sh
kv_parse_jobs "$@"
bash scripts/deps.sh
CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DKV_TSAN=ON -DKV_BENCH=OFF >/dev/null
cmake --build build-tsan -j "$kv_jobs" --target test_data kvappserver TalvikS
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:log_path=$logs/report"
rc=0
build-tsan/tests/test_data || rc=$?
for r in "$logs"/report*; do
  [ -e "$r" ] || continue
  echo "== ThreadSanitizer report of process ${r##*.}:"
  cat "$r"
  rc=1
done
exit $rc
