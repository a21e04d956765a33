#!/usr/bin/env bash
# The entry list in the real program: Ctrl+L shows the list with the focus in its filter box,
# part of a file name only one entry has narrows the list to that entry, Return makes it the
# current entry, and Ctrl+C puts that entry's text on the clipboard. Screenshots go to the
# artifact directory.
#   bash e2e_entry_list.sh <shelvo-exe> <artifact-dir> <source-dir>
set -uo pipefail
e2e_name=e2e_entry_list
exe="$1"
artifacts="$2"
source="$3"
source "$source/tests/e2e/lib/e2e_lib.sh"

command -v xclip >/dev/null || fail "xclip is missing (tools/bootstrap installs it)"

# Fifteen entries; only one of them names TAPCIS.ZIP, and it is not the one shown at start.
catalog="$source/examples/ibmnet.cat"
[ -f "$catalog" ] || fail "the example catalog $catalog is missing"
cp "$catalog" "$work/"
for sec in "${catalog%.*}".[sS][eE][cC]; do [ -f "$sec" ] && cp "$sec" "$work/"; done
catalog="$work/$(basename "$catalog")"

export SHELVO_INI="$work/shelvo.ini"
printf '[Startup]\r\nCatPath=%s\r\nSectionPath=%s\r\n' "$work" "$work" >"$SHELVO_INI"
launch_program

for _ in $(seq 1 100); do
    case "$(xprop -id "$wid" WM_NAME 2>/dev/null)" in *"$catalog"*) break ;; esac
    sleep 0.1
done
focus_main
shot "01-started"

clipboard() { xclip -o -selection clipboard 2>/dev/null | tr -d '\r'; }
xdotool key ctrl+c
sleep 0.3
first="$(clipboard | head -2)"
echo "shown at start: $first"
case "$first" in *TAPCIS.ZIP/*) fail "the entry shown at start is already the one looked for" ;; esac

before="$(window_sum)"
xdotool key ctrl+l
after_show="$(wait_change "$before")"
[ "$before" != "$after_show" ] || fail "Ctrl+L changed nothing on screen"
shot "02-list-shown"
xdotool type --delay 60 "TAPCIS"
after_type="$(wait_change "$after_show")"
[ "$after_show" != "$after_type" ] || fail "typing in the filter box changed nothing on screen"
sleep 0.5
shot "03-filtered"
xdotool key Return
wait_change "$(window_sum)" >/dev/null
shot "04-current"

# The current entry's text goes to the clipboard; it is the entry of TAPCIS.ZIP.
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
