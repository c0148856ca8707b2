#pragma once
// What the parts of the AASHTO engine share: angles in radians.

#include <numbers>

namespace kelto::aashto {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kDeg = kPi / 180.0;

inline double Rad(double deg) { return deg * kDeg; }
inline double Deg(double rad) { return rad / kDeg; }

} // namespace kelto::aashto
