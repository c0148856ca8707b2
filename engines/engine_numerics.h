#pragma once
// The numeric idioms the layout code shares: truncation, rounding half to
// even, tolerant comparison, and whole-unit counts that forgive the last bit
// of a floating quotient.

#include <cmath>

namespace kelto {

// Positions and elevations closer than this are the same point.
inline constexpr double kLengthTolerance = 1e-5;

inline double Trunc(double v) { return std::trunc(v); }
inline double Floor(double v) { return std::floor(v); }
inline double Ceil(double v) { return std::ceil(v); }
// Half to even, in the default rounding mode.
inline double Round(double v) { return std::nearbyint(v); }

// -1, 0 or 1; |a − b| ≤ eps counts as equal.
inline int CompareValue(double a, double b, double eps) {
    if (std::fabs(a - b) <= eps) return 0;
    return a < b ? -1 : 1;
}

// Equal within a relative tolerance of the smaller magnitude, never below 1e-12.
inline bool SameValue(double a, double b) {
    const double eps = std::fmax(1e-12 * std::fmin(std::fabs(a), std::fabs(b)), 1e-12);
    return std::fabs(a - b) <= eps;
}

// How many whole units fit in length: 0.6 / 0.2 is 2.9999999999999996 in
// binary, but three 0.2 m courses fill 0.6 m.
inline int WholeUnitsFloor(double length, double unit) {
    return static_cast<int>(std::floor((length + kLengthTolerance) / unit));
}
// How many whole units it takes to cover length.
inline int WholeUnitsCeil(double length, double unit) {
    return static_cast<int>(std::ceil((length - kLengthTolerance) / unit));
}

} // namespace kelto
