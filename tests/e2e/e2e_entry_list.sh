#!/usr/bin/env bash
# The entry list in the real program: Ctrl+L shows the list with the focus in its filter box,
# part of a file name only one entry has narrows the list to that entry, Return makes it the
# current entry, and Ctrl+C puts that entry's text on the clipboard. Then, with every row shown,
# Del marks the entry in sight and no other after the moves that once left an old row selected:
# a click on a row then Ctrl+End, and Shift+PgDn (a session move, not a selection); the saved
# catalog lacks exactly those two entries (read back through shelvo-cli). Screenshots go to the
# artifact directory.
#   bash e2e_entry_list.sh <shelvo-exe> <artifact-dir> <source-dir>
set -uo pipefail
e2e_name=e2e_entry_list
exe="$1"
artifacts="$2"
source="$3"
source "$source/tests/e2e/lib/e2e_lib.sh"

command -v xclip >/dev/null || fail "xclip is missing (tools/bootstrap installs it)"
cli="$(dirname "$exe")/../cli/shelvo-cli"
[ -x "$cli" ] || fail "shelvo-cli is not built next to shelvo ($cli)"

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

# The file line of the current entry, through the clipboard (the first line is the id's).
current_file() {
    local text=""
    for _ in $(seq 1 10); do
        printf '' | xclip -selection clipboard
        xdotool key ctrl+c
        sleep 0.2
        text="$(clipboard | sed -n 2p)"
        [ -n "$text" ] && break
    done
    printf '%s\n' "${text%%/*}"
}
# The middle and height of the selected rows' highlight in the window, as "x y height"; nothing
# when no row is drawn selected.
selected_band() {
    xwd -id "$wid" -silent | convert xwd:- -depth 8 txt:- |
        awk -F'[,: ]+' -v c="$highlight" '
            index($0, "(" c ")") || index($0, "(" c ",") { x = $1; y = $2; n++
                if (n == 1 || x < x0) x0 = x; if (n == 1 || x > x1) x1 = x
                if (n == 1 || y < y0) y0 = y; if (n == 1 || y > y1) y1 = y }
            END { if (n > 0) print int((x0 + x1) / 2), int((y0 + y1) / 2), y1 - y0 + 1 }'
}

# Every row shown again, the keyboard in the table, TAPCIS.ZIP's row current and selected.
xdotool key ctrl+l
sleep 0.3
xdotool key Escape
sleep 0.5
shot "05-all-rows"
highlight="$(xwd -id "$wid" -silent | convert xwd:- -depth 8 txt:- | awk -F'[()]' '
    { count[$2]++ } END { for (c in count) if (c ~ /^[0-9]+,[0-9]+,[0-9]+$/) print count[c], c }' |
    sort -n | awk '{ split($2, v, ","); if (v[3] > v[1] + 80 && v[3] > 120) c = $2 } END { print c }')"
band="$(selected_band)"
[ -n "$band" ] || fail "no row is drawn selected (highlight colour '$highlight')"
read -r bx by bh <<<"$band"
[ "$bh" -ge 8 ] && [ "$bh" -le 40 ] || fail "the selected band is $bh pixels high, not one row"
echo "selected row at $bx,$by ($bh high, colour $highlight)"

# A click two rows further down, then Ctrl+End: Del marks the last entry alone.
xdotool mousemove --window "$wid" "$bx" $((by + 2 * bh)) click 1
sleep 0.5
clicked="$(current_file)"
echo "clicked: $clicked"
[ -n "$clicked" ] && [ "$clicked" != "TAPCIS.ZIP" ] || fail "the click did not make another row current"
xdotool key ctrl+End
sleep 0.5
last="$(current_file)"
[ "$last" = "CHKDSK.TXT" ] || fail "Ctrl+End made $last current, not the last entry"
xdotool key Delete
sleep 0.5
shot "06-last-marked"

# From the first entry, Shift+PgDn goes to the next session's first entry; Del marks it alone.
xdotool key ctrl+Home
sleep 0.5
first="$(current_file)"
[ "$first" = "PKZ204G.EXE" ] || fail "Ctrl+Home made $first current, not the first entry"
xdotool key shift+Next
sleep 0.5
session="$(current_file)"
echo "next session starts with: $session"
[ -n "$session" ] && [ "$session" != "$first" ] || fail "Shift+PgDn did not move"
xdotool key Delete
sleep 0.5
shot "07-session-marked"

box='^-- Shelvo --$'
xdotool key alt+f
sleep 0.3
xdotool key s
sleep 2
for _ in 1 2 3; do
    xdotool search --onlyvisible --name -- "$box|#" >/dev/null 2>&1 || break
    b="$(xdotool search --onlyvisible --name -- "$box|#" | head -1)"
    xdotool windowfocus --sync "$b" 2>/dev/null || true
    sleep 0.2
    xdotool key Return
    sleep 1
done
focus_main
kill -0 "$apid" 2>/dev/null || fail "shelvo ended early"
grep -q -E "Sanitizer|runtime error" "$artifacts/shelvo.log" && fail "shelvo reported a fault"

saved="$(SHELVO_INI="$SHELVO_INI" "$cli" export "$catalog" --tapcis --section-dir "$work")" ||
    fail "the saved catalog could not be read"
rows=$(printf '%s\n' "$saved" | grep -c '"seq"')
echo "saved entries: $rows"
# The export writes file names in lower case.
holds() { printf '%s\n' "$saved" | grep -qiF "\"file_name\":\"$1\""; }
holds TAPCIS.ZIP || fail "the saved catalog is not read back as the export writes it"
for gone in CHKDSK.TXT "$session"; do
    holds "$gone" && fail "the saved catalog still holds $gone"
done
[ "$rows" -eq 13 ] || fail "the saved catalog holds $rows entries instead of the 13 left unmarked"
holds "$clicked" || fail "$clicked, clicked but not marked, was deleted"
echo "$e2e_name: passed"
exit 0
