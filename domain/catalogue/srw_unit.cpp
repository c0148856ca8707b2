/*
 * Maps the facing-unit record onto the "TSRWUnit" table and keeps its panel types in step with it.
 * Load fills SRWPanels by SRWUnitRef and points each panel back at the unit, and CopyFrom copies
 * values and, for an empty unit, panel types. Save removes a stored deleted unit's panel types and
 * connections together with its row, while DeleteSupplier removes the rows alone. PolyPoints turns
 * an outline text, or the unit's rectangle, into drawing coordinates.
 */
#include "domain/catalogue/srw_unit.h"

#include "domain/catalogue/outline_text.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <utility>

#include "domain/catalogue/connection.h"
#include "domain/persistence/child_lists.h"
#include "domain/persistence/sqlite_io_mgr.h"

namespace kelto {

namespace {

// Same order as TBaseSRWUnit's col enum, which numbers them from 1.
const TColumnDef kColumns[] = {
    {"Name", ioString},
    {"Supplier", ioString},
    {"VersionDate", ioDate},
    {"ReportRef", ioString},
    {"ReadOnly", ioBoolean},
    {"UnitType", ioInteger},
    {"Height", ioFloat},
    {"ShortHeight", ioFloat},
    {"Width", ioFloat},
    {"Width2", ioFloat},
    {"Width3", ioFloat},
    {"WidthRatio", ioInteger, 1},
    {"Width2Ratio", ioInteger, 1},
    {"Width3Ratio", ioInteger, 1},
    {"FullWidthOnBase", ioBoolean, true},
    {"Depth", ioFloat},
    {"Mass", ioFloat},
    {"Batter", ioFloat},
    {"CenterOfGravity", ioFloat},
    {"CopingHeight", ioFloat},
    {"ShearCapacity", ioFloat},
    {"ShearAngle", ioInteger},
    {"MaxShearCapacity", ioFloat},
    {"MaxLayerSeparation", ioFloat},
    {"HollowCorePercent", ioFloat},
    {"PolyNormal", ioMemo},
    {"PolyCoping", ioMemo},
    {"PolyShort", ioMemo},
};

} // namespace

const TTableDef TBaseSRWUnit::TableDef{"TSRWUnit", kColumns, &CreateObject<TSRWUnit>, "facing unit"};

TSRWUnit::TSRWUnit() { SetOID(NewID()); }

void TSRWUnit::Save() {
    // A live unit, or a deleted one never stored, has no stored dependents, so only its row is
    // written.
    if (!Deleted() || !InDB()) {
        IOMgr->Save(*this);
        return;
    }
    TTransaction transaction(*IOMgr);
    DeleteDependents(OID());
    IOMgr->Save(*this);
    // Committed only after both the dependents and the row are gone.
    transaction.Commit();
}

void TSRWUnit::CopyFrom(const TBaseSRWUnit& srw) {
    SetName(srw.Name());
    SetSupplier(srw.Supplier());
    SetVersionDate(srw.VersionDate());
    SetUnitType(srw.UnitType());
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
    SetHollowCorePercent(srw.HollowCorePercent());
    SetCenterOfGravity(srw.CenterOfGravity());
    SetCopingHeight(srw.CopingHeight());
    SetShearCapacity(srw.ShearCapacity());
    SetMaxShearCapacity(srw.MaxShearCapacity());
    SetShearAngle(srw.ShearAngle());
    SetMaxLayerSeparation(srw.MaxLayerSeparation());
    SetShortHeight(srw.ShortHeight());
    SetPolyNormal(srw.PolyNormal());
    SetPolyShort(srw.PolyShort());
    SetPolyCoping(srw.PolyCoping());
    // Panel types are copied only into a unit that has none, so a second CopyFrom adds no
    // duplicates.
    if (!SRWPanels().empty()) return;
    for (const auto& source : srw.SRWPanels()) {
        // Built already owned by this unit, because TSRWPanel::CopyFrom leaves the unit reference
        // alone.
        auto panel = std::make_unique<TSRWPanel>(this);
        panel->CopyFrom(*source);
        SRWPanels().Add(std::move(panel));
    }
}

void TSRWUnit::Load() {
    // Each panel loaded by its SRWUnitRef gets this unit set on it, which TSRWPanel::Weight needs
    // for the depth.
    LoadChildList<TSRWPanel>("SRWUnitRef", *this, {}, SRWPanels(),
                             [this](TBaseSRWPanel& panel) { panel.SetSRWUnit(this); });
}

double TSRWUnit::CalcWeight(double aheight, double awidth, double adepth, double amass) {
    const double volume = awidth * aheight * adepth;
    // 0.0098 is 9.8/1000, converting kg/m³ to kN/m³. Example: height 0.2, width 0.4, depth 0.3 and
    // 30 kg give a volume of 0.024 and a weight of 12.25.
    if (volume > 0) return amass / volume * 0.0098;
    return 0;
}

double TSRWUnit::Weight() const { return CalcWeight(Height(), Width(), Depth(), Mass()); }

void TSRWUnit::PolyPoints(const TBaseSRWUnit& srw, PolyType pt, double xscale, double yscale, TPoint startpt,
                          std::vector<TPoint>& list, bool raw) {
    const std::string& text = pt == PolyType::Coping  ? srw.PolyCoping()
                              : pt == PolyType::Short ? srw.PolyShort()
                                                      : srw.PolyNormal();
    std::vector<std::string_view> entries = SplitOutline(text);

    // Example: depth 0.3 and height 0.2, not raw, give (0,0), (300,0), (300,200), (0,200), (0,0)
    // before scaling.
    if (entries.size() < 4) {
        // The unit's rectangle in millimetres; a coping sits set back by the
        // batter over one full unit height.
        const double h = pt == PolyType::Coping  ? srw.CopingHeight()
                         : pt == PolyType::Short ? srw.ShortHeight()
                                                 : srw.Height();
        double e = 0;
        // Example: a batter of 5° on a 0.2 m unit gives tan(5°)·200 ≈ 17.50, rounded to 17, so the
        // coping's points start at x = -17.
        if (pt == PolyType::Coping && !raw)
            e = -std::nearbyint(std::tan(srw.Batter() * std::numbers::pi / 180) * srw.Height() * 1000);
        const double d = std::nearbyint(srw.Depth() * 1000);
        const double hh = std::nearbyint(h * 1000);
        std::vector<std::pair<double, double>> corners{{e, 0}};
        // With raw, e stays 0 and only the first corner is kept, so the list holds just startpt.
        if (!raw) corners.insert(corners.end(), {{e + d, 0}, {e + d, hh}, {e, hh}, {e, 0}});
        list.clear();
        for (const auto& [x, y] : corners) list.push_back(OutlinePoint(startpt, x * xscale, y * yscale));
        return;
    }

    // An empty last entry is dropped so it adds no point.
    if (entries.back().empty()) entries.pop_back();
    // Points after an empty entry in the middle stay at (0, 0), as the list
    // keeps one point per entry.
    list.assign(entries.size(), TPoint{});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].empty()) break;
        const TOutlineEntry entry = ReadOutlineEntry(entries[i]);
        list[i] = OutlinePoint(startpt, entry.X * xscale, entry.Y * yscale);
    }
}

void TSRWUnit::LoadList(TObjectList<TSRWUnit>& list) { IOMgr->Query<TSRWUnit>({}, "\"Supplier\", \"Name\"", list); }

void TSRWUnit::DeleteDependents(std::string_view oid) {
    // One condition on SRWUnitRef serves both tables. Called on its own, these are two separate
    // deletes; Save wraps them in a transaction.
    const TSqlCondition owner = GuidParam("SRWUnitRef", oid);
    IOMgr->Delete<TSRWPanel>(owner);
    IOMgr->Delete<TConnection>(owner);
}

void TSRWUnit::DeleteSupplier(std::string_view supplier) {
    // Deletes unit rows only and calls no DeleteDependents; the supplier goes in as a bound
    // parameter.
    IOMgr->Delete<TSRWUnit>(TSqlCondition("\"Supplier\" = ?", {std::string(supplier)}));
}

} // namespace kelto
