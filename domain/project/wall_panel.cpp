#include "domain/project/wall_panel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "domain/persistence/child_lists.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/support/srw_const.h"
#include "domain/project/wall.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"

namespace kelto {

namespace {

const TColumnDef kColumns[] = {
    {"LeftSide", ioFloat},
    {"RightSide", ioFloat},
    {"Top", ioFloat},
    {"Bottom", ioFloat},
    {"HalfUnitWidth", ioInteger},
    {"TotalCourses", ioInteger},
    {"EmbeddedCourses", ioFloat},
    {"MinEmbedCourses", ioFloat, 0.1523999},
    {"PercentEmbedCourses", ioFloat, 10.0},
    {"UpperSlopeAngle", ioFloat},
    {"UpperSlopeCrest", ioFloat},
    {"LiveLoad", ioFloat},
    {"LiveOffset", ioFloat},
    {"DeadLoad", ioFloat},
    {"DeadOffset", ioFloat},
    {"UniformGeoLength", ioBoolean},
    {"BottomLeftBase", ioFloat},
    {"BottomRightBase", ioFloat},
    {"Status", ioString, "PEND"},
    {"IncludeHandrail", ioBoolean},
    {"HandrailHeight", ioFloat},
    {"HandrailDepth", ioFloat},
    {"HandrailOffset", ioFloat},
    {"HandrailLoad", ioFloat},
    {"HandrailLoadY", ioFloat},
    {"HandrailCored", ioBoolean},
    {"IncludeGuideRail", ioBoolean},
    {"GuideRailOffset", ioFloat, 0.9144},
    {"GuideRailDepth", ioFloat, 1.524},
    {"GuideRailLoad", ioFloat, 2.2},
    {"FSTarget", ioFloat, {}, nullptr, kOutcome},
    {"FSSeismic", ioFloat, {}, nullptr, kOutcome},
    {"IncludeBarrierImpact", ioBoolean},
    {"ShearPercent", ioInteger, 100},
    {"IncludeHeq", ioBoolean},
    {"Heq", ioFloat},
    {"GeoGroup", ioInteger},
    {"GroupDesc", ioString},
    {"ToeElev", ioFloat},
    {"ToeOfs", ioFloat},
    {"ToeAngle", ioFloat},
    {"BSAbutment", ioBoolean},
    {"BSAbutmentWidth", ioFloat},
    {"BSAbutmentOffset", ioFloat},
    {"BSStripLoad", ioFloat},
    {"BSHorzShear", ioFloat},
    {"UseConcreteRein", ioBoolean},
    {"ConcreteUnitWeight", ioFloat},
    {"ConcreteDepth", ioFloat},
    {"IncludeVerticalForces", ioBoolean},
    {"ICSEntryPoints", ioInteger, 10},
    {"Wedges", ioInteger, 20},
    {"SearchLimit", ioInteger, 9},
    {"GSEntryPoints", ioInteger, 5},
    {"GSSpacing", ioFloat, 1.2192},
    {"GSEntryStart", ioFloat},
    {"GSExitStart", ioFloat},
    {"TopRightGrade", ioFloat},
    {"TopLeftGrade", ioFloat},
    {"TopGrade", ioFloat},
    {"BottomGrade", ioFloat},
    {"SecondaryGridLength", ioFloat, 2.0},
    {"WallRef", ioGUID},
};

// A layer with no course number sits on a course whose top is this close.
constexpr double kOnCourseTolerance = 0.001;

// Drops the deleted children from an owning list, from the last to the first.
template <class List>
void RemoveDeleted(List& list) {
    for (std::size_t i = list.size(); i-- > 0;)
        if (list[i]->Deleted()) list.Delete(i);
}

// Hands panel to every child not yet stored under its current OID; only
// those become modified.
template <class List>
void RepointStale(List& list, TWallPanel* panel) {
    for (const auto& child : list) {
        if (child->WallPanelRef() == panel->OID()) continue;
        child->SetWallPanel(nullptr);
        child->SetWallPanel(panel);
    }
}

// std::min and std::max, except that a NaN on either side gives NaN: a
// plain comparison drops a NaN and answers with the other value, so the
// engines' finite-input checks would never see it.
double NanOrMin(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
    return std::min(a, b);
}
double NanOrMax(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
    return std::max(a, b);
}

// An effective height this small is no height: a ratio over it would be a
// huge number that passes every minimum check.
constexpr double kNoHeight = 1e-9;

// Shortest text that reads back as v, independent of the locale.
std::string NumberText(double v) {
    std::array<char, 32> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return ec == std::errc() ? std::string(buf.data(), end) : std::string("?");
}

// Whether layer uses rein. An unsaved pair has no OID to compare, so only
// the object itself matches then.
bool SameReinforcement(const TLayer& layer, const TWallReinforcement& rein) {
    const TWallReinforcement* mine = layer.WallReinforcement();
    if (!mine) return false;
    if (mine == &rein) return true;
    return !mine->OID().empty() && mine->OID() == rein.OID();
}

} // namespace

const TTableDef TBaseWallPanel::TableDef{"TWallPanel", kColumns, &CreateObject<TWallPanel>};

void TBaseWallPanel::SetWall(TWall* v) { AssignReference(FWall, v, colWallRef); }

TWallPanel::TWallPanel(TWall* awall) { SetWall(awall); }

void TWallPanel::LoadList(TWall* awall, TWallPanelList& list, TLoadRepairs repairs) {
    LoadChildList<TWallPanel>("WallRef", *awall, "\"LeftSide\"", list, [awall, repairs](TWallPanel& panel) {
        panel.SetWall(awall);
        panel.Load(repairs);
    });
}

const TWallSRWUnit* TWallPanel::FacingUnit() const { return Wall() ? Wall()->WallSRWUnit() : nullptr; }

const TWallSRWUnit& TWallPanel::RequireFacingUnit() const {
    const TWallSRWUnit* unit = FacingUnit();
    if (!unit) throw TKeltoException(NoFacingUnitMessage);
    return *unit;
}

void TWallPanel::Load(TLoadRepairs repairs) {
    TLayer::LoadList(this, Layers());
    TCourse::LoadList(this, Courses());
    std::vector<std::int32_t> storedNumbers;
    for (const auto& course : Courses()) storedNumbers.push_back(course->Course());
    bool repaired = false;

    const TWallSRWUnit* unit = FacingUnit();
    if (unit && unit->ShortHeight() > 0 && unit->UnitType() == utBlock) {
        for (std::size_t i = 0; i < Courses().size(); ++i) Courses()[i]->SetCourse(static_cast<std::int32_t>(i + 1));
        // The short course belongs at the bottom: a taller first course is
        // really the second one.
        if (Courses().size() >= 2 && Courses()[0]->Height() > Courses()[1]->Height()) {
            Courses()[0]->SetCourse(2);
            Courses()[1]->SetCourse(1);
        }
    }

    for (std::size_t i = 0; i < storedNumbers.size(); ++i)
        if (Courses()[i]->Course() != storedNumbers[i]) repaired = true;

    while (static_cast<std::int64_t>(Courses().size()) < TotalCourses()) {
        const double height = RequireFacingUnit().Height();
        AddCourse(static_cast<int>(Courses().size()))->SetHeight(height);
        repaired = true;
    }

    for (const auto& layer : Layers()) {
        if (layer->Course() != 0) continue;
        const double elevation = layer->Elevation();
        for (const auto& course : Courses()) {
            if (std::fabs(ElevationAt(course->Course()) - elevation) <= kOnCourseTolerance) {
                layer->SetCourse(course->Course());
                repaired = true;
                break;
            }
        }
    }

    TSoilLayer::LoadList(this, SoilLayers());
    // What the load mended is stored at once, with the status the padding
    // brings, so that the stored panel is the one in memory; otherwise the
    // row would keep a status judged on courses it never had.
    if (repaired && InDB() && repairs == TLoadRepairs::Store) Save();
}

void TWallPanel::ReloadUnstored() {
    if (!InDB() || !Modified()) return;
    IOMgr->ReadBack(*this);
    AnalysisResults().clear();
    StabilityResults().clear();
    CalcDetails().clear();
    // Values the database could neither take nor give back stay on screen,
    // to be stored later: the verdict judged on the stored ones must not be
    // stored with them.
    if (IOMgr->Unstored(*this)) SetStatus(PanelPending);
}

void TWallPanel::Save() {
    // The row and its children: all of them or none. No part can fail on
    // its own, so the parts take no savepoints.
    TTransaction transaction(*IOMgr, TTransaction::Whole);
    if (Deleted() && InDB()) DeleteChildRows();
    IOMgr->Save(static_cast<TLmDomain&>(*this));
    if (!Deleted()) {
        StoreCourses();
        StoreLayers();
        StoreSoilLayers();
    }
    transaction.Commit();
    if (!Deleted()) DropDeletedChildren();
}

void TWallPanel::DeleteChildRows() {
    if (OID().empty()) return;
    const TSqlCondition its = GuidParam("WallPanelRef", OID());
    IOMgr->Delete<TLayer>(its);
    IOMgr->Delete<TSoilLayer>(its);
    IOMgr->Delete<TCourse>(its);
    IOMgr->Delete<TAnalysisResult>(its);
    IOMgr->Delete<TStabilityResult>(its);
    IOMgr->Delete<TCalcDetail>(its);
}

void TWallPanel::StoreCourses() {
    RepointStale(Courses(), this);
    IOMgr->Save(Courses());
}

void TWallPanel::StoreLayers() {
    RepointStale(Layers(), this);
    IOMgr->Save(Layers());
}

void TWallPanel::StoreSoilLayers() {
    RepointStale(SoilLayers(), this);
    IOMgr->Save(SoilLayers());
}

void TWallPanel::DropDeletedChildren(bool soilLayers) {
    RemoveDeleted(Courses());
    RemoveDeleted(Layers());
    if (soilLayers) RemoveDeleted(SoilLayers());
}

void TWallPanel::SaveCourses() {
    StoreCourses();
    RemoveDeleted(Courses());
}

void TWallPanel::SaveLayers() {
    StoreLayers();
    RemoveDeleted(Layers());
}

void TWallPanel::SaveSoilLayers() {
    StoreSoilLayers();
    RemoveDeleted(SoilLayers());
}

TCourse* TWallPanel::AddCourse(int atindex) {
    if (atindex < 0 || static_cast<std::size_t>(atindex) > Courses().size())
        throw TKeltoException("Course position " + std::to_string(atindex) + " is outside 0 to " +
                              std::to_string(Courses().size()));
    TCourse* course = Courses().Insert(static_cast<std::size_t>(atindex), std::make_unique<TCourse>(this));
    course->SetCourse(atindex + 1);
    ClearResults();
    return course;
}

TLayer* TWallPanel::AddLayer() {
    TLayer* layer = Layers().Add(std::make_unique<TLayer>(this));
    ClearResults();
    return layer;
}

void TWallPanel::ClearCourses() {
    ClearChildList<TCourse>("WallPanelRef", *this, Courses());
    ClearResults();
}

void TWallPanel::ClearLayers() {
    ClearChildList<TLayer>("WallPanelRef", *this, Layers());
    ClearResults();
}

void TWallPanel::ClearResults() {
    ClearAnalysisResults();
    ClearStabilityResults();
}

void TWallPanel::ClearAnalysisResults() {
    if (!AnalysisResults().empty()) {
        if (!OID().empty()) IOMgr->Delete<TAnalysisResult>(GuidParam("WallPanelRef", OID()));
        AnalysisResults().clear();
    }
    // Lines of an analysis stopped before its first result must not be
    // carried into the next one.
    CalcDetails().clear();
    SetStatus(PanelPending);
}

bool TWallPanel::DropAnalysisResults() {
    const bool stored = !AnalysisResults().empty() && !OID().empty();
    AnalysisResults().clear();
    CalcDetails().clear();
    SetStatus(PanelPending);
    return stored;
}

void TWallPanel::DeleteStoredAnalysisResults() {
    if (!OID().empty()) IOMgr->Delete<TAnalysisResult>(GuidParam("WallPanelRef", OID()));
}

void TWallPanel::ClearStabilityResults() {
    if (StabilityResults().empty()) return;
    if (!OID().empty()) IOMgr->Delete<TStabilityResult>(GuidParam("WallPanelRef", OID()));
    StabilityResults().clear();
}

void TWallPanel::SortLayers() {
    // A layer's elevation may resolve (and mark the layer) as it is read:
    // read each once, never inside the comparison.
    std::unordered_map<const TLayer*, double> elevations;
    for (const auto& layer : Layers()) elevations.emplace(layer.get(), layer->Elevation());
    Layers().Sort([&elevations](const TLayer& a, const TLayer& b) { return elevations.at(&a) < elevations.at(&b); });
}

double TWallPanel::CourseHeight(int crs) const {
    if (crs >= 0 && static_cast<std::size_t>(crs) < Courses().size())
        return Courses()[static_cast<std::size_t>(crs)]->Height();
    return RequireFacingUnit().Height();
}

double TWallPanel::ElevationAt(int crs) const {
    if (crs < 0) return 0.0;
    if (static_cast<std::size_t>(crs) <= Courses().size()) {
        double sum = 0.0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(crs); ++i)
            if (!Courses()[i]->Deleted()) sum += Courses()[i]->Height();
        return sum;
    }
    return NanOrMax(0.0, RequireFacingUnit().Height() * crs);
}

double TWallPanel::Distance(int c1, int c2) const {
    double sum = 0.0;
    for (std::int64_t c = c1; c <= c2; ++c) sum += CourseHeight(static_cast<int>(c));
    return sum;
}

double TWallPanel::BottomAverageBase() const { return (BottomLeftBase() + BottomRightBase()) / 2; }

double TWallPanel::Hemb() const { return std::fabs(NanOrMin(BottomRightBase(), BottomLeftBase()) - Bottom()); }

double TWallPanel::BaseHeightRatio() const {
    const bool copingIn = Wall() && Wall()->CopingInHeight();
    // A depth left from an earlier edit counts only while the section is on.
    const double concrete = UseConcreteRein() ? ConcreteDepth() : 0.0;
    const double w = Layers().empty() ? RequireFacingUnit().Depth() + concrete : ShortestLayerWidth();
    const double h = copingIn ? Height() : Height() - RequireFacingUnit().CopingHeight();
    if (std::fabs(h) < kNoHeight)
        throw TKeltoException("The panel at " + NumberText(LeftSide()) +
                              " has no height for its length to height ratio");
    return w / h;
}

double TWallPanel::LongestLayerWidth() const {
    if (Layers().empty()) return 0.0;
    double widest = Layers()[0]->Width();
    for (const auto& layer : Layers()) widest = NanOrMax(widest, layer->Width());
    return widest;
}

double TWallPanel::ShortestLayerWidth() const {
    if (Layers().empty()) return 0.0;
    double shortest = Layers()[0]->Width();
    for (const auto& layer : Layers()) shortest = NanOrMin(shortest, layer->Width());
    return shortest;
}

void TWallPanel::ReinforcementAreas(std::vector<double>& areas, bool clear) const {
    const int unitType = RequireFacingUnit().UnitType();
    const TWall& wall = *Wall();
    const auto& reins = wall.WallReinforcements();
    if (areas.size() < reins.size()) areas.resize(reins.size(), 0.0);
    if (clear) std::fill(areas.begin(), areas.end(), 0.0);

    const auto coverage = wall.FindFactor("RC");
    const double f = wall.QFactor() * (coverage ? coverage->TestValue() : 1.0);
    const double panelWidth = Width();
    const double s = SecondaryGridLength();

    std::int32_t previousCourse = -1;
    for (const auto& layer : Layers()) {
        std::size_t i = 0;
        while (i < reins.size() && !SameReinforcement(*layer, *reins[i])) ++i;
        if (i == reins.size()) continue;

        if (unitType == utPanel)
            areas[i] += wall.GridLayout() != 0 ? f * layer->Width() * panelWidth : f * (layer->Width() + s);
        else
            areas[i] += layer->Width() * panelWidth;

        // The facing wraps once round each course that carries layers.
        if (layer->Course() == previousCourse) continue;
        const std::int64_t index = static_cast<std::int64_t>(layer->Course()) - 1;
        if (index >= 0 && static_cast<std::size_t>(index) < Courses().size()) {
            const double h = Courses()[static_cast<std::size_t>(index)]->Height();
            switch (unitType) {
            case utWireMesh: areas[i] += (h + s) * panelWidth; break;
            case utGabion: areas[i] += (h / 2 + s) * panelWidth; break;
            case utBagWork: areas[i] += (h + 2 * s) * panelWidth; break;
            default: break;
            }
        }
        previousCourse = layer->Course();
    }
}

double TWallPanel::ReinforcementArea() const {
    RequireFacingUnit();
    std::vector<double> areas(Wall()->WallReinforcements().size(), 0.0);
    ReinforcementAreas(areas, true);
    double sum = 0.0;
    for (double a : areas) sum += a;
    return sum;
}

double TWallPanel::InfillVolume() const {
    if (Layers().empty()) return 0.0;
    const TWallSRWUnit& unit = RequireFacingUnit();
    const TWall& wall = *Wall();
    double h = Height();
    if (!wall.CopingInHeight()) h -= unit.CopingHeight();
    double s = 0.0;
    for (const auto& layer : Layers()) s += layer->Width() - unit.Depth();
    double v = s / static_cast<double>(Layers().size()) * Width() * h;
    if (wall.UseFaceDrain()) {
        const double c = wall.BlanketAtBase() ? 0.0 : BottomAverageBase() - Bottom();
        v -= wall.FaceThickness() * Width() * (h - wall.FaceCapDepth() - c);
    }
    return v;
}

} // namespace kelto
