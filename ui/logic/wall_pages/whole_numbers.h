#pragma once
// The two ways a page reads a whole number from a field. A count or an angle
// typed by the user is read strictly; a field that shows a figure in the
// display format (thousands separators, "12.00") is read the way it is shown.

#include <optional>
#include <string_view>

namespace kelto::ui {

// Digits with an optional sign, blanks around; nothing for anything else
// ("12.5", "12.0", "1,000", "", "1e3").
std::optional<int> ParseWholeNumber(std::string_view text);

// A number in the display format whose value is whole ("12.0", "1,000");
// nothing for an empty or fractional text.
std::optional<int> ParseWholeDisplayNumber(std::string_view text);

} // namespace kelto::ui
