#pragma once
// What the parts of the AASHTO engine share: angles in radians, and the
// width a resultant leaves to bear on. A capacity is set against its demand
// by the engines' shared rule (analysis/check_ratio.h).

#include <cmath>
#include <limits>
#include <numbers>

#include "analysis/check_ratio.h"
#include "analysis/nan_safe.h"

namespace kelto::aashto {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kDeg = kPi / 180.0;

inline double Rad(double deg) { return deg * kDeg; }
inline double Deg(double rad) { return rad / kDeg; }

// The width B - 2 |e| a resultant at e from the centre leaves to bear on:
// one behind the centre narrows it as one in front does, so it is never
// wider than the base; 0 when the resultant lies outside. NaN stays NaN.
inline double EffectiveWidth(double B, double e) { return ZeroWhenNegative(B - 2 * std::fabs(e)); }

} // namespace kelto::aashto
