#pragma once
// How a check's value is printed beside its limit, wherever it is printed:
// the design page's lists, the detailed results and the design report all
// go through this one routine, so a value reads the same everywhere.

#include <string>
#include <string_view>

#include "domain/support/srw_const.h"

namespace kelto {

// value in display units of kind with `decimals` digits (thousands
// separators when asked), as FormatMeasure writes it. A failing value is
// rounded toward its failing side instead of to nearest: down for a
// minimum, up for a maximum (operation "<="), so that it never reads as
// reaching its limit. A failing 2.59996 against 2.6 reads 2.5999 at four
// decimals and 2.59 at two, a failing 0 reads 0.00, and a value already on
// a printed digit keeps it. NaN and infinities print as FormatMeasure
// prints them.
std::string FormatCheckValue(mcEnum kind, int decimals, bool thousands, double value, bool pass,
                             std::string_view operation);

} // namespace kelto
