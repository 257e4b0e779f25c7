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
SKIN_PACKAGE="$root/build/windows/skin/skin.zip" CMAKE_ZIP_FIXTURE="$root/build/windows/skin/skin.zip" \
    PE_SEED="$root/build/windows/Corvanth.exe" \
    ctest --preset native -j "$jobs"
"$root/scripts/fuzz.sh" 15

CORVANTH_BUILD="$root/build/windows"
. "$root/scripts/wine-env.sh"
trap wine_env_stop EXIT INT TERM
wine_env_start
# A window test under Wine and Xvfb now and then loses a race with the X
# server (a pointer position, a stacking change); one that fails twice in a
# row fails the run.
ctest --preset windows --repeat until-pass:2 "$@"
