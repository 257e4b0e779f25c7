#!/bin/sh
# Sets up what is missing and builds the client.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc 2>/dev/null || echo 2)" --target Corvanth
echo "Built $root/build/windows/Corvanth.exe"
