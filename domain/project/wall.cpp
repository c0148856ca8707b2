#include "domain/project/wall.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "domain/persistence/child_lists.h"
#include "domain/project/analysis_result.h"
#include "domain/project/calc_detail.h"
#include "domain/project/levelling_pad.h"
#include "domain/project/stability_result.h"
#include "domain/project/marker.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/support/srw_const.h"
#include "domain/srw_global_data.h"
#include "domain/project/station.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"

namespace kelto {

namespace {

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

const char* const kSoilUses[] = {"REINFORCED", "RETAINED", "FOUNDATION", "BASE", "DRAINAGE"};

// Runs link, which ties obj read from its row to what its reference names
// through a reference setter. A link that leaves every column as read is no
// change: marked, the first store of nothing after an open would write the
// wall again, and under another program's lock or on a full disk fail. A
// value the link mended (a levelling pad sized to the unit), or one kept
// for the row after a failed store, leaves it marked.
template <class Link>
void LinkAsRead(TLmDomain& obj, Link link) {
    const bool marked = obj.Modified();
    const std::vector<TIOValue> read = FieldValues(obj);
    link();
    if (!marked && obj.Modified() && FieldValues(obj) == read) obj.SetModified(false);
}

} // namespace

const TTableDef TBaseWall::TableDef{"TWall", kColumns, &CreateObject<TWall>};

TBaseWall::TBaseWall() : TLmDomain(TableDef) {}
TBaseWall::~TBaseWall() = default;

void TBaseWall::SetRevision(TRevision* v) { AssignReference(FRevision, v, colRevisionRef); }

void TBaseWall::AssignWallSRWUnit(std::unique_ptr<TWallSRWUnit> unit) {
    // Handing the wall the unit it already owns must not free it twice.
    if (unit && unit.get() == FWallSRWUnit.get()) {
        (void)unit.release();
        return;
    }
    AssignReference(FWallSRWUnit, std::move(unit), colWallSRWUnitRef);
}

void TBaseWall::RelinkWallSRWUnit() {
    // Unchanged, the reference is left alone so that the wall stays unmodified.
    if (!FWallSRWUnit || FWallSRWUnit->OID() == WallSRWUnitRef()) return;
    WriteWallSRWUnitRef(FWallSRWUnit->OID());
    SetModified(true);
}

TWall::TWall() = default;

TWall::TWall(TRevision* owner) { SetRevision(owner); }

TWall::~TWall() = default;

void TWall::LoadList(TRevision* revision, TObjectList<TWall>& list) {
    IOMgr->Query<TWall>(GuidParam("RevisionRef", revision->OID()), "\"Sequence\"", list);
    for (const auto& wall : list) LinkAsRead(*wall, [&] { wall->SetRevision(revision); });
}

void TWall::Load(TLoadRepairs repairs) {
    if (OID().empty()) {
        // A new wall starts from the Options. A stored one keeps its copy
        // as stored: an open changes and writes nothing, and each run
        // gives its panels the Options in force.
        const TSRWGlobalData& options = SRWGlobalData();
        SetVerticalForces(options.VerticalForcesOption());
        SetICSWedges(options.ICSWedges());
        SetICSEntryPoints(options.ICSEntryPoints());
        IOMgr->Save(static_cast<TLmDomain&>(*this));
    }
    LoadCriteria();
    LoadWallSRWUnit();
    LoadReinforcements();
    LoadSoils(repairs);
    LoadStations();
    LoadMarkers();
    LoadPanels(repairs);

    auto embedment = FindFactor("MinHemb");
    if (!embedment) embedment = FindFactor("Hemb");
    if (embedment) SetMinEmbedCourses(embedment->TestValue());
}

void TWall::LoadCriteria() { TWallCriteria::LoadList(this, WallCriterias()); }

void TWall::LoadWallSRWUnit() {
    if (WallSRWUnitRef().empty()) return;
    auto unit = IOMgr->QueryGuid<TWallSRWUnit>(WallSRWUnitRef());
    // A unit row that has gone keeps the reference as stored rather than
    // clearing it on the next save.
    if (!unit) return;
    unit->Load();
    LinkAsRead(*this, [&] { SetWallSRWUnit(std::move(unit)); });
}

void TWall::LoadReinforcements() {
    if (WallReinforcements().empty()) TWallReinforcement::LoadList(this, WallReinforcements());
}

void TWall::LoadSoils(TLoadRepairs repairs) {
    TWallSoil::LoadList(this, WallSoils());
    TWallSoil** uses[] = {&FReinforcedWallSoil, &FRetainedWallSoil, &FFoundationWallSoil, &FBaseWallSoil,
                          &FDrainageWallSoil};
    for (TWallSoil** use : uses) *use = nullptr;
    for (const auto& soil : WallSoils()) {
        for (std::size_t i = 0; i < std::size(kSoilUses); ++i)
            if (soil->UseType() == kSoilUses[i]) *uses[i] = soil.get();
    }
    for (std::size_t i = 0; i < std::size(kSoilUses); ++i) {
        if (*uses[i]) continue;
        auto soil = std::make_unique<TWallSoil>(this, kSoilUses[i]);
        soil->SetDefault();
        // Kept, it is stored with the wall's next save.
        if (repairs == TLoadRepairs::Store) soil->Save();
        *uses[i] = WallSoils().Add(std::move(soil));
    }
}

void TWall::LoadStations() {
    if (Stations().empty()) TStation::LoadList(this, Stations());
}

void TWall::LoadMarkers() {
    if (Markers().empty()) TMarker::LoadList(this, Markers());
}

void TWall::LoadPanels(TLoadRepairs repairs) {
    if (WallPanels().empty()) TWallPanel::LoadList(this, WallPanels(), repairs);
}

void TWall::ReloadUnstored() {
    const auto readBack = [](TLmDomain& obj) {
        if (obj.InDB() && obj.Modified()) IOMgr->ReadBack(obj);
    };
    readBack(*this);
    if (TWallSRWUnit* unit = WallSRWUnit()) {
        readBack(*unit);
        for (const auto& type : unit->WallSRWPanels()) readBack(*type);
    }
    for (const auto& soil : WallSoils()) readBack(*soil);
    for (const auto& criteria : WallCriterias()) readBack(*criteria);
    for (const auto& rein : WallReinforcements()) readBack(*rein);
    for (const auto& panel : WallPanels()) panel->ReloadUnstored();
}

TBaseWall::THeldChildren TBaseWall::TakeChildren() {
    THeldChildren held;
    held.Stations = std::move(FStations);
    held.WallPanels = std::move(FWallPanels);
    held.Markers = std::move(FMarkers);
    held.WallSoils = std::move(FWallSoils);
    held.WallReinforcements = std::move(FWallReinforcements);
    held.WallCriterias = std::move(FWallCriterias);
    held.WallSRWUnit = std::move(FWallSRWUnit);
    // Moved-from lists are left empty, as the loads that follow expect.
    FStations = {};
    FWallPanels = {};
    FMarkers = {};
    FWallSoils = {};
    FWallReinforcements = {};
    FWallCriterias.clear();
    return held;
}

void TBaseWall::PutBackChildren(THeldChildren&& held) {
    // Panels first: their layers point at the reinforcements.
    FWallPanels = std::move(held.WallPanels);
    FStations = std::move(held.Stations);
    FMarkers = std::move(held.Markers);
    FWallReinforcements = std::move(held.WallReinforcements);
    FWallSoils = std::move(held.WallSoils);
    FWallCriterias = std::move(held.WallCriterias);
    FWallSRWUnit = std::move(held.WallSRWUnit);
}

void TWall::Reread() {
    if (!InDB()) return;
    const TReadBackScope readBack;
    // The row first: should the database refuse even a read (another
    // program committing), the wall keeps its unit and lists and the
    // failure passes on before anything is dropped.
    IOMgr->Reload(*this);
    // What memory holds (a unit the failed store never wrote among it) is
    // set aside, not dropped, until the stored wall has been read: a lock
    // that begins between two reads puts the wall back as it was.
    THeldChildren held = TakeChildren();
    TWallSoil** const roles[] = {&FReinforcedWallSoil, &FRetainedWallSoil, &FFoundationWallSoil, &FBaseWallSoil,
                                 &FDrainageWallSoil};
    TWallSoil* heldRoles[std::size(roles)];
    for (std::size_t i = 0; i < std::size(roles); ++i) heldRoles[i] = *roles[i];
    try {
        Load(TLoadRepairs::Keep);
    } catch (...) {
        PutBackChildren(std::move(held));
        for (std::size_t i = 0; i < std::size(roles); ++i) *roles[i] = heldRoles[i];
        // The row was read: the reference follows the unit memory keeps.
        RelinkWallSRWUnit();
        throw;
    }
    // Loading sets the unit and the option values through setters: the row
    // as stored has the last word.
    IOMgr->Reload(*this);
}

namespace {

// Empties the lists and runs load, which fills them again. Should a read
// fail, the lists hold what they held before, as in Reread.
template <class Load, class... Lists>
void RereadSetAside(Load load, Lists&... lists) {
    std::tuple<Lists...> held{std::exchange(lists, {})...};
    try {
        load();
    } catch (...) {
        std::apply([&](auto&... kept) { ((lists = std::move(kept)), ...); }, held);
        throw;
    }
}

} // namespace

void TWall::RereadStationLists() {
    const TReadBackScope readBack;
    RereadSetAside(
        [this] {
            LoadStations();
            LoadMarkers();
            LoadPanels(TLoadRepairs::Keep);
        },
        Stations(), Markers(), WallPanels());
}

void TWall::ReadStored(TWallReread what) {
    const TReadBackScope readBack;
    switch (what) {
    case TWallReread::Rows: ReloadUnstored(); return;
    case TWallReread::Layouts:
        ReloadUnstored();
        for (const auto& panel : WallPanels())
            if (panel->InDB()) panel->Load(TLoadRepairs::Keep);
        return;
    case TWallReread::Panels:
        ReloadUnstored();
        RereadSetAside([this] { LoadPanels(TLoadRepairs::Keep); }, WallPanels());
        return;
    case TWallReread::StationLists:
        ReloadUnstored();
        RereadStationLists();
        return;
    case TWallReread::Markers:
        ReloadUnstored();
        RereadSetAside([this] { LoadMarkers(); }, Markers());
        return;
    case TWallReread::Everything: Reread(); return;
    }
}

void TWall::Save() {
    if (Deleted()) {
        // A wall deleted through its flag leaves nothing under it either.
        if (InDB()) DeleteWithChildren();
        return;
    }
    // The row and the children saved with it: all of them or none.
    TTransaction transaction(*IOMgr);
    // Before the row is written: a unit given a new identifier (a loaded
    // copy) must take the wall's reference with it in this same save.
    RelinkWallSRWUnit();
    IOMgr->Save(static_cast<TLmDomain&>(*this));
    if (TWallSRWUnit* unit = WallSRWUnit()) {
        unit->Save();
        unit->SaveWallSRWPanels();
    }
    SaveCriteria();
    SaveSoils();
    transaction.Commit();
}

void TWall::SaveCriteria() { IOMgr->Save(WallCriterias()); }
void TWall::SaveReinforcements() { IOMgr->Save(WallReinforcements()); }
void TWall::SaveStations() { IOMgr->Save(Stations()); }
void TWall::SaveMarkers() { IOMgr->Save(Markers()); }
void TWall::SaveSoils() { IOMgr->Save(WallSoils()); }
void TWall::SavePanels() {
    TTransaction transaction(*IOMgr);
    for (const auto& panel : WallPanels())
        if (panel->Deleted() && panel->InDB()) panel->DeleteChildRows();
    IOMgr->Save(WallPanels());
    for (const auto& panel : WallPanels()) {
        if (panel->Deleted()) continue;
        panel->StoreCourses();
        panel->StoreLayers();
    }
    transaction.Commit();
    for (const auto& panel : WallPanels()) {
        if (panel->Deleted()) continue;
        panel->DropDeletedChildren(false);
    }
}

TWallPanel* TWall::AddPanel() { return WallPanels().Add(std::make_unique<TWallPanel>(this)); }

TWallPanel* TWall::InsertPanelAfter(const TWallPanel* after) {
    const int at = WallPanels().IndexOf(after);
    if (at < 0) return AddPanel();
    return WallPanels().Insert(static_cast<std::size_t>(at) + 1, std::make_unique<TWallPanel>(this));
}
TMarker* TWall::AddMarker() { return Markers().Add(std::make_unique<TMarker>(this)); }

TWallReinforcement* TWall::AddReinforcement() {
    return WallReinforcements().Add(std::make_unique<TWallReinforcement>(this));
}

TStation* TWall::AddStation() { return TStation::AddStation(this, Stations()); }

void TWall::ClearPanels() {
    if (WallPanels().empty()) return;
    TTransaction transaction(*IOMgr);
    for (const auto& panel : WallPanels()) {
        if (panel->OID().empty()) continue;
        panel->ClearLayers();
        panel->ClearCourses();
    }
    IOMgr->Delete<TWallPanel>(GuidParam("WallRef", OID()));
    transaction.Commit();
    WallPanels().clear();
}

void TWall::ClearReinforcements() {
    for (const auto& rein : WallReinforcements()) rein->SetDeleted(true);
    IOMgr->Save(WallReinforcements());
    WallReinforcements().clear();
}

void TWall::ClearStations() { TStation::ClearStations(*this, Stations(), Markers()); }

void TWall::SetWallSRWUnit(std::unique_ptr<TWallSRWUnit> unit) {
    const double height = unit ? unit->Height() : 0.0;
    const bool assigned = unit != nullptr;
    AssignWallSRWUnit(std::move(unit));
    if (!assigned) return;
    FitLevellingPad(*this, height);
}

TProject* TWall::Project() const { return Revision() ? Revision()->Project() : nullptr; }

double TWall::WallWidth() const {
    double width = 0.0;
    for (const auto& panel : WallPanels()) width += panel->Width();
    return width;
}

double TWall::WallArea() const {
    double area = 0.0;
    for (const auto& panel : WallPanels()) area += panel->Area();
    return area;
}

TWallPanel* TWall::TallestPanel() const {
    TWallPanel* tallest = nullptr;
    for (const auto& panel : WallPanels())
        if (!tallest || panel->Height() > tallest->Height()) tallest = panel.get();
    return tallest;
}

std::shared_ptr<TWallCriteria> TWall::FindFactor(std::string_view term) const {
    for (const auto& row : WallCriterias())
        if (row->Criteria() && row->Criteria()->Term() == term) return row;
    return nullptr;
}

TBaseWallSRWPanel* TWall::FindPanelType(std::string_view ptype) const {
    if (!WallSRWUnit()) throw TKeltoException("The wall has no facing unit");
    return WallSRWUnit()->FindPanelType(ptype);
}

bool TWall::StationsResolved() const { return TStation::StationsResolved(Stations()); }

namespace {

bool UsesReinforcement(const TLayer& layer, const TWallReinforcement& rein) {
    return layer.WallReinforcement() && !rein.OID().empty() && layer.WallReinforcement()->OID() == rein.OID();
}

} // namespace

bool TWall::ReinInUse(const TWallReinforcement& rein) {
    for (const auto& panel : WallPanels()) {
        panel->Load();
        for (const auto& layer : panel->Layers())
            if (UsesReinforcement(*layer, rein)) return true;
    }
    return false;
}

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
    for (const auto& panel : stored) panel->DeleteChildRows();
    IOMgr->Delete<TWallPanel>(GuidParam("WallRef", OID()));
}

namespace {

// Two reinforcement lengths belong to one grid schedule when they differ by
// no more than this.
constexpr double kGridWidthTolerance = 0.005;

// How many of mine's layers, counted from the top, match theirs' layer at the
// same place from the top; a place theirs lacks counts as a match.
std::size_t MatchesFromTop(const TWallPanel& mine, const TWallPanel& theirs) {
    const auto& a = mine.Layers();
    const auto& b = theirs.Layers();
    std::size_t matches = 0;
    for (std::size_t n = 0; n < a.size(); ++n) {
        if (n >= b.size()) {
            ++matches;
            continue;
        }
        const TLayer& la = *a[a.size() - 1 - n];
        const TLayer& lb = *b[b.size() - 1 - n];
        if (la.WallReinforcementRef() == lb.WallReinforcementRef() &&
            std::fabs(la.Width() - lb.Width()) <= kGridWidthTolerance)
            ++matches;
    }
    return matches;
}

} // namespace

bool TWall::SameGridLayout(const TWallPanel& a, const TWallPanel& b) {
    if (a.Layers().empty() || b.Layers().empty()) return false;
    return MatchesFromTop(a, b) == a.Layers().size() && MatchesFromTop(b, a) == b.Layers().size();
}

void TWall::ClearGridGroups() {
    for (const auto& panel : WallPanels()) panel->SetGeoGroup(0);
}

void TWall::CalcGridGroups() {
    ClearGridGroups();
    SetAutoGroup(true);
    std::int32_t group = 1;
    const auto& panels = WallPanels();
    for (std::size_t i = 0; i < panels.size(); ++i) {
        TWallPanel& p = *panels[i];
        TWallPanel* q = i + 1 < panels.size() ? panels[i + 1] : nullptr;
        if (q && SameGridLayout(p, *q)) {
            p.SetGeoGroup(group);
            q->SetGeoGroup(group);
            continue;
        }
        if (!p.Layers().empty()) p.SetGeoGroup(group);
        if (p.GeoGroup() > 0) ++group;
    }
}

bool TWall::IsValidPanelGroup(const std::vector<bool>& selection) const {
    const std::size_t n = std::min(selection.size(), WallPanels().size());
    for (std::size_t j = 0; j < n; ++j)
        if (selection[j]) return true;
    return false;
}

bool TWall::AssignPanelGroup(const std::vector<bool>& selection, std::string_view group, std::string_view description) {
    if (!IsValidPanelGroup(selection)) return false;
    if (group.empty() || group.front() < 'A' || group.front() > 'Z') return false;
    if (AutoGroup()) {
        ClearGridGroups();
        SetAutoGroup(false);
    }
    const std::int32_t number = group.front() - 'A' + 1;
    const std::size_t n = std::min(selection.size(), WallPanels().size());
    for (std::size_t j = 0; j < n; ++j) {
        if (!selection[j]) continue;
        WallPanels()[j]->SetGeoGroup(number);
        WallPanels()[j]->SetGroupDesc(description);
    }
    TTransaction transaction(*IOMgr);
    Save();
    SavePanels();
    transaction.Commit();
    return true;
}

void TWall::ReportGridGroups(std::vector<TGridGroupItem>& list) const {
    list.clear();
    const auto& panels = WallPanels();
    std::size_t i = 0;
    while (i < panels.size()) {
        const std::int32_t group = panels[i]->GeoGroup();
        if (group <= 0) {
            ++i;
            continue;
        }
        const TWallPanel* representative = panels[i];
        std::size_t end = i;
        for (; end < panels.size() && panels[end]->GeoGroup() == group; ++end)
            if (panels[end]->Layers().size() > representative->Layers().size()) representative = panels[end];
        i = end;

        const auto& layers = representative->Layers();
        const std::string& description = representative->GroupDesc();
        if (layers.empty()) {
            if (AutoGroup()) list.push_back({group, 0, 0, 0.0, description});
            continue;
        }
        // Runs of equal length from the top layer down; a lone run is "All".
        TGridGroupItem run{group, 0, 0, layers[layers.size() - 1]->Width(), description};
        for (std::size_t k = layers.size(); k-- > 0;) {
            const double width = layers[k]->Width();
            if (std::fabs(width - run.Width) > kGridWidthTolerance) {
                if (run.Layer == 0) run.Layer = static_cast<std::int32_t>(layers.size());
                list.push_back(run);
                run = {group, static_cast<std::int32_t>(k + 1), 0, width, description};
            }
            ++run.Count;
        }
        list.push_back(run);
    }
}

void TWall::CopySoils(TWall& other) {
    if (!FReinforcedWallSoil) LoadSoils();
    if (!other.FReinforcedWallSoil) other.LoadSoils();
    const std::pair<TWallSoil*, const TWallSoil*> pairs[] = {{FReinforcedWallSoil, other.FReinforcedWallSoil},
                                                             {FRetainedWallSoil, other.FRetainedWallSoil},
                                                             {FFoundationWallSoil, other.FFoundationWallSoil},
                                                             {FBaseWallSoil, other.FBaseWallSoil},
                                                             {FDrainageWallSoil, other.FDrainageWallSoil}};
    // A copied wall must analyse exactly as its source: the soil class too.
    for (const auto& [mine, theirs] : pairs) mine->CopyFromWithClass(*theirs);
}

void TWall::CopySettings(const TWall& from) {
#define KELTO_COPY(name) Set##name(from.name())
    KELTO_COPY(MaxLayerSeparation);
    KELTO_COPY(BaseStepCourses);
    KELTO_COPY(MinEmbedCourses);
    KELTO_COPY(PercentEmbedCourses);
    KELTO_COPY(VerticalBaseAdjust);
    KELTO_COPY(VerticalForces);
    KELTO_COPY(CopingInHeight);
    KELTO_COPY(UseOmegaInWa);
    KELTO_COPY(IncludeLiveLoad);
    KELTO_COPY(BlocksFromTop);
    KELTO_COPY(UseStationCrestInput);
    KELTO_COPY(UseStationToeInput);
    KELTO_COPY(OverlapCoping);
    KELTO_COPY(AutoGroup);
    KELTO_COPY(BenchWidth);
    KELTO_COPY(BaseWidth);
    KELTO_COPY(BaseThickness);
    KELTO_COPY(IncludeICS);
    KELTO_COPY(IncludeSeismic);
    KELTO_COPY(SeismicPeakAccel);
    KELTO_COPY(SeismicDeflectAmount);
    KELTO_COPY(VariableDeflect);
    KELTO_COPY(IncludeDrainage);
    KELTO_COPY(UseFaceDrain);
    KELTO_COPY(FaceThickness);
    KELTO_COPY(FaceCapDepth);
    KELTO_COPY(UseBlanketDrain);
    KELTO_COPY(BlanketThickness);
    KELTO_COPY(BlanketAtBase);
    KELTO_COPY(UseChimneyDrain);
    KELTO_COPY(ChimneyThickness);
    KELTO_COPY(ChimneyTopElevation);
    KELTO_COPY(ChimneyElevIsPC);
    KELTO_COPY(CutAngle);
    KELTO_COPY(BSShortterm);
    KELTO_COPY(QFactor);
    KELTO_COPY(UseFilterFabric);
    KELTO_COPY(FilterFabricLapWidth);
#undef KELTO_COPY
}

void TWall::DeleteWithChildren() {
    if (OID().empty()) return;
    const bool wasDeleted = Deleted();
    try {
        DeleteRows();
    } catch (...) {
        SetDeleted(wasDeleted);
        throw;
    }
    // Only now: a rollback must find the lists as they were.
    WallPanels().clear();
    Stations().clear();
    Markers().clear();
}

void TWall::DeleteRows() {
    TTransaction transaction(*IOMgr);
    const TSqlCondition mine = GuidParam("WallRef", OID());
    DeletePanelRows();
    IOMgr->Delete<TStation>(mine);
    IOMgr->Delete<TMarker>(mine);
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
