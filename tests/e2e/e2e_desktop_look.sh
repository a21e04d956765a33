#!/usr/bin/env bash
# The program on a desktop set up as a person with poor sight sets one up: a 15 pt font and a
# dark palette (through the qt6ct platform theme). The window reopens no smaller than its bars
# need; Options, Configure opens, its Help comes to the front with the keyboard while the
# dialog stays open, Escape closes the help and gives the keyboard back to the dialog; the
# About box opens over the main window. Screenshots of each step go to the artifact directory
# to be looked at. ctest runs it bare and under a window manager.
#   bash e2e_desktop_look.sh <shelvo-exe> <artifact-dir> <source-dir>
set -uo pipefail
e2e_name=e2e_desktop_look
exe="$1"
artifacts="$2/desktop_look"
source="$3"
source "$source/tests/e2e/lib/e2e_lib.sh"

export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$XDG_CONFIG_HOME/qt6ct"
scheme=/usr/share/qt6ct/colors/darker.conf
[ -f "$scheme" ] || fail "qt6ct's colour schemes are missing (tools/bootstrap installs qt6ct)"
cat >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf" <<CONF
[Appearance]
color_scheme_path=$scheme
custom_palette=true
style=Fusion

[Fonts]
fixed="DejaVu Sans Mono,15,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
general="DejaVu Sans,15,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
CONF
export QT_QPA_PLATFORMTHEME=qt6ct
cp "$source/examples/ibmnet.cat" "$source/examples/ibmnet.sec" "$work/" || fail "no example catalog"
export SHELVO_INI="$work/shelvo.ini"
# The size a window had under a small font, kept from an earlier start.
printf '[Startup]\r\nCatPath=%s\r\nSectionPath=%s\r\n[Position]\r\nWindow=20 20 600 300\r\n' \
    "$work" "$work" >"$SHELVO_INI"
catalog="$work/ibmnet.cat"
launch_program
for _ in $(seq 1 100); do
    case "$(xprop -id "$wid" WM_NAME 2>/dev/null)" in *"$catalog"*) break ;; esac
    sleep 0.1
done
sleep 0.5
shot "01-main-window"
width="$(xwininfo -id "$wid" | awk '/Width:/ {print $2}')"
[ "$width" -gt 600 ] || fail "the window kept 600 px under a 15 pt font (width $width)"

# Options, Configure, then its Help button (bottom right of the dialog).
focus_main
xdotool key alt+o
sleep 0.3
xdotool key c
wait_window '-- Configuration --' || { shot "02-no-dialog"; fail "Configure opened no dialog"; }
dlg="$(xdotool search --onlyvisible --name -- '-- Configuration --' | head -1)"
sleep 0.5
shot "02-configure"
read -r dw dh < <(xwininfo -id "$dlg" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
# The Help button's middle, in the dialog's own units: 97 + 16 across of 136, 136 + 10 down of 162.
xdotool mousemove --window "$dlg" $((dw * 113 / 136)) $((dh * 146 / 162)) click 1
wait_window 'Shelvo Help' || { shot "03-no-help"; fail "Help opened no help window"; }
help="$(xdotool search --onlyvisible --name 'Shelvo Help' | head -1)"
for _ in $(seq 1 30); do [ "$(active_title)" = "Shelvo Help" ] && break; sleep 0.1; done
sleep 0.3
shot "03-help-from-configure"
[ "$(active_title)" = "Shelvo Help" ] ||
    fail "the help did not get the keyboard; the active window is '$(active_title)'"
if [ -n "${SHELVO_E2E_WM:-}" ]; then
    # Stacked above the dialog and the main window (the list runs bottom to top).
    stacking="$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')"
    last=""
    for w in $stacking; do
        case "$((w))" in "$help" | "$dlg" | "$wid") last="$((w))" ;; esac
    done
    [ "$last" = "$help" ] || fail "the help is not in front: stacking $stacking, help $help"
fi
xdotool key Escape
for _ in $(seq 1 30); do [ "$(active_title)" = "-- Configuration --" ] && break; sleep 0.1; done
sleep 0.3
shot "04-help-closed"
xdotool search --onlyvisible --name 'Shelvo Help' >/dev/null 2>&1 && fail "Escape left the help open"
[ "$(active_title)" = "-- Configuration --" ] ||
    fail "the dialog did not get the keyboard back; the active window is '$(active_title)'"
xdotool key Escape
sleep 0.5

# The About box opens over the main window.
focus_main
xdotool key alt+h
sleep 0.3
xdotool key a
wait_window '^-- Shelvo --$' || { shot "05-no-about"; fail "Help, About opened nothing"; }
about="$(xdotool search --onlyvisible --name -- '^-- Shelvo --$' | head -1)"
sleep 0.3
shot "05-about"
read -r ax ay aw ah < <(xwininfo -id "$about" | awk '/Absolute upper-left X/ {x=$4}
    /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
read -r mx my mw mh < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$4}
    /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
cx=$((ax + aw / 2))
cy=$((ay + ah / 2))
[ "$cx" -ge "$mx" ] && [ "$cx" -le $((mx + mw)) ] && [ "$cy" -ge "$my" ] && [ "$cy" -le $((my + mh)) ] ||
    fail "the About box ($ax,$ay ${aw}x$ah) is not over the main window ($mx,$my ${mw}x$mh)"
xdotool key Return
sleep 0.3

focus_main
xdotool key ctrl+q
for _ in $(seq 1 50); do kill -0 "$apid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$apid" 2>/dev/null && { shot "06-still-running"; fail "Ctrl+Q did not end the program"; }
wait "$apid"
status=$?
apid=""
[ "$status" -eq 0 ] || fail "shelvo exited with status $status"
echo "$e2e_name: ok, screenshots in $artifacts"
