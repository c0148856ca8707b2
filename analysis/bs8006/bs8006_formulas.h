#pragma once
// What the BS 8006 analyses share.

#include <cmath>
#include <limits>
#include <numbers>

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

// Capacity over demand where the statics can leave no demand at all
// (nothing above a joint, no thrust, no inertia): a demand of 0 is no load,
// and the check passes with +infinity whatever the capacity. No sound input
// makes a demand below 0; the quotient of one stays as it comes, to fail.
// NaN stays NaN.
inline double CapacityOverDemand(double capacity, double demand) {
    if (std::isnan(capacity) || std::isnan(demand)) return std::numeric_limits<double>::quiet_NaN();
    if (demand == 0) return std::numeric_limits<double>::infinity();
    return capacity / demand;
}

} // namespace kelto::bs8006
