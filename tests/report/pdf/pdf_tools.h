#pragma once
// Command-line PDF tools for tests (pdfinfo, pdffonts, pdftotext,
// pdfimages, qpdf), run with argument lists, never through a shell.
// Poppler's warnings on stderr are kept apart (err), so a test that reads
// text fails on them only where it says so.

#include <string>
#include <vector>

namespace kelto::report::testing {

struct TToolResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs program with args; exitCode -1 when it could not start or did not
// finish within 60 s.
TToolResult RunTool(const std::string& program, const std::vector<std::string>& args);

// pdftotext -layout of the whole file (or of one page when page > 0).
std::string PdfText(const std::string& path, int page = 0);

// One word of `pdftotext -bbox`: page (1-based) and box in points from the
// top-left of the page.
struct TPdfWord {
    int page;
    double xMin, yMin, xMax, yMax;
    std::string text;
};
std::vector<TPdfWord> PdfWords(const std::string& path);

// An outline entry read through qpdf --json: title, 1-based page, children.
struct TPdfOutline {
    std::string title;
    int page = 0;
    std::vector<TPdfOutline> kids;
};
std::vector<TPdfOutline> PdfOutlines(const std::string& path);

// qpdf --check passes.
bool QpdfCheck(const std::string& path);

} // namespace kelto::report::testing
