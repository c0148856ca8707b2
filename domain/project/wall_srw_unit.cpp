/*
 * Stores a wall's copy of its facing unit and fills it, with its panel types, from a catalogue
 * unit or from another wall's unit. It also loads, stores and clears the panel-type rows, finds a
 * panel type by code, derives the unit weight, and turns the outline texts into polygons. Copying
 * replaces the panel types: the old rows are deleted at once, while the new copies are only added
 * to the list. They reach the database through SaveWallSRWPanels, after the unit's own row is
 * stored. Both PolyPoints overloads share OutlineText, OutlineEntries and FillFromEntries, and
 * fall back to a rectangle of Depth by the chosen height.
 */
#include "domain/project/wall_srw_unit.h"

#include "domain/catalogue/outline_text.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "domain/persistence/child_lists.h"
#include "domain/persistence/sqlite_io_mgr.h"

namespace kelto {

namespace {

const TColumnDef kColumns[] = {
    {"Name", ioString},
    {"Supplier", ioString},
    {"VersionDate", ioDate},
    {"ReadOnly", ioBoolean},
    {"UnitType", ioInteger},
    {"Height", ioFloat},
    {"ShortHeight", ioFloat},
    {"Width", ioFloat},
    {"Depth", ioFloat},
    {"Mass", ioFloat},
    {"Batter", ioFloat},
    {"CenterOfGravity", ioFloat},
    {"CopingHeight", ioFloat},
    {"ShearCapacity", ioFloat},
    {"MaxShearCapacity", ioFloat},
    {"ShearAngle", ioInteger},
    {"MaxLayerSeparation", ioFloat},
    {"PolyNormal", ioMemo},
    {"PolyShort", ioMemo},
    {"PolyCoping", ioMemo},
    {"UserModified", ioBoolean},
    {"HollowCorePercent", ioFloat},
    {"Width2", ioFloat},
    {"Width3", ioFloat},
    {"WidthRatio", ioInteger, 1},
    {"Width2Ratio", ioInteger, 1},
    {"Width3Ratio", ioInteger, 1},
    {"FullWidthOnBase", ioBoolean, true},
};

// Only a to z are folded. Every other byte, including non-ASCII ones, must match exactly, so no
// locale changes the result.
char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameTextAscii(std::string_view a, std::string_view b) {
    // Different lengths never match: "b2r" equals "B2R", but "B2R " does not.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

const std::string& OutlineText(const TBaseWallSRWUnit& srw, TWallSRWUnit::PolyType pt) {
    using PolyType = TWallSRWUnit::PolyType;
    // Any type other than Coping or Short reads the normal outline; OutlineHeight picks its height
    // the same way.
    return pt == PolyType::Coping ? srw.PolyCoping() : pt == PolyType::Short ? srw.PolyShort() : srw.PolyNormal();
}

double OutlineHeight(const TBaseWallSRWUnit& srw, TWallSRWUnit::PolyType pt) {
    using PolyType = TWallSRWUnit::PolyType;
    return pt == PolyType::Coping ? srw.CopingHeight() : pt == PolyType::Short ? srw.ShortHeight() : srw.Height();
}

// The outline's entries, or nothing when the text has too few and the
// unit's rectangle stands in for it. A trailing empty entry is dropped only
// after the count, so "a|b|c|" still counts as four.
std::optional<std::vector<std::string_view>> OutlineEntries(const std::string& text) {
    std::vector<std::string_view> entries = SplitOutline(text);
    if (entries.size() < 4) return std::nullopt;
    if (entries.back().empty()) entries.pop_back();
    return entries;
}

template <class Pt, class MakePoint>
void FillFromEntries(const std::vector<std::string_view>& entries, std::vector<Pt>& list, MakePoint make) {
    // Resized, not refilled: whatever the list held past an empty entry stays.
    list.resize(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The first empty entry ends the fill. Later entries, even non-empty ones, are never read,
        // and their slots keep what the list held before.
        if (entries[i].empty()) break;
        list[i] = make(ReadOutlineEntry(entries[i]));
    }
}

} // namespace

const TTableDef TBaseWallSRWUnit::TableDef{"TWallSRWUnit", kColumns, &CreateObject<TWallSRWUnit>, "wall facing unit"};

TWallSRWUnit::TWallSRWUnit() { SetOID(NewID()); }

void TWallSRWUnit::Save() { IOMgr->Save(*this); }

namespace {

// The columns a wall unit takes from a catalogue unit or another wall unit.
template <class Source>
void CopyUnitColumns(TWallSRWUnit& target, const Source& srw) {
    // UserModified and the panel types are not copied here; each CopyFrom sets them itself. The
    // target's OID is not copied either, so the panel types keep referring to this unit.
    target.SetName(srw.Name());
    target.SetSupplier(srw.Supplier());
    target.SetVersionDate(srw.VersionDate());
    target.SetUnitType(srw.UnitType());
    target.SetReadOnly(srw.ReadOnly());
    target.SetHeight(srw.Height());
    target.SetWidth(srw.Width());
    target.SetWidth2(srw.Width2());
    target.SetWidth3(srw.Width3());
    target.SetWidthRatio(srw.WidthRatio());
    target.SetWidth2Ratio(srw.Width2Ratio());
    target.SetWidth3Ratio(srw.Width3Ratio());
    target.SetFullWidthOnBase(srw.FullWidthOnBase());
    target.SetDepth(srw.Depth());
    target.SetMass(srw.Mass());
    target.SetBatter(srw.Batter());
    target.SetCenterOfGravity(srw.CenterOfGravity());
    target.SetCopingHeight(srw.CopingHeight());
    target.SetShearCapacity(srw.ShearCapacity());
    target.SetMaxShearCapacity(srw.MaxShearCapacity());
    target.SetShearAngle(srw.ShearAngle());
    target.SetMaxLayerSeparation(srw.MaxLayerSeparation());
    target.SetHollowCorePercent(srw.HollowCorePercent());
    target.SetShortHeight(srw.ShortHeight());
    target.SetPolyNormal(srw.PolyNormal());
    target.SetPolyShort(srw.PolyShort());
    target.SetPolyCoping(srw.PolyCoping());
}

} // namespace

template <class Panels>
void TWallSRWUnit::ReplacePanelTypes(const Panels& sources) {
    DeletePanelTypes();
    for (const auto& source : sources) {
        // Each copy is built with this unit, not the source's, so its reference points here; the
        // source order is kept.
        auto panel = std::make_unique<TWallSRWPanel>(this);
        panel->CopyFrom(*source);
        WallSRWPanels().Add(std::move(panel));
    }
}

void TWallSRWUnit::CopyFrom(const TBaseSRWUnit& srw) {
    CopyUnitColumns(*this, srw);
    // A fresh catalogue copy counts as unchanged, whatever this copy held before.
    SetUserModified(false);
    ReplacePanelTypes(srw.SRWPanels());
}

void TWallSRWUnit::CopyFrom(const TBaseWallSRWUnit& srw) {
    // Replacing the panel types first would empty the source's own list.
    if (&srw == this) return;
    CopyUnitColumns(*this, srw);
    SetUserModified(srw.UserModified());
    ReplacePanelTypes(srw.WallSRWPanels());
}

void TWallSRWUnit::DeletePanelTypes() {
    // An empty list returns without touching the store.
    if (WallSRWPanels().empty()) return;
    for (auto& panel : WallSRWPanels()) panel->SetDeleted(true);
    // The deletion marks are written first and the objects freed afterwards; clearing first would
    // lose the rows to delete.
    IOMgr->Save(WallSRWPanels());
    WallSRWPanels().clear();
}

void TWallSRWUnit::Load() {
    LoadChildList<TWallSRWPanel>("WallSRWUnitRef", *this, {}, WallSRWPanels(),
                                 [this](TBaseWallSRWPanel& panel) { panel.SetWallSRWUnit(this); });
}

void TWallSRWUnit::SaveWallSRWPanels() { IOMgr->Save(WallSRWPanels()); }

void TWallSRWUnit::ClearWallSRWPanels() { ClearChildList<TWallSRWPanel>("WallSRWUnitRef", *this, WallSRWPanels()); }

TBaseWallSRWPanel* TWallSRWUnit::FindPanelType(std::string_view type) const {
    // A linear scan where the first match wins, so of two codes differing only in case the earlier
    // one is found.
    for (const auto& panel : WallSRWPanels())
        if (SameTextAscii(panel->PanelType(), type)) return panel.get();
    return nullptr;
}

double TWallSRWUnit::Weight() const {
    // Uses the full Width and Height only: ShortHeight, Width2, Width3 and HollowCorePercent do
    // not count. Width 0.3, Height 0.2 and Depth 0.25 give 0.015 m³, and Mass 30 then gives 2000 ×
    // 9.8 / 1000 = 19.6 kN/m³.
    const double volume = Width() * Height() * Depth();
    if (volume > 0) return Mass() / volume * 9.8 / 1000;
    return 0;
}

void TWallSRWUnit::PolyPoints(const TBaseWallSRWUnit& srw, PolyType pt, double xscale, double yscale, TPoint startpt,
                              PointArray& list, bool raw) {
    const auto scaled = [&](TOutlineEntry p) { return OutlinePoint(startpt, p.X * xscale, p.Y * yscale); };
    // A text with four or more entries always wins over the rectangle and the raw point.
    if (const auto entries = OutlineEntries(OutlineText(srw, pt))) {
        FillFromEntries(*entries, list, scaled);
        return;
    }
    if (raw) {
        // The single point is startpt itself, since the offset is zero.
        list.resize(1);
        list[0] = scaled({0, 0});
        return;
    }
    // The unit's rectangle in whole millimetres; a coping sits set back by
    // the batter over one full unit height.
    const double e = pt == PolyType::Coping
                         ? -std::nearbyint(std::tan(srw.Batter() * std::numbers::pi / 180) * srw.Height() * 1000)
                         : 0.0;
    // With Batter 5° and Height 0.2, e = -nearbyint(0.0875 × 200) = -17; a coping with Depth 0.25
    // then spans x from -17 to 233 mm before scaling. Depth and height are rounded to whole
    // millimetres the same way.
    const double d = std::nearbyint(srw.Depth() * 1000);
    const double h = std::nearbyint(OutlineHeight(srw, pt) * 1000);
    // Five points, the first repeated to close the rectangle; the resize below makes the list
    // exactly that long.
    const TOutlineEntry corners[] = {{e, 0}, {e + d, 0}, {e + d, h}, {e, h}, {e, 0}};
    list.resize(std::size(corners));
    for (std::size_t i = 0; i < std::size(corners); ++i) list[i] = scaled(corners[i]);
}

void TWallSRWUnit::PolyPoints(const TBaseWallSRWUnit& srw, PolyType pt, double /*xscale*/, double /*yscale*/,
                              TFPoint startpt, PointFArray& list, bool /*raw*/) {
    const auto moved = [&](TOutlineEntry p) { return TFPoint{startpt.X + p.X / 1000, startpt.Y + p.Y / 1000}; };
    if (const auto entries = OutlineEntries(OutlineText(srw, pt))) {
        FillFromEntries(*entries, list, moved);
        return;
    }
    // Built in millimetres without rounding and divided by 1000 in moved, so Depth 0.25 comes back
    // as 0.25 m; no coping set-back is applied here.
    const double d = srw.Depth() * 1000;
    const double h = OutlineHeight(srw, pt) * 1000;
    const TOutlineEntry corners[] = {{0, 0}, {d, 0}, {d, h}, {0, h}, {0, 0}};
    list.resize(std::size(corners));
    for (std::size_t i = 0; i < std::size(corners); ++i) list[i] = moved(corners[i]);
}

} // namespace kelto
