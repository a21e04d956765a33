#!/usr/bin/env bash
# Search Archive in the real program: Ctrl+Shift+F opens its window with the focus in the
# search box, a file name that only the second of three catalogs holds is typed, and Return
# shows that catalog in the main window with that entry current, as Ctrl+C there proves.
# Screenshots go to the artifact directory.
#   bash e2e_archive_search.sh <shelvo-exe> <artifact-dir> <source-dir>
set -uo pipefail
e2e_name=e2e_archive_search
exe="$1"
artifacts="$2"
source="$3"
source "$source/tests/e2e/lib/e2e_lib.sh"

command -v xclip >/dev/null || fail "xclip is missing (tools/bootstrap installs it)"

# The configured catalog directory is the archive: three catalogs, TAPCIS.ZIP only in the
# second.
store="$work/store"
mkdir -p "$store/2024"
cp "$source/tests/data/twocaps.cat" "$store/a.cat"
cp "$source/examples/ibmnet.cat" "$store/b.cat"
cp "$source/examples/ibmnet.sec" "$store/b.sec"
cp "$source/tests/data/wincis.lbr" "$store/2024/c.lbr"
second="$store/b.cat"

export SHELVO_INI="$work/shelvo.ini"
printf '[Startup]\r\nCatPath=%s\r\nSectionPath=%s\r\n' "$store" "$store" >"$SHELVO_INI"
catalog=""
launch_program
focus_main
shot "01-started"

xdotool key ctrl+shift+f
wait_window "Search Archive" || fail "Ctrl+Shift+F opened no Search Archive window"
archive="$(xdotool search --onlyvisible --name 'Search Archive' | head -1)"
xdotool windowfocus --sync "$archive" 2>/dev/null || true
sleep 0.5
# The focus is in the search box: what is typed goes there.
xdotool type --delay 60 "TAPCIS.ZIP"
sleep 1.5
shot "02-found"
xdotool key Return

for _ in $(seq 1 50); do
    case "$(xprop -id "$wid" WM_NAME 2>/dev/null)" in *"$second"*) break ;; esac
    sleep 0.1
done
case "$(xprop -id "$wid" WM_NAME 2>/dev/null)" in
    *"$second"*) ;;
    *) fail "the main window does not show $second: $(xprop -id "$wid" WM_NAME)" ;;
esac
focus_main
shot "03-opened"

clipboard() { xclip -o -selection clipboard 2>/dev/null | tr -d '\r'; }
text=""
for _ in $(seq 1 20); do
    xdotool key ctrl+c
    sleep 0.2
    text="$(clipboard)"
    case "$text" in *TAPCIS.ZIP/*) break ;; esac
done
echo "--- clipboard ---"
echo "$text" | head -4
case "$text" in
    *TAPCIS.ZIP/Bin*) ;;
    *) fail "the current entry is not the one of TAPCIS.ZIP" ;;
esac

kill -0 "$apid" 2>/dev/null || fail "shelvo ended early"
grep -q -E "Sanitizer|runtime error" "$artifacts/shelvo.log" && fail "shelvo reported a fault"
echo "$e2e_name: passed"
exit 0
