/*
 * Checks the engine's numeric helpers: whole-unit counts that accept binary quotients just off a
 * whole number, rounding of halves to even, truncation toward zero, and tolerant comparison.
 * SameValue scales with magnitude: a 1e-7 gap at 1e6 counts as the same, while a 1e-9 gap at 1
 * does not.
 */
#include <gtest/gtest.h>

#include "engines/engine_numerics.h"

namespace kelto {
namespace engine_numerics_test {

TEST(EngineNumerics, WholeUnitCountsForgiveTheLastBit) {
    struct TCase {
        double Length, Unit;
        int Floor, Ceil;
    };
    // Exact quotients are whole; the binary quotients are not.
    const TCase cases[] = {
        {0.6, 0.2, 3, 3},    {1.2, 0.2, 6, 6},  {1.2192, 0.2032, 6, 6}, {4.5, 0.225, 20, 20},
        {3.0, 0.15, 20, 20}, {0.65, 0.2, 3, 4}, {0.0, 0.2, 0, 0},
    };
    for (const TCase& c : cases) {
        // In binary, 0.6 / 0.2 comes out a hair under 3, so a plain floor gives 2; the helper must
        // return 3. A true fraction such as 0.65 / 0.2 = 3.25 still splits into 3 and 4.
        EXPECT_EQ(WholeUnitsFloor(c.Length, c.Unit), c.Floor) << c.Length << "/" << c.Unit;
        EXPECT_EQ(WholeUnitsCeil(c.Length, c.Unit), c.Ceil) << c.Length << "/" << c.Unit;
    }
}

TEST(EngineNumerics, RoundingAndComparison) {
    EXPECT_EQ(Round(2.5), 2.0);
    EXPECT_EQ(Round(3.5), 4.0);
    EXPECT_EQ(Round(-2.5), -2.0);
    EXPECT_EQ(Trunc(-2.7), -2.0);
    EXPECT_EQ(CompareValue(1.0, 1.00001, 1e-4), 0);
    EXPECT_EQ(CompareValue(1.0, 1.1, 1e-4), -1);
    EXPECT_EQ(CompareValue(1.1, 1.0, 1e-4), 1);
    EXPECT_TRUE(SameValue(1e6, 1e6 + 1e-7));
    EXPECT_FALSE(SameValue(1.0, 1.0 + 1e-9));
}

} // namespace engine_numerics_test
} // namespace kelto
