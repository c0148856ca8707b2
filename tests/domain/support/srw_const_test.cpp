#include "domain/support/srw_const.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kelto {
namespace srw_const_test {

// ImperialUnits and NumberFormat are process globals: every test that
// changes them puts them back, also when an assertion fails.
class TDisplayGuard {
public:
    TDisplayGuard(bool imperial, const char* decimalSep = ".", const char* thousandSep = ",") {
        ImperialUnits = imperial;
        NumberFormat.DecimalSeparator = decimalSep;
        NumberFormat.ThousandSeparator = thousandSep;
    }
    ~TDisplayGuard() {
        ImperialUnits = FImperial;
        NumberFormat = FFormat;
    }
    TDisplayGuard(const TDisplayGuard&) = delete;
    TDisplayGuard& operator=(const TDisplayGuard&) = delete;

private:
    bool FImperial = ImperialUnits;
    TNumberFormat FFormat = NumberFormat;
};

TEST(SrwConst, StartsMetricWithPointAndComma) {
    EXPECT_FALSE(ImperialUnits);
    EXPECT_EQ(NumberFormat.DecimalSeparator, ".");
    EXPECT_EQ(NumberFormat.ThousandSeparator, ",");
}

// ---------------------------------------------------------------------------
// Conversion factors and labels

struct TUnitRow {
    int Kind;
    double MetricFactor;
    const char* MetricLabel;
    double ImperialFactor;
    const char* ImperialLabel;
};

// Imperial factors from the published conversion constants; the yard kinds
// are the foot factors over 9 and 27, written out to 17 digits here.
const TUnitRow UnitRows[] = {
    {mcnop, 1, "", 1, ""},
    {mcdeg, 1, "deg", 1, "deg"},
    {mcmeter, 1, "m", 3.28083989501, "ft"},
    {mcmm, 1000, "mm", 39.37008, "inch"},
    {mcsqm, 1, "m²", 10.7639, "ft²"},
    {mccum, 1, "m³", 35.3147, "ft³"},
    {mcwgt, 1, "kg", 2.204623, "lb"},
    {mcper, 1, "kN/m", 68.521789, "lb/ft"},
    {mcper2, 1, "kN/m²", 20.885547, "lb/ft²"},
    {mcper3, 1, "kN/m³", 6.36588, "lb/ft³"},
    {mckgm3, 1, "kg/m³", 0.0624279606, "lb/ft³"},
    {mcmo, 1, "kN-m", 224.8089431, "lb-ft"},
    {mcsqmy, 1, "m²", 1.1959888888888889, "yd²"},
    {mccumy, 1, "m³", 1.3079518518518519, "yd³"},
    // Outside the enumeration: a plain number, never an out-of-range read.
    {-1, 1, "", 1, ""},
    {14, 1, "", 1, ""},
};

TEST(SrwConst, FactorsAndLabelsOfEveryKindInBothSystems) {
    for (const TUnitRow& row : UnitRows) {
        SCOPED_TRACE("kind " + std::to_string(row.Kind));
        const auto kind = static_cast<mcEnum>(row.Kind);
        {
            TDisplayGuard metric(false);
            EXPECT_DOUBLE_EQ(ToDisplayUnits(kind, 1.0), row.MetricFactor);
            EXPECT_EQ(MeasureUnitLabel(kind, false), row.MetricLabel);
            EXPECT_EQ(MeasureUnitLabel(kind, true), std::string("(") + row.MetricLabel + ")");
            EXPECT_DOUBLE_EQ(FromDisplayUnits(kind, ToDisplayUnits(kind, 12.5)), 12.5);
        }
        {
            TDisplayGuard imperial(true);
            EXPECT_DOUBLE_EQ(ToDisplayUnits(kind, 1.0), row.ImperialFactor);
            EXPECT_EQ(MeasureUnitLabel(kind, false), row.ImperialLabel);
            EXPECT_EQ(MeasureUnitLabel(kind, true), std::string("(") + row.ImperialLabel + ")");
            EXPECT_DOUBLE_EQ(FromDisplayUnits(kind, ToDisplayUnits(kind, 12.5)), 12.5);
        }
    }
}

TEST(SrwConst, LabelsAreUtf8Superscripts) {
    TDisplayGuard metric(false);
    EXPECT_EQ(MeasureUnitLabel(mcper2, true), "(kN/m\xC2\xB2)");
    EXPECT_EQ(MeasureUnitLabel(mcper3, false), "kN/m\xC2\xB3");
}

TEST(SrwConst, ConversionScalesRealValues) {
    {
        TDisplayGuard metric(false);
        EXPECT_DOUBLE_EQ(ToDisplayUnits(mcmm, 0.0762), 76.2);
        EXPECT_DOUBLE_EQ(FromDisplayUnits(mcmm, 76.2), 0.0762);
        EXPECT_EQ(ToDisplayUnits(mcmeter, 0.0762), 0.0762);
        EXPECT_EQ(ToDisplayUnits(mckgm3, 1922.0), 1922.0);
    }
    {
        TDisplayGuard imperial(true);
        EXPECT_EQ(ToDisplayUnits(mcdeg, 30.0), 30.0);
        // 0.0762 m is 3 in: 0.0762 * 39.37008 = 3.000000096, and back
        // 3 / 39.37008 = 0.0762 / 1.000000032 = 0.0761999975616.
        EXPECT_NEAR(ToDisplayUnits(mcmm, 0.0762), 3.000000096, 1e-12);
        EXPECT_NEAR(FromDisplayUnits(mcmm, 3.0), 0.0761999975616, 1e-13);
        // 1922 kg/m³: 1922 * 0.0624279606 = 119.9865402732 lb/ft³;
        // 120 lb/ft³: 120 / 0.0624279606 = 120 * 16.01846337 = 1922.2156.
        EXPECT_NEAR(ToDisplayUnits(mckgm3, 1922.0), 119.9865402732, 1e-9);
        EXPECT_NEAR(FromDisplayUnits(mckgm3, 120.0), 1922.2156, 1e-4);
    }
}

// ---------------------------------------------------------------------------
// Formatting

struct TFormatRow {
    bool Imperial;
    const char* DecimalSep;
    const char* ThousandSep;
    mcEnum Kind;
    int Decimals;
    bool Thousands;
    double Value;
    const char* Expected;
};

const TFormatRow FormatRows[] = {
    {false, ".", ",", mcmeter, 2, false, 1.0, "1.00"},
    {true, ".", ",", mcmeter, 2, false, 1.0, "3.28"},
    {false, ".", ",", mcmm, 1, false, 0.0762, "76.2"},
    {true, ".", ",", mcmm, 2, false, 0.0762, "3.00"},
    {false, ".", ",", mcmeter, 2, true, 1000.0, "1,000.00"},
    {false, ",", ".", mcmeter, 2, true, 1000.0, "1.000,00"},
    {false, ",", ".", mcmeter, 2, false, 1000.0, "1000,00"},
    {false, ".", ",", mcnop, 2, true, 1234567.891, "1,234,567.89"},
    {false, ",", ".", mcnop, 2, true, 1234567.891, "1.234.567,89"},
    {false, ".", ",", mcnop, 2, false, 1234567.891, "1234567.89"},
    {false, ".", ",", mcnop, 2, true, -1234567.891, "-1,234,567.89"},
    {false, ".", ",", mcnop, 0, true, 123456.0, "123,456"},
    {false, ".", ",", mcnop, 1, true, 999.0, "999.0"},
    // A multi-character separator, as some regional settings use.
    {false, ".", "\xC2\xA0", mcnop, 0, true, 1234567.0,
     "1\xC2\xA0"
     "234\xC2\xA0"
     "567"},
    // Exact binary ties go away from zero.
    {false, ".", ",", mcnop, 2, false, 0.125, "0.13"},
    {false, ".", ",", mcnop, 0, false, 2.5, "3"},
    {false, ".", ",", mcnop, 0, false, -2.5, "-3"},
    {false, ".", ",", mcnop, 0, false, 0.5, "1"},
    {false, ".", ",", mcnop, 1, false, -0.25, "-0.3"},
    // Not ties: the doubles lie just below (2.67499999999999982...,
    // 1.00499999999999989...) or just above (0.00500000000000000010...).
    {false, ".", ",", mcnop, 2, false, 2.675, "2.67"},
    {false, ".", ",", mcnop, 2, false, 1.005, "1.00"},
    {false, ".", ",", mcnop, 2, false, 0.005, "0.01"},
    // Carries through nines, also into a new thousands group.
    {false, ".", ",", mcnop, 2, false, 0.996, "1.00"},
    {false, ".", ",", mcnop, 2, true, 999999.996, "1,000,000.00"},
    {false, ".", ",", mcnop, 0, false, 0.6, "1"},
    // Zero and values that round to zero carry no sign.
    {false, ".", ",", mcnop, 2, false, 0.0, "0.00"},
    {false, ".", ",", mcnop, 2, false, -0.0, "0.00"},
    {false, ".", ",", mcnop, 2, false, -0.001, "0.00"},
    {false, ".", ",", mcnop, 0, false, -0.4, "0"},
    {false, ".", ",", mcnop, 2, false, 1e-300, "0.00"},
    {false, ".", ",", mcnop, 3, false, 0.0004, "0.000"},
    {false, ".", ",", mcnop, 3, false, 0.0005, "0.001"},
    // Small values keep their leading zeros in the fraction.
    {false, ".", ",", mcnop, 4, false, 0.0123, "0.0123"},
    {false, ".", ",", mcnop, 5, false, -0.0123, "-0.01230"},
    // Negative decimals count as none.
    {false, ".", ",", mcnop, -1, false, 2.5, "3"},
    {false, ".", ",", mcnop, -3, true, 1234.4, "1,234"},
    // Beyond 18 significant digits the figure is padded with zeros.
    {false, ".", ",", mcnop, 0, true, 1e20, "100,000,000,000,000,000,000"},
    {false, ".", ",", mcnop, 0, false, 4503599627370497.0, "4503599627370497"},
};

TEST(SrwConst, FormatMeasure) {
    for (const TFormatRow& row : FormatRows) {
        SCOPED_TRACE(row.Expected);
        TDisplayGuard guard(row.Imperial, row.DecimalSep, row.ThousandSep);
        EXPECT_EQ(FormatMeasure(row.Kind, row.Decimals, row.Thousands, row.Value), row.Expected);
    }
}

TEST(SrwConst, FormatMeasureOfNonFiniteValues) {
    TDisplayGuard metric(false);
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FormatMeasure(mcnop, 2, false, std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(FormatMeasure(mcmm, 2, true, inf), "INF");
    EXPECT_EQ(FormatMeasure(mcmeter, 0, true, -inf), "-INF");
}

TEST(SrwConst, PassFailIndexedByOutcome) {
    EXPECT_STREQ(PassFail[true], "PASS");
    EXPECT_STREQ(PassFail[false], "FAIL");
}

// ---------------------------------------------------------------------------
// Measure names

TEST(SrwConst, MeasureNameLookup) {
    for (int i = 0; i < mcEnumCount; ++i) {
        const auto kind = static_cast<mcEnum>(i);
        EXPECT_EQ(mcEnumFromName(mcEnumName(kind)), kind) << mcEnumName(kind);
    }
    EXPECT_EQ(mcEnumName(mcper2), "mcper2");
    EXPECT_EQ(mcEnumName(mccumy), "mccumy");
    EXPECT_EQ(mcEnumName(static_cast<mcEnum>(14)), "");

    EXPECT_EQ(mcEnumFromName("MCMETER"), mcmeter);
    EXPECT_EQ(mcEnumFromName("McKgM3"), mckgm3);
    EXPECT_EQ(mcEnumFromName("mcnop"), mcnop);
    EXPECT_EQ(mcEnumFromName(""), static_cast<mcEnum>(-1));
    EXPECT_EQ(mcEnumFromName("meter"), static_cast<mcEnum>(-1));
    EXPECT_EQ(mcEnumFromName("mcmeter "), static_cast<mcEnum>(-1));
    EXPECT_EQ(mcEnumFromName("mcper22"), static_cast<mcEnum>(-1));
}

// ---------------------------------------------------------------------------
// Geometry and text helpers

TEST(SrwConst, IntersectSegmentsCrossing) {
    TPoint P;
    EXPECT_TRUE(IntersectSegments({0, 0}, {10, 10}, {0, 10}, {10, 0}, P));
    EXPECT_EQ(P.X, 5);
    EXPECT_EQ(P.Y, 5);

    // Meeting at an end point counts.
    EXPECT_TRUE(IntersectSegments({0, 0}, {10, 10}, {10, 10}, {20, 0}, P));
    EXPECT_EQ(P.X, 10);
    EXPECT_EQ(P.Y, 10);
}

TEST(SrwConst, IntersectSegmentsRoundsHalfToEven) {
    TPoint P;
    // y = x and y = 5 - x meet at (2.5, 2.5): X rounds to 2, then Y = 2.
    EXPECT_TRUE(IntersectSegments({0, 0}, {10, 10}, {0, 5}, {5, 0}, P));
    EXPECT_EQ(P.X, 2);
    EXPECT_EQ(P.Y, 2);
    // y = x and y = 7 - x meet at (3.5, 3.5): X rounds to 4, then Y = 4.
    EXPECT_TRUE(IntersectSegments({0, 0}, {10, 10}, {0, 7}, {7, 0}, P));
    EXPECT_EQ(P.X, 4);
    EXPECT_EQ(P.Y, 4);
    // Y comes from the rounded X: y = 3x and y = 5 - x meet at (1.25, 3.75);
    // X rounds to 1 and Y = 3 * 1 = 3, not the 4 that rounding 3.75 gives.
    EXPECT_TRUE(IntersectSegments({0, 0}, {4, 12}, {0, 5}, {5, 0}, P));
    EXPECT_EQ(P.X, 1);
    EXPECT_EQ(P.Y, 3);
}

TEST(SrwConst, IntersectSegmentsWithoutMeeting) {
    const TPoint untouched{-7, -9};

    TPoint P = untouched;
    EXPECT_FALSE(IntersectSegments({0, 0}, {10, 10}, {0, 1}, {10, 11}, P)); // parallel
    EXPECT_EQ(P.X, untouched.X);
    EXPECT_EQ(P.Y, untouched.Y);

    P = untouched;
    EXPECT_FALSE(IntersectSegments({5, 0}, {5, 10}, {0, 10}, {10, 0}, P)); // AB vertical
    EXPECT_FALSE(IntersectSegments({0, 10}, {10, 0}, {5, 0}, {5, 10}, P)); // CD vertical
    EXPECT_EQ(P.X, untouched.X);
    EXPECT_EQ(P.Y, untouched.Y);

    // The lines meet at (15, 15), outside both segments: false, P written.
    P = untouched;
    EXPECT_FALSE(IntersectSegments({0, 0}, {10, 10}, {20, 10}, {30, 0}, P));
    EXPECT_EQ(P.X, 15);
    EXPECT_EQ(P.Y, 15);

    // Inside CD's box but beyond AB's end.
    EXPECT_FALSE(IntersectSegments({0, 0}, {4, 4}, {0, 10}, {10, 0}, P));
    EXPECT_EQ(P.X, 5);
    EXPECT_EQ(P.Y, 5);
}

TEST(SrwConst, IntersectSegmentsFarCoordinatesDoNotOverflow) {
    // Bounding-box products here reach 2^61, beyond 32 bits.
    const int big = 1 << 30;
    TPoint P;
    EXPECT_TRUE(IntersectSegments({-big, -big}, {big, big}, {-big, big}, {big, -big}, P));
    EXPECT_EQ(P.X, 0);
    EXPECT_EQ(P.Y, 0);
    // y = x and y = 2 + x (2^30 - 1) / 2^30 meet at x = 2 * 2^30 = 2^31, one
    // past int's range: no point to report.
    P = {1, 2};
    EXPECT_FALSE(IntersectSegments({0, 0}, {big, big}, {0, 2}, {big, big + 1}, P));
    EXPECT_EQ(P.X, 1);
    EXPECT_EQ(P.Y, 2);
}

TEST(SrwConst, InterpolatePoints) {
    const TFPoints tent{{0, 0}, {10, 10}, {20, 0}};
    EXPECT_DOUBLE_EQ(InterpolatePoints(tent, 5), 5);
    EXPECT_DOUBLE_EQ(InterpolatePoints(tent, 15), 5);
    EXPECT_DOUBLE_EQ(InterpolatePoints(tent, 10), 10);
    EXPECT_DOUBLE_EQ(InterpolatePoints(tent, 0), 0);
    EXPECT_DOUBLE_EQ(InterpolatePoints(tent, 20), 0);
    EXPECT_DOUBLE_EQ(InterpolatePoints(tent, 20.00005), 0); // within tolerance, clamped
    EXPECT_DOUBLE_EQ(InterpolatePoints(tent, -5), -5);      // first segment extended
    EXPECT_DOUBLE_EQ(InterpolatePoints(tent, 25), 0);       // beyond: last Y

    // The beyond-the-end rule gives the last Y, not an extrapolation.
    const TFPoints rising{{0, 1}, {2, 3}};
    EXPECT_DOUBLE_EQ(InterpolatePoints(rising, 100), 3);
    EXPECT_DOUBLE_EQ(InterpolatePoints(rising, 1.5), 2.5);
    EXPECT_DOUBLE_EQ(InterpolatePoints(rising, 2.00009), 3);

    EXPECT_EQ(InterpolatePoints({}, 3), 0);
    EXPECT_EQ(InterpolatePoints({{1, 7}}, 1), 0);

    // A vertical step gives the Y of its first point.
    const TFPoints step{{0, 0}, {5, 2}, {5, 8}, {10, 8}};
    EXPECT_DOUBLE_EQ(InterpolatePoints(step, 5), 2);
    EXPECT_DOUBLE_EQ(InterpolatePoints(step, 7.5), 8);

    EXPECT_TRUE(std::isnan(InterpolatePoints(tent, std::numeric_limits<double>::quiet_NaN())));
}

TEST(SrwConst, ColumnLetters) {
    const struct {
        int N;
        const char* Expected;
    } rows[] = {
        {1, "A"}, {2, "B"}, {26, "Z"}, {27, "BA"}, {52, "BZ"}, {53, "CA"}, {676, "ZZ"}, {0, ""}, {-1, ""}, {677, ""},
    };
    for (const auto& row : rows) EXPECT_EQ(ColumnLetters(row.N), row.Expected) << row.N;
}

TEST(SrwConst, ArcTanDeg) {
    // atan(1/2) = 26.565051177077989351... degrees
    EXPECT_DOUBLE_EQ(ArcTanDeg(2, 1), 26.565051177077990);
    EXPECT_DOUBLE_EQ(ArcTanDeg(-2, 1), -26.56505117707799);
    EXPECT_DOUBLE_EQ(ArcTanDeg(1, 1), 45.0);
    EXPECT_DOUBLE_EQ(ArcTanDeg(1, -1), -45.0);
    EXPECT_EQ(ArcTanDeg(0, 5), 0);
    EXPECT_EQ(ArcTanDeg(-0.0, 5), 0);
}

// A typed number is read in the user's format first, then with "." as the
// decimal point; separators may be several bytes long.
TEST(SrwConst, ParseDisplayNumber) {
    struct TRow {
        const char* Decimal;
        const char* Group;
        const char* Text;
        std::optional<double> Expected;
    };
    const std::optional<double> none;
    const TRow rows[] = {
        {".", ",", "1,500.00", 1500.0},
        {".", ",", "12,345,678.5", 12345678.5},
        {".", ",", "2.75", 2.75},
        {".", ",", " -3.5 ", -3.5},
        {".", ",", "+4", 4.0},
        {".", ",", ".5", 0.5},
        {".", ",", "7.", 7.0},
        {".", ",", "1,50.0", none},
        {".", ",", "1,5000", none},
        {".", ",", ",500", none},
        {".", ",", "1.2.3", none},
        {".", ",", "", none},
        {".", ",", "   ", none},
        {".", ",", "abc", none},
        {".", ",", "12abc", none},
        {".", ",", "-", none},
        {".", ",", ".", none},
        {".", ",", "1e3", none},
        {",", ".", "1,5", 1.5},
        {",", ".", "1.5", 1.5},
        {",", ".", "1.500", 1500.0},
        {",", ".", "1.500,25", 1500.25},
        {",", ".", "1,5,0", none},
        {",", "\u00a0", "1\u00a0500,5", 1500.5},
        {",", "\u202f", "2\u202f000\u202f000", 2000000.0},
        {",", "\u202f", "2\u202f00", none},
    };
    for (const TRow& row : rows) {
        TDisplayGuard guard(false, row.Decimal, row.Group);
        EXPECT_EQ(ParseDisplayNumber(row.Text), row.Expected) << row.Text << " with " << row.Decimal;
    }
}

} // namespace srw_const_test
} // namespace kelto
