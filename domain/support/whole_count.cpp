/*
 * Rounds a measured count up or down, but first snaps any value within kWholeUnitSlack of a whole
 * number to that number, so 36.00000000000003 gives 36 both ways.
 */
#include "domain/support/whole_count.h"

#include <cmath>

namespace kelto {

namespace {
bool NearWhole(double units, double& nearest) {
    nearest = std::nearbyint(units);
    return std::fabs(units - nearest) <= kWholeUnitSlack;
}
} // namespace

double CeilCount(double units) {
    double nearest = 0;
    return NearWhole(units, nearest) ? nearest : std::ceil(units);
}

double FloorCount(double units) {
    double nearest = 0;
    return NearWhole(units, nearest) ? nearest : std::floor(units);
}

} // namespace kelto
