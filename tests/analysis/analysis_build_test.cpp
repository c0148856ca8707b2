#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "analysis/analysis_fp_check.h"

// The analysis library and its tests build with IEEE semantics: a NaN stays
// a NaN through comparisons.
TEST(AnalysisBuild, KeepsIeeeSemantics) {
    volatile double zero = 0.0;
    const double nan = zero / zero;
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_FALSE(nan >= 1.0);
    EXPECT_FALSE(nan <= 1.0);
}
