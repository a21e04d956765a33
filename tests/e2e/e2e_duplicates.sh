#!/usr/bin/env bash
# The real program on a catalog that holds the same capture twice: Mark, "Duplicates for
# Deletion" chosen with the keyboard marks the first capture's copies and says so in one box;
# "Clear Delete Marks" asks first (No keeps the marks); Save writes the catalog, which then
# holds exactly the entries of the single capture (compared through shelvo-cli export).
#   bash e2e_duplicates.sh <shelvo-exe> <artifact-dir> <source-dir>
set -uo pipefail
e2e_name=e2e_duplicates
exe="$1"
artifacts="$2"
source="$3"
source "$source/tests/e2e/lib/e2e_lib.sh"

cli="$(dirname "$exe")/../cli/shelvo-cli"
[ -x "$cli" ] || fail "shelvo-cli is not built next to shelvo ($cli)"
single="$work/single.cat"
cp "$source/tests/data/twocaps.cat" "$single"
cp "$source/tests/data/twocaps.sec" "$work/single.sec"
catalog="$work/twice.cat"
cat "$single" "$single" >"$catalog"
cp "$work/single.sec" "$work/twice.sec"

export SHELVO_INI="$work/shelvo.ini"
printf '[Startup]\r\nCatPath=%s\r\nSectionPath=%s\r\n[Options]\r\nTapCISCat=1\r\n' "$work" "$work" >"$SHELVO_INI"
launch_program
for _ in $(seq 1 100); do
    case "$(xprop -id "$wid" WM_NAME 2>/dev/null)" in *"$catalog"*) break ;; esac
    sleep 0.1
done
focus_main
shot "01-twice-opened"

# A message box has the program's name alone as its title; the main window adds the path.
box='^-- Shelvo --$'
close_box() {
    local b
    b="$(xdotool search --onlyvisible --name -- "$box" | head -1)"
    xdotool windowfocus --sync "$b" 2>/dev/null || true
    sleep 0.2
    xdotool key "$1"
    for _ in $(seq 1 50); do
        xdotool search --onlyvisible --name -- "$box" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the message box stayed open after $1"
}

xdotool key alt+m
sleep 0.3
xdotool key u
wait_window "$box" || fail "Mark, Duplicates for Deletion showed no message"
shot "02-duplicates-marked"
close_box Return
focus_main

xdotool key alt+m
sleep 0.3
xdotool key c
wait_window "$box" || fail "Clear Delete Marks did not ask first"
shot "03-clear-asked"
close_box n
focus_main

xdotool key alt+f
sleep 0.3
xdotool key s
sleep 1
# Whatever the save asks (nothing, normally) is answered with Enter.
for _ in 1 2 3; do
    xdotool search --onlyvisible --name -- "$box|#" >/dev/null 2>&1 || break
    shot "04-save-asked"
    close_box Return
done
focus_main
kill -0 "$apid" 2>/dev/null || fail "shelvo ended early"

xdotool key alt+f
sleep 0.3
xdotool key x
sleep 0.5
# Marks left behind would be asked about; No leaves without saving again.
for _ in $(seq 1 100); do
    kill -0 "$apid" 2>/dev/null || break
    xdotool search --onlyvisible --name '#693' >/dev/null 2>&1 && xdotool key n
    sleep 0.1
done
kill -0 "$apid" 2>/dev/null && { shot "05-still-running"; fail "Exit did not end the program"; }
wait "$apid"
status=$?
apid=""
[ "$status" -eq 0 ] || fail "shelvo exited with status $status"

saved="$(SHELVO_INI="$SHELVO_INI" "$cli" export "$catalog" --tapcis --section-dir "$work")" ||
    fail "the saved catalog could not be read"
expected="$(SHELVO_INI="$SHELVO_INI" "$cli" export "$single" --tapcis --section-dir "$work")"
[ -n "$expected" ] || fail "the single capture exported nothing"
[ "$saved" = "$expected" ] || fail "the saved catalog differs from the single capture: $(diff <(echo "$expected") <(echo "$saved") | head -20)"
echo "$e2e_name: ok, screenshots in $artifacts"
