/*
 * Loads, saves, copies and deletes a wall together with its child records: criteria, the facing
 * unit and its panel types, reinforcements, soils, stations, markers and panels. Load reads each
 * child list through IOMgr, but reads reinforcements, stations, markers and panels only when their
 * lists are empty; it then overrides some settings from the global options and the embedment
 * criterion. Save writes the wall row, then the unit, its panel types, the criteria and the soils;
 * the other lists have their own save calls. The five soil-role pointers are non-owning views into
 * WallSoils, set by LoadSoils. Panel saves, panel clears and full deletion run inside a
 * TTransaction that is committed at the end.
 */
#include "domain/wall.h"

#include <algorithm>

#include "domain/analysis_result.h"
#include "domain/calc_detail.h"
#include "domain/stability_result.h"
#include "domain/marker.h"
#include "domain/project.h"
#include "domain/revision.h"
#include "domain/sqlite_io_mgr.h"
#include "domain/srw_const.h"
#include "domain/srw_global_data.h"
#include "domain/station.h"
#include "domain/wall_panel.h"
#include "domain/wall_reinforcement.h"
#include "domain/wall_soil.h"
#include "domain/wall_srw_panel.h"
#include "domain/wall_srw_unit.h"

namespace kelto {

namespace {

// The TWall columns in stored order; the last two hold the GUIDs that SetRevision and
// AssignWallSRWUnit keep in step with the objects through colRevisionRef and colWallSRWUnitRef.
const TColumnDef kColumns[] = {
    {"Title", ioString},
    {"Sequence", ioInteger},
    {"MaxLayerSeparation", ioFloat},
    {"BaseStepCourses", ioInteger, 1},
    {"MinEmbedCourses", ioFloat, 0.1523999},
    {"PercentEmbedCourses", ioFloat, 10.0},
    {"VerticalBaseAdjust", ioFloat},
    {"IncludeDrainage", ioBoolean},
    {"UseFaceDrain", ioBoolean},
    {"FaceThickness", ioFloat},
    {"FaceCapDepth", ioFloat},
    {"UseBlanketDrain", ioBoolean},
    {"BlanketThickness", ioFloat},
    {"BlanketAtBase", ioBoolean},
    {"UseChimneyDrain", ioBoolean},
    {"ChimneyThickness", ioFloat},
    {"ChimneyTopElevation", ioFloat},
    {"BaseWidth", ioFloat, 0.1524},
    {"BaseThickness", ioFloat, 0.1524},
    {"IncludeSeismic", ioBoolean},
    {"SeismicPeakAccel", ioFloat, 0.07},
    {"VariableDeflect", ioBoolean},
    {"SeismicDeflectAmount", ioFloat, 0.0762},
    {"IncludeICS", ioBoolean},
    {"ICSEntryPoints", ioInteger, 20},
    {"ICSRadiusPoints", ioInteger, 10},
    {"ICSWedges", ioInteger, 20},
    {"VerticalForces", ioBoolean},
    {"CopingInHeight", ioBoolean},
    {"UseOmegaInWa", ioBoolean},
    {"IncludeLiveLoad", ioBoolean},
    {"BlocksFromTop", ioInteger},
    {"CutAngle", ioFloat},
    {"UseStationCrestInput", ioBoolean},
    {"UseStationToeInput", ioBoolean},
    {"OverlapCoping", ioBoolean},
    {"AutoGroup", ioBoolean},
    {"ChimneyElevIsPC", ioBoolean},
    {"BenchWidth", ioFloat},
    {"BSShortterm", ioBoolean},
    {"GridLayout", ioInteger},
    {"QFactor", ioFloat, 1.0},
    {"UseFilterFabric", ioBoolean},
    {"FilterFabricLapWidth", ioFloat},
    {"AusStructureClass", ioInteger},
    {"AusSeismicCategory", ioInteger},
    {"RFTemperature", ioInteger},
    {"RFDuration", ioInteger},
    {"PouredCoping", ioBoolean},
    {"MinCopingDepth", ioFloat, 0.05},
    {"MaxCopingDepth", ioFloat, 0.25},
    {"RevisionRef", ioGUID},
    {"WallSRWUnitRef", ioGUID},
};

// A new facing unit sets a missing base width or thickness to its height,
// but never below a nominal 6 inch levelling base.
constexpr double kMinimumBaseSize = 0.1525;

// The stored UseType texts for the five soil roles. Their order must match the uses array in
// LoadSoils, because index i ties a text to its pointer.
const char* const kSoilUses[] = {"REINFORCED", "RETAINED", "FOUNDATION", "BASE", "DRAINAGE"};

} // namespace

// The factory makes every row read for this table a TWall, which is what Query<TWall> in LoadList
// hands back.
const TTableDef TBaseWall::TableDef{"TWall", kColumns, &CreateObject<TWall>};

TBaseWall::TBaseWall() : TLmDomain(TableDef) {}
TBaseWall::~TBaseWall() = default;

// AssignReference sets the pointer and the RevisionRef column together; the wall does not own the
// revision.
void TBaseWall::SetRevision(TRevision* v) { AssignReference(FRevision, v, colRevisionRef); }

void TBaseWall::AssignWallSRWUnit(std::unique_ptr<TWallSRWUnit> unit) {
    // Handing the wall the unit it already owns must not free it twice.
    if (unit && unit.get() == FWallSRWUnit.get()) {
        (void)unit.release();
        // Releasing the second owner leaves FWallSRWUnit as the only owner of the unit.
        return;
    }
    AssignReference(FWallSRWUnit, std::move(unit), colWallSRWUnitRef);
}

TWall::TWall() = default;

// A wall made for a revision records it at once, so RevisionRef is set before the first save.
TWall::TWall(TRevision* owner) { SetRevision(owner); }

TWall::~TWall() = default;

// Reads the revision's walls ordered by Sequence and points each one back at the caller's revision
// object; revision must not be null.
void TWall::LoadList(TRevision* revision, TObjectList<TWall>& list) {
    IOMgr->Query<TWall>(GuidParam("RevisionRef", revision->OID()), "\"Sequence\"", list);
    for (const auto& wall : list) wall->SetRevision(revision);
}

void TWall::Load() {
    // A wall without an OID is saved first, so the child rows queried or created below, such as
    // the default soils that LoadSoils saves, can refer to it.
    if (OID().empty()) IOMgr->Save(static_cast<TLmDomain&>(*this));
    LoadCriteria();
    LoadWallSRWUnit();
    LoadReinforcements();
    LoadSoils();
    LoadStations();
    LoadMarkers();
    LoadPanels();

    const TSRWGlobalData& options = SRWGlobalData();
    // Global options replace the stored vertical-forces and ICS settings on every load.
    SetVerticalForces(options.VerticalForcesOption());
    SetICSWedges(options.ICSWedges());
    SetICSEntryPoints(options.ICSEntryPoints());

    // MinHemb takes precedence over Hemb; when neither criterion exists, MinEmbedCourses keeps its
    // stored value.
    auto embedment = FindFactor("MinHemb");
    if (!embedment) embedment = FindFactor("Hemb");
    if (embedment) SetMinEmbedCourses(embedment->TestValue());
}

void TWall::LoadCriteria() { TWallCriteria::LoadList(this, WallCriterias()); }

void TWall::LoadWallSRWUnit() {
    // With no reference the wall simply stays without a unit.
    if (WallSRWUnitRef().empty()) return;
    auto unit = IOMgr->QueryGuid<TWallSRWUnit>(WallSRWUnitRef());
    // A unit row that has gone keeps the reference as stored rather than
    // clearing it on the next save.
    if (!unit) return;
    // The panel types are loaded before the unit is handed over; SetWallSRWUnit then fills any
    // missing base size from the unit's height.
    unit->Load();
    SetWallSRWUnit(std::move(unit));
}

void TWall::LoadReinforcements() {
    // Only an empty list is read from storage, so a repeated Load keeps additions and edits held
    // in memory; stations, markers and panels work the same way.
    if (WallReinforcements().empty()) TWallReinforcement::LoadList(this, WallReinforcements());
}

// Always rereads the soils, then links each role to the last soil whose UseType matches it
// exactly. A role with no soil gets a new default soil, which is saved at once and added to the
// list.
void TWall::LoadSoils() {
    TWallSoil::LoadList(this, WallSoils());
    TWallSoil** uses[] = {&FReinforcedWallSoil, &FRetainedWallSoil, &FFoundationWallSoil, &FBaseWallSoil,
                          &FDrainageWallSoil};
    // Cleared first so that no role pointer outlives the list it pointed into.
    for (TWallSoil** use : uses) *use = nullptr;
    for (const auto& soil : WallSoils()) {
        for (std::size_t i = 0; i < std::size(kSoilUses); ++i)
            if (soil->UseType() == kSoilUses[i]) *uses[i] = soil.get();
    }
    for (std::size_t i = 0; i < std::size(kSoilUses); ++i) {
        if (*uses[i]) continue;
        auto soil = std::make_unique<TWallSoil>(this, kSoilUses[i]);
        soil->SetDefault();
        soil->Save();
        *uses[i] = WallSoils().Add(std::move(soil));
    }
}

void TWall::LoadStations() {
    if (Stations().empty()) TStation::LoadList(this, Stations());
}

void TWall::LoadMarkers() {
    if (Markers().empty()) TMarker::LoadList(this, Markers());
}

void TWall::LoadPanels() {
    if (WallPanels().empty()) TWallPanel::LoadList(this, WallPanels());
}

void TWall::Save() {
    // The wall row is written first, even for a deleted wall, so the deletion reaches storage
    // before the child saves are skipped.
    IOMgr->Save(static_cast<TLmDomain&>(*this));
    if (Deleted()) return;
    if (TWallSRWUnit* unit = WallSRWUnit()) {
        // The unit has its OID from construction, so the reference is already
        // right: writing it again must not mark the wall modified.
        WriteWallSRWUnitRef(unit->OID());
        unit->Save();
        unit->SaveWallSRWPanels();
    }
    // Reinforcements, stations, markers and panels are not saved here; each has its own Save
    // method.
    SaveCriteria();
    SaveSoils();
}

void TWall::SaveCriteria() { IOMgr->Save(WallCriterias()); }
void TWall::SaveReinforcements() { IOMgr->Save(WallReinforcements()); }
void TWall::SaveStations() { IOMgr->Save(Stations()); }
void TWall::SaveMarkers() { IOMgr->Save(Markers()); }
void TWall::SaveSoils() { IOMgr->Save(WallSoils()); }
void TWall::SavePanels() {
    // The panel rows, courses and layers are committed together, only after every live panel's
    // courses and layers have been written.
    TTransaction transaction(*IOMgr);
    IOMgr->Save(WallPanels());
    for (const auto& panel : WallPanels()) {
        // A deleted panel's courses went with its row.
        if (panel->Deleted()) continue;
        panel->SaveCourses();
        panel->SaveLayers();
    }
    transaction.Commit();
}

TWallPanel* TWall::AddPanel() { return WallPanels().Add(std::make_unique<TWallPanel>(this)); }
TMarker* TWall::AddMarker() { return Markers().Add(std::make_unique<TMarker>(this)); }

TWallReinforcement* TWall::AddReinforcement() {
    return WallReinforcements().Add(std::make_unique<TWallReinforcement>(this));
}

TStation* TWall::AddStation() { return TStation::AddStation(this, Stations()); }

void TWall::ClearPanels() {
    if (WallPanels().empty()) return;
    TTransaction transaction(*IOMgr);
    for (const auto& panel : WallPanels()) {
        // A panel that was never saved has no layer or course rows to clear.
        if (panel->OID().empty()) continue;
        panel->ClearLayers();
        panel->ClearCourses();
    }
    // One delete by WallRef removes every stored panel of this wall, including any that are not in
    // the list; the list is emptied only after the commit.
    IOMgr->Delete<TWallPanel>(GuidParam("WallRef", OID()));
    transaction.Commit();
    WallPanels().clear();
}

void TWall::ClearReinforcements() {
    // Each reinforcement is marked deleted so that the list save removes its row; the list is then
    // emptied.
    for (const auto& rein : WallReinforcements()) rein->SetDeleted(true);
    IOMgr->Save(WallReinforcements());
    WallReinforcements().clear();
}

// Stations and markers are cleared together by TStation.
void TWall::ClearStations() { TStation::ClearStations(*this, Stations(), Markers()); }

void TWall::SetWallSRWUnit(std::unique_ptr<TWallSRWUnit> unit) {
    // Height is read before the move, since unit is empty afterwards. A base width or thickness
    // that is zero, negative or NaN becomes the unit height, but at least kMinimumBaseSize: a 0.2
    // unit gives 0.2, a 0.1 unit gives 0.1525. A null unit changes neither size.
    const double height = unit ? unit->Height() : 0.0;
    const bool assigned = unit != nullptr;
    AssignWallSRWUnit(std::move(unit));
    if (!assigned) return;
    if (!(BaseWidth() > 0)) SetBaseWidth(std::max(height, kMinimumBaseSize));
    if (!(BaseThickness() > 0)) SetBaseThickness(std::max(height, kMinimumBaseSize));
}

TProject* TWall::Project() const { return Revision() ? Revision()->Project() : nullptr; }

// Sums the width of every panel in the list; a wall with no panels gives 0.
double TWall::WallWidth() const {
    double width = 0.0;
    for (const auto& panel : WallPanels()) width += panel->Width();
    return width;
}

// Sums the area of every panel in the list; a wall with no panels gives 0.
double TWall::WallArea() const {
    double area = 0.0;
    for (const auto& panel : WallPanels()) area += panel->Area();
    return area;
}

// Among equally tall panels the first one wins, since only a strictly greater height replaces it;
// null when there are no panels.
TWallPanel* TWall::TallestPanel() const {
    TWallPanel* tallest = nullptr;
    for (const auto& panel : WallPanels())
        if (!tallest || panel->Height() > tallest->Height()) tallest = panel.get();
    return tallest;
}

// Returns the first row whose criterion Term equals term exactly, skipping rows without a
// criterion; null when none matches.
std::shared_ptr<TWallCriteria> TWall::FindFactor(std::string_view term) const {
    for (const auto& row : WallCriterias())
        if (row->Criteria() && row->Criteria()->Term() == term) return row;
    return nullptr;
}

// Throws when there is no facing unit; otherwise uses the unit's case-insensitive lookup, which
// can return null.
TBaseWallSRWPanel* TWall::FindPanelType(std::string_view ptype) const {
    if (!WallSRWUnit()) throw TKeltoException("The wall has no facing unit");
    return WallSRWUnit()->FindPanelType(ptype);
}

bool TWall::StationsResolved() const { return TStation::StationsResolved(Stations()); }

namespace {

// Matches by OID, not by object identity, so a reinforcement that was never saved (empty OID)
// never counts as in use.
bool UsesReinforcement(const TLayer& layer, const TWallReinforcement& rein) {
    return layer.WallReinforcement() && !rein.OID().empty() && layer.WallReinforcement()->OID() == rein.OID();
}

} // namespace

// Loads every panel so that its layers are present, and stops at the first layer that uses rein.
bool TWall::ReinInUse(const TWallReinforcement& rein) {
    for (const auto& panel : WallPanels()) {
        panel->Load();
        for (const auto& layer : panel->Layers())
            if (UsesReinforcement(*layer, rein)) return true;
    }
    return false;
}

// Deletes each layer that uses rein, then marks every panel pending, including those without such
// a layer, and saves and reloads each one inside a single transaction.
void TWall::RemoveReinFromUse(const TWallReinforcement& rein) {
    TTransaction transaction(*IOMgr);
    for (const auto& panel : WallPanels()) {
        for (const auto& layer : panel->Layers())
            if (UsesReinforcement(*layer, rein)) layer->SetDeleted(true);
        panel->SetStatus(PanelPending);
        panel->Save();
        panel->Load();
    }
    transaction.Commit();
}
void TWall::DeletePanelRows() {
    // The panel rows alone: loading the panels would apply their course
    // rules, which need the facing unit, only to delete them.
    TWallPanelList stored;
    IOMgr->Query<TWallPanel>(GuidParam("WallRef", OID()), {}, stored);
    // Each panel's layers, soil layers, courses and result rows are deleted before the panel rows
    // themselves.
    for (const auto& panel : stored) {
        const TSqlCondition its = GuidParam("WallPanelRef", panel->OID());
        IOMgr->Delete<TLayer>(its);
        IOMgr->Delete<TSoilLayer>(its);
        IOMgr->Delete<TCourse>(its);
        IOMgr->Delete<TAnalysisResult>(its);
        IOMgr->Delete<TStabilityResult>(its);
        IOMgr->Delete<TCalcDetail>(its);
    }
    IOMgr->Delete<TWallPanel>(GuidParam("WallRef", OID()));
}

void TWall::CalcGridGroups() {}
void TWall::AssignPanelGroup() {}

// LoadSoils sets all five roles at once, so a missing reinforced soil shows that a wall's soils
// still need loading. Each of this wall's role soils then copies the matching soil from other.
void TWall::CopySoils(TWall& other) {
    if (!FReinforcedWallSoil) LoadSoils();
    if (!other.FReinforcedWallSoil) other.LoadSoils();
    const std::pair<TWallSoil*, const TWallSoil*> pairs[] = {
        {FReinforcedWallSoil, other.FReinforcedWallSoil}, {FRetainedWallSoil, other.FRetainedWallSoil},
        {FFoundationWallSoil, other.FFoundationWallSoil}, {FBaseWallSoil, other.FBaseWallSoil},
        {FDrainageWallSoil, other.FDrainageWallSoil}};
    // A copied wall must analyse exactly as its source: the soil class too.
    for (const auto& [mine, theirs] : pairs) mine->CopyFromWithClass(*theirs);
}

void TWall::DeleteWithChildren() {
    TTransaction transaction(*IOMgr);
    // A wall that was never saved has no rows; the empty transaction is committed and nothing in
    // memory changes.
    if (OID().empty()) {
        transaction.Commit();
        return;
    }
    const TSqlCondition mine = GuidParam("WallRef", OID());
    // Panel children go first, then stations and markers, soils, reinforcements, criteria and the
    // unit; last comes the wall row, marked deleted and saved.
    DeletePanelRows();
    WallPanels().clear();
    ClearStations();
    IOMgr->Delete<TWallSoil>(mine);
    IOMgr->Delete<TWallReinforcement>(mine);
    IOMgr->Delete<TWallCriteria>(mine);
    // Its panel types follow the unit through their foreign key.
    if (!WallSRWUnitRef().empty()) IOMgr->Delete<TWallSRWUnit>(GuidParam("oid", WallSRWUnitRef()));
    SetDeleted(true);
    IOMgr->Save(static_cast<TLmDomain&>(*this));
    transaction.Commit();
}

} // namespace kelto
