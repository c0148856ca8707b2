/*
 * Keeps a wall's copy of one panel type as a row under its facing unit, fills it from a catalogue
 * panel type or from another wall's one, derives its unit weight from its mass and the unit's
 * depth, and builds its notched outline. Corners builds the outline once in metres. One PolyPoints
 * overload scales it into drawing coordinates and the other only moves it; both add the same "B2R"
 * shift. Save always raises, so these rows reach the store only through the unit's list.
 */
#include "domain/project/wall_srw_panel.h"

#include <stdexcept>

#include "domain/project/wall_srw_unit.h"

namespace kelto {

namespace {

// In the order of the col constants, the first entry being colPanelType = 1.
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
    // A panel type lives only under its unit: deleting the unit's row takes
    // its panel types with it.
    {"WallSRWUnitRef", ioGUID, {}, "WallSRWUnit"},
};

struct TCorner {
    double X, Y;
};

// The outline in metres, before the "B2R" shift.
std::vector<TCorner> Corners(const TBaseWallSRWPanel& srw) {
    const double w = srw.Width();
    const double hp = srw.Height();
    const double l = srw.LeftWidth();
    const double r = srw.RightWidth();
    const double t = srw.TopHeight();
    const double b = srw.BottomHeight();
    // Runs counter-clockwise from the bottom notch and is not closed: the first point is not
    // repeated at the end. With Width 2, Height 1, LeftWidth and RightWidth 0.1, and TopHeight and
    // BottomHeight 0.05, it gives (0.1,0), (1.9,0), (1.9,0.05), (2,0.05), (2,0.95) and so on round
    // to (0.1,0.05).
    return {{l, 0},      {w - r, 0}, {w - r, b},  {w, b},      {w, hp - t}, {w - r, hp - t},
            {w - r, hp}, {l, hp},    {l, hp - t}, {0, hp - t}, {0, b},      {l, b}};
}

// Case-sensitive on purpose: the shift belongs to that one panel type.
double Shift(const TBaseWallSRWPanel& srw) { return srw.PanelType() == "B2R" ? srw.RightWidth() : 0.0; }

} // namespace

const TTableDef TBaseWallSRWPanel::TableDef{"TWallSRWPanel", kColumns, &CreateObject<TWallSRWPanel>, "wall panel type"};

void TBaseWallSRWPanel::SetWallSRWUnit(TBaseWallSRWUnit* v) { AssignReference(FWallSRWUnit, v, colWallSRWUnitRef); }

// Links the unit only; the caller still adds the panel to the unit's list, as ReplacePanelTypes
// does.
TWallSRWPanel::TWallSRWPanel(TWallSRWUnit* srw) { SetWallSRWUnit(srw); }

void TWallSRWPanel::Save() { throw std::logic_error("Wall panel types are saved only with their facing unit's list"); }

namespace {

// A panel type's own columns, from a catalogue or another wall's panel type;
// never the unit reference.
template <class Source>
void CopyPanelColumns(TWallSRWPanel& target, const Source& srw) {
    // One template serves both source types, so the catalogue copy and the wall copy take the same
    // nine columns; the target keeps the unit it was constructed with.
    target.SetPanelType(srw.PanelType());
    target.SetHeight(srw.Height());
    target.SetWidth(srw.Width());
    target.SetLeftWidth(srw.LeftWidth());
    target.SetRightWidth(srw.RightWidth());
    target.SetTopHeight(srw.TopHeight());
    target.SetBottomHeight(srw.BottomHeight());
    target.SetMass(srw.Mass());
    target.SetAttachpoints(srw.Attachpoints());
}

} // namespace

void TWallSRWPanel::CopyFrom(const TBaseSRWPanel& srw) { CopyPanelColumns(*this, srw); }

void TWallSRWPanel::CopyFrom(const TBaseWallSRWPanel& srw) { CopyPanelColumns(*this, srw); }

double TWallSRWPanel::Weight() const {
    if (!WallSRWUnit()) throw TKeltoException("Panel type " + PanelType() + " has no facing unit");
    // A panel has no depth of its own, so its unit's depth is used. Width 1.5, Height 0.5 and
    // Depth 0.2 give 0.15 m³, and Mass 540 then gives 540 / 0.15 × 9.8 / 1000 = 35.28 kN/m³.
    const double volume = Width() * Height() * WallSRWUnit()->Depth();
    if (volume > 0) return Mass() / volume * 9.8 / 1000;
    return 0;
}

void TWallSRWPanel::PolyPoints(const TBaseWallSRWPanel& srw, double xscale, double yscale, TPoint startpt,
                               PointArray& list, bool /*raw*/) {
    // The shift is added before scaling, so a "B2R" panel moves by RightWidth × xscale.
    const double s = Shift(srw);
    const std::vector<TCorner> corners = Corners(srw);
    list.resize(corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i)
        list[i] = OutlinePoint(startpt, (corners[i].X + s) * xscale, corners[i].Y * yscale);
}

void TWallSRWPanel::PolyPoints(const TBaseWallSRWPanel& srw, double /*xscale*/, double /*yscale*/, TFPoint startpt,
                               PointFArray& list, bool /*raw*/) {
    const double s = Shift(srw);
    const std::vector<TCorner> corners = Corners(srw);
    list.resize(corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i) list[i] = {startpt.X + corners[i].X + s, startpt.Y + corners[i].Y};
}

} // namespace kelto
