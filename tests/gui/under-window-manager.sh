#!/bin/sh
# Runs a window test on a virtual X display with a window manager, where windows get real frames
# and title bars (the offscreen platform has none). Exits 77, a skip, where Xvfb or the window
# manager is not installed.
command -v xvfb-run >/dev/null 2>&1 && command -v openbox >/dev/null 2>&1 || exit 77
exec xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
    openbox >/dev/null 2>&1 &
    # The window manager is up once it names itself on the root window.
    tries=0
    while [ $tries -lt 50 ] && ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        sleep 0.1
        tries=$((tries + 1))
    done
    QT_QPA_PLATFORM=xcb "$@"
    status=$?
    kill $! 2>/dev/null
    exit $status
' sh "$@"
