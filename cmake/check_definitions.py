#!/usr/bin/env python3
"""Lists classes, structs, unions and enumerations that two source files
define under one qualified name.

usage: check_definitions.py <source tree> <program> [<program> ...]

A program is the folders whose sources are linked together, joined by
commas (domain,tests/domain,tests/support). Two definitions of one name in one program are undefined behaviour that the
linker does not see (the one-definition rule): each file keeps its own
layout and the program quietly uses either. A type defined in an unnamed
namespace is private to its file and is left out. Exits 1 and names every
such type and its files."""

import collections
import os
import re
import sys

TOKEN = re.compile(r'''
    (?P<skip>//[^\n]*|/\*.*?\*/|^[ \t]*\#(?:\\\n|[^\n])*)       # comments, preprocessor lines
  | (?P<string>R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')
  | (?P<word>[A-Za-z_][A-Za-z_0-9]*)
  | (?P<scope>::)
  | (?P<punct>[{}();:<>\[\],=])
  | (?P<other>\S)
''', re.S | re.M | re.X)

KEYS = {"class", "struct", "union", "enum"}


def tokens(text):
    for m in TOKEN.finditer(text):
        if m.lastgroup == "skip":
            continue
        yield '"' if m.lastgroup == "string" else m.group(0)


def definitions(path):
    """(qualified name, inside an unnamed namespace) of each type the file
    defines at namespace or class scope."""
    with open(path, encoding="utf-8", errors="replace") as f:
        toks = list(tokens(f.read()))
    found = []
    # Each open brace: ("ns", name) for a namespace, ("type", name) for a
    # class, ("linkage", None) for extern "C" blocks, (None, None) otherwise.
    stack = []
    pending = None  # what the next "{" opens
    i = 0
    while i < len(toks):
        t = toks[i]
        open_scopes = all(kind in ("ns", "type", "linkage") for kind, _ in stack)
        if t == "namespace" and open_scopes:
            j, names = i + 1, []
            while j < len(toks) and toks[j] not in ("{", ";", "="):
                if toks[j] not in ("::", "inline"):
                    names.append(toks[j])
                j += 1
            if j < len(toks) and toks[j] == "{":
                pending = ("ns", "::".join(names))  # "" for an unnamed one
                i = j
                continue
            i = j  # a namespace alias
            continue
        if t == "extern" and i + 2 < len(toks) and toks[i + 1] == '"' and toks[i + 2] == "{":
            pending = ("linkage", None)
            i += 2
            continue
        if t in KEYS and open_scopes and (i == 0 or toks[i - 1] not in ("friend", "enum")):
            j = i + 1
            if t == "enum" and j < len(toks) and toks[j] in ("class", "struct"):
                j += 1
            while j < len(toks) and toks[j] in ("[", "alignas"):  # attributes
                depth = 0
                while j < len(toks):
                    depth += toks[j] in ("[", "(")
                    depth -= toks[j] in ("]", ")")
                    j += 1
                    if depth == 0 and toks[j - 1] in ("]", ")"):
                        break
            name = []
            while j < len(toks) and (re.match(r"[A-Za-z_]", toks[j]) or toks[j] == "::"):
                if toks[j] in ("final",):
                    break
                name.append(toks[j])
                j += 1
            if j < len(toks) and toks[j] == "final":
                j += 1
            if name and j < len(toks) and toks[j] == ":":  # bases, or an enum's type
                while j < len(toks) and toks[j] not in ("{", ";", ")"):
                    j += 1
            if name and j < len(toks) and toks[j] == "{":
                pending = ("type", "".join(name))
                i = j
                continue
        if t == "{":
            stack.append(pending or (None, None))
            if pending and pending[0] == "type":
                scopes = [n for kind, n in stack if kind in ("ns", "type")]
                unnamed = any(kind == "ns" and n == "" for kind, n in stack)
                found.append(("::".join(n for n in scopes if n), unnamed))
            pending = None
        elif t == "}":
            if stack:
                stack.pop()
        elif t == ";":
            pending = None
        i += 1
    return found


def types_of(root, folder):
    """Each qualified type name that the folder's files define, with the files."""
    where = collections.defaultdict(set)
    for base, _, files in os.walk(os.path.join(root, folder)):
        for name in files:
            if name.endswith((".h", ".cpp")):
                path = os.path.join(base, name)
                for qualified, unnamed in definitions(path):
                    if not unnamed:
                        where[qualified].add(os.path.relpath(path, root))
    return where


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    root, programs = argv[0], argv[1:]
    by_folder = {}
    twice = {}
    count = 0
    for program in programs:
        where = collections.defaultdict(set)
        for folder in program.split(","):
            if folder not in by_folder:
                by_folder[folder] = types_of(root, folder)
            for name, files in by_folder[folder].items():
                where[name] |= files
        count = max(count, len(where))
        for name, files in where.items():
            if len(files) > 1:
                twice[name] = files
    if not twice:
        print(f"no type is defined in two files of one program (up to {count} types a program)")
        return 0
    print("Types defined in more than one file of one program (give each its own name):", file=sys.stderr)
    for name in sorted(twice):
        print(f"  {name}: {', '.join(sorted(twice[name]))}", file=sys.stderr)
    return 1

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
