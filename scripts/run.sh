#!/bin/sh
# Sets up what is missing, builds the client, and runs it under Wine with
# the demo pages its default trailer points at. Uses your display when there
# is one, otherwise a private Xvfb; either way a screenshot of the screen is
# written a few seconds after start. On your display the client runs until
# you close it; on a private display, where nobody can, it is stopped after
# the screenshot. Everything started here stops with the client.
#
#   scripts/run.sh [screenshot.png]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
screenshot=${1:-$root/build/windows/screenshot.png}
case "$screenshot" in /*) ;; *) screenshot="$PWD/$screenshot" ;; esac

"$root/scripts/setup.sh"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc 2>/dev/null || echo 2)" --target Corvanth

CORVANTH_BUILD="$root/build/windows"
if [ -n "${DISPLAY:-}" ]; then CORVANTH_USE_DISPLAY=1; fi
. "$root/scripts/wine-env.sh"

server_pid=""
shot_pid=""
cleanup() {
    [ -n "$shot_pid" ] && kill "$shot_pid" 2>/dev/null || true
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    wine_env_stop
}
trap cleanup EXIT INT TERM

python3 "$root/scripts/demo/serve.py" --port "$(sed -n 's/^CORVANTH_DEMO_PORT:STRING=//p' "$CORVANTH_BUILD/CMakeCache.txt")" &
server_pid=$!
wine_env_start

private_display=${CORVANTH_XVFB_PID:+yes}
(
    sleep 6
    import -window root "$screenshot" 2>/dev/null && echo "Screenshot: $screenshot"
    # Nobody can close a client on a private display.
    if [ -n "$private_display" ]; then wineserver -k; fi
) &
shot_pid=$!

echo "Starting the client on display $DISPLAY (close it to end)"
status=0
wine "$CORVANTH_BUILD/Corvanth.exe" || status=$?
wait "$shot_pid" 2>/dev/null || true
shot_pid=""
if [ -n "$private_display" ]; then
    echo "The client was stopped after the screenshot"
    exit 0
fi
echo "The client exited with code $status"
exit "$status"
