/*
 * Refuses a panel whose live layers would leave any layer a wall height of 0 or less: it gathers
 * the finite elevations of layers not marked deleted, then judges neighbours and both end pairs,
 * each difference passed through ZeroWhenRounding so a rounding remainder counts as equal.
 */
#include "analysis/layer_order.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "analysis/analysis_engine.h"
#include "analysis/nan_safe.h"
#include "domain/project/layer.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/srw_const.h"

namespace kelto {

void RequireLayersInOrder(TWallPanel& panel) {
    std::vector<double> E;
    std::vector<std::size_t> place;
    for (std::size_t i = 0; i < panel.Layers().size(); ++i) {
        TLayer& layer = *panel.Layers()[i];
        if (layer.Deleted()) continue;
        const double e = layer.Elevation();
        // An elevation that is not a number is named by the input checks.
        if (!std::isfinite(e)) return;
        E.push_back(e);
        place.push_back(i);
    }
    const std::size_t count = E.size();
    // Fewer than two layers leave no pair to judge.
    if (count < 2) return;
    // A layer's name is its 1-based place in the whole list, deleted layers counted.
    const auto name = [&place](std::size_t n) { return std::to_string(place[n] + 1); };
    for (std::size_t n = 1; n < count; ++n)
        if (ZeroWhenRounding(E[n] - E[n - 1]) < 0)
            throw TInputRefused("Reinforcement layer " + name(n) + " lies below layer " + name(n - 1) +
                                ": the layers are out of order");
    // The list is in order by now, so E[n+1] equal to E[n-1] means three layers on one elevation;
    // two equal ones pass.
    for (std::size_t n = 1; n + 1 < count; ++n)
        if (ZeroWhenRounding(E[n + 1] - E[n - 1]) <= 0)
            throw TInputRefused("Reinforcement layers " + name(n - 1) + ", " + name(n) + " and " + name(n + 1) +
                                " are on one elevation");
    const TWall& wall = RequireWall(panel);
    double Ht = panel.Height();
    if (!wall.CopingInHeight()) Ht -= RequireFacingUnit(wall).CopingHeight();
    if (ZeroWhenRounding((E[1] + E[0]) / 2) <= 0)
        throw TInputRefused("Reinforcement layers " + name(0) + " and " + name(1) +
                            " lie at or below the base of the wall");
    // Example: Ht 1.0 with top layers at 0.8 and 1.2 gives a middle of 1.0 and a remainder of 0,
    // so the panel is refused.
    if (ZeroWhenRounding(Ht - (E[count - 2] + E[count - 1]) / 2) <= 0)
        throw TInputRefused("Reinforcement layers " + name(count - 2) + " and " + name(count - 1) +
                            " lie at or above the top of the wall");
}

} // namespace kelto
