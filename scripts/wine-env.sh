# Sourced by the test and run scripts: Wine prefixes under the build folder,
# private X displays, and wineservers kept warm for the whole run.
#
# The run script uses one prefix and one display: set CORVANTH_BUILD, call
# wine_env_start, and wine_env_stop at the end.
#
# The test script runs tests side by side in slots: wine_env_start_slots N
# makes N copies of the prepared prefix, each with a display and a wineserver
# of its own, and exports CORVANTH_WINE_SLOTS for scripts/wine-run, which
# gives every Windows program one free slot for as long as it runs. Windows
# on one display share focus, pointer and stacking, and one wineserver ties
# every window to one desktop: tests that share either disturb each other.
# wine_env_stop_slots undoes it.

wine_env_prepare_prefix() {
    export WINEARCH=win32 WINEDEBUG=-all
    export WINEPREFIX="$CORVANTH_BUILD/wine-prefix"
    if [ -f "$WINEPREFIX/.corvanth-ready" ]; then return 0; fi
    echo "Creating the Wine prefix in $WINEPREFIX (once)"
    rm -rf "$WINEPREFIX"
    # mscoree off: no .NET installer prompt. mshtml stays: the browser
    # control needs its protocol handlers even without an HTML engine.
    WINEDLLOVERRIDES="mscoree=" wineboot -i >/dev/null 2>&1
    # Without a window manager every hide or destroy of a managed top-level
    # window stalls for seconds; unmanaged windows are instant.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    # Chinese texts in message boxes and menus need a CJK face behind the
    # dialog fonts.
    for face in "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma" "SimSun" "NSimSun" "Microsoft YaHei" "新宋体" "宋体"; do
        wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
            /v "$face" /d "WenQuanYi Micro Hei" /f >/dev/null 2>&1
    done
    wineserver -w
    touch "$WINEPREFIX/.corvanth-ready"
}

# Starts an Xvfb on a display number nobody holds and sets
# CORVANTH_NEW_DISPLAY and CORVANTH_NEW_XVFB_PID once it takes connections.
# Another script may pick the same free number at the same moment; only one
# server can bind the display's socket, and the other one moves on.
wine_env_new_display() {
    number=${CORVANTH_FIRST_DISPLAY:-100}
    ready_pipe=$(mktemp -u "${TMPDIR:-/tmp}/corvanth-xvfb.XXXXXX")
    mkfifo "$ready_pipe" || return 1
    while [ "$number" -lt 1000 ]; do
        if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then
            # -displayfd: the server writes its number there once it listens,
            # and the pipe ends empty if it could not take the display.
            Xvfb ":$number" -displayfd 3 -screen 0 1600x900x24 -nolisten tcp \
                3>"$ready_pipe" >/dev/null 2>&1 &
            CORVANTH_NEW_XVFB_PID=$!
            answer=""
            read -r answer <"$ready_pipe" || true
            if [ "$answer" = "$number" ]; then
                rm -f "$ready_pipe"
                CORVANTH_NEW_DISPLAY=":$number"
                return 0
            fi
            wait "$CORVANTH_NEW_XVFB_PID" 2>/dev/null || true
        fi
        number=$((number + 1))
    done
    rm -f "$ready_pipe"
    echo "No free X display for Xvfb" >&2
    return 1
}

wine_env_start_display() {
    if [ -n "${CORVANTH_USE_DISPLAY:-}" ] && [ -n "${DISPLAY:-}" ]; then return 0; fi
    wine_env_new_display || return 1
    CORVANTH_XVFB_PID=$CORVANTH_NEW_XVFB_PID
    export DISPLAY="$CORVANTH_NEW_DISPLAY"
}

# Warms the server of the current WINEPREFIX outside any test runner:
# services it starts would otherwise inherit and hold the runner's output
# pipe.
wine_env_warm_server() {
    wineserver -p
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

wine_env_start() {
    wine_env_prepare_prefix
    wine_env_start_display
    wine_env_warm_server
}

wine_env_stop() {
    wineserver -k 2>/dev/null || true
    if [ -n "${CORVANTH_XVFB_PID:-}" ]; then
        kill "$CORVANTH_XVFB_PID" 2>/dev/null || true
        wait "$CORVANTH_XVFB_PID" 2>/dev/null || true
    fi
}

# One slot: a copy of the prepared prefix, made once per template (copying
# hundreds of megabytes for every run would cost more than the tests), with
# the template's registry and an empty temporary folder put back each run so
# that no run inherits what an earlier one left behind; a display; a warm
# server.
wine_env_start_slot() {
    slot="$CORVANTH_WINE_SLOTS/$1"
    template="$CORVANTH_BUILD/wine-prefix"
    mkdir -p "$slot"
    if [ ! -d "$slot/prefix" ] || [ "$template/.corvanth-ready" -nt "$slot/prefix/.corvanth-ready" ]; then
        rm -rf "$slot/prefix" "$slot/prefix.new"
        cp -a "$template" "$slot/prefix.new" && mv "$slot/prefix.new" "$slot/prefix" || return 1
    else
        cp -a "$template"/*.reg "$slot/prefix/" || return 1
        rm -rf "$slot/prefix/drive_c/users"/*/Temp/*
    fi
    wine_env_new_display || return 1
    echo "$CORVANTH_NEW_XVFB_PID" >"$slot/xvfb.pid"
    echo "$CORVANTH_NEW_DISPLAY" >"$slot/display"
    : >"$slot/lock"
    WINEPREFIX="$slot/prefix" DISPLAY="$CORVANTH_NEW_DISPLAY" wine_env_warm_server
}

wine_env_start_slots() {
    wine_env_prepare_prefix
    export CORVANTH_WINE_SLOTS="$CORVANTH_BUILD/wine-slots"
    wine_env_stop_slots
    mkdir -p "$CORVANTH_WINE_SLOTS"
    index=1
    pids=""
    while [ "$index" -le "$1" ]; do
        # Each slot from its own display number upwards, so that the slots
        # started together do not all contend for the same free one.
        CORVANTH_FIRST_DISPLAY=$((${CORVANTH_FIRST_DISPLAY:-100} + index * 10)) \
            wine_env_start_slot "$index" &
        pids="$pids $!"
        index=$((index + 1))
    done
    failed=0
    for pid in $pids; do wait "$pid" || failed=1; done
    # The slots run from the copies; the template's own variables must not
    # reach a program that runs outside them.
    unset WINEPREFIX
    return $failed
}

# Stops the slot's Xvfb, and nothing else: a run that was killed may have
# left a number behind that now belongs to another process. A slot without
# a display is not offered to programs (slots beyond a run's number stay on
# disk for a later, wider run).
wine_env_stop_slot_display() {
    if [ -f "$1/xvfb.pid" ] && [ -f "$1/display" ]; then
        pid=$(cat "$1/xvfb.pid")
        if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q "^Xvfb $(cat "$1/display") "; then
            kill "$pid" 2>/dev/null || true
        fi
    fi
    rm -f "$1/xvfb.pid" "$1/display"
}

wine_env_stop_slot() {
    if [ -d "$1/prefix" ]; then WINEPREFIX="$1/prefix" wineserver -k 2>/dev/null || true; fi
    wine_env_stop_slot_display "$1"
}

# Side by side: each server takes most of a second to end its processes.
wine_env_stop_slots() {
    [ -d "${CORVANTH_WINE_SLOTS:-}" ] || return 0
    pids=""
    for slot in "$CORVANTH_WINE_SLOTS"/*/; do
        wine_env_stop_slot "${slot%/}" &
        pids="$pids $!"
    done
    for pid in $pids; do wait "$pid" || true; done
    return 0
}
