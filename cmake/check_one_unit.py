#!/usr/bin/env python3
"""Compiles every test file of one test program as a single unit, syntax
only, with the program's own compile command.

usage: check_one_unit.py <compile_commands.json> <program>

The test programs compile their files a few at a time as one unit, so a
helper one file leaves outside its own namespace is seen by the files that
happen to share its batch: the build passes until adding or removing an
unrelated file moves two such helpers into one batch. Compiled all in one
unit, any two files that could ever clash do, and the compiler names both.
Exits 1 with the rule and the compiler's messages when they clash."""

import json
import os
import re
import shlex
import subprocess
import sys

RULE = """\
The test files of {program} would clash if they shared a batch.
Test files compile a few at a time as one unit. Each file keeps its own
helpers, constants, fixtures, tables and namespace-scope using declarations
and directives in a namespace named after the file (foo_bar_test.cpp:
namespace foo_bar_test, inside the test namespace), never in an unnamed
namespace, which every file of the batch shares; a fixture header shared by
several files defines each helper once, inline, in the header's own
namespace. All of the program's files compiled as one unit give:
"""

# Arguments that name the object or the dependency file, each with its value.
DROP_WITH_VALUE = {"-o", "-MT", "-MF", "-MQ"}
DROP_ALONE = {"-c", "-MD", "-MMD"}


def unity_commands(database, program):
    """The compile entries of the program's batches, in batch order."""
    pattern = re.compile(r"/CMakeFiles/" + re.escape(program) + r"\.dir/Unity/unity_(\d+)_cxx\.cxx$")
    with open(database, encoding="utf-8") as f:
        entries = json.load(f)
    found = []
    for entry in entries:
        m = pattern.search(entry["file"])
        if m:
            found.append((int(m.group(1)), entry))
    return [entry for _, entry in sorted(found, key=lambda pair: pair[0])]


def syntax_only(entry, source):
    """The batch's own command, turned to check the one unit instead."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    if os.path.basename(args[0]) in ("ccache", "sccache"):
        args = args[1:]
    kept = []
    skip = False
    for arg in args:
        if skip:
            skip = False
        elif arg in DROP_WITH_VALUE:
            skip = True
        elif arg in DROP_ALONE or arg == entry["file"]:
            pass
        else:
            kept.append(arg)
    return kept + ["-fsyntax-only", source]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    database, program = sys.argv[1:]
    entries = unity_commands(database, program)
    if not entries:
        sys.exit(f"{program} has no batches in {database}: is it built with UNITY?")
    folder = os.path.dirname(entries[0]["file"])
    source = os.path.join(folder, "one_unit_check.cxx")
    with open(source + ".new", "w", encoding="utf-8") as out:
        for entry in entries:
            with open(entry["file"], encoding="utf-8") as f:
                out.write(f.read())
    os.replace(source + ".new", source)
    command = syntax_only(entries[0], source)
    result = subprocess.run(command, cwd=entries[0]["directory"], capture_output=True, text=True)
    if result.returncode != 0:
        sys.stderr.write(RULE.format(program=program))
        sys.stderr.write(result.stderr)
        return 1
    print(f"{program}: the test files of {len(entries)} batches compile as one unit")
    return 0


if __name__ == "__main__":
    sys.exit(main())
