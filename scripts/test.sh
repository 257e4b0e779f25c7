#!/bin/sh
# Sets up what is missing, builds both builds and runs every test:
# the byte-level readers natively under ASan/UBSan, then the Windows tests
# through Wine.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)

"$root/scripts/setup.sh"

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"

cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"

CORVANTH_BUILD="$root/build/windows"
. "$root/scripts/wine-env.sh"
trap wine_env_stop EXIT INT TERM
wine_env_start
# A window test under Wine and Xvfb now and then loses a race with the X
# server (a pointer position, a stacking change); one that fails twice in a
# row fails the run.
ctest --preset windows --repeat until-pass:2 "$@"
