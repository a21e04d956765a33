#!/usr/bin/env bash
# The MIME types as a desktop sees them: the package's MIME file is put into a private data
# directory, and xdg-mime (the desktop's own query, under a GNOME and a generic setting) must
# name the catalog types for TapCIS and WinCIS catalogs under any name, and something else for
# other files named *.cat and *.lbr, so that opening those does not start Shelvo.
#   bash check_mime.sh <shelvo-mime.xml> <source-dir>
set -uo pipefail
xml="$1"
source="$2"
fail() {
    echo "check_mime: $*" >&2
    exit 1
}
for tool in xdg-mime update-mime-database gio; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/bootstrap installs it)"
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/share/mime/packages" "$work/files" "$work/home"
cp "$xml" "$work/share/mime/packages/shelvo.xml" || fail "no MIME file $xml"
update-mime-database "$work/share/mime" >"$work/update.log" 2>&1 ||
    fail "update-mime-database refused the file: $(cat "$work/update.log")"
export XDG_DATA_DIRS="$work/share:/usr/share"
export XDG_DATA_HOME="$work/home/.local/share"
export HOME="$work/home"

f="$work/files"
cp "$source/examples/ibmnet.cat" "$f/ibmnet.cat"
cp "$source/examples/ibmnet.cat" "$f/IBMNET.CAT"
cp "$source/examples/ibmnet.cat" "$f/ibmnet-capture"
cp "$source/tests/data/twocaps.cat" "$f/twocaps.cat"
cp "$source/tests/data/wincis.lbr" "$f/wincis.lbr"
cp "$source/tests/data/wincis.lbr" "$f/WINCIS.LBR"
cp "$source/tests/data/short.cat" "$f/short.cat"
# A catalog as Shelvo writes it again: empty lines first, and no "!LONG!" when the first entry
# has no library field.
printf '\r\n\r\nLIB 2\r\n\n\r\n\r\n[72241,1234]\r\nPKZ204G.EXE/Bin  Bytes: 20257\r\n' >"$f/saved.cat"
printf 'milk\r\neggs\r\n' >"$f/x.cat"
printf '<html>\n<body>lists</body>\n</html>\n' >"$f/page.lbr"
head -c 300 /dev/urandom >"$f/sec.cat"
# Random bytes that happen to start like a catalog header are still no catalog.
{ printf 'LIB 9'; head -c 300 /dev/urandom; } >"$f/lib.cat"

failures=0
for desktop in GNOME generic; do
    if [ "$desktop" = generic ]; then unset XDG_CURRENT_DESKTOP; else export XDG_CURRENT_DESKTOP=$desktop; fi
    while read -r name expected; do
        got="$(xdg-mime query filetype "$f/$name" 2>&1)"
        case "$expected" in
            !*) [ "$got" != "${expected#!}" ] && continue ;;
            *) [ "$got" = "$expected" ] && continue ;;
        esac
        echo "check_mime ($desktop): $name is $got, expected $expected" >&2
        failures=$((failures + 1))
    done <<'CASES'
ibmnet.cat application/x-tapcis-catalog
IBMNET.CAT application/x-tapcis-catalog
ibmnet-capture application/x-tapcis-catalog
twocaps.cat application/x-tapcis-catalog
saved.cat application/x-tapcis-catalog
wincis.lbr application/x-wincis-catalog
WINCIS.LBR application/x-wincis-catalog
short.cat !application/x-tapcis-catalog
x.cat text/plain
page.lbr !application/x-wincis-catalog
sec.cat !application/x-tapcis-catalog
lib.cat !application/x-tapcis-catalog
CASES
done
[ "$failures" -eq 0 ] || fail "$failures file(s) typed wrongly"
echo "check_mime: catalogs are typed by their contents, other .cat and .lbr files are not claimed"
