// The stability page's counts and spacing.

#include <gtest/gtest.h>

#include "ui/logic/stability/stability_inputs.h"

namespace kelto::ui {
namespace stability_inputs_test {

// Whole numbers outside 1 to 1000, digit strings too long for an int among them, get the range
// message; text that is no whole number, empty and "2.5" included, gets the whole-number message;
// blanks around the digits are trimmed and 1000 itself is accepted.
TEST(StabilityInputs, CountsAreWholeNumbersFromOneToTheBound) {
    struct TCase {
        const char* text;
        std::optional<int> value;
        const char* refusal;
    };
    const TCase cases[] = {
        {"5", 5, ""},
        {" 12 ", 12, ""},
        {"0", std::nullopt, "Please enter a number of Entry/Exits from 1 to 1000"},
        {"-3", std::nullopt, "Please enter a number of Entry/Exits from 1 to 1000"},
        {"", std::nullopt, "Please enter a whole number from 1 to 1000 for Entry/Exits"},
        {"2.5", std::nullopt, "Please enter a whole number from 1 to 1000 for Entry/Exits"},
        {"abc", std::nullopt, "Please enter a whole number from 1 to 1000 for Entry/Exits"},
        {"1000", 1000, ""},
        {"1001", std::nullopt, "Please enter a number of Entry/Exits from 1 to 1000"},
        // Too long to read, but a number all the same.
        {"99999999999999999999", std::nullopt, "Please enter a number of Entry/Exits from 1 to 1000"},
        {"-99999999999999999999", std::nullopt, "Please enter a number of Entry/Exits from 1 to 1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each read gives either a value with an empty refusal or no value with a refusal text.
        const TCountRead r = ReadCount(c.text, "Entry/Exits", "search.gsentrypoints");
        EXPECT_EQ(r.Value, c.value);
        EXPECT_EQ(r.Refusal, c.refusal);
    }
}

TEST(StabilityInputs, SpacingKeepsTheStoredExtentUnlessEdited) {
    // 5 x 1.2192 = 6.096 m spread over 4 entry/exits.
    EXPECT_DOUBLE_EQ(GlobalSpacing(false, 6.10, 1.2192, 5, 4), 1.2192 * 5 / 4);
    EXPECT_DOUBLE_EQ(GlobalSpacing(true, 8.0, 1.2192, 5, 4), 2.0);
}

} // namespace stability_inputs_test
} // namespace kelto::ui
