#!/usr/bin/env python3
"""shelvo-cli export --format sqlite, read back with Python's sqlite3: the database holds the
same entries as the JSON Lines export of the same folders, its full-text table finds them, and
an existing file is only ever replaced by a complete database.
    python3 sqlite_export.py SHELVO_CLI DATA_DIR EXAMPLES_DIR"""
import json
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

cli, data, examples = sys.argv[1:4]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def iso(yymmdd):
    if len(yymmdd) == 6 and yymmdd.isdigit():
        return ("19" if yymmdd[0] >= "7" else "20") + yymmdd[:2] + "-" + yymmdd[2:4] + "-" + yymmdd[4:]
    return yymmdd


def run(*args):
    return subprocess.run([cli, *args], capture_output=True)


def generated(entries, first):
    """A TapCIS catalog of one capture."""
    text = "LIB 1\r\n!LONG!\r\n\r\n"
    for n in range(first, first + entries):
        text += f"[{70000 + n},1] Lib: 1\r\nF{n}.ZIP/Bin  Bytes: {1000 + n}, Count: 5, 01-Feb-93\r\n\r\n"
        text += f"Title {n}\r\nKeywords: k{n}\r\n\r\nDescription {n}\r\n\r\n"
    return (text + "LIB 1 !\b\r\n\r\n").encode("cp1252")


with tempfile.TemporaryDirectory() as work:
    arc = os.path.join(work, "arc")
    os.makedirs(os.path.join(arc, "2024"))
    shutil.copy(os.path.join(examples, "ibmnet.cat"), arc)
    shutil.copy(os.path.join(examples, "ibmnet.sec"), arc)
    shutil.copy(os.path.join(data, "twocaps.cat"), os.path.join(arc, "2024"))
    shutil.copy(os.path.join(data, "twocaps.sec"), os.path.join(arc, "2024"))
    shutil.copy(os.path.join(data, "wincis.lbr"), os.path.join(arc, "2024"))
    with open(os.path.join(arc, "gen.cat"), "wb") as f:
        f.write(generated(40, 1))

    jsonl = run("export", arc)
    check(jsonl.returncode == 0, f"export jsonl: {jsonl.stderr!r}")
    records = [json.loads(line) for line in jsonl.stdout.decode("utf-8").splitlines()]
    db_path = os.path.join(work, "archive.db")
    made = run("export", arc, "--format", "sqlite", "-o", db_path, "--fts")
    check(made.returncode == 0 and made.stdout == b"", f"export sqlite: {made!r}")

    db = sqlite3.connect(db_path)
    catalogs = {row[1]: row for row in db.execute("SELECT id, path, type, entries, damaged FROM catalogs")}
    paths = list(dict.fromkeys(r["catalog"] for r in records))
    check(list(catalogs) == paths, f"catalogs {list(catalogs)} != {paths}")
    check(catalogs[os.path.join(arc, "2024", "wincis.lbr")][2] == "wincis", "the .lbr is not wincis")
    rows = {}
    for row in db.execute(
            "SELECT c.path, e.seq, e.session, e.library, e.library_name, e.id, e.file_name, e.size,"
            " e.file_date, e.paren_date, e.title, e.keywords, e.keywords2, e.description"
            " FROM entries e JOIN catalogs c ON c.id = e.catalog"):
        rows[(row[0], row[1])] = row[2:]
    check(len(rows) == len(records), f"{len(rows)} entries in the database, {len(records)} exported")
    for r in records:
        size = int(r["size"]) if r["size"].isdigit() else r["size"]
        want = (r["session"], r["library"], r["library_name"], r["id"], r["file_name"], size,
                iso(r["file_date"]), iso(r["paren_date"]), r["title"], r["keywords"],
                r["keywords2"], r["description"])
        got = rows.get((r["catalog"], r["seq"]))
        check(got == want, f"{r['catalog']}:{r['seq']}: {got} != {want}")
    for path, row in catalogs.items():
        check(row[3] == sum(1 for r in records if r["catalog"] == path), f"entries of {path}")
    names = {row[0] for row in db.execute("SELECT library_name FROM entries WHERE library_name IS NOT NULL")}
    check(len(names) > 1, "no library names")
    found = [row[0] for row in db.execute(
        "SELECT e.file_name FROM entries_fts f JOIN entries e ON e.rowid = f.rowid"
        " WHERE entries_fts MATCH 'tapcis' ORDER BY e.file_name")]
    check("tapcis.zip" in found, f"full-text search found {found}")
    check(db.execute("PRAGMA integrity_check").fetchone()[0] == "ok", "integrity check")
    plans = " ".join(row[3] for row in db.execute("EXPLAIN QUERY PLAN SELECT * FROM entries WHERE file_name = 'x'"))
    check("entries_file_name" in plans, f"no index on file_name: {plans}")
    db.close()

    # A second export replaces the file whole; without --fts there is no full-text table.
    again = run("export", os.path.join(arc, "2024"), "--format", "sqlite", "-o", db_path)
    check(again.returncode == 0, f"second export: {again!r}")
    db = sqlite3.connect(db_path)
    check(db.execute("SELECT count(*) FROM catalogs").fetchone()[0] == 2, "the old catalogs stayed")
    check(db.execute("SELECT count(*) FROM sqlite_master WHERE name = 'entries_fts'").fetchone()[0] == 0,
          "a full-text table without --fts")
    db.close()

    # Killed at any moment, the export leaves the old file or a complete database under the
    # name, never half of one (what a killed writer leaves is its own temporary file).
    big = os.path.join(work, "big")
    os.makedirs(big)
    for k in range(30):
        with open(os.path.join(big, f"c{k:02}.cat"), "wb") as f:
            f.write(generated(2000, k * 2000))
    total = 30 * 2000
    target = os.path.join(work, "kept.db")
    outcomes = set()
    for delay in (0.0, 0.05, 0.2, 0.5, 1.0, None):  # None: left to finish
        with open(target, "wb") as f:
            f.write(b"precious")
        process = subprocess.Popen([cli, "export", big, "--format", "sqlite", "-o", target],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            process.wait(timeout=delay)
        except subprocess.TimeoutExpired:
            process.send_signal(signal.SIGKILL)
            process.wait()
        with open(target, "rb") as f:
            content = f.read()
        if content == b"precious":
            outcomes.add("old")
        else:
            db = sqlite3.connect(target)
            count = db.execute("SELECT count(*) FROM entries").fetchone()[0]
            check(count == total, f"killed after {delay} s: {count} of {total} entries")
            db.close()
            outcomes.add("new")
        for name in os.listdir(work):
            if name.startswith("SHLV"):
                os.remove(os.path.join(work, name))
    check("new" in outcomes, "the export never completed")

    # Only a regular file is replaced: a directory under the name stays.
    refused = run("export", arc, "--format", "sqlite", "-o", arc)
    check(refused.returncode == 1 and os.path.isdir(arc), f"a directory as output: {refused!r}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("sqlite export: passed")
