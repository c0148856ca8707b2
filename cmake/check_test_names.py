#!/usr/bin/env python3
"""Shows two test files of one test program that would clash if they shared
a batch.

usage: check_test_names.py <compile_commands.json> <program>
       check_test_names.py --files <file.cpp> ...

The test programs compile their files a few at a time as one unit, so what
one file declares at namespace scope is seen by the files that happen to
share its batch: the build passes until adding or removing an unrelated file
moves two such names into one batch. Only names at namespace scope can clash
that way, so each file is read, not compiled: comments, literals and the
bodies of functions, classes and initialisers are skipped, and what is left
names every namespace-scope definition with its namespace (an unnamed
namespace counts as the namespace around it, as the batch sees it). A clash
is:

- a name two files define in the same namespace: a class, struct, union or
  enumeration, a function (whatever its parameters), a variable, an alias, a
  test (TEST, TEST_F and TEST_P give the class Suite_Name_Test) or what a
  macro such as INSTANTIATE_TEST_SUITE_P or Q_DECLARE_METATYPE declares,
  taken by its arguments; a mere declaration (a prototype, a forward
  declaration, extern) clashes with nothing;
- a using directive or declaration in a namespace another file of the
  program also opens, which changes what names mean in the files after it;
- a macro a file leaves defined whose name another file uses, or defines
  otherwise.

Exits 1 with the rule and each clash, naming both files and lines."""

import json
import os
import re
import sys
from collections import defaultdict

RULE = """\
The test files of {program} would clash if they shared a batch.
Test files compile a few at a time as one unit. Each file keeps its own
helpers, constants, fixtures, tables and namespace-scope using declarations
and directives in a namespace named after the file (foo_bar_test.cpp:
namespace foo_bar_test, inside the test namespace), never in an unnamed
namespace, which every file of the batch shares; a fixture header shared by
several files defines each helper once, inline, in the header's own
namespace, and a macro a file defines is undefined at its end. Found:
"""

# Macros whose invocation defines the class Suite_Name_Test.
TEST_MACROS = {"TEST", "TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_P", "GTEST_TEST"}
TYPE_KEYS = {"class", "struct", "union", "enum"}
SKIP_WORDS = {
    "inline", "static", "constexpr", "consteval", "constinit", "const", "volatile", "extern", "thread_local",
    "mutable", "virtual", "explicit", "friend", "typename", "unsigned", "signed", "final", "override",
}

TOKEN = re.compile(
    r"(?P<id>[A-Za-z_]\w*)|(?P<num>\.?\d[\w.']*(?:[eEpP][+-][\w.]*)?)|(?P<punct>::|->|\.\.\.|[{}()\[\];<>=,~&*:#!?+\-/%^|.])"
)


def strip(text):
    """The text with comments and literals blanked (a string reads as the
    token "STR", a character as "CHR") and line breaks kept, so token lines
    stay those of the file; preprocessor lines come back apart, joined across
    continuations, with their line numbers."""
    out = []
    directives = []
    i = 0
    n = len(text)
    line = 1
    at_line_start = True
    while i < n:
        c = text[i]
        if c == "\n":
            out.append(c)
            line += 1
            i += 1
            at_line_start = True
            continue
        if at_line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if at_line_start and c == "#":
            start_line = line
            j = i
            buf = []
            while j < n:
                if text.startswith("\\\n", j):
                    buf.append(" ")
                    out.append("\n")
                    line += 1
                    j += 2
                    continue
                if text[j] == "\n":
                    break
                if text.startswith("//", j):
                    while j < n and text[j] != "\n":
                        j += 1
                    break
                if text.startswith("/*", j):
                    end = text.find("*/", j + 2)
                    end = n if end < 0 else end + 2
                    line += text.count("\n", j, end)
                    out.append("\n" * text.count("\n", j, end))
                    buf.append(" ")
                    j = end
                    continue
                buf.append(text[j])
                j += 1
            directives.append((start_line, "".join(buf)))
            i = j
            continue
        at_line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            breaks = text.count("\n", i, end)
            out.append("\n" * breaks)
            line += breaks
            i = end
            continue
        raw = re.match(r'(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(', text[i:i + 24])
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            close = ")" + raw.group(1) + '"'
            end = text.find(close, i + raw.end())
            end = n if end < 0 else end + len(close)
            breaks = text.count("\n", i, end)
            out.append(" STR " + "\n" * breaks)
            line += breaks
            i = end
            continue
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            # A digit separator (1'000) is no character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and j < n and text[j] == c and j - i > 2:
                out.append(" ")
                i += 1
                continue
            out.append(" STR " if c == '"' else " CHR ")
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out), directives


def tokens(text):
    """(token, line) pairs of stripped text."""
    result = []
    line = 1
    pos = 0
    for m in TOKEN.finditer(text):
        line += text.count("\n", pos, m.start())
        pos = m.start()
        result.append((m.group(0), line))
    return result


def skip_balanced(toks, i, open_, close):
    """Index just past the bracket that closes the one at i."""
    depth = 0
    while i < len(toks):
        t = toks[i][0]
        if t == open_:
            depth += 1
        elif t == close:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def skip_angles(toks, i):
    """Index just past the '>' closing the template argument list at i."""
    depth = 0
    while i < len(toks):
        t = toks[i][0]
        if t in "({[":
            i = skip_balanced(toks, i, t, {"(": ")", "{": "}", "[": "]"}[t])
            continue
        if t == "<":
            depth += 1
        elif t == ">":
            depth -= 1
            if depth == 0:
                return i + 1
        elif t in ";}":
            return i
        i += 1
    return i


def text_of(toks):
    return " ".join(t for t, _ in toks)


class TFileScan:
    """What one file declares at namespace scope."""

    def __init__(self, path, text):
        self.path = path
        self.definitions = []  # (namespace, name, line)
        self.usings = []  # (namespace, text, line)
        self.namespaces = set()  # every namespace the file opens
        self.macros = {}  # name -> (replacement, line), left defined at the end
        self.identifiers = set()
        stripped, directives = strip(text)
        self.read_directives(directives)
        toks = tokens(stripped)
        self.identifiers = {t for t, _ in toks if t[0].isalpha() or t[0] == "_"}
        self.scan(toks)

    def read_directives(self, directives):
        for line, d in directives:
            m = re.match(r"\s*#\s*define\s+([A-Za-z_]\w*)(\(?)(.*)", d)
            if m:
                self.macros[m.group(1)] = (m.group(2) + " ".join(m.group(3).split()), line)
                continue
            m = re.match(r"\s*#\s*undef\s+([A-Za-z_]\w*)", d)
            if m:
                self.macros.pop(m.group(1), None)

    def define(self, space, name, line):
        self.definitions.append((space, name, line))

    def scan(self, toks):
        # The stack holds the names each open namespace adds (none for an
        # unnamed one or a linkage block, which the batch does not see).
        stack = []
        i = 0
        start = 0  # first token of the statement being read
        while i < len(toks):
            t, line = toks[i]
            space = tuple(name for entry in stack if entry for name in entry)
            if i == start:
                if t == "}":
                    if stack:
                        stack.pop()
                    i += 1
                    start = i
                    continue
                if t == ";":
                    i += 1
                    start = i
                    continue
                if t == "namespace" or (t == "inline" and i + 1 < len(toks) and toks[i + 1][0] == "namespace"):
                    j = i + 1 if t == "namespace" else i + 2
                    names = []
                    while j < len(toks) and toks[j][0] not in ("{", "=", ";"):
                        if toks[j][0] not in ("::", "inline"):
                            names.append(toks[j][0])
                        j += 1
                    if j < len(toks) and toks[j][0] == "=":
                        self.define(space, names[0] if names else "?", line)
                        while j < len(toks) and toks[j][0] != ";":
                            j += 1
                        i = start = j + 1
                        continue
                    # "a::b" opens both at once, and one '}' closes them.
                    stack.append(tuple(names))
                    self.namespaces.add(space + tuple(names))
                    i = start = j + 1
                    continue
                if t == "extern" and i + 2 < len(toks) and toks[i + 1][0] == "STR" and toks[i + 2][0] == "{":
                    stack.append(())
                    i = start = i + 3
                    continue
                if t == "using":
                    j = i
                    while j < len(toks) and toks[j][0] != ";":
                        j += 1
                    body = toks[i:j]
                    if len(body) > 2 and body[2][0] == "=":
                        self.define(space, body[1][0], line)
                    else:
                        self.usings.append((space, text_of(body), line))
                    i = start = j + 1
                    continue
                if t in ("static_assert", "GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST"):
                    j = skip_balanced(toks, i + 1, "(", ")")
                    i = start = j
                    continue
                if re.fullmatch(r"[A-Z][A-Z0-9_]*", t) and i + 1 < len(toks) and toks[i + 1][0] == "(":
                    j = skip_balanced(toks, i + 1, "(", ")")
                    args = toks[i + 2:j - 1]
                    if t in TEST_MACROS:
                        parts = text_of(args).replace(" ", "").split(",")
                        name = "_".join(parts[:2]) + "_Test"
                    else:
                        name = t + "(" + text_of(args) + ")"
                    self.define(space, name, line)
                    if j < len(toks) and toks[j][0] == "{":
                        j = skip_balanced(toks, j, "{", "}")
                    i = start = j
                    continue
            if t == "template" and i + 1 < len(toks) and toks[i + 1][0] == "<":
                i = skip_angles(toks, i + 1)
                continue
            if t == "[" and i + 1 < len(toks) and toks[i + 1][0] == "[":
                i = skip_balanced(toks, i, "[", "]")
                continue
            if t in ("{", ";", "="):
                i = self.statement(toks, start, i, space)
                start = i
                continue
            if t == "(":
                i = skip_balanced(toks, i, "(", ")")
                continue
            i += 1

    def statement(self, toks, start, i, space):
        """Records the declaration toks[start:i] that toks[i] ends or opens;
        returns the index just past it."""
        head = toks[start:i]
        words = self.without_template_heads([t for t, _ in head])
        line = head[0][1] if head else toks[i][1]
        t = toks[i][0]
        key = next((k for k in words if k in TYPE_KEYS), None)
        paren = self.first_paren(words)
        if key and words.index(key) < paren and t != "=":
            # class X ... { or ;   enum class X : int {
            k = words.index(key)
            rest = [w for w in words[k + 1:] if w not in ("class", "struct") and w not in SKIP_WORDS]
            name = rest[0] if rest else "?"
            if len(rest) > 1 and rest[1] == "<":
                name += "<" + " ".join(rest[2:rest.index(">") if ">" in rest else len(rest)]) + ">"
            if t == "{":
                self.define(space, name, line)
                i = skip_balanced(toks, i, "{", "}")
                return self.to_end(toks, i)
            return i + 1
        if t == "=":
            name = self.declared_name(words)
            if words and words[0] == "typedef":
                return self.to_end(toks, i)
            if name and "operator" not in words:
                self.define(space, name, line)
            j = i
            while j < len(toks) and toks[j][0] != ";":
                if toks[j][0] in "({[":
                    j = skip_balanced(toks, j, toks[j][0], {"(": ")", "{": "}", "[": "]"}[toks[j][0]])
                    continue
                j += 1
            return j + 1
        if t == "{":
            if paren < len(words):
                # A function's body (or a constructor's, after its initialisers).
                name = self.function_name(words[:paren])
                if name:
                    self.define(space, name, line)
                i = skip_balanced(toks, i, "{", "}")
                return i
            name = self.declared_name(words)
            if name:
                self.define(space, name, line)
            i = skip_balanced(toks, i, "{", "}")
            return self.to_end(toks, i)
        # ';': a declaration, or a variable defined without an initialiser.
        if not words or words[0] in ("extern", "friend") or "extern" in words:
            return i + 1
        if words[0] == "typedef":
            name = self.declared_name(words)
            if name:
                self.define(space, name, line)
            return i + 1
        if paren < len(words):
            # A prototype, unless what it passes are values (a variable
            # built in parentheses).
            inner = words[paren:]
            if any(w in ("STR", "CHR") or w[0].isdigit() for w in inner):
                name = self.function_name(words[:paren])
                if name:
                    self.define(space, name, line)
            return i + 1
        name = self.declared_name(words)
        if name:
            self.define(space, name, line)
        return i + 1

    @staticmethod
    def to_end(toks, i):
        """Past the ';' that ends a declaration whose braces were skipped."""
        j = i
        while j < len(toks) and toks[j][0] not in (";", "}", "{"):
            j += 1
        return j + 1 if j < len(toks) and toks[j][0] == ";" else i

    @staticmethod
    def without_template_heads(words):
        """The words after any "template <...>" heads."""
        while len(words) > 1 and words[0] == "template" and words[1] == "<":
            depth = 0
            for k in range(1, len(words)):
                depth += {"<": 1, ">": -1}.get(words[k], 0)
                if depth == 0:
                    words = words[k + 1:]
                    break
            else:
                return []
        return words

    @staticmethod
    def first_paren(words):
        """Index of the first '(' outside template arguments (the parameter
        list of a function), or len(words)."""
        depth = 0
        for k, w in enumerate(words):
            if w == "<":
                depth += 1
            elif w == ">" and depth > 0:
                depth -= 1
            elif w == "(" and depth == 0:
                return k
            elif w == "operator":
                # The list follows the operator's symbol: operator()(...).
                skip = k + 3 if words[k + 1:k + 2] == ["("] else k + 1
                return words.index("(", skip) if "(" in words[skip:] else len(words)
        return len(words)

    @staticmethod
    def declared_name(words):
        """The last (qualified) name before an initialiser or array
        bounds."""
        cut = len(words)
        if "[" in words:
            cut = words.index("[")
        for k in range(cut - 1, -1, -1):
            w = words[k]
            if (w[0].isalpha() or w[0] == "_") and w not in SKIP_WORDS and w not in ("STR", "CHR"):
                start = k
                while start >= 2 and words[start - 1] == "::":
                    start -= 2
                return "".join(words[start:k + 1])
        return None

    @staticmethod
    def function_name(words):
        """The (qualified) name before a function's parameter list."""
        if not words:
            return None
        if "operator" in words:
            k = words.index("operator")
            start = k
            while start >= 2 and words[start - 1] == "::":
                start -= 2
            return "".join(words[start:])
        end = len(words)
        if words[-1] == ">":
            # A specialisation: f<int>(...)
            depth = 0
            for k in range(len(words) - 1, -1, -1):
                depth += {">": 1, "<": -1}.get(words[k], 0)
                if depth == 0:
                    end = k
                    break
        name_end = end
        start = end - 1
        if start < 0 or not (words[start][0].isalpha() or words[start][0] == "_"):
            return None
        while start >= 2 and words[start - 1] == "::":
            start -= 2
        if start > 0 and words[start - 1] == "~":
            start -= 1
        return "".join(words[start:name_end]) + "".join(words[name_end:])


def clashes(scans):
    """Lines naming each clash between the scanned files."""
    found = []
    owners = defaultdict(list)
    for s in scans:
        seen = set()
        for space, name, line in s.definitions:
            key = (space, name)
            if key in seen:
                continue
            seen.add(key)
            owners[key].append((s.path, line))
    for (space, name), where in sorted(owners.items()):
        if len(where) > 1:
            spelled = "::".join(space + (name,)) if space else name
            found.append(f"{spelled} is defined by " + " and by ".join(f"{p}:{l}" for p, l in where))
    opened = defaultdict(set)
    for s in scans:
        for space in s.namespaces:
            for k in range(len(space) + 1):
                opened[space[:k]].add(s.path)
    for s in scans:
        for space, text, line in s.usings:
            others = sorted(opened[space] - {s.path})
            if others:
                spelled = "::".join(space) if space else "the global namespace"
                found.append(f"{s.path}:{line}: \"{text}\" in {spelled}, which {others[0]} also opens")
    for s in scans:
        for name, (body, line) in sorted(s.macros.items()):
            for other in scans:
                if other is s:
                    continue
                theirs = other.macros.get(name)
                if theirs and theirs[0] != body:
                    found.append(f"macro {name} is defined by {s.path}:{line} and otherwise by {other.path}:{theirs[1]}")
                elif not theirs and name in other.identifiers:
                    found.append(f"macro {name}, left defined by {s.path}:{line}, is a name {other.path} uses")
    return found


def unity_sources(database, program):
    """The test files of the program's batches, in batch order."""
    pattern = re.compile(r"/CMakeFiles/" + re.escape(program) + r"\.dir/Unity/unity_(\d+)_cxx\.cxx$")
    with open(database, encoding="utf-8") as f:
        entries = json.load(f)
    batches = []
    for entry in entries:
        m = pattern.search(entry["file"])
        if m:
            batches.append((int(m.group(1)), entry["file"]))
    files = []
    for _, batch in sorted(batches):
        with open(batch, encoding="utf-8") as f:
            for line in f:
                m = re.match(r'\s*#include\s+"([^"]+)"', line)
                if m:
                    files.append(m.group(1))
    return len(batches), files


def scan_files(files):
    scans = []
    for path in files:
        with open(path, encoding="utf-8") as f:
            scans.append(TFileScan(path, f.read()))
    return scans


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "--files":
        program, files, batches = "the given files", sys.argv[2:], 0
    elif len(sys.argv) == 3:
        program = sys.argv[2]
        batches, files = unity_sources(sys.argv[1], program)
        if not files:
            sys.exit(f"{program} has no batches in {sys.argv[1]}: is it built with UNITY?")
    else:
        sys.exit(__doc__)
    found = clashes(scan_files(files))
    if found:
        sys.stderr.write(RULE.format(program=program))
        for f in found:
            sys.stderr.write(f + "\n")
        return 1
    where = f" of {batches} batches" if batches else ""
    print(f"{program}: the {len(files)} test files{where} share no namespace-scope name")
    return 0


if __name__ == "__main__":
    sys.exit(main())
