#!/usr/bin/env bash
# Deletion marks set in the entry list reach the save: on a catalog of 2,124 entries shown with
# the list, the keyboard selects every row from the second to the last (Shift+End), Del marks
# them all, every selected row shows the mark, and Save writes a catalog that holds the first
# entry alone (read back through shelvo-cli). Screenshots go to the artifact directory.
#   bash e2e_entry_list_marks.sh <shelvo-exe> <artifact-dir> <source-dir>
set -uo pipefail
e2e_name=e2e_entry_list_marks
exe="$1"
artifacts="$2"
source="$3"
source "$source/tests/e2e/lib/e2e_lib.sh"

cli="$(dirname "$exe")/../cli/shelvo-cli"
[ -x "$cli" ] || fail "shelvo-cli is not built next to shelvo ($cli)"

# One capture of 2,124 entries, F1.ZIP to F2124.ZIP, ids [70001,1] upwards.
catalog="$work/many.cat"
{
    printf 'LIB 1\r\n!LONG!\r\n\r\n'
    for n in $(seq 1 2124); do
        printf '[%d,1] Lib: 1\r\nF%d.ZIP/Bin  Bytes: %d, Count: 5, 01-Feb-93\r\n\r\n' \
            $((70000 + n)) "$n" $((1000 + n))
        printf 'Title %d\r\nKeywords: k%d\r\n\r\nDescription %d\r\n\r\n' "$n" "$n" "$n"
    done
    printf 'LIB 1 !\b\r\n\r\n'
} >"$catalog"

export SHELVO_INI="$work/shelvo.ini"
printf '[Startup]\r\nCatPath=%s\r\nSectionPath=%s\r\n[Options]\r\nTapCISCat=1\r\n[EntryList]\r\nShown=1\r\n' \
    "$work" "$work" >"$SHELVO_INI"
launch_program
for _ in $(seq 1 100); do
    case "$(xprop -id "$wid" WM_NAME 2>/dev/null)" in *"$catalog"*) break ;; esac
    sleep 0.1
done
focus_main
shot "01-opened"

# Into the list (Ctrl+L, then Escape hands the focus from the filter box to the table), to its
# first row and the one below, then select to the end and mark.
xdotool key ctrl+l
sleep 0.3
xdotool key Escape
sleep 0.3
xdotool key ctrl+Home
sleep 0.3
xdotool key Down
sleep 0.3
xdotool key shift+End
sleep 0.5
shot "02-selected"
before="$(window_sum)"
xdotool key Delete
wait_change "$before" >/dev/null
sleep 0.5
shot "03-marked"
# The status bar and the rows in the middle show the marks too: a jump back to the middle.
xdotool key Page_Up Page_Up Page_Up Page_Up Page_Up Page_Up Page_Up Page_Up Page_Up Page_Up
sleep 0.5
shot "04-middle-rows"

box='^-- Shelvo --$'
xdotool key alt+f
sleep 0.3
xdotool key s
sleep 2
for _ in 1 2 3; do
    xdotool search --onlyvisible --name -- "$box|#" >/dev/null 2>&1 || break
    shot "05-save-asked"
    b="$(xdotool search --onlyvisible --name -- "$box|#" | head -1)"
    xdotool windowfocus --sync "$b" 2>/dev/null || true
    sleep 0.2
    xdotool key Return
    sleep 1
done
focus_main
kill -0 "$apid" 2>/dev/null || fail "shelvo ended early"

xdotool key alt+f
sleep 0.3
xdotool key x
sleep 0.5
for _ in $(seq 1 100); do
    kill -0 "$apid" 2>/dev/null || break
    xdotool search --onlyvisible --name '#693' >/dev/null 2>&1 && xdotool key n
    sleep 0.1
done
kill -0 "$apid" 2>/dev/null && { shot "06-still-running"; fail "Exit did not end the program"; }
wait "$apid"
status=$?
apid=""
[ "$status" -eq 0 ] || fail "shelvo exited with status $status"
grep -q -E "Sanitizer|runtime error" "$artifacts/shelvo.log" && fail "shelvo reported a fault"

saved="$(SHELVO_INI="$SHELVO_INI" "$cli" export "$catalog" --tapcis --section-dir "$work")" ||
    fail "the saved catalog could not be read"
rows=$(printf '%s\n' "$saved" | grep -c '"seq"')
echo "saved entries: $rows"
[ "$rows" -eq 1 ] || fail "the saved catalog holds $rows entries instead of the one left unmarked"
printf '%s\n' "$saved" | grep -q '70001,1' || fail "the entry left unmarked is not the one saved"
echo "$e2e_name: passed, screenshots in $artifacts"
exit 0
