#!/bin/sh
# Runs end-to-end cases with Wine's heap checking on in the client they
# start. A write into freed memory is usually silent under Wine; with the
# heap debug channel on, the heap is validated and damage is reported as
# "err:heap". The client's debug output goes to the standard error that it
# inherits from the test program, so that goes to a file the cases are told
# of (CORVANTH_HEAP_LOG) and read themselves.
# Usage: heap_checked_run.sh <wine runner> <e2e test program> <gtest filter>
# The runner (scripts/wine-run) puts the program in a prefix and display of
# the test run's own.
set -u
runner=$1
program=$2
filter=$3
log=$(mktemp /tmp/corvanth-heap-XXXXXX)
trap 'rm -f "$log"' EXIT INT TERM
# Z: is the root of the Unix file system in every Wine prefix.
windows_log="Z:$(printf '%s' "$log" | tr '/' '\\')"
# A damaged heap ends the client in an assertion; without a debugger to
# start, the process ends at once instead of waiting in one.
CORVANTH_HEAP_LOG="$windows_log" WINEDLLOVERRIDES="winedbg.exe=d" WINEDEBUG=-all \
    "$runner" "$program" --gtest_filter="$filter" 2>"$log"
