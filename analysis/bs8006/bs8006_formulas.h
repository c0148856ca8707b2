#pragma once
// What the BS 8006 analyses share.

#include <cmath>
#include <limits>
#include <numbers>

#include "analysis/check_ratio.h"

namespace kelto::bs8006 {

inline constexpr double kPi = std::numbers::pi;
// Radians to degrees as the recorded lines and the Rankine test use it: this
// exact product makes π/2 come out as exactly 90.
inline constexpr double kDeg = 57.295779513082320877;

// The interaction coefficient of the cohesion at a reinforcement's
// interface.
inline constexpr double kAPbc = 1.0;

inline double Sq(double x) { return x * x; }

// Capacity over demand of a bearing check. A foundation width of zero or
// less puts the resultant outside the base: that is a failure, whatever
// the signs of the pressures would make of the ratio.
inline double BearingRatio(double capacityOverDemand, double effectiveWidth) {
    if (effectiveWidth <= 0) return 0.0;
    return capacityOverDemand;
}

// Capacity over demand: the engines' shared rule.
using kelto::CapacityOverDemand;

} // namespace kelto::bs8006
