#!/bin/sh
# The start-up benchmark: builds the client and the benchmark's programs,
# then runs the client and the floor program in turn under a private copy of
# the Wine prefix and a private X display, and prints the table.
#   scripts/bench.sh [PAIRS]     (default 9)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
pairs=${1:-9}

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc 2>/dev/null || echo 2)" --target Corvanth bench-floor startup-probe

CORVANTH_BUILD="$root/build/windows"
. "$root/scripts/wine-env.sh"
wine_env_prepare_prefix
# A copy of its own: nothing another run does to the shared prefix, or its
# wineserver, can touch the figures.
work="$CORVANTH_BUILD/bench"
mkdir -p "$work"
rm -rf "$work/wine-prefix"
cp -a "$WINEPREFIX" "$work/wine-prefix"
export WINEPREFIX="$work/wine-prefix"
trap wine_env_stop EXIT INT TERM
wine_env_start_display
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1 || true

python3 "$root/bench/startup_bench.py" --pairs "$pairs" \
    --probe "$CORVANTH_BUILD/bench/startup-probe.exe" \
    --client "$CORVANTH_BUILD/Corvanth.exe" \
    --floor "$CORVANTH_BUILD/bench/bench-floor.exe" \
    --stamper "$CORVANTH_BUILD/host-tools/stamp-trailer" \
    --package "$CORVANTH_BUILD/skin/skin.zip" \
    --picture "$root/skin/loginBg.png" \
    --config "$root/skin/config.xml" \
    --work "$work"
