/*
 * Maps a facing unit's panel type onto the "TSRWPanel" table and derives its unit weight and its
 * drawn outline. A panel type reaches its unit through FSRWUnit, set through SetSRWUnit, and
 * Weight relies on that unit for the depth. PolyPoints turns the corner sizes into offsets and
 * hands each one to OutlinePoint, whose MovedCoordinate rounds and clamps them into integer
 * drawing coordinates.
 */
#include "domain/catalogue/srw_panel.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "domain/catalogue/srw_unit.h"

namespace kelto {

namespace {

const TColumnDef kColumns[] = {
    {"PanelType", ioString},
    {"Height", ioFloat},
    {"Width", ioFloat},
    {"LeftWidth", ioFloat},
    {"RightWidth", ioFloat},
    {"TopHeight", ioFloat},
    {"BottomHeight", ioFloat},
    {"Mass", ioFloat},
    {"Attachpoints", ioString},
    // Indexed without a foreign key: re-importing a supplier's units deletes
    // them, and the unit re-imported with the same identifier must find its
    // panel types again, which nothing else could recreate.
    {"SRWUnitRef", ioGUID},
};

// Adds in double, so start plus offset never overflows int before the range checks. Example: start
// 100 with offset 2.5 rounds to 2 under the default mode and gives 102, while offset 3e10 returns
// int's maximum.
int MovedCoordinate(int start, double offset) {
    // NaN compares false against both limits and would otherwise reach the cast.
    if (std::isnan(offset)) return start;
    const double moved = std::nearbyint(offset) + start;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    if (moved <= lowest) return std::numeric_limits<int>::min();
    if (moved >= highest) return std::numeric_limits<int>::max();
    return static_cast<int>(moved);
}

} // namespace

TPoint OutlinePoint(TPoint startpt, double dx, double dy) {
    return {MovedCoordinate(startpt.X, dx), MovedCoordinate(startpt.Y, dy)};
}

const TTableDef TBaseSRWPanel::TableDef{"TSRWPanel", kColumns, &CreateObject<TSRWPanel>, "panel type"};

void TBaseSRWPanel::SetSRWUnit(TBaseSRWUnit* v) { AssignReference(FSRWUnit, v, colSRWUnitRef); }

TSRWPanel::TSRWPanel(TSRWUnit* srw) { SetSRWUnit(srw); }

void TSRWPanel::Save() { throw std::logic_error("Catalogue panel types are not stored by the program"); }

void TSRWPanel::CopyFrom(const TBaseSRWPanel& srw) {
    SetPanelType(srw.PanelType());
    SetHeight(srw.Height());
    SetWidth(srw.Width());
    SetLeftWidth(srw.LeftWidth());
    SetRightWidth(srw.RightWidth());
    SetTopHeight(srw.TopHeight());
    SetBottomHeight(srw.BottomHeight());
    SetMass(srw.Mass());
    SetAttachpoints(srw.Attachpoints());
}

double TSRWPanel::Weight() const {
    if (!SRWUnit()) throw std::logic_error("Panel type " + PanelType() + " has no facing unit");
    const double volume = SRWUnit()->Depth() * Width() * Height();
    // kg/m³ × 9.8 / 1000 gives kN/m³. Example: 20 kg with unit depth 0.2, width 0.5 and height 0.1
    // gives a volume of 0.01 m³ and a weight of 19.6.
    if (volume > 0) return Mass() / volume * 9.8 / 1000;
    return 0;
}

void TSRWPanel::PolyPoints(const TBaseSRWPanel& srw, double xscale, double yscale, TPoint startpt,
                           std::vector<TPoint>& list, bool /*raw*/) {
    const double w = srw.Width();
    const double hp = srw.Height();
    const double l = srw.LeftWidth();
    const double r = srw.RightWidth();
    const double t = srw.TopHeight();
    const double b = srw.BottomHeight();
    // Counter-clockwise with y up, starting at the left end of the bottom edge; the outline is not
    // closed by repeating the first point.
    const double corners[12][2] = {
        {l, 0},      {w - r, 0}, {w - r, b},  {w, b},      {w, hp - t}, {w - r, hp - t},
        {w - r, hp}, {l, hp},    {l, hp - t}, {0, hp - t}, {0, b},      {l, b},
    };
    list.clear();
    // Metres become millimetres before the scales are applied, and list is cleared first so
    // nothing earlier remains.
    for (const auto& c : corners) list.push_back(OutlinePoint(startpt, c[0] * 1000 * xscale, c[1] * 1000 * yscale));
}

} // namespace kelto
