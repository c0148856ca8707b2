/*
 * Shared groundwork for panelizers. TPanelRebuild sets a wall's panels aside while a cut builds
 * new ones, and only a Commit lets the new ones stand. TBasePanelizer refuses every edit by
 * default and gives subclasses station geometry: UpperStation finds the station interval for a
 * chainage, StationGradesAt and SlopeGeometryAt interpolate linearly within it, and
 * PanelGradeRange and SlopeAngles read a span's grades and slopes. The embedment rules need
 * LoadEmbedFactors to run first, and the limit checks leave their refusal in FErrorMsg and
 * FOverLimit.
 */
#include "engines/panelize/base_panelize.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "domain/support/missing_criterion.h"
#include "domain/support/srw_const.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "engines/engine_numerics.h"

namespace kelto {

namespace {

// Layers closer than this in elevation are the same grid.
constexpr double kFindGridTolerance = 1e-4;
// A toe steeper than this takes the "Hemb2" ratio.
constexpr double kSteepToeAngle = 18.4;
// A face battered this far (degrees) lies flat.
constexpr double kVerticalBatter = 90.0;

// Straight-line value at x between (x0, lower) and (x1, upper); example: lower 10 and upper 14
// over 0 to 20 give 11 at x = 5. Equal x0 and x1 would divide by zero, which CheckPanelizeInput's
// demand for increasing stations keeps out.
double Interpolate(double lower, double upper, double x0, double x1, double x) {
    return (upper - lower) / (x1 - x0) * (x - x0) + lower;
}

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

} // namespace

const char* const kNoUnitText = "Panelize: Must assign an SRW Unit";

// NaN and infinities fail, as does zero.
bool PositiveLength(double v) { return std::isfinite(v) && v > 0; }

std::string TooManyPanelsText() {
    return "Panelize: A wall holds at most " + std::to_string(kMaxWallPanels) +
           " panels; divide it into shorter walls or use fewer changes of height along it";
}

std::string TooManyCoursesText() {
    return "Panelize: A panel holds at most " + std::to_string(kMaxPanelCourses) +
           " courses; lower the wall, or use a taller facing unit or less embedment";
}

// The moved-from list is cleared so that the cut surely starts from an empty list, whatever the
// move left behind.
TPanelRebuild::TPanelRebuild(TWall& wall) : FWall(wall), FEarlier(std::move(wall.WallPanels())) {
    FWall.WallPanels().clear();
}

// Without Commit, the earlier panels replace whatever the cut put on the wall.
TPanelRebuild::~TPanelRebuild() {
    if (FDone) return;
    FWall.WallPanels() = std::move(FEarlier);
}

void TPanelRebuild::Commit() {
    // The new panels wait aside so that ClearPanels, which works on the wall's own list, reaches
    // only the earlier ones.
    TObjectList<TWallPanel> made = std::move(FWall.WallPanels());
    FWall.WallPanels() = std::move(FEarlier);
    // From here the earlier panels are back in place whatever happens: a
    // failed removal rolls back and leaves them stored.
    FDone = true;
    FWall.ClearPanels();
    FWall.WallPanels() = std::move(made);
}

TBasePanelizer::~TBasePanelizer() = default;

// Empty means no refusal.
std::string TBasePanelizer::UnitRefusal(const TWall&) const { return {}; }

std::string TBasePanelizer::CopyRefusal() const { return {}; }

// Each base edit records the wall, so that later helpers use it, and changes nothing else.
bool TBasePanelizer::Split(TWall& awall, TWallPanel*) {
    FWall = &awall;
    return false;
}
bool TBasePanelizer::Merge(TWall& awall, TWallPanel*, TWallPanel*) {
    FWall = &awall;
    return false;
}
bool TBasePanelizer::AdjustLeftSide(TWall& awall, TWallPanel*, HorzAdjust) {
    FWall = &awall;
    return false;
}
bool TBasePanelizer::AdjustRightSide(TWall& awall, TWallPanel*, HorzAdjust) {
    FWall = &awall;
    return false;
}
bool TBasePanelizer::AdjustTop(TWall& awall, TWallPanel*, VertAdjust) {
    FWall = &awall;
    return false;
}
bool TBasePanelizer::AdjustBottom(TWall& awall, TWallPanel*, VertAdjust) {
    FWall = &awall;
    return false;
}
void TBasePanelizer::ToggleCourseHeight(TWall& awall, TWallPanel*, int) { FWall = &awall; }
void TBasePanelizer::SplitCourse(TWall& awall, TWallPanel*, int) { FWall = &awall; }
void TBasePanelizer::MergeCourses(TWall& awall, TWallPanel*, int, int) { FWall = &awall; }
void TBasePanelizer::AdjustBaseSteps(TWall& wall) { FWall = &wall; }

TLayer* TBasePanelizer::FindGrid(TWallPanel* pnl, double elev) const {
    if (!pnl) return nullptr;
    for (const auto& layer : pnl->Layers()) {
        if (layer->Deleted()) continue;
        if (CompareValue(layer->Elevation(), elev, kFindGridTolerance) == 0) return layer.get();
    }
    return nullptr;
}

void TBasePanelizer::LoadEmbedFactors() {
    FMinHemb = FWall->FindFactor("MinHemb");
    FHemb = FWall->FindFactor("Hemb");
    FHemb2 = FWall->FindFactor("Hemb2");
    // The check comes after all three fields are set, so a refusal still leaves this wall's
    // MinHemb and Hemb2 loaded; those two may be absent and are tested before use.
    if (!FHemb) throw TMissingCriterion("Hemb");
}

const TWallSRWUnit* TBasePanelizer::Unit() const { return FWall ? FWall->WallSRWUnit() : nullptr; }

// Needs at least two stations, which its callers make sure of. Example with origins 0, 10, 20: x =
// 5 gives 1; x = 10 gives 2, since an origin equal within the tolerance is not past x; x = 25
// finds none and gives the last interval, 2; x before the first station gives 1.
std::size_t TBasePanelizer::UpperStation(double x) const {
    const auto& stations = FWall->Stations();
    const std::size_t n = stations.size();
    // The first station past x by more than the tolerance; origins increase,
    // so the predicate is false up to some index and true from there on.
    std::size_t lo = 1;
    std::size_t hi = n;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (CompareValue(stations[mid]->Origin(), x, kLengthTolerance) > 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo < n ? lo : n - 1;
}

TGrades TBasePanelizer::StationGradesAt(double x) const {
    const auto& stations = FWall->Stations();
    // Nothing to interpolate between; Panelize refuses such walls.
    if (stations.empty()) return {};
    // A single station gives its grades everywhere.
    if (stations.size() == 1) return {stations[0]->Top(), stations[0]->Bottom()};
    const std::size_t i = UpperStation(x);
    const TStation& lo = *stations[i - 1];
    const TStation& up = *stations[i];
    // Past the upper station the values hold at that station's own values instead of running on
    // along the slope.
    x = std::min(x, up.Origin());
    return {Interpolate(lo.Top(), up.Top(), lo.Origin(), up.Origin(), x),
            Interpolate(lo.Bottom(), up.Bottom(), lo.Origin(), up.Origin(), x)};
}

TSlopeGeometry TBasePanelizer::SlopeGeometryAt(double x) const {
    const auto& stations = FWall->Stations();
    if (stations.empty()) return {};
    if (stations.size() == 1)
        return {stations[0]->CrestElev(), stations[0]->ToeElev(), stations[0]->CrestOfs(), stations[0]->ToeOfs()};
    const std::size_t i = UpperStation(x);
    const TStation& lo = *stations[i - 1];
    const TStation& up = *stations[i];
    x = std::min(x, up.Origin());
    return {Interpolate(lo.CrestElev(), up.CrestElev(), lo.Origin(), up.Origin(), x),
            Interpolate(lo.ToeElev(), up.ToeElev(), lo.Origin(), up.Origin(), x),
            Interpolate(lo.CrestOfs(), up.CrestOfs(), lo.Origin(), up.Origin(), x),
            Interpolate(lo.ToeOfs(), up.ToeOfs(), lo.Origin(), up.Origin(), x)};
}

// Example: end tops of 10 and 12 with a station of top 13 strictly inside the span give Top 13; a
// station exactly at right is left out of the loop, but its grade already counts through the right
// end.
TGrades TBasePanelizer::PanelGradeRange(double left, double right) {
    const TGrades l = StationGradesAt(left);
    const TGrades r = StationGradesAt(right);
    FTopleft = l.Top;
    FBotleft = l.Bottom;
    FTopright = r.Top;
    FBotright = r.Bottom;
    TGrades range{std::max(FTopright, FTopleft), std::min(FBotright, FBotleft)};
    const auto& stations = FWall->Stations();
    // Stations are in chainage order: start at the first one not before left.
    auto first =
        std::partition_point(stations.begin(), stations.end(), [left](const auto& st) { return st->Origin() < left; });
    for (auto it = first; it != stations.end() && (*it)->Origin() < right; ++it) {
        range.Top = std::max(range.Top, (*it)->Top());
        range.Bottom = std::min(range.Bottom, (*it)->Bottom());
    }
    return range;
}

TSlopeAngles TBasePanelizer::SlopeAngles(double left, double right) const {
    const TGrades gl = StationGradesAt(left);
    const TGrades gr = StationGradesAt(right);
    const TSlopeGeometry sl = SlopeGeometryAt(left);
    const TSlopeGeometry sr = SlopeGeometryAt(right);

    // Example: crest 12, top grade 10 and crest offset 4 give atan(0.5), 26.57 degrees; an offset
    // of zero or less gives 0.
    const auto upper = [](const TSlopeGeometry& s, const TGrades& g) {
        return s.CrestOfs > 0 ? Degrees(std::atan((s.CrestElev - g.Top) / s.CrestOfs)) : 0.0;
    };
    // The toe angle is 0 only for an offset of exactly zero; a negative offset still gives an
    // angle.
    const auto toe = [](const TSlopeGeometry& s, const TGrades& g) {
        return s.ToeOfs != 0 ? Degrees(std::atan((g.Bottom - s.ToeElev) / s.ToeOfs)) : 0.0;
    };

    TSlopeAngles out;
    const double ul = upper(sl, gl);
    const double ur = upper(sr, gr);
    // The left end wins only when strictly steeper.
    if (ul > ur) {
        out.CrestElev = sl.CrestElev;
        out.CrestOfs = sl.CrestOfs;
        out.UpperAngle = ul;
    } else {
        out.CrestElev = sr.CrestElev;
        out.CrestOfs = sr.CrestOfs;
        out.UpperAngle = ur;
    }
    // Crest and toe each pick their own end, so the two may come from different ends.
    const double tl = toe(sl, gl);
    const double tr = toe(sr, gr);
    if (tl > tr) {
        out.ToeElev = sl.ToeElev;
        out.ToeOfs = sl.ToeOfs;
        out.ToeAngle = tl;
    } else {
        out.ToeElev = sr.ToeElev;
        out.ToeOfs = sr.ToeOfs;
        out.ToeAngle = tr;
    }
    return out;
}

double TBasePanelizer::EmbedmentRatio(double toeAngle) const {
    // FHemb must be loaded first; a toe of exactly 18.4 degrees still takes Hemb.
    if (FWall->UseStationToeInput() && toeAngle > kSteepToeAngle && FHemb2) return FHemb2->TestValue();
    return FHemb->TestValue();
}

double TBasePanelizer::RequiredEmbedment(double ratio, double minDepth, double base, double top) const {
    // The ratio counts only when Hemb's criteria has measure type mcnop; otherwise, or with no
    // criteria, minDepth alone is returned. Example: base 100, top 106, ratio 0.1 and minDepth 0.5
    // give 0.6.
    const bool plainRatio = FHemb->Criteria() && FHemb->Criteria()->MeasureType() == mcnop;
    if (plainRatio) return std::max(minDepth, (top - base) * ratio);
    return minDepth;
}

bool TBasePanelizer::CheckPanelizeInput() {
    const TWallSRWUnit* unit = Unit();
    // The checks run in order and only the first failure is reported; a NaN size fails
    // PositiveLength.
    if (!unit || !PositiveLength(unit->Height()) || !PositiveLength(unit->Width())) {
        FErrorMsg = kNoUnitText;
        return false;
    }
    const auto& stations = FWall->Stations();
    if (stations.size() < 2) {
        FErrorMsg = "Panelize: At least two stations must be defined";
        return false;
    }
    for (std::size_t i = 1; i < stations.size(); ++i) {
        // Written so that a position that is not a number fails too.
        if (!(stations[i]->Origin() - stations[i - 1]->Origin() > kLengthTolerance)) {
            FErrorMsg = "Panelize: Station positions must increase along the wall";
            return false;
        }
    }
    // Crest and toe values count only where the wall uses them; a value
    // left over in an unused input stops nothing.
    const bool crest = FWall->UseStationCrestInput();
    const bool toe = FWall->UseStationToeInput();
    for (const auto& st : stations) {
        // UnresolvedStationMeasure is compared exactly, as a marker value, before the finiteness
        // test.
        const bool unresolved = st->Top() == UnresolvedStationMeasure || st->Bottom() == UnresolvedStationMeasure;
        const bool finite = std::isfinite(st->Origin()) && std::isfinite(st->Top()) && std::isfinite(st->Bottom()) &&
                            (!crest || (std::isfinite(st->CrestElev()) && std::isfinite(st->CrestOfs()))) &&
                            (!toe || (std::isfinite(st->ToeElev()) && std::isfinite(st->ToeOfs())));
        if (unresolved || !finite) {
            FErrorMsg = "Stations have unresolved coordinates, please complete first";
            return false;
        }
    }
    // The panels are analysed with this face: one at or past the vertical
    // has no meaning to any engine.
    if (!(std::fabs(unit->Batter()) < kVerticalBatter)) {
        FErrorMsg = "Panelize: Facing unit batter must be between -90 and 90 degrees";
        return false;
    }
    return true;
}

std::size_t TBasePanelizer::LiveCourseCount(const TWallPanel& panel) {
    return static_cast<std::size_t>(std::count_if(panel.Courses().begin(), panel.Courses().end(),
                                                  [](const auto& course) { return !course->Deleted(); }));
}

bool TBasePanelizer::RoomForPanel(const TWall& wall) {
    // The raw list size, with deleted panels included, answers first; live panels are counted only
    // once it has reached the limit.
    if (wall.WallPanels().size() < kMaxWallPanels) return true;
    const auto live = std::count_if(wall.WallPanels().begin(), wall.WallPanels().end(),
                                    [](const auto& panel) { return !panel->Deleted(); });
    if (static_cast<std::size_t>(live) < kMaxWallPanels) return true;
    FErrorMsg = TooManyPanelsText();
    FOverLimit = true;
    return false;
}

bool TBasePanelizer::RoomForCourses(const TWallPanel& panel, std::size_t added) {
    const std::size_t live = LiveCourseCount(panel);
    // live is checked first so that the subtraction cannot wrap, and added is compared with the
    // room left instead of being summed with live, so a huge added cannot overflow.
    if (live <= kMaxPanelCourses && added <= kMaxPanelCourses - live) return true;
    FErrorMsg = TooManyCoursesText();
    FOverLimit = true;
    return false;
}

// Numbers follow list order from 1 at index 0, the bottom course; deleted courses keep their old
// numbers.
void TBasePanelizer::RenumberCourses(TWallPanel& panel) {
    std::int32_t number = 1;
    for (const auto& course : panel.Courses())
        if (!course->Deleted()) course->SetCourse(number++);
}

} // namespace kelto
