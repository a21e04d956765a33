#!/usr/bin/env bash
# The entry list's filter measured from outside, as a person meets it: the program runs in the
# X server named by DISPLAY with the list shown, keys are sent through X (xdotool), and the
# time is taken from the key to the moment the bottom of the window (the status bar's and the
# list's "n of m shown") changes on the server. Figures are printed, never asserted.
#   x_filter_keys.sh <shelvo-exe> <catalog>
set -uo pipefail
exe="$1"
catalog="$2"
for tool in xdotool xwd xprop; do
    command -v "$tool" >/dev/null || { echo "x_filter_keys: $tool is missing" >&2; exit 1; }
done
work="$(mktemp -d)"
apid=""
trap '[ -n "$apid" ] && kill "$apid" 2>/dev/null; rm -rf "$work"' EXIT
export SHELVO_INI="$work/shelvo.ini"
printf '[EntryList]\r\nShown=1\r\n[Position]\r\nWindow=0 0 1000 600\r\n' >"$SHELVO_INI"
"$exe" "$catalog" >"$work/shelvo.log" 2>&1 &
apid=$!
wid=""
for _ in $(seq 1 600); do
    wid="$(xdotool search --onlyvisible --name -- '-- Shelvo --' 2>/dev/null | head -1)"
    if [ -n "$wid" ]; then
        case "$(xprop -id "$wid" WM_NAME 2>/dev/null)" in *"$(basename "$catalog")"*) break ;; esac
    fi
    sleep 0.1
done
[ -n "$wid" ] || { echo "x_filter_keys: no window" >&2; exit 1; }
# The read's progress window gone and the first paint done: a big catalog on a loaded machine
# takes a while (SHELVO_X_SETTLE seconds, 20 by default).
sleep "${SHELVO_X_SETTLE:-20}"
xdotool windowfocus --sync "$wid" 2>/dev/null
width=$(xwininfo -id "$wid" | awk '/Width:/ {print $2}')
# The bottom 40 rows of the window as the server holds them.
bottom() { xwd -id "$wid" -silent | tail -c $((width * 4 * 40)) | md5sum | cut -c1-32; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
xdotool key ctrl+l
sleep 0.5
# Each key and the time until the bottom changed (100 reads at most).
press() {  # key label
    local before after start end
    before="$(bottom)"
    start=$(now_ms)
    xdotool key "$1"
    for _ in $(seq 1 100); do
        after="$(bottom)"
        [ "$after" != "$before" ] && break
    done
    end=$(now_ms)
    printf 'x: key %-10s -> status changed after %d ms\n' "$2" $((end - start))
    sleep 0.6
}
press p '"p"'
press k '"pk"'
press z '"pkz"'
press BackSpace '"pk"'
press x '"pkx"'
press BackSpace '"pk"'
press shift+Z '"pkZ"'
echo "x: (one status read costs $( s=$(now_ms); bottom >/dev/null; echo $(( $(now_ms) - s ))) ms, the resolution)"
