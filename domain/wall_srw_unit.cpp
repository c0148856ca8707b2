/*
 * Holds a wall's own copy of a facing unit: its dimensions, shear values and three outline texts,
 * plus the panel types it owns. CopyFrom fills it from a library unit or from another wall unit,
 * deleting the old panel-type rows before adding the copies. PolyPoints turns an outline text into
 * points, where entries are separated by '|' and each holds "x,y" in millimetres, and falls back
 * to the unit's rectangle when the text has fewer than four entries. A new unit gets its OID at
 * construction, so a wall can reference it before the unit is saved.
 */
#include "domain/wall_srw_unit.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "domain/child_lists.h"
#include "domain/sqlite_io_mgr.h"

namespace kelto {

namespace {

// Stored column order; PolyNormal, PolyShort and PolyCoping hold the outline texts that PolyPoints
// reads.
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

char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Only a–z fold to upper case, so panel-type lookups ignore letter case for ASCII letters only;
// every other byte must match exactly.
bool SameTextAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

// Always yields at least one entry: "" gives one empty entry, and "a|b|" gives "a", "b" and "".
// The views point into text, which must outlive them.
std::vector<std::string_view> SplitEntries(std::string_view text) {
    std::vector<std::string_view> entries;
    for (;;) {
        const auto bar = text.find('|');
        entries.push_back(text.substr(0, bar));
        if (bar == std::string_view::npos) break;
        text.remove_prefix(bar + 1);
    }
    return entries;
}

// A number written with a point as decimal separator; blanks around it and a
// leading "+" are allowed. Anything else, infinities and NaN included, reads 0.
double ReadCoordinate(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // A lone "+" is left for from_chars to reject; "+-5" keeps its "+" and so reads 0 instead of a
    // negative value.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    double value = 0;
    // from_chars ignores the locale, so a comma locale never changes the result; exponent forms
    // such as "1.5e3" also read.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0;
    return value;
}

struct TMillimetres {
    double X, Y;
};

// An entry's x is the text before its first ",", y the text after it; an
// entry without a comma is all y.
TMillimetres ReadEntry(std::string_view entry) {
    const auto comma = entry.find(',');
    // For example, "12" gives (0, 12), "3,4" gives (3, 4), and "3,4,5" gives (3, 0) because "4,5"
    // does not read.
    if (comma == std::string_view::npos) return {0, ReadCoordinate(entry)};
    return {ReadCoordinate(entry.substr(0, comma)), ReadCoordinate(entry.substr(comma + 1))};
}

const std::string& OutlineText(const TBaseWallSRWUnit& srw, TWallSRWUnit::PolyType pt) {
    using PolyType = TWallSRWUnit::PolyType;
    // Coping and Short each pick their own text; any other type uses PolyNormal.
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
    std::vector<std::string_view> entries = SplitEntries(text);
    // Fewer than four entries, as with "" or "a|b|c", means there is no outline.
    if (entries.size() < 4) return std::nullopt;
    if (entries.back().empty()) entries.pop_back();
    return entries;
}

template <class Pt, class MakePoint>
void FillFromEntries(const std::vector<std::string_view>& entries, std::vector<Pt>& list, MakePoint make) {
    // Resized, not refilled: whatever the list held past an empty entry stays.
    list.resize(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Only a trailing empty entry is dropped by OutlineEntries, so an empty entry here is an
        // inner one, as in "a||b|c".
        if (entries[i].empty()) break;
        list[i] = make(ReadEntry(entries[i]));
    }
}

} // namespace

const TTableDef TBaseWallSRWUnit::TableDef{"TWallSRWUnit", kColumns, &CreateObject<TWallSRWUnit>};

TWallSRWUnit::TWallSRWUnit() { SetOID(NewID()); }

void TWallSRWUnit::Save() { IOMgr->Save(*this); }

// Copies every stored field from a library unit but clears UserModified, then replaces the panel
// types with copies of the source's SRWPanels, each owned by this unit.
void TWallSRWUnit::CopyFrom(const TBaseSRWUnit& srw) {
    SetName(srw.Name());
    SetSupplier(srw.Supplier());
    SetVersionDate(srw.VersionDate());
    SetUnitType(srw.UnitType());
    SetReadOnly(srw.ReadOnly());
    SetHeight(srw.Height());
    SetWidth(srw.Width());
    SetWidth2(srw.Width2());
    SetWidth3(srw.Width3());
    SetWidthRatio(srw.WidthRatio());
    SetWidth2Ratio(srw.Width2Ratio());
    SetWidth3Ratio(srw.Width3Ratio());
    SetFullWidthOnBase(srw.FullWidthOnBase());
    SetDepth(srw.Depth());
    SetMass(srw.Mass());
    SetBatter(srw.Batter());
    SetCenterOfGravity(srw.CenterOfGravity());
    SetCopingHeight(srw.CopingHeight());
    SetShearCapacity(srw.ShearCapacity());
    SetMaxShearCapacity(srw.MaxShearCapacity());
    SetShearAngle(srw.ShearAngle());
    SetMaxLayerSeparation(srw.MaxLayerSeparation());
    SetHollowCorePercent(srw.HollowCorePercent());
    SetShortHeight(srw.ShortHeight());
    SetPolyNormal(srw.PolyNormal());
    SetPolyShort(srw.PolyShort());
    SetPolyCoping(srw.PolyCoping());
    SetUserModified(false);

    // The old panel types are removed from storage before the copies are added.
    DeletePanelTypes();
    for (const auto& source : srw.SRWPanels()) {
        auto panel = std::make_unique<TWallSRWPanel>(this);
        panel->CopyFrom(*source);
        WallSRWPanels().Add(std::move(panel));
    }
}

// Works like the library copy, except that UserModified is carried over and the panels come from
// the source's WallSRWPanels.
void TWallSRWUnit::CopyFrom(const TBaseWallSRWUnit& srw) {
    // Replacing the panel types first would empty the source's own list.
    if (&srw == this) return;
    SetName(srw.Name());
    SetSupplier(srw.Supplier());
    SetVersionDate(srw.VersionDate());
    SetUnitType(srw.UnitType());
    SetReadOnly(srw.ReadOnly());
    SetHeight(srw.Height());
    SetWidth(srw.Width());
    SetWidth2(srw.Width2());
    SetWidth3(srw.Width3());
    SetWidthRatio(srw.WidthRatio());
    SetWidth2Ratio(srw.Width2Ratio());
    SetWidth3Ratio(srw.Width3Ratio());
    SetFullWidthOnBase(srw.FullWidthOnBase());
    SetDepth(srw.Depth());
    SetMass(srw.Mass());
    SetBatter(srw.Batter());
    SetCenterOfGravity(srw.CenterOfGravity());
    SetCopingHeight(srw.CopingHeight());
    SetShearCapacity(srw.ShearCapacity());
    SetMaxShearCapacity(srw.MaxShearCapacity());
    SetShearAngle(srw.ShearAngle());
    SetMaxLayerSeparation(srw.MaxLayerSeparation());
    SetHollowCorePercent(srw.HollowCorePercent());
    SetShortHeight(srw.ShortHeight());
    SetPolyNormal(srw.PolyNormal());
    SetPolyShort(srw.PolyShort());
    SetPolyCoping(srw.PolyCoping());
    SetUserModified(srw.UserModified());

    DeletePanelTypes();
    for (const auto& source : srw.WallSRWPanels()) {
        auto panel = std::make_unique<TWallSRWPanel>(this);
        panel->CopyFrom(*source);
        WallSRWPanels().Add(std::move(panel));
    }
}

void TWallSRWUnit::DeletePanelTypes() {
    if (WallSRWPanels().empty()) return;
    // Each panel type is marked deleted so that the list save removes its row; an empty list skips
    // the save entirely.
    for (auto& panel : WallSRWPanels()) panel->SetDeleted(true);
    IOMgr->Save(WallSRWPanels());
    WallSRWPanels().clear();
}

void TWallSRWUnit::Load() {
    // Reads the panel types that reference this unit and points each one back at this unit.
    LoadChildList<TWallSRWPanel>("WallSRWUnitRef", *this, {}, WallSRWPanels(),
                                 [this](TBaseWallSRWPanel& panel) { panel.SetWallSRWUnit(this); });
}

void TWallSRWUnit::SaveWallSRWPanels() { IOMgr->Save(WallSRWPanels()); }

void TWallSRWUnit::ClearWallSRWPanels() {
    ClearChildList<TWallSRWPanel>("WallSRWUnitRef", *this, WallSRWPanels());
}

TBaseWallSRWPanel* TWallSRWUnit::FindPanelType(std::string_view type) const {
    // Returns the first panel type whose PanelType matches with ASCII case ignored; null when none
    // does.
    for (const auto& panel : WallSRWPanels())
        if (SameTextAscii(panel->PanelType(), type)) return panel.get();
    return nullptr;
}

double TWallSRWUnit::Weight() const {
    // Mass over the width × height × depth volume, times 9.8 and divided by 1000. For example,
    // mass 30 in 0.3 × 0.2 × 0.25 = 0.015 gives 2000, then 19.6. A zero or negative volume gives
    // 0.
    const double volume = Width() * Height() * Depth();
    if (volume > 0) return Mass() / volume * 9.8 / 1000;
    return 0;
}

void TWallSRWUnit::PolyPoints(const TBaseWallSRWUnit& srw, PolyType pt, double xscale, double yscale,
                              TPoint startpt, PointArray& list, bool raw) {
    // Millimetre values are scaled by xscale and yscale and placed by OutlinePoint from startpt.
    // Without an outline, raw gives a single point at the origin; otherwise the result is the
    // closed rectangle.
    const auto scaled = [&](TMillimetres p) { return OutlinePoint(startpt, p.X * xscale, p.Y * yscale); };
    if (const auto entries = OutlineEntries(OutlineText(srw, pt))) {
        FillFromEntries(*entries, list, scaled);
        return;
    }
    if (raw) {
        list.resize(1);
        list[0] = scaled({0, 0});
        return;
    }
    // The unit's rectangle in whole millimetres; a coping sits set back by
    // the batter over one full unit height.
    const double e = pt == PolyType::Coping
                         ? -std::nearbyint(std::tan(srw.Batter() * std::numbers::pi / 180) * srw.Height() * 1000)
                         : 0.0;
    const double d = std::nearbyint(srw.Depth() * 1000);
    const double h = std::nearbyint(OutlineHeight(srw, pt) * 1000);
    // Five corners, the last repeating the first, close the rectangle: depth 0.3 and height 0.2
    // give (e,0), (e+300,0), (e+300,200), (e,200), (e,0).
    const TMillimetres corners[] = {{e, 0}, {e + d, 0}, {e + d, h}, {e, h}, {e, 0}};
    list.resize(std::size(corners));
    for (std::size_t i = 0; i < std::size(corners); ++i) list[i] = scaled(corners[i]);
}

void TWallSRWUnit::PolyPoints(const TBaseWallSRWUnit& srw, PolyType pt, double /*xscale*/, double /*yscale*/,
                              TFPoint startpt, PointFArray& list, bool /*raw*/) {
    // This version does not use xscale, yscale or raw. Millimetres are divided by 1000 and offset
    // from startpt, and the fallback rectangle is unrounded with no coping setback.
    const auto moved = [&](TMillimetres p) { return TFPoint{startpt.X + p.X / 1000, startpt.Y + p.Y / 1000}; };
    if (const auto entries = OutlineEntries(OutlineText(srw, pt))) {
        FillFromEntries(*entries, list, moved);
        return;
    }
    const double d = srw.Depth() * 1000;
    const double h = OutlineHeight(srw, pt) * 1000;
    const TMillimetres corners[] = {{0, 0}, {d, 0}, {d, h}, {0, h}, {0, 0}};
    list.resize(std::size(corners));
    for (std::size_t i = 0; i < std::size(corners); ++i) list[i] = moved(corners[i]);
}

} // namespace kelto
