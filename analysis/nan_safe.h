#pragma once
// Minimum, maximum and clamping that carry a NaN through. std::min and
// std::max keep or drop a NaN depending on which argument it is, so a NaN
// from one bad input could vanish into a plausible number and let a check
// pass. Every function here tests for NaN before comparing, so none of them
// raises the invalid-operation flag on a NaN either.

#include <cmath>
#include <initializer_list>
#include <limits>

#include "analysis/analysis_fp_check.h"

namespace kelto {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The smaller of a and b; NaN when either is NaN.
inline double SmallestOf(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return kNaN;
    return b < a ? b : a;
}

// The larger of a and b; NaN when either is NaN.
inline double LargestOf(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return kNaN;
    return b > a ? b : a;
}

// The smallest of the values; NaN when any is NaN or when there is none.
inline double SmallestOf(std::initializer_list<double> values) {
    if (values.size() == 0) return kNaN;
    double result = *values.begin();
    for (double v : values) result = SmallestOf(result, v);
    return result;
}

// The largest of the values; NaN when any is NaN or when there is none.
inline double LargestOf(std::initializer_list<double> values) {
    if (values.size() == 0) return kNaN;
    double result = *values.begin();
    for (double v : values) result = LargestOf(result, v);
    return result;
}

// value capped at limit; NaN when either is NaN.
inline double NotMoreThan(double value, double limit) { return SmallestOf(value, limit); }

// value, or 0 when it is negative; NaN stays NaN.
inline double ZeroWhenNegative(double value) {
    if (std::isnan(value)) return kNaN;
    return value < 0 ? 0.0 : value;
}

// A factor of safety or capacity-demand ratio as it is recorded and
// printed. A negative quotient (a signed eccentricity behind the centre, a
// demand that changed sign) is no factor: it is 0, which fails a ">=" check
// as the negative number did, and a factor below 0 is never printed (-0
// included). NaN stays NaN.
inline double FactorOfSafety(double ratio) {
    if (std::isnan(ratio)) return kNaN;
    return ratio < 0 || (ratio == 0 && std::signbit(ratio)) ? 0.0 : ratio;
}

// A height or length worked out as a difference of two elevations (each a
// sum of its own): a remainder under a nanometre is the rounding of those
// sums, not a height, and a ratio over it would be a huge number that
// passes. NaN stays NaN.
inline double ZeroWhenRounding(double value) { return std::fabs(value) < 1e-9 ? 0.0 : value; }

// A depth below the design height that is negative beyond rounding: the
// course lies above the top (a coping counted outside the height, or courses
// left from a taller panel) and carries no earth pressure to check.
inline bool AboveTheTop(double depth) { return depth < -1e-9; }

// A running minimum that starts from a sentinel (a value larger than any
// real candidate). One NaN candidate makes the result NaN for good: the
// search it summarises met a value it could not judge.
class TRunningMin {
public:
    explicit TRunningMin(double start) : FValue(start) {}
    void Add(double candidate) { FValue = SmallestOf(FValue, candidate); }
    double Value() const { return FValue; }

private:
    double FValue;
};

// The same for a running maximum started from a sentinel below any candidate.
class TRunningMax {
public:
    explicit TRunningMax(double start) : FValue(start) {}
    void Add(double candidate) { FValue = LargestOf(FValue, candidate); }
    double Value() const { return FValue; }

private:
    double FValue;
};

} // namespace kelto
