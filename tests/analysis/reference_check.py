#!/usr/bin/env python3
"""Runs one of the scripts that worked out the expected values of the
engine tests and checks that the C++ tables still hold what it prints.

usage: reference_check.py <script> [script arguments] -- <C++ file> [...]

Each run of printed initializer rows ("{...},") must stand in the C++
files row after row, as printed, with no other row between (the files read
as one text in the order given, line breaks and comments aside; each run
may start anywhere, but all of it at one place); each number of any other
printed line must appear somewhere in them, where "<number> * kDeg" counts
as radians. Numbers
agree within a relative 1e-9, text exactly; a trailing comment on a line
is not compared. Exits 1 with every disagreement listed."""

import math
import os
import re
import subprocess
import sys

TOKEN = re.compile(r'"(?:[^"\\]|\\.)*"|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?|[A-Za-z_][A-Za-z_0-9]*|\S')
NUMBER = re.compile(r'[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?$')
# What Python prints for the values C++ spells otherwise.
SPELLINGS = {"True": "true", "False": "false", "inf": "kInf", "nan": "kNaN"}


def code_part(line):
    """The line without a trailing // comment (outside string literals)."""
    in_string = False
    i = 0
    while i < len(line):
        c = line[i]
        if c == '\\' and in_string:
            i += 2
            continue
        if c == '"':
            in_string = not in_string
        elif not in_string and line.startswith("//", i):
            return line[:i]
        i += 1
    return line


def tokens(line):
    return [SPELLINGS.get(t, t) for t in TOKEN.findall(code_part(line))]


def is_number(token):
    return NUMBER.match(token) is not None


def close(a, b):
    x, y = float(a), float(b)
    return x == y or math.isclose(x, y, rel_tol=1e-9, abs_tol=1e-12)


def same_row(printed, written):
    if len(printed) != len(written):
        return False
    for p, w in zip(printed, written):
        if is_number(p) and is_number(w):
            if not close(p, w):
                return False
        elif p != w:
            return False
    return True


def rows_in_place(rows, text, start):
    """How many rows of the run stand in their own places from start."""
    at, count = start, 0
    for _, printed in rows:
        if same_row(printed, text[at:at + len(printed)]):
            count += 1
        at += len(printed)
    return count


def find_all(tokens_, text):
    """Where the token sequence stands in the text."""
    n = len(tokens_)
    return [i for i in range(len(text) - n + 1) if text[i:i + n] == tokens_]


def run_faults(rows, heading, text, openings):
    """The rows of one run that the tables do not hold in their places.

    A run printed under a heading the tables also hold (the declaration of
    its array) starts right after that heading; any other run where most
    of its rows stand in place. Every row is then compared with the row in
    its own place, so a row edited in the tables cannot hide behind a copy
    of it elsewhere."""
    starts = openings
    if heading:
        after = [i + len(heading) for i in find_all(heading, text)]
        if after:
            starts = after
    best, best_count = None, 0
    for start in starts:
        count = rows_in_place(rows, text, start)
        if count > best_count:
            best, best_count = start, count
    if best is None:
        return [f"row not in the tables (in this order): {line.strip()}" for line, _ in rows]
    faults = []
    at = best
    for line, printed in rows:
        if not same_row(printed, text[at:at + len(printed)]):
            faults.append(f"row not in the tables (in this order): {line.strip()}")
        at += len(printed)
    return faults

def main(argv):
    if "--" not in argv:
        print(__doc__, file=sys.stderr)
        return 2
    split = argv.index("--")
    script, script_args, tables = argv[0], argv[1:split], argv[split + 1:]
    if not tables:
        print(__doc__, file=sys.stderr)
        return 2
    done = subprocess.run([sys.executable, os.path.basename(script)] + script_args,
                          cwd=os.path.dirname(os.path.abspath(script)), capture_output=True, text=True)
    if done.returncode != 0:
        print(f"{script} failed:\n{done.stderr}", file=sys.stderr)
        return 1
    run_output = done.stdout

    text = []
    for table in tables:
        with open(table, encoding="utf-8") as f:
            for line in f:
                text += tokens(line)
    numbers = []
    for i, t in enumerate(text):
        if is_number(t):
            numbers.append(t)
            if text[i + 1:i + 3] == ["*", "kDeg"]:
                numbers.append(repr(math.radians(float(t))))
    openings = [i for i, t in enumerate(text) if t == "{"]

    faults = []
    runs = []  # each run of printed rows, as (the line before it, [(line, tokens)])
    run = None
    heading = []
    for line in run_output.splitlines():
        printed = tokens(line)
        if not printed:
            # A comment line between runs ends the run before it all the same.
            if line.strip():
                run, heading = None, []
            continue
        if printed[0] == "{":
            if run is None:
                run = []
                runs.append((heading, run))
            run.append((line, printed))
            continue
        run = None
        heading = printed
        for value in (t for t in printed if is_number(t) and ("." in t or "e" in t.lower())):
            if not any(close(value, n) for n in numbers):
                faults.append(f"{value} of \"{line.strip()}\" is in no table")
    for heading, rows in runs:
        faults += run_faults(rows, heading, text, openings)

    label = " ".join([os.path.basename(script)] + script_args)
    if faults:
        print(f"{label} and {', '.join(tables)} disagree:", file=sys.stderr)
        for fault in faults:
            print("  " + fault, file=sys.stderr)
        return 1
    print(f"{label}: every printed value is in the tables")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
