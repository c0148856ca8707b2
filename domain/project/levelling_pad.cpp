/*
 * Fills a wall's base width and thickness from the unit height when they are unset, with a floor
 * of kMinimumBaseSize.
 */
#include "domain/project/levelling_pad.h"

#include <algorithm>

#include "domain/project/wall.h"

namespace kelto {

namespace {

constexpr double kMinimumBaseSize = 0.1525;

} // namespace

void FitLevellingPad(TWall& wall, double unitHeight) {
    // Written as a negated comparison so that a NaN, like zero or a negative, counts as unset.
    if (!(wall.BaseWidth() > 0)) wall.SetBaseWidth(std::max(unitHeight, kMinimumBaseSize));
    if (!(wall.BaseThickness() > 0)) wall.SetBaseThickness(std::max(unitHeight, kMinimumBaseSize));
}

} // namespace kelto
