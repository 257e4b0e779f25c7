# Sourced by the test and run scripts: a private Wine prefix under the build
# folder, a private X display, and one wineserver kept warm for the whole run.
# Call wine_env_start after setting CORVANTH_BUILD; wine_env_stop undoes it.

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

wine_env_start_display() {
    if [ -n "${CORVANTH_USE_DISPLAY:-}" ] && [ -n "${DISPLAY:-}" ]; then return 0; fi
    display=90
    while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
        display=$((display + 1))
    done
    Xvfb ":$display" -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
    CORVANTH_XVFB_PID=$!
    export DISPLAY=":$display"
    tries=0
    while [ ! -e "/tmp/.X11-unix/X$display" ]; do
        tries=$((tries + 1))
        if [ $tries -gt 100 ]; then echo "Xvfb did not start on $DISPLAY" >&2; return 1; fi
        sleep 0.1
    done
}

wine_env_start() {
    wine_env_prepare_prefix
    wine_env_start_display
    # Warm the server outside any test runner: services it starts would
    # otherwise inherit and hold the runner's output pipe.
    wineserver -p
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

wine_env_stop() {
    wineserver -k 2>/dev/null || true
    if [ -n "${CORVANTH_XVFB_PID:-}" ]; then
        kill "$CORVANTH_XVFB_PID" 2>/dev/null || true
        wait "$CORVANTH_XVFB_PID" 2>/dev/null || true
    fi
}
