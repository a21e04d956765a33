#!/usr/bin/env bash
# shelvo-cli as a person types it in a shell: relative names with a directory part, two
# purges of one catalog at once, and UTF-8 search text.
#   as_typed.sh SHELVO-CLI DATA-DIR
set -euo pipefail
cli="$1"
data="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SHELVO_INI="$work/shelvo.ini"
printf '[Options]\r\nRetainBakFiles=1\r\n' >"$SHELVO_INI"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
entries() { "$cli" export "$1" --tapcis | wc -l; }
temporaries() { find "$work" -name 'SHLV*' | wc -l; }

cd "$work"
mkdir -p a/b a/out
cp "$data/twocaps.cat" a/b/x.cat
n=$(entries a/b/x.cat)

# Relative names, from the directory above and with -o into another one.
cd a
"$cli" purge b/x.cat --delete 0 --tapcis || fail "purge b/x.cat"
[ "$(entries b/x.cat)" -eq $((n - 1)) ] || fail "b/x.cat lost no entry"
cmp -s b/x.~at "$data/twocaps.cat" || fail "b/x.~at is not the old catalog"
"$cli" purge b/x.cat --delete 0 -o out/n.cat --tapcis || fail "purge -o out/n.cat"
[ "$(entries out/n.cat)" -eq $((n - 2)) ] || fail "out/n.cat"
[ "$(temporaries)" -eq 0 ] || fail "a temporary file was left"
cd "$work"

# Two purges at once: each either does its work or says it could not; none is lost unsaid.
for round in 1 2 3 4 5 6 7 8; do
    cp "$data/twocaps.cat" c.cat
    rm -f c.~at
    "$cli" purge c.cat --match PKZ204G --in file --tapcis 2>err1 &
    p1=$!
    "$cli" purge c.cat --match LIST90H --in file --tapcis 2>err2 &
    p2=$!
    s1=0
    s2=0
    wait $p1 || s1=$?
    wait $p2 || s2=$?
    done=0
    for s in "$s1:err1" "$s2:err2"; do
        if [ "${s%%:*}" -eq 0 ]; then
            done=$((done + 1))
        else
            grep -q '#32' "${s#*:}" || fail "round $round: exit ${s%%:*} without #32: $(cat "${s#*:}")"
        fi
    done
    [ $done -ge 1 ] || fail "round $round: neither purge ran"
    [ "$(entries c.cat)" -eq $((n - done)) ] || fail "round $round: a purge's work was lost"
    [ "$(temporaries)" -eq 0 ] || fail "round $round: a temporary file was left"
done

# Search text is UTF-8: a character Windows-1252 lacks is refused, an accented letter no
# longer stands for two unknown characters.
s=0
"$cli" search '中' c.cat --tapcis 2>err || s=$?
[ $s -eq 2 ] || fail "search for a character the code page lacks gave $s"
grep -q 'Windows-1252' err || fail "no word on the refused character"
cp "$data/twocaps.cat" c.cat
"$cli" purge c.cat --match 'é' --tapcis 2>/dev/null || true
cmp -s c.cat "$data/twocaps.cat" || fail "purge --match é deleted entries"

# A catalog from standard input and from pipes: "-", /dev/stdin and <(...) read as the file.
cp "$data/twocaps.cat" c.cat
want=$("$cli" search PKZIP c.cat --tapcis | sed 's/^c\.cat:/X:/')
[ -n "$want" ] || fail "the file itself gives no match"
got=$(gzip -c c.cat | zcat | "$cli" search PKZIP - --tapcis | sed 's/^-:/X:/')
[ "$got" = "$want" ] || fail "search from standard input: $got"
got=$("$cli" search PKZIP /dev/stdin --tapcis <c.cat | sed 's|^/dev/stdin:|X:|')
[ "$got" = "$want" ] || fail "search from /dev/stdin: $got"
got=$("$cli" search PKZIP <(cat c.cat) --tapcis | sed 's|^[^:]*:|X:|')
[ "$got" = "$want" ] || fail "search from <(...): $got"
[ "$(cat c.cat | "$cli" export - --tapcis | wc -l)" -eq "$n" ] || fail "export from a pipe"
cat c.cat | "$cli" info - --tapcis | grep -q "^Entries: $n\$" || fail "info from a pipe"
cat c.cat | "$cli" dupes - --tapcis >/dev/null || fail "dupes from a pipe"
# Without --tapcis the settings file says the type (TapCIS capture headers count sessions).
printf '[Options]\r\nTapCISCat=0\r\n' >wincis.ini
printf '[Options]\r\nTapCISCat=1\r\n' >tapcis.ini
as_file=$("$cli" info c.cat --tapcis | sed 's/^Catalog: c\.cat$/Catalog: -/')
[ "$(cat c.cat | "$cli" info - --settings tapcis.ini)" = "$as_file" ] || fail "settings say TapCIS"
[ "$(cat c.cat | "$cli" info - --settings wincis.ini)" != "$as_file" ] || fail "settings say WinCIS"

# An empty -o, as an unset variable gives it, is no -o: the catalog and its backup stay.
cp "$data/twocaps.cat" c.cat
rm -f c.~at
OUT=
s=0
"$cli" purge c.cat --delete 0 --tapcis --output="$OUT" 2>/dev/null || s=$?
[ $s -eq 2 ] || fail "purge --output= gave $s"
s=0
"$cli" purge c.cat --delete 0 --tapcis -o "$OUT" 2>err || s=$?
[ $s -eq 2 ] || fail "purge -o \"\" gave $s"
grep -q 'needs a value' err || fail "no word on the empty -o: $(cat err)"
cmp -s c.cat "$data/twocaps.cat" || fail "purge -o \"\" changed the catalog"
[ ! -e c.~at ] || fail "purge -o \"\" wrote a backup"
s=0
"$cli" request c.cat --seq 0 --tapcis -o "$OUT" >/dev/null 2>&1 || s=$?
[ $s -eq 2 ] || fail "request -o \"\" gave $s"
[ -z "$(find . -name '*.dow')" ] || fail "request -o \"\" wrote a request file"

# A catalog to change named through standard input or a pipe is refused as "-" is: through
# /dev/stdin the redirected file would be replaced, and the names made from the link's.
for name in /dev/stdin /dev/fd/0 /proc/self/fd/0; do
    s=0
    "$cli" purge "$name" --delete 0 --tapcis <c.cat 2>err || s=$?
    [ $s -eq 2 ] || fail "purge $name gave $s: $(cat err)"
    grep -q 'must be a file' err || fail "no word on purge $name: $(cat err)"
    s=0
    "$cli" request "$name" --seq 0 --tapcis <c.cat >/dev/null 2>err || s=$?
    [ $s -eq 2 ] || fail "request $name gave $s: $(cat err)"
done
s=0
"$cli" request <(cat c.cat) --seq 0 --tapcis >/dev/null 2>err || s=$?
[ $s -eq 2 ] || fail "request <(...) gave $s: $(cat err)"
s=0
"$cli" purge c.cat --delete 0 --tapcis -o /dev/stdout >/dev/null 2>err || s=$?
[ $s -eq 2 ] || fail "purge -o /dev/stdout gave $s: $(cat err)"
cmp -s c.cat "$data/twocaps.cat" || fail "a purge through a descriptor changed the catalog"
[ ! -e c.~at ] || fail "a purge through a descriptor wrote a backup"
[ -z "$(find . -name '*.dow' -o -name '*.scr')" ] || fail "a request through a pipe wrote"

echo "as typed: all fine"
