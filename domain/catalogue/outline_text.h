#pragma once
// The outline texts of facing units: "x,y|x,y|…" in millimetres, with a
// point as decimal separator whatever the user's settings.

#include <string_view>
#include <vector>

namespace kelto {

struct TOutlineEntry {
    double X = 0;
    double Y = 0;
};

// The entries between the "|" separators, empty ones included.
std::vector<std::string_view> SplitOutline(std::string_view text);
// Blanks around the number and a leading "+" are allowed; anything else,
// infinities and NaN included, reads 0.
double ReadOutlineCoordinate(std::string_view text);
// x is the text before the first ",", y the text after it; an entry without
// a comma is all y.
TOutlineEntry ReadOutlineEntry(std::string_view entry);

} // namespace kelto
