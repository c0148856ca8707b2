#include <clocale>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "exchange/exchange_format.h"

namespace kelto::test {
namespace exchange_format_test {

TEST(FileNumber, RoundTripsWhateverTheLocale) {
    // A comma-decimal locale must not reach file numbers; where the machine
    // lacks one the C locale still checks the round trip.
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const double v : {0.0, 0.1, -2.5, 1e-300, 123456.789, 6.02214076e23}) {
        const std::string text = FileNumber(v);
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        ASSERT_TRUE(ReadFileNumber(text).has_value()) << text;
        EXPECT_EQ(*ReadFileNumber(text), v) << text;
    }
    if (previous) std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(FileNumber(std::numeric_limits<double>::quiet_NaN()), "NaN");
}

TEST(FileNumber, ReadsOneNumberOrNothing) {
    EXPECT_EQ(ReadFileNumber(" 1.5 "), 1.5);
    EXPECT_EQ(ReadFileNumber("+2"), 2.0);
    EXPECT_EQ(ReadFileNumber("-0.25"), -0.25);
    for (const char* bad : {"", " ", "1,5", "1.5m", "abc", "1 2", "--1"})
        EXPECT_FALSE(ReadFileNumber(bad).has_value()) << bad;
}

} // namespace exchange_format_test
} // namespace kelto::test
