#pragma once
// Counts of whole things (facing units, courses) worked out from measured
// lengths and areas. The measures carry rounding from their sums and
// products (a face area of 36 comes out as 36.00000000000003), so a plain
// ceil or floor can add or drop a whole unit; these treat a value within
// kWholeUnitSlack of a whole number as that number.

namespace kelto {

// Far below one unit, far above the rounding of any measured input.
inline constexpr double kWholeUnitSlack = 1e-6;

// Whole units needed to cover `units`: the next whole number up.
double CeilCount(double units);
// Whole units that fit in `units`: the whole number below.
double FloorCount(double units);

} // namespace kelto
