#!/usr/bin/env python3
"""The clash check of batched test files (cmake/check_test_names.py) on
pairs of small files: each case says whether the two files would clash in
one batch, and the check must find exactly those, naming both files."""

import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(__file__), "..", "..", "..", "cmake", "check_test_names.py")

# (name, first file, second file, text the report must hold or None)
CASES = [
    ("helpers in their files' namespaces",
     "namespace kelto::test { namespace a_test { int Helper() { return 1; } struct TCase { int v; }; } }",
     "namespace kelto::test { namespace b_test { int Helper() { return 2; } struct TCase { int v; }; } }",
     None),
    ("one helper in two unnamed namespaces",
     "namespace kelto::test { namespace { int Helper() { return 1; } } }",
     "namespace kelto { namespace test { namespace { int Helper(int v) { return v; } } } }",
     "kelto::test::Helper is defined by a.cpp:1 and by b.cpp:1"),
    ("one table type in the shared namespace",
     "namespace kelto::test {\nstruct TCase {\n  const char* Name;\n};\n}",
     "namespace kelto::test {\n\nstruct TCase { double v; };\n}",
     "kelto::test::TCase is defined by a.cpp:2 and by b.cpp:3"),
    ("a constant and a table of cases",
     "namespace kelto::test { constexpr double kTol = 1e-9; const TCase kCases[] = {{1}, {2}}; }",
     "namespace kelto::test { const std::vector<int> kCases{1, 2}; }",
     "kelto::test::kCases is defined by a.cpp:1 and by b.cpp:1"),
    ("one test name in two files",
     "namespace kelto::test { TEST_F(WallTest, Saves) { EXPECT_TRUE(true); } }",
     "namespace kelto::test { namespace b_test { } TEST(WallTest, Saves) { } }",
     "kelto::test::WallTest_Saves_Test"),
    ("a using directive where another file's code lives",
     "namespace kelto::test { using namespace std::chrono; namespace a_test { } }",
     "namespace kelto::test { namespace b_test { int Seconds() { return 0; } } }",
     "a.cpp:1: \"using namespace std :: chrono\" in kelto::test, which b.cpp also opens"),
    ("a using declaration inside the file's own namespace",
     "namespace kelto::test { namespace a_test { using std::string; using Clock = int; } }",
     "namespace kelto::test { namespace b_test { using std::string; using Clock = int; } }",
     None),
    ("a macro left defined that the next file uses",
     "#define PANEL(field) \\\n  p.field\nnamespace a_test { }",
     "namespace b_test { int PANEL = 0; }",
     "macro PANEL, left defined by a.cpp:1, is a name b.cpp uses"),
    ("a macro undefined at the end of its file",
     "#define PANEL(field) p.field\n#undef PANEL\nnamespace a_test { }",
     "namespace b_test { int PANEL = 0; }",
     None),
    ("braces in strings, comments and raw strings, and bodies with declarations",
     "namespace kelto::test { namespace a_test {\n// } int Helper() {\nconst char* k = \"}{\";\n"
     "const char* r = R\"x(} int Helper() {)x\";\nvoid Run() { struct TCase { int v; }; int Helper = '}'; }\n} }",
     "namespace kelto::test { int Helper() { return 0; } struct TCase { int v; }; }",
     None),
    ("a function's template arguments and qualified static members",
     "namespace kelto::test { std::function<void()> Put(int v) { return {}; } std::string Fixture::Path; }",
     "namespace kelto::test { std::function<void()> Put(double v) { return {}; } }",
     "kelto::test::Put is defined by a.cpp:1 and by b.cpp:1"),
    ("prototypes and forward declarations clash with nothing",
     "namespace kelto::test { class TWall; int Helper(int); extern int kCount; }",
     "namespace kelto::test { class TWall; int Helper(int v) { return v; } int kCount = 0; }",
     None),
    ("templates in the shared namespace",
     "namespace kelto::test { template <class T> struct TBox { T v; }; template <typename T> T Twice(T v) { return v; } }",
     "namespace kelto::test { template <class T>\nstruct TBox { T w; }; }",
     "kelto::test::TBox is defined by a.cpp:1 and by b.cpp:1"),
    ("one parameterised suite instantiated twice",
     "namespace kelto::test { INSTANTIATE_TEST_SUITE_P(Codes, ByCode, testing::Values(1, 2)); }",
     "namespace kelto::test { INSTANTIATE_TEST_SUITE_P(Codes, ByCode, testing::Values(1, 2)); }",
     "INSTANTIATE_TEST_SUITE_P(Codes , ByCode"),
]


def run(first, second):
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for name, text in (("a.cpp", first), ("b.cpp", second)):
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write(text + "\n")
            paths.append(name)
        r = subprocess.run([sys.executable, CHECK, "--files", *paths], cwd=folder, capture_output=True, text=True)
        return r.returncode, r.stderr


def main():
    failed = 0
    for name, first, second, expected in CASES:
        code, err = run(first, second)
        ok = (code == 0) if expected is None else (code == 1 and expected in err)
        if not ok:
            failed += 1
            print(f"FAILED: {name}: exit {code}, expected {expected!r}\n{err}")
    print(f"{len(CASES) - failed} of {len(CASES)} cases as expected")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
