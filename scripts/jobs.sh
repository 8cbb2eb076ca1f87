# Sourced by the build scripts: how many jobs the build and the tests run at once.
#   -j N, -jN, --jobs N or --jobs=N on the command line, else JOBS, else
#   CMAKE_BUILD_PARALLEL_LEVEL, else every core. ctest takes CTEST_PARALLEL_LEVEL when set.
# kv_parse_jobs "$@" sets kv_jobs and leaves the other arguments in kv_args.
kv_parse_jobs() {
  kv_jobs="${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-}}"
  kv_args=()
  while [ $# -gt 0 ]; do
    case "$1" in
      -j|--jobs) kv_jobs="${2:?$1 needs a number}"; shift 2 ;;
      -j*) kv_jobs="${1#-j}"; shift ;;
      --jobs=*) kv_jobs="${1#--jobs=}"; shift ;;
      *) kv_args+=("$1"); shift ;;
    esac
  done
  [ -n "$kv_jobs" ] || kv_jobs="$(nproc)"
  case "$kv_jobs" in
    ''|*[!0-9]*|0) echo "the number of jobs must be a positive number, not '$kv_jobs'" >&2; exit 2 ;;
  esac
  kv_test_jobs="${CTEST_PARALLEL_LEVEL:-$kv_jobs}"
}
