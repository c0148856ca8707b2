#pragma once
// Where a uniform surcharge stands over a stretch of ground, one rule for
// every engine. A load's offset is counted from the back of the facing units
// at the top course, the point the section drawing starts the ground and the
// loads from; the load runs from there on behind the wall. A stretch is
// given by its two ends counted from the same point.

#include "analysis/nan_safe.h"

namespace kelto {

// The part of a stretch a load covers, and the middle of that part (where
// its weight bears), both counted from the back of the facing units at the
// top. A stretch the load does not reach has no part: length 0, its middle
// at the stretch's back end.
struct TCoveredPart {
    double Length;
    double Middle;
};

// A load never stands in front of the facing: an offset below 0 reads as 0.
inline double LoadStart(double offset) { return ZeroWhenNegative(offset); }

// The part of the stretch from `from` to `to` that a load starting `offset`
// behind the back of the facing units covers.
inline TCoveredPart CoveredPart(double from, double to, double offset) {
    const double start = LargestOf(from, LoadStart(offset));
    const double length = ZeroWhenNegative(to - start);
    return {length, to - length / 2};
}

// The length a load covers of a zone reaching `zone` behind the back of the
// facing units (a reinforced block, a fill zone).
inline double CoveredLength(double zone, double offset) { return CoveredPart(0, zone, offset).Length; }

// How far a stretch that reaches `reach` behind the face at the top (a
// reinforced block, a wedge, a zone of the wall) reaches behind the back of
// the facing units there, `unitDepth` deep: the part of it the ground, a
// slope and every load can stand on. None when the units take all of it.
inline double BehindUnits(double reach, double unitDepth) { return ZeroWhenNegative(reach - unitDepth); }

// The share of a weight per length over the stretch [from, to] a load of
// `q` adds, spread over the whole stretch: q where it covers it all, none
// where it covers none (so that no load adds exactly nothing), and in
// proportion between.
inline double SpreadOver(double q, double from, double to, double offset) {
    const double length = to - from;
    if (length <= 0) return q;
    const double covered = CoveredPart(from, to, offset).Length;
    return covered >= length ? q : q * covered / length;
}

} // namespace kelto
