#!/usr/bin/env bash
# The real program in an X window: started with a catalog, it shows the catalog's path in its
# title; PageDown and Insert reach the catalog window (the entry number and the Download mark
# change on screen); a real double click on a mark button ends as it began; three files marked
# and one rejected in "&Write D/L File" give a request file of the other files; closing asks
# about the marks. Screenshots go to the artifact directory.
#   bash e2e_window.sh <shelvo-exe> <artifact-dir> <source-dir>
set -uo pipefail
e2e_name=e2e_window
exe="$1"
artifacts="$2"
source="$3"
source "$source/tests/e2e/lib/e2e_lib.sh"

catalog="$source/examples/ibmnet.cat"
[ -f "$catalog" ] || catalog="$source/tests/data/twocaps.cat"
cp "$catalog" "$work/"
for sec in "${catalog%.*}".[sS][eE][cC]; do [ -f "$sec" ] && cp "$sec" "$work/"; done
catalog="$work/$(basename "$catalog")"

export SHELVO_INI="$work/shelvo.ini"
# The catalog's directory is the catalog directory, where the download request file goes.
printf '[Startup]\r\nCatPath=%s\r\nSectionPath=%s\r\n' "$work" "$work" >"$SHELVO_INI"
launch_program

# The title names the catalog once the command line was opened, after the window appeared.
title=""
for _ in $(seq 1 100); do
    title="$(xprop -id "$wid" WM_NAME 2>/dev/null)"
    case "$title" in *"$catalog"*) break ;; esac
    sleep 0.1
done
echo "window title: $title"
case "$title" in
    *"\"-- Shelvo --  $catalog\""*) ;;
    *) fail "title is $title, expected -- Shelvo --  $catalog" ;;
esac

focus_main
shot "01-started"
before="$(window_sum)"

# Whichever end of the catalog the window opened at, one of the two page keys moves.
xdotool key Next
after_down="$(wait_change "$before")"
shot "02-after-pagedown"
xdotool key Prior
after_up="$(wait_change "$after_down")"
[ "$before" != "$after_down" ] || [ "$after_down" != "$after_up" ] ||
    fail "neither PageDown nor PageUp changed what is shown"
xdotool key Insert
after_mark="$(wait_change "$after_up")"
shot "03-after-insert"
[ "$after_up" != "$after_mark" ] || fail "Insert changed nothing on screen"
kill -0 "$apid" 2>/dev/null || fail "shelvo ended early"

# The window opened in the newest capture; Shift+PageUp goes back to the one before.
xdotool key shift+Prior
after_session="$(wait_change "$after_mark")"
shot "04-previous-session"
[ "$after_mark" != "$after_session" ] || fail "Shift+PageUp changed nothing on screen"

# Closing asks about the marks: Escape (Cancel) keeps the program running; Yes to the
# download question (its dialog cancelled) and No to the delete question let it end.
xdotool key Delete
after_delete="$(wait_change "$after_session")"
[ "$after_session" != "$after_delete" ] || fail "Delete changed nothing on screen"
shot "05-marked-both"
# A real double click on the Delete mark button, whose caption is in the delete colour while
# the mark is set. The X server delivers the second click as a double-click event with no
# press of its own; each click toggles, so the mark ends as it began. Single clicks first show
# the button is hit at all. The pointer leaves at once, so no tool tip covers the window.
read -r bx by < <(find_colour "255,0,0")
[ -n "${bx:-}" ] || fail "the Delete mark button's caption is not on screen"
away="mousemove --window $wid 200 150"
xdotool mousemove --window "$wid" "$bx" "$by" click 1 $away
after_click="$(wait_change "$after_delete")"
[ "$after_click" != "$after_delete" ] || fail "a click on the Delete mark button changed nothing"
xdotool mousemove --window "$wid" "$bx" "$by" click 1 $away
after_back="$(wait_change "$after_click")"
[ "$after_back" = "$after_delete" ] || fail "a second click did not put the Delete mark back"
xdotool mousemove --window "$wid" "$bx" "$by" click --repeat 2 --delay 120 1 $away
sleep 1
after_double="$(window_sum)"
shot "05b-after-double-click"
[ "$after_double" = "$after_delete" ] ||
    fail "a double click on the Delete mark button did not end with the mark as it was"

# Three more files marked from the first entry on (the one marked above stays marked), then
# "&Write D/L File": the first line of the sorted list (4dos50.zip) goes to "Reject
# Download", OK writes the other three into the catalog's .dow file.
xdotool key ctrl+Home
sleep 0.3
for _ in 1 2 3; do
    xdotool key Insert
    sleep 0.2
    xdotool key Next
    sleep 0.2
done
xdotool key alt+w
wait_window 'Download File Selections' || fail "Alt+W did not open the Download File Selections"
# Without a window manager a new window gets the keyboard only when it is given it.
dlg="$(xdotool search --onlyvisible --name 'Download File Selections' | head -1)"
xdotool windowfocus --sync "$dlg" 2>/dev/null || true
sleep 0.5
# The first line becomes current and selected (a move of the current line selects it).
xdotool key End Home
sleep 0.2
xdotool key Tab Tab space
sleep 0.3
shot "05c-one-rejected"
xdotool key Tab Tab Tab space
dow="$work/$(basename "${catalog%.*}").dow"
for _ in $(seq 1 50); do [ -s "$dow" ] && break; sleep 0.1; done
expected="$(printf 'DL 2\r\nBRO/LIB:ALL/LONG list90h.zip[76703,4354]\r\nDOW /PROTO:B\r\nDL 2\r\nBRO/LIB:ALL/LONG pkz204g.exe[72241,1234]\r\nDOW /PROTO:B\r\nDL 9\r\nBRO/LIB:ALL/LONG spinrt.zip[71211,445]\r\nDOW /PROTO:B\r\n_')"
if [ "$(basename "$catalog")" = ibmnet.cat ]; then
    [ "$(cat "$dow"; printf _)" = "$expected" ] ||
        fail "the request file holds: $(od -c "$dow" 2>/dev/null | head -20)"
else
    [ -s "$dow" ] || fail "no request file was written"
fi
sleep 0.3
xdotool search --onlyvisible --name 'Download File Selections' >/dev/null 2>&1 &&
    fail "the Download File Selections stayed open after OK"
shot "05d-requested"
focus_main

xdotool key alt+f
sleep 0.3
xdotool key x
wait_window '#727' || fail "Exit did not ask about the entries marked for download"
sleep 0.2
shot "06-asked-on-exit"
xdotool key Escape
sleep 0.5
kill -0 "$apid" 2>/dev/null || fail "Cancel on the close question ended the program"
focus_main
xdotool key alt+f
sleep 0.3
xdotool key x
wait_window '#727' || fail "the second Exit did not ask again"
sleep 0.2
# Yes opens the Download File Selections for the file still marked; cancelling it writes
# nothing, and the close goes on to the next question rather than stopping.
before_dow="$(od -c "$dow")"
xdotool key y
wait_window 'Download File Selections' || fail "Yes on the close question opened no dialog"
sleep 0.3
shot "06b-download-dialog"
xdotool key Escape
wait_window '#693' || fail "no question about the entries marked for deletion"
[ "$(od -c "$dow")" = "$before_dow" ] || fail "cancelling the dialog changed the request file"
sleep 0.2
xdotool key n
for _ in $(seq 1 50); do kill -0 "$apid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$apid" 2>/dev/null && { shot "07-still-running"; fail "answering both close questions did not end the program"; }
wait "$apid"
status=$?
apid=""
[ "$status" -eq 0 ] || fail "shelvo exited with status $status"
echo "$e2e_name: ok, screenshots in $artifacts"
