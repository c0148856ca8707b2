#pragma once
// The stability page's field rules, without widgets: counts that must be
// whole numbers of at least 1, and the spacing of the global search.

#include <optional>
#include <string>
#include <string_view>

namespace kelto::ui {

struct TCountRead {
    std::optional<int> Value;
    // The information text when the field is refused.
    std::string Refusal;
};

// A whole number of at least 1 typed into the field captioned caption.
TCountRead ReadCount(std::string_view text, std::string_view caption);

// The spacing of the global search after an edit: the new extent over the
// new count when the extent was edited, else the stored extent (unrounded)
// over the new count.
double GlobalSpacing(bool extentEdited, double newExtent, double storedSpacing, int storedCount, int newCount);

} // namespace kelto::ui
