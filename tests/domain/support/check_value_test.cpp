#include "domain/support/check_value.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace kelto {
namespace check_value_test {

struct TCheckValueCase {
    const char* name;
    bool imperial;
    mcEnum kind;
    int decimals;
    double value; // internal units
    bool pass;
    const char* operation;
    const char* shown;
};

class CheckValueTest : public ::testing::TestWithParam<TCheckValueCase> {
protected:
    void TearDown() override { ImperialUnits = false; }
};

// Expected texts worked by hand: the value converted (ft = m x 3.28083989501,
// lb/ft² = kN/m² x 20.885547) and cut at the printed digit on the side where
// the check fails.
TEST_P(CheckValueTest, FailingValuesReadAsTheTrueValueRoundedTowardFailing) {
    const TCheckValueCase& c = GetParam();
    ImperialUnits = c.imperial;
    EXPECT_EQ(FormatCheckValue(c.kind, c.decimals, true, c.value, c.pass, c.operation), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckValueTest,
    ::testing::Values(
        // A failing length already on its last digit keeps it: 2.60 m grids
        // read 2.6000, not 2.5950 (half a hundredth low) nor 2.5999.
        TCheckValueCase{"GridLengthOnItsDigit", false, mcmeter, 4, 2.6, false, ">=", "2.6000"},
        TCheckValueCase{"GridLengthInFeet", true, mcmeter, 4, 2.6, false, ">=", "8.5301"},
        TCheckValueCase{"AnchorageLength", false, mcmeter, 4, 0.2014, false, ">=", "0.2014"},
        TCheckValueCase{"AnchorageLengthInFeet", true, mcmeter, 4, 0.2014, false, ">=", "0.6607"},
        TCheckValueCase{"EmbedmentOnItsDigit", false, mcmeter, 4, 0.3, false, ">=", "0.3000"},
        // Two decimals: 1.496 fails as 1.49 and passes as 1.50.
        TCheckValueCase{"FailingFactor", false, mcnop, 2, 1.496, false, ">=", "1.49"},
        TCheckValueCase{"PassingFactor", false, mcnop, 2, 1.496, true, ">=", "1.50"},
        TCheckValueCase{"FailingRatioJustUnderAHundredth", false, mcnop, 2, 0.3294, false, ">=", "0.32"},
        // A failing 0 reads 0.00 (not -0.01); a true negative goes further down.
        TCheckValueCase{"FailingZero", false, mcnop, 2, 0.0, false, ">=", "0.00"},
        TCheckValueCase{"FailingNegative", false, mcnop, 2, -0.003, false, ">=", "-0.01"},
        // A maximum fails above: its value rounds up, never down onto the limit.
        TCheckValueCase{"SpacingOverItsMaximum", false, mcmeter, 4, 0.81291, false, "<=", "0.8130"},
        TCheckValueCase{"SpacingOverItsMaximumInFeet", true, mcmeter, 4, 0.81291, false, "<=", "2.6671"},
        TCheckValueCase{"MultipleOverItsMaximum", false, mcnop, 2, 2.5012, false, "<=", "2.51"},
        TCheckValueCase{"PressureWithSeparators", true, mcper2, 2, 1583.5641, false, ">=", "33,073.60"},
        TCheckValueCase{"NotANumber", false, mcnop, 2, std::numeric_limits<double>::quiet_NaN(), false, ">=", "NaN"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TResultValueCase {
    const char* name;
    mcEnum kind;
    int decimals;
    double value;
    const char* shown;
};

class ResultValueTest : public ::testing::TestWithParam<TResultValueCase> {};

// A ratio with no demand or one too wide for its column once printed "INF"
// or a run of twenty digits: it prints a word or a bound; every other value
// reads as FormatMeasure writes it, in the lists and the tables alike.
TEST_P(ResultValueTest, ARatioPrintsAWordOrABoundWhereDigitsWouldMislead) {
    const TResultValueCase& c = GetParam();
    EXPECT_EQ(FormatResultValue(c.kind, c.decimals, true, c.value), c.shown);
    // A passing check reads the same through the check's routine; a failing
    // one too, where no digit is shown to round.
    EXPECT_EQ(FormatCheckValue(c.kind, c.decimals, true, c.value, true, ">="), c.shown);
    if (std::string(c.shown) == kNoLoadText || std::string(c.shown) == "> 9,999") {
        EXPECT_EQ(FormatCheckValue(c.kind, c.decimals, true, c.value, false, "<="), c.shown);
    }
}

constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Cases, ResultValueTest,
                         ::testing::Values(TResultValueCase{"NoDemand", mcnop, 2, kInf, "no load"},
                                           TResultValueCase{"TooWide", mcnop, 2, 12345.6, "> 9,999"},
                                           // The first value that would print 10,000.00.
                                           TResultValueCase{"RoundsToTenThousand", mcnop, 2, 9999.996, "> 9,999"},
                                           TResultValueCase{"WidestPrinted", mcnop, 2, 9999.99, "9,999.99"},
                                           TResultValueCase{"OrdinaryRatio", mcnop, 2, 1.496, "1.50"},
                                           TResultValueCase{"FourDecimals", mcnop, 4, 0.2014, "0.2014"},
                                           TResultValueCase{"NotANumber", mcnop, 2,
                                                            std::numeric_limits<double>::quiet_NaN(), "NaN"},
                                           TResultValueCase{"NegativeInfinity", mcnop, 2, -kInf, "-INF"},
                                           // Only a pure number is a ratio: a length or a pressure
                                           // keeps its digits, and its "INF".
                                           TResultValueCase{"LengthNotARatio", mcmeter, 2, 12345.6, "12,345.60"},
                                           TResultValueCase{"PressureNotARatio", mcper2, 2, kInf, "INF"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResultValueSeparators, TheBoundTakesTheUsersThousandsSeparator) {
    const TNumberFormat saved = NumberFormat;
    NumberFormat.ThousandSeparator = ".";
    NumberFormat.DecimalSeparator = ",";
    EXPECT_EQ(FormatResultValue(mcnop, 2, true, 12345.6), "> 9.999");
    EXPECT_EQ(FormatResultValue(mcnop, 2, false, 12345.6), "> 9999");
    EXPECT_EQ(FormatResultValue(mcnop, 2, true, 2.5), "2,50");
    NumberFormat = saved;
}

} // namespace check_value_test
} // namespace kelto
