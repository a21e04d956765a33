#!/usr/bin/env bash
# A new user's first start: an empty home directory and no settings file. The program is
# started without an argument, as the desktop menu starts it; File Open takes the example
# catalog (a copy with its section file beside it). The status bar names the entry's library
# (it differs from what it shows once the section file is gone), one entry marked and
# "&Write D/L File" write its request file beside the catalog, and closing writes the
# settings without making that directory the catalog directory. Screenshots go to the
# artifact directory.
#   bash e2e_first_start.sh <shelvo-exe> <artifact-dir> <source-dir>
set -uo pipefail
e2e_name=e2e_first_start
exe="$1"
artifacts="$2/first_start"
source="$3"
source "$source/tests/e2e/lib/e2e_lib.sh"

# The settings file is found through the home directory alone, as for a real new user.
export HOME="$work/home"
mkdir -p "$HOME"
unset SHELVO_INI XDG_CONFIG_HOME
ini="$HOME/.config/shelvo/shelvo.ini"

store="$work/downloads/catalogs"
mkdir -p "$store"
cp "$source/examples/ibmnet.cat" "$source/examples/ibmnet.sec" "$store/" ||
    fail "the example catalog is missing"
catalog="$store/ibmnet.cat"

# Opens the catalog through File Open, typing its path, and waits for the title to name it.
open_catalog() {
    focus_main
    xdotool key alt+f
    sleep 0.3
    xdotool key o
    wait_window 'File Open' || fail "File, Open showed no dialog"
    local dlg
    dlg="$(xdotool search --onlyvisible --name 'File Open' | head -1)"
    xdotool windowfocus --sync "$dlg" 2>/dev/null || true
    sleep 0.3
    xdotool key ctrl+a
    xdotool type --delay 5 "$catalog"
    xdotool key Return
    local title=""
    for _ in $(seq 1 100); do
        title="$(xprop -id "$wid" WM_NAME 2>/dev/null)"
        case "$title" in *"$catalog"*) return 0 ;; esac
        sleep 0.1
    done
    shot "open-failed"
    fail "the catalog did not open; the title is $title"
}
# The status bar: the bottom rows of the main window.
status_sum() {
    local h
    h="$(xwininfo -id "$wid" | awk '/Height:/ {print $2}')"
    xwd -id "$wid" -silent | convert xwd:- -crop "x24+0+$((h - 24))" +repage -depth 8 rgb:- |
        md5sum | cut -d' ' -f1
}

catalog=""  # started without an argument, as from the desktop menu
launch_program
catalog="$store/ibmnet.cat"
[ -e "$ini" ] && fail "a settings file exists before anything was chosen: $ini"
shot "01-empty-window"

open_catalog
sleep 0.5
shot "02-example-opened"
named="$(status_sum)"

# Mark the current entry and request it: the request file goes beside the catalog.
focus_main
xdotool key Insert
sleep 0.3
xdotool key alt+w
wait_window 'Download File Selections' || fail "Alt+W did not open the Download File Selections"
dlg="$(xdotool search --onlyvisible --name 'Download File Selections' | head -1)"
xdotool windowfocus --sync "$dlg" 2>/dev/null || true
sleep 0.5
shot "03-download-selections"
xdotool key Return
dow="$store/ibmnet.dow"
for _ in $(seq 1 50); do [ -s "$dow" ] && break; sleep 0.1; done
[ -s "$dow" ] || { shot "03b-no-request"; fail "no request file beside the catalog"; }
grep -q 'DOW /PROTO:B' "$dow" || fail "the request file holds: $(od -c "$dow" | head)"
echo "request file: $(tr -d '\r' <"$dow" | tr '\n' '|')"
[ -e "$HOME/tapcis" ] && fail "something was written under the default directory"

# The same catalog without its section file: the library box must now read differently.
mv "$store/ibmnet.sec" "$work/ibmnet.sec.away"
open_catalog
# The title named this catalog already; the status bar tells when the reading is done.
changed=""
for _ in $(seq 1 50); do
    [ "$(status_sum)" != "$named" ] && { changed=1; break; }
    sleep 0.1
done
shot "04-without-section-file"
[ -n "$changed" ] ||
    fail "the status bar looks the same with and without the section file beside the catalog"

focus_main
xdotool key alt+f
sleep 0.3
xdotool key x
for _ in $(seq 1 50); do kill -0 "$apid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$apid" 2>/dev/null && { shot "05-still-running"; fail "Exit did not end the program"; }
wait "$apid"
status=$?
apid=""
[ "$status" -eq 0 ] || fail "shelvo exited with status $status"
[ -f "$ini" ] || fail "no settings file was written at the end"
# Nobody chose a catalog directory, so none is written: the next catalog, in another folder,
# keeps its requests beside it.
grep -q "^CatPath=." "$ini" && fail "the settings name a catalog directory nobody chose: $(cat "$ini")"
echo "$e2e_name: ok, screenshots in $artifacts"
