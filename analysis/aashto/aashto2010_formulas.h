#pragma once
// What the parts of the AASHTO engine share: angles in radians, and how a
// capacity is set against its demand.

#include <cmath>
#include <limits>
#include <numbers>

#include "analysis/nan_safe.h"

namespace kelto::aashto {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kDeg = kPi / 180.0;

inline double Rad(double deg) { return deg * kDeg; }
inline double Deg(double rad) { return rad / kDeg; }

// A check's capacity over its demand. A demand the statics make nil or
// less (nothing above a joint, no inertia, a layer above the top) is no
// demand: the check passes at +infinity whatever the capacity, where the
// quotient would give NaN (0 / 0) or a failing 0 (a demand a rounding
// below 0). A negative quotient is no factor; NaN stays NaN.
inline double CapacityOverDemand(double capacity, double demand) {
    if (std::isnan(capacity) || std::isnan(demand)) return kNaN;
    if (demand <= 0) return std::numeric_limits<double>::infinity();
    return FactorOfSafety(capacity / demand);
}

// The width B - 2 |e| a resultant at e from the centre leaves to bear on:
// one behind the centre narrows it as one in front does, so it is never
// wider than the base; 0 when the resultant lies outside. NaN stays NaN.
inline double EffectiveWidth(double B, double e) { return ZeroWhenNegative(B - 2 * std::fabs(e)); }

} // namespace kelto::aashto
