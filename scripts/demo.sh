#!/usr/bin/env bash
# The main job: builds the module and its stand-ins, lays out the demo installation under
# build/demo and runs the host shell on it, printing the transcript.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
if [ -x build/out/bin/kvhost ] && [ -f demo/run.sh ]; then
  exec bash demo/run.sh build
fi
echo "The host shell is not built yet: running the platform smoke demo."
exec build/out/bin/kvsmoke
