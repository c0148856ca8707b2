#pragma once
// The seismic codes' amplified acceleration, one rule for the four engines.

namespace kelto {

// Am = (1.45 - A) A grows with the acceleration A only up to A = 0.725 and
// would fall beyond it, so that stronger shaking weighed less than weaker.
// Beyond its peak it keeps the peak, 0.525625. NaN stays NaN.
inline double AmplifiedAcceleration(double a) {
    constexpr double kPeak = 0.725;
    const double x = a > kPeak ? kPeak : a;
    return (1.45 - x) * x;
}

} // namespace kelto
