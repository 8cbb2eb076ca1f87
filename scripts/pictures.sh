#!/usr/bin/env bash
# Makes the pictures of docs/ again: the demo installation (demo/run.sh) runs the scenarios
# of scripts/pictures/ headless, whose snapshots are the windows as a person sees them (the
# display test compares the two), and the pictures are copied into docs/:
#   report-window-{chinese,english}.png         the report window (the README's pictures)
#   system-options-{chinese,english}.png        its system options page
#   notification-editor-{chinese,english}.png   the recipient editor
#   periodic-page-{chinese,english}.png         the periodic page
#   scheme-dialog-{chinese,english}.png         the scheme dialog
#   report-window-70.png                        the 7.0 build's report window
# Chinese is the profile's code page 936, English 437, with the demo's language files.
#   scripts/pictures.sh [-j N]
# The number of jobs: -j N, else JOBS or CMAKE_BUILD_PARALLEL_LEVEL, else every core.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/jobs.sh
kv_parse_jobs "$@"
set -- ${kv_args[@]+"${kv_args[@]}"}
[ $# -eq 0 ] || { echo "usage: scripts/pictures.sh [-j N]" >&2; exit 2; }
bash scripts/deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$kv_jobs"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# One run of a scenario in a language; its pictures are copied as NAME-SUFFIX.png.
shoot() {
  local module="$1" scenario="$2" codepage="$3" suffix="$4"
  local root="$work/$suffix"
  if ! KV_DEMO_UI_CODE_PAGE="$codepage" KV_DEMO_ROOT="$root" \
    bash demo/run.sh "build/out/$module" "scripts/pictures/$scenario" >"$work/$suffix.log" 2>&1; then
    cat "$work/$suffix.log" >&2
    echo "scripts/pictures.sh: the $scenario run ($suffix) failed" >&2
    exit 1
  fi
  for png in "$root"/*.png; do
    cp "$png" "docs/$(basename "$png" .png)-$suffix.png"
    echo "docs/$(basename "$png" .png)-$suffix.png"
  done
}
shoot 90 report.txt 936 chinese
shoot 90 report.txt 437 english
shoot 70 report70.txt 936 70
