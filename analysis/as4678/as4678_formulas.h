#pragma once
// Formulas the AS 4678 analyses share, in radians.

#include <cmath>
#include <limits>

#include "analysis/check_ratio.h"
#include "analysis/nan_safe.h"

namespace kelto::as4678 {

// Coulomb's active coefficient for a batter omega.
inline double Coulomb(double phi, double delta, double beta, double omega) {
    const double root =
        std::sqrt(std::sin(phi + delta) * std::sin(phi - beta) / (std::cos(omega - delta) * std::cos(omega + beta)));
    const double c = std::cos(phi + omega);
    const double co = std::cos(omega);
    return c * c / (co * co * std::cos(omega - delta) * (1 + root) * (1 + root));
}

// The inclination of the failure plane for friction phi, wall friction
// delta, slope beta and batter omega.
inline double FailurePlane(double phi, double delta, double beta, double omega) {
    const double t = std::tan(phi - beta);
    const double cot = 1 / std::tan(phi + omega);
    const double td = std::tan(delta - omega);
    return phi + std::atan((-t + std::sqrt(t * (t + cot) * (1 + td * cot))) / (1 + td * (t + cot)));
}

// Inclination factors of the bearing capacity for a horizontal load h, a
// vertical load v, an effective width b, a design cohesion c and the design
// friction tan phi. A frictionless foundation takes the limit of the
// factors as phi goes to 0, since the written form divides 0 by 0 there;
// without cohesion as well it has no strength at all. A horizontal load
// that the friction and cohesion cannot take (1 - h / (v + b c / tan phi)
// not above 0) leaves no factor and no strength either: the cube of that
// term would be a negative factor, its square a growing one.
struct TInclination {
    double zq, zc, zg;
    bool NoStrength;
};

inline TInclination Inclination(double h, double v, double b, double c, double tanphi, double nc) {
    // The cohesion factor is never below 0: cohesion never lowers a capacity.
    if (tanphi == 0) return {1, ZeroWhenNegative(1 - 2 * h / (b * c * nc)), 1, c == 0};
    const double r = 1 - h / (v + b * c * (1 / tanphi));
    if (r <= 0) return {0, 0, 0, true};
    const double zq = r * r;
    return {zq, ZeroWhenNegative(zq - (1 - zq) / (tanphi * nc)), r * r * r, false};
}

} // namespace kelto::as4678
