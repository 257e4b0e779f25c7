#!/bin/sh
# Builds the fuzz targets of the byte-level readers and runs them all at once,
# each for the given number of seconds (60 by default), starting from the
# seeds in tests/fuzz/corpus/<target> and the inputs earlier runs found
# (build/fuzz/work/<target>). Fails when any target finds an input that
# crashes, trips a sanitizer, hangs or exhausts memory, and names its file.
set -eu
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build="$root/build/fuzz"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

rm -rf "$build/findings" "$build/logs"
mkdir -p "$build/findings" "$build/logs"
targets=""
for source in "$root"/tests/fuzz/*Fuzz.cpp; do
    target=$(basename "$source" .cpp)
    targets="$targets $target"
    mkdir -p "$build/work/$target"
    # One input taking 10 s is a hang; the work folder comes first, so new
    # inputs go there and the committed seeds stay as they are.
    "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
        -artifact_prefix="$build/findings/$target-" \
        "$build/work/$target" "$root/tests/fuzz/corpus/$target" \
        >"$build/logs/$target.log" 2>&1 &
    echo $! >"$build/logs/$target.pid"
done

failed=0
for target in $targets; do
    if wait "$(cat "$build/logs/$target.pid")"; then
        echo "fuzz $target: nothing found ($(grep -o 'Done [0-9]* runs.*' "$build/logs/$target.log"))"
        continue
    fi
    failed=1
    echo "fuzz $target: FINDING, log $build/logs/$target.log"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|broken promise|.*runtime error)' "$build/logs/$target.log" | head -5 || true
    for finding in "$build/findings/$target-"*; do
        [ -e "$finding" ] && echo "  input: $finding (replay: $build/tests/fuzz/$target $finding)"
    done
done
exit $failed
