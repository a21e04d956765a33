# Shared by the end-to-end scripts: a private work directory, a virtual X server on a free
# display, the program started in it, and the helpers that look at and drive its windows.
# A script sets e2e_name, exe, artifacts and source, then sources this file; it sets catalog
# (empty: the program starts without an argument) before calling launch_program.
mkdir -p "$artifacts"
rm -f "$artifacts/shelvo.log"
work="$(mktemp -d)"
xpid=""
apid=""
wid=""
wmpid=""
cleanup() {
    [ -n "$apid" ] && kill "$apid" 2>/dev/null
    [ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# Prints what the program and the X server wrote, for a failure report.
show_logs() {
    [ -f "$artifacts/shelvo.log" ] && { echo "--- shelvo output ---" >&2; tail -60 "$artifacts/shelvo.log" >&2; }
    [ -f "$work/xvfb.log" ] && { echo "--- Xvfb output ---" >&2; tail -20 "$work/xvfb.log" >&2; }
    return 0
}
fail() {
    echo "$e2e_name: $*" >&2
    show_logs
    exit 1
}

for tool in Xvfb xdpyinfo xdotool xprop xwd convert; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/bootstrap installs it)"
done

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export QT_QPA_PLATFORM=xcb
# Nothing of the desktop session leaks in: a private runtime directory, and no session bus
# (libdbus would otherwise try to start one through the X server).
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
export NO_AT_BRIDGE=1

# Starts Xvfb on a free display and waits until it answers as the server this test started
# (its screen size): a display number taken at random from a wide range, so that a server of
# another run or another mount namespace, which the lock files here would not show, is not
# reached instead.
start_server() {
    local n
    for _ in 1 2 3 4 5; do
        n=$((RANDOM % 9000 + 1000))
        [ -e "/tmp/.X$n-lock" ] && continue
        # -noreset: the server would otherwise reset when xdpyinfo, its first client, leaves,
        # and refuse the program that connects in that moment.
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
        xpid=$!
        export DISPLAY=":$n"
        for _ in $(seq 1 100); do
            # grep reads all of it: with pipefail, a grep -q that stops early would fail the
            # pipeline through xdpyinfo's broken pipe.
            xdpyinfo 2>/dev/null | grep 'dimensions: *1024x768 ' >/dev/null && {
                start_window_manager
                return 0
            }
            kill -0 "$xpid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$xpid" 2>/dev/null
        wait "$xpid" 2>/dev/null
        xpid=""
    done
    fail "Xvfb did not start: $(cat "$work/xvfb.log")"
}

# With SHELVO_E2E_WM naming a window manager (ctest runs every script once bare and once
# under openbox), starts it on the new server and waits until it has taken the screen: focus,
# stacking and frames are then the window manager's, as on a desktop.
start_window_manager() {
    [ -n "${SHELVO_E2E_WM:-}" ] || return 0
    command -v "$SHELVO_E2E_WM" >/dev/null ||
        fail "$SHELVO_E2E_WM is missing (tools/bootstrap installs openbox)"
    "$SHELVO_E2E_WM" >"$work/wm.log" 2>&1 &
    wmpid=$!
    for _ in $(seq 1 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    fail "the window manager $SHELVO_E2E_WM did not start: $(cat "$work/wm.log")"
}
# The window that has the keyboard, by its title: the window manager's active window, or
# without one the X input focus.
active_title() {
    if [ -n "${SHELVO_E2E_WM:-}" ]; then
        xdotool getactivewindow getwindowname 2>/dev/null
    else
        xdotool getwindowfocus getwindowname 2>/dev/null
    fi
}

# Starts Xvfb and the program on the catalog; sets wid to the main window once it is visible.
# Returns 1 when the program ended before a window appeared.
start_program() {
    start_server
    if [ -n "${catalog:-}" ]; then
        "$exe" "$catalog" >"$artifacts/shelvo.log" 2>&1 &
    else
        "$exe" >"$artifacts/shelvo.log" 2>&1 &
    fi
    apid=$!
    wid=""
    for _ in $(seq 1 200); do
        wid="$(xdotool search --onlyvisible --name -- '-- Shelvo --' 2>/dev/null | head -1)"
        [ -n "$wid" ] && return 0
        kill -0 "$apid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$apid" 2>/dev/null && fail "no Shelvo window appeared within 20 s"
    wait "$apid" 2>/dev/null
    echo "$e2e_name: shelvo ended with status $? before its window appeared" >&2
    apid=""
    kill "$xpid" 2>/dev/null
    wait "$xpid" 2>/dev/null
    xpid=""
    return 1
}

# A program that ends before showing its window is started again (at most three times) unless
# a sanitizer reported a fault of its own: that is never retried.
launch_program() {
    local attempt=1
    until start_program; do
        grep -q -E "Sanitizer|runtime error" "$artifacts/shelvo.log" && fail "shelvo reported a fault"
        [ "$attempt" -lt 3 ] || fail "shelvo ended before its window appeared, $attempt times"
        show_logs
        attempt=$((attempt + 1))
        echo "$e2e_name: starting it again (attempt $attempt)" >&2
    done
    [ "$attempt" -eq 1 ] || echo "$e2e_name: the window appeared on attempt $attempt" >&2
}

# The screen, with every other visible window of the program laid over it from its own
# contents: without a window manager, Xvfb's root image shows a dialog above the main window as
# a black rectangle although the dialog itself is painted.
shot() {
    local out="$artifacts/$1.png"
    xwd -root -silent | convert xwd:- "$out"
    local w x y
    for w in $(xdotool search --onlyvisible --pid "$apid" --name '.' 2>/dev/null); do
        [ "$w" = "$wid" ] && continue
        x="$(xwininfo -id "$w" 2>/dev/null | awk '/Absolute upper-left X/ {print $4}')"
        y="$(xwininfo -id "$w" 2>/dev/null | awk '/Absolute upper-left Y/ {print $4}')"
        [ -n "$x" ] && [ -n "$y" ] || continue
        xwd -id "$w" -silent 2>/dev/null | convert "$out" xwd:- -geometry "+$x+$y" -composite "$out"
    done
}
# Pixels of the window as a text dump, to see that a key changed what is shown.
window_sum() { xwd -id "$wid" -silent | convert xwd:- -depth 8 rgb:- | md5sum | cut -d' ' -f1; }

# Waits (up to 5 s) until what the window shows differs from $1; prints the new sum.
wait_change() {
    local now
    for _ in $(seq 1 50); do
        now="$(window_sum)"
        [ "$now" != "$1" ] && break
        sleep 0.1
    done
    echo "$now"
}
# Waits (up to 5 s) for a visible window whose title matches $1.
wait_window() {
    for _ in $(seq 1 50); do
        xdotool search --onlyvisible --name -- "$1" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
# The middle of the pixels of the main window's top 120 rows in colour $1 (as "r,g,b"), as
# "x y" in window coordinates; nothing when no pixel has it.
find_colour() {
    xwd -id "$wid" -silent | convert xwd:- -crop "x120+0+0" +repage -depth 8 txt:- |
        awk -v c="$1" -F'[,: ]+' '
            index($0, "(" c ")") || index($0, "(" c ",") { x = $1; y = $2; n++
                if (n == 1 || x < x0) x0 = x; if (n == 1 || x > x1) x1 = x
                if (n == 1 || y < y0) y0 = y; if (n == 1 || y > y1) y1 = y }
            END { if (n > 0) print int((x0 + x1) / 2), int((y0 + y1) / 2) }'
}
focus_main() {
    xdotool mousemove --window "$wid" 200 150
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    sleep 0.2
}
