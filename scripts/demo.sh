#!/usr/bin/env bash
# The main job: builds the module and its stand-ins, lays out the demo installation under
# build/demo/<build> and runs the host shell on that build's library, printing the transcript.
#   scripts/demo.sh [90|70] [-j N]   (default: the 9.0 build)
# The number of jobs: -j N, else JOBS or CMAKE_BUILD_PARALLEL_LEVEL, else every core.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/jobs.sh
kv_parse_jobs "$@"
set -- ${kv_args[@]+"${kv_args[@]}"}
module="${1:-90}"
case "$module" in
  90|70) ;;
  *) echo "usage: scripts/demo.sh [90|70] [-j N]" >&2; exit 2 ;;
esac
bash scripts/deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$kv_jobs"
exec bash demo/run.sh "build/out/$module"
