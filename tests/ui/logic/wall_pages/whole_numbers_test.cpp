// The two readings of a whole number: one name each, because a typed count
// and a figure shown in the display format were once read by two functions
// of one name with different rules.

#include <gtest/gtest.h>

#include "domain/support/srw_const.h"
#include "ui/logic/wall_pages/whole_numbers.h"

namespace kelto::test {
namespace whole_numbers_test {

using namespace kelto::ui;

TEST(WholeNumbers, TypedAndDisplayedTextsReadByTheirOwnRule) {
    const TNumberFormat saved = NumberFormat;
    NumberFormat.DecimalSeparator = ".";
    NumberFormat.ThousandSeparator = ",";
    struct TCase {
        const char* Text;
        std::optional<int> Typed;
        std::optional<int> Displayed;
    };
    const TCase cases[] = {
        {"25", 25, 25},
        {" 30 ", 30, 30},
        {"+7", 7, 7},
        {"-3", -3, -3},
        {"0", 0, 0},
        {"12.0", std::nullopt, 12},
        {"1,000", std::nullopt, 1000},
        {"12.5", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ParseWholeNumber(c.Text), c.Typed) << c.Text;
        EXPECT_EQ(ParseWholeDisplayNumber(c.Text), c.Displayed) << c.Text;
    }
    NumberFormat = saved;
}

} // namespace whole_numbers_test
} // namespace kelto::test
