#pragma once
// Rows of the worked examples' expected results and calculation lines.

#include <limits>

namespace kelto::test {

// Named apart from the other engines' example rows: one test program holds
// them all.
namespace bs8006 {

inline constexpr double kInf = std::numeric_limits<double>::infinity();

struct TExpectedResult {
    const char* Term;
    int Layer; // layer number (1-based), 0 for the whole panel
    int Course;
    bool Seismic;
    double Value;
};

struct TExpectedLine {
    int Eq;
    const char* Term; // the criterion the line points at; empty for none
    int Layer;
    int Course;
    bool Seismic;
    double Value;
};
} // namespace bs8006

} // namespace kelto::test
