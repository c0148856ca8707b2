#pragma once
// Rows of the worked examples' expected results and calculation lines.

#include <limits>

namespace kelto::test {

inline constexpr double kInf = std::numeric_limits<double>::infinity();

namespace bs8006 {
struct TExpectedResult {
    const char* Term;
    int Layer; // layer number (1-based), 0 for the whole panel
    int Course;
    bool Seismic;
    double Value;
};
} // namespace bs8006
using bs8006::TExpectedResult;

namespace bs8006 {
struct TExpectedLine {
    int Eq;
    const char* Term; // the criterion the line points at; empty for none
    int Layer;
    int Course;
    bool Seismic;
    double Value;
};
} // namespace bs8006
using bs8006::TExpectedLine;

} // namespace kelto::test
