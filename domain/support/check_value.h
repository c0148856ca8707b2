#pragma once
// How a check's value is printed beside its limit, wherever it is printed:
// the design page's lists, the detailed results and the design report all
// go through this one routine, so a value reads the same everywhere.

#include <string>
#include <string_view>

#include "domain/support/srw_const.h"

namespace kelto {

// What a check's ratio of +infinity prints: the statics left the check no
// demand (nothing above a joint, no inertia), which is no number to read.
inline constexpr const char* kNoLoadText = "no load";

// What a check prints in place of its value where it has none (its demand
// cannot be worked out for the inputs); its reason is printed beside.
inline constexpr const char* kNoValueText = "no value";

// A check's value or a calculation line's value as the result lists, the
// summaries and the calculation tables print it: as FormatMeasure writes it,
// except that a pure number (a ratio) of +infinity reads kNoLoadText and
// one that would print 10,000 or more, too wide for its column and far past
// any limit, reads "> 9,999" (with the thousands separator when asked). NaN
// and every other value print as FormatMeasure prints them.
std::string FormatResultValue(mcEnum kind, int decimals, bool thousands, double value);

// value in display units of kind with `decimals` digits (thousands
// separators when asked), as FormatMeasure writes it. A failing value is
// rounded toward its failing side instead of to nearest: down for a
// minimum, up for a maximum (operation "<="), so that it never reads as
// reaching its limit. A failing 2.59996 against 2.6 reads 2.5999 at four
// decimals and 2.59 at two, a failing 0 reads 0.00, and a value already on
// a printed digit keeps it. A ratio of +infinity or past 9,999 reads as
// FormatResultValue prints it; NaN and other infinities as FormatMeasure
// prints them.
std::string FormatCheckValue(mcEnum kind, int decimals, bool thousands, double value, bool pass,
                             std::string_view operation);

} // namespace kelto
