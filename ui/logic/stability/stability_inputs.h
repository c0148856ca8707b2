#pragma once
// The stability page's field rules, without widgets: counts that must be
// whole numbers within what the searches take, and the spacing of the
// global search.

#include <optional>
#include <string>
#include <string_view>

namespace kelto::ui {

struct TCountRead {
    std::optional<int> Value;
    // The information text when the field is refused.
    std::string Refusal;
};

// The refusal of a whole number typed for the search count of the row key
// ("search.wedges") outside that row, in the row's words; empty when it
// stands.
std::string CountRangeRefusal(long long value, std::string_view key);

// The text as a whole number (blanks around it allowed); a run of digits
// too long to read gives the largest (or, negative, the smallest) number.
// Nothing for any other text.
std::optional<long long> WholeNumber(std::string_view text);

// A whole number within the row key typed into the field captioned caption
// (text that is no whole number is refused naming the caption).
TCountRead ReadCount(std::string_view text, std::string_view caption, std::string_view key);

// The spacing of the global search after an edit: the new extent over the
// new count when the extent was edited, else the stored extent (unrounded)
// over the new count.
double GlobalSpacing(bool extentEdited, double newExtent, double storedSpacing, int storedCount, int newCount);

} // namespace kelto::ui
