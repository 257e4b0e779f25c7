#!/bin/sh
# Sets up what is missing, builds both builds and runs every test:
# the byte-level readers natively under ASan/UBSan and under libFuzzer, then
# the Windows tests through Wine.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)

"$root/scripts/setup.sh"

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"

cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs" "$@"
# Every reader under the coverage-guided fuzzers for a short while; a run
# narrowed to some tests leaves them out.
if [ $# -eq 0 ]; then "$root/scripts/fuzz.sh" 15; fi

CORVANTH_BUILD="$root/build/windows"
. "$root/scripts/wine-env.sh"
# One slot per core: the Windows tests mostly wait on windows and messages,
# and each slot is one test at a time.
slots=${CORVANTH_TEST_SLOTS:-$jobs}
trap wine_env_stop_slots EXIT
trap 'exit 130' INT TERM
wine_env_start_slots "$slots"
ctest --preset windows -j "$slots" "$@"
