#pragma once
// The order the engines need of a panel's reinforcement layers.

namespace kelto {

class TWallPanel;

// Every engine gives a layer the height of wall halfway to its neighbours
// (to the base below the bottom layer, to the top above the top layer).
// Judged on the layers not marked deleted, in list order, which is the
// order of elevation: a layer below the one before it, three layers on one
// elevation, or a bottom (top) pair whose middle lies at or below the base
// (at or above the top) leaves a layer a height of 0 or less, and so a
// demand that no wall makes. Such a panel is refused with TKeltoException
// naming the layers (by their place in the panel's list). Two layers on
// one elevation between others still share the wall between them. The
// height is the design height (the coping only when the wall counts it).
// An analysis runs it as it binds the panel (after the inputs are checked,
// before the panel loses its results); a layout edit that adds layers
// course by course and sorts them at the end is not judged on the way.
void RequireLayersInOrder(TWallPanel& panel);

} // namespace kelto
