#pragma once
// How every engine sets a capacity against its demand, and a value against
// a length, as a check records the ratio. One rule for the four engines, so
// a mend is made once.

#include <cmath>
#include <limits>

#include "analysis/nan_safe.h"

namespace kelto {

// A capacity over its demand. A demand the statics make 0 or less (nothing
// above a joint or a layer, no thrust, no inertia, the layers above taking
// the whole face pressure) is no demand: the check passes on +infinity,
// which the lists print as "no load", whatever the capacity; the quotient
// would give NaN (0 / 0) or a failing 0 (a demand a rounding below 0).
// Otherwise the quotient, 0 for a negative one (no factor). NaN stays NaN.
inline double CapacityOverDemand(double capacity, double demand) {
    if (std::isnan(capacity) || std::isnan(demand)) return kNaN;
    if (demand <= 0) return std::numeric_limits<double>::infinity();
    return FactorOfSafety(capacity / demand);
}

// The value a check records when its ratio has no bound because a length
// is 0 (a resultant exactly at the centre, a wall embedded its whole
// height) while the loads are there: the largest finite number, which
// passes any limit and prints "> 9,999". +infinity is kept for "no load".
inline constexpr double kUnboundedRatio = std::numeric_limits<double>::max();

// value over a length the geometry can make 0 (a length that is a
// difference of elevations is passed through ZeroWhenRounding first). Over
// a length of 0 a positive value has no bound (kUnboundedRatio) and 0
// stays 0; otherwise the quotient, 0 for a negative one (no factor). NaN
// stays NaN.
inline double RatioOverLength(double value, double length) {
    if (std::isnan(value) || std::isnan(length)) return kNaN;
    if (length == 0) return value > 0 ? kUnboundedRatio : 0.0;
    return FactorOfSafety(value / length);
}

} // namespace kelto
