#pragma once
// Row shapes of the NCMA worked examples' expected values.

#include "domain/catalogue/criteria.h"

namespace kelto::test {

namespace ncma {
struct TExpectedResult {
    const char* Term;
    const char* Category;
    EAnalysisType AnalysisType;
    int LayerNumber;
    int CourseNumber;
    double Value;
    bool Seismic;
    bool Pass;
};

struct TExpectedLine {
    int EqNumber;
    double Value;
    int LayerNumber;
    int CourseNumber;
    bool Seismic;
};
} // namespace ncma

} // namespace kelto::test
