/*
 * Cuts a wall into panels and carries out the panel and course edits. Panelize walks the stations
 * in half-unit steps: EvaluateStep works out each step's course-aligned top, full courses down to
 * the lowest bottom grade, embedment courses and short top or bottom courses. A panel keeps taking
 * the next step while that step's top, bottom and crest count match, and FinishPanel then sets the
 * grades and adds any embedment the wider span needs. The cut runs under TPanelRebuild, so a
 * refusal leaves the earlier panels in place. Every edit clears the changed panels' analysis and
 * stability results, and AdjustBaseSteps, Merge and the course edits build on AdjustTop and
 * AdjustBottom.
 */
#include "engines/panelize/panelize.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/support/srw_const.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "engines/engine_numerics.h"

namespace kelto {

namespace {

// Upper slope angle, in degrees, above which FinishPanel flags a panel with kSteepSlope.
constexpr double kSlopeLimit = 34.0;
// Layers and grade coverage closer than this count as level.
constexpr double kGridTolerance = 1e-4;
// Course lines of two panels this close are aligned.
constexpr double kLineTolerance = 0.005;
// A course this close to the short height counts as short.
constexpr double kShortTolerance = 0.001;
// The steps a cut takes along a wall, one per half unit; far beyond any
// wall the panel limit lets through.
constexpr double kMaxHalfUnits = 10.0 * static_cast<double>(kMaxWallPanels);

const char* const kSteepSlope = "Slope Above the Wall Exceeds 34.0 degree Limit\r\nPlease Revise";
const char* const kSingleHalfUnit = "Panelize: Cannot split, panel width already a single 1/2 unit";
const char* const kNotNeighbours = "Panelize: Can only merge a panel with its right-hand neighbour";
const char* const kLeftEdge = "Adjust Left Side: left edge of wall cannot be adjusted";
const char* const kLeftHalfUnit = "Adjust Left Side: this or adjacent panel already only 1/2 unit wide";
const char* const kRightEdge = "Adjust Right Side: right edge of wall cannot be adjusted";
const char* const kRightHalfUnit = "Adjust Right Side: this or adjacent panel already only 1/2 unit wide";
const char* const kCoverTop = "Adjust Top: panel must cover top grade";
const char* const kCoverBottom = "Adjust Bottom: panel must cover bottom grade";
const char* const kTopOrBottomCourse = "Cannot change height of top or bottom course";
const char* const kAlreadyShort = "Course is already short height, cannot be split";
const char* const kNotConsecutive = "Can only merge two consecutive course numbers";
const char* const kBottomCourse = "Cannot merge bottom course";
const char* const kAlreadyFull = "A selected course is already full height, cannot merge";

// Shortest text that reads back as v, independent of the locale; plain
// digits for the sizes a wall has, an exponent only for the extremes.
std::string NumberText(double v) {
    std::array<char, 64> buf{};
    const bool plain = std::fabs(v) >= 1e-4 && std::fabs(v) < 1e15;
    const auto [end, ec] = plain ? std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed)
                                 : std::to_chars(buf.data(), buf.data() + buf.size(), v);
    // A failed conversion yields "?" instead of part of a number.
    return ec == std::errc() ? std::string(buf.data(), end) : std::string("?");
}

// Whole-unit counts stay defined for any input: a quotient that is not a
// number, or beyond what an int holds, must never reach the conversion.
bool CountableQuotient(double length, double unit) {
    // Example: a unit of 0 gives an infinite quotient, so the count is 0; the 1e9 bound stays
    // below the largest 32-bit int.
    const double q = length / unit;
    return std::isfinite(q) && std::fabs(q) < 1e9;
}
int CountFloor(double length, double unit) {
    return CountableQuotient(length, unit) ? WholeUnitsFloor(length, unit) : 0;
}
int CountCeil(double length, double unit) { return CountableQuotient(length, unit) ? WholeUnitsCeil(length, unit) : 0; }

// The short height, 0 for a unit without a usable one.
double ShortOf(const TWallSRWUnit& unit) { return unit.ShortHeight() > 0 ? unit.ShortHeight() : 0.0; }

// List indexes of the courses not marked deleted, bottom first.
std::vector<std::size_t> LiveCourses(const TWallPanel& pnl) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < pnl.Courses().size(); ++i)
        if (!pnl.Courses()[i]->Deleted()) out.push_back(i);
    return out;
}

void ClearResults(TWallPanel& pnl) {
    pnl.ClearAnalysisResults();
    pnl.ClearStabilityResults();
}

// The course each layer sits on, by its number, so that renumbering the
// courses can carry the layers along.
std::map<TLayer*, TCourse*> LayerCourses(const TWallPanel& pnl) {
    std::map<TLayer*, TCourse*> out;
    for (const auto& layer : pnl.Layers()) {
        if (layer->Deleted()) continue;
        for (const auto& course : pnl.Courses()) {
            if (!course->Deleted() && course->Course() == layer->Course()) {
                out.emplace(layer.get(), course.get());
                break;
            }
        }
    }
    return out;
}

void RestoreLayerCourses(const std::map<TLayer*, TCourse*>& owners) {
    for (const auto& [layer, course] : owners) layer->SetCourse(course->Course());
}

// Absolute elevation of course line n: the panel bottom plus ElevationAt(n).
double Line(const TWallPanel& pnl, int n) { return pnl.Bottom() + pnl.ElevationAt(n); }

} // namespace

// One half-unit step of the cut. T and B bound the full courses from the course-aligned top down
// past the grade; Top and Bottom describe the panel after the short top course, the embedment and
// the short bottom courses.
struct TPanelizer::TStep {
    double TMax = 0.0;  // highest top grade
    double BMin = 0.0;  // lowest bottom grade
    double GB = 0.0;    // grade the courses reach down to
    double T = 0.0;     // course-aligned top
    int Count = 0;      // full courses from T down to the grade
    double B = 0.0;     // bottom of those courses
    double Ratio = 0.0; // embedment ratio
    double Depth = 0.0; // required embedment depth
    int Embedded = 0;   // courses added below for the embedment
    double CrestElev = 0.0;
    bool ShortTop = false;
    bool ShortBottom = false;
    bool ExtraShort = false; // one more short course to reach the depth
    double Top = 0.0;        // after the short top course
    double Bottom = 0.0;     // after embedment and the short bottom courses
};

// g is the height to reach: with a poured coping it is the lower of tMax and tLeft less the
// minimum coping depth, otherwise the higher of the two. Whole units are counted down from maxTop
// to g and the base adjustment is added; the top then moves one unit so that it stays at or above
// g, or at or below it for a poured coping. Example: maxTop 10, h 0.5, g 8.2 and no adjustment:
// 3.6 floors to 3, so t is 8.5.
double TPanelizer::CourseAlignedTop(double maxTop, double tMax, double tLeft) const {
    const double h = Unit()->Height();
    const bool poured = FWall->PouredCoping();
    const double g = poured ? std::min(tMax, tLeft) - FWall->MinCopingDepth() : std::max(tMax, tLeft);
    const int n = CountFloor(maxTop - g, h);
    double t = maxTop - n * h + FWall->VerticalBaseAdjust();
    if (!poured && CompareValue(t, g, kLengthTolerance) < 0) t += h;
    if (poured && CompareValue(t, g, kLengthTolerance) > 0) t -= h;
    return t;
}

// Example: t 10, gb 4 and a ratio that is the larger of 0.1 and a 15 percent wall setting, 0.15,
// give 0.9; MinHemb 0.5 and MinEmbedCourses 0.6 leave it at 0.9.
double TPanelizer::RequiredDepth(double toeAngle, double t, double gb, double* ratioOut) const {
    const double ratio = std::max(EmbedmentRatio(toeAngle), FWall->PercentEmbedCourses() / 100.0);
    double d = (t - gb) * ratio;
    if (FMinHemb) d = std::max(d, FMinHemb->TestValue());
    d = std::max(d, FWall->MinEmbedCourses());
    if (ratioOut) *ratioOut = ratio;
    return d;
}

// Panelize keeps apart panels whose tops lie a different whole number of units below the crest.
int TPanelizer::CrestCount(double crestElev, double panelTop) const {
    if (!FWall->UseStationCrestInput()) return 0;
    return std::max(0, CountFloor(crestElev - panelTop, Unit()->Height()));
}

TPanelizer::TStep TPanelizer::EvaluateStep(double maxTop, double left, double right) {
    const TWallSRWUnit& unit = *Unit();
    const double h = unit.Height();
    const double sh = ShortOf(unit);
    TStep s;
    // PanelGradeRange also sets FTopleft and FBotleft, which the next two lines read.
    const TGrades range = PanelGradeRange(left, right);
    s.TMax = range.Top;
    s.BMin = range.Bottom;
    s.T = CourseAlignedTop(maxTop, s.TMax, FTopleft);
    s.GB = std::min(s.BMin, FBotleft);

    // At least one course, even when the top reaches no lower than the grade.
    s.Count = std::max(1, CountCeil(s.T - s.GB, h));
    s.B = s.T - s.Count * h;
    if (FWall->CopingInHeight()) s.B -= unit.CopingHeight();
    // Past the limit the count no longer matters: the cut refuses the panel.
    while (s.B - s.GB > kLengthTolerance && s.Count <= static_cast<int>(kMaxPanelCourses)) {
        s.B -= h;
        ++s.Count;
    }

    const TSlopeAngles angles = SlopeAngles(left, right);
    s.CrestElev = angles.CrestElev;
    s.Depth = RequiredDepth(angles.ToeAngle, s.T, s.GB, &s.Ratio);
    // Depth already covered between GB and B counts toward the embedment. Example: GB 4.0, B 3.8,
    // depth 0.9 and h 0.5 give (0.9 - 0.2) / 0.5 = 1.4, so 2 courses.
    s.Embedded = std::max(0, CountCeil(s.Depth - (s.GB - s.B), h));

    // The top course is short when a short one would still clear TMax. Example: h 0.6, sh 0.3, T
    // 10.0 and TMax 9.6: 9.7 is above 9.6, so Top is 9.7.
    s.ShortTop = sh > 0 && CompareValue(s.T - h + sh, s.TMax, kLengthTolerance) > 0;
    s.Top = s.ShortTop ? s.T - (h - sh) : s.T;
    s.Bottom = s.B - s.Embedded * h;
    // Block units with a short height always start with a short bottom course, which raises the
    // bottom by h - sh; when that leaves the bottom above GB less the depth, one more short course
    // goes below it.
    s.ShortBottom = unit.UnitType() == utBlock && sh > 0;
    if (s.ShortBottom) {
        s.Bottom += h - sh;
        s.ExtraShort = CompareValue(s.GB - s.Depth, s.Bottom, kLengthTolerance) < 0;
        if (s.ExtraShort) s.Bottom -= sh;
    }
    return s;
}

bool TPanelizer::Panelize(TWall& awall) {
    FWall = &awall;
    // Loaded before the checks, because it raises when Hemb is missing and CheckCutInput reads
    // FHemb. CheckPanelizeInput runs first because CheckCutInput relies on the unit and on the
    // first and last stations.
    LoadEmbedFactors();
    if (!CheckPanelizeInput() || !CheckCutInput()) return false;

    const TWallSRWUnit& unit = *Unit();
    const double h = unit.Height();
    const double sh = ShortOf(unit);
    const double half = unit.Width() / 2;
    const auto& stations = awall.Stations();

    FOverLimit = false;
    // From here, every return before Commit gives the wall back its earlier panels.
    TPanelRebuild rebuild(awall);

    double maxTop = 0.0;
    for (const auto& st : stations)
        if (CompareValue(st->Top(), maxTop, kLengthTolerance) > 0) maxTop = st->Top();
    if (awall.PouredCoping()) maxTop -= awall.MinCopingDepth();

    const double first = stations.First()->Origin();
    const double last = stations.Last()->Origin();
    // Example: first 0, last 10, half 0.6: panels start at edges up to 9.6, and a panel may grow
    // through the step that ends at 10.2, past the last station, since 10.2 is below 10.6.
    const double stepLimit = last + half - kLengthTolerance;
    // Edges are counted in half units from the first station, so that a long
    // wall does not gather the rounding of thousands of additions.
    const auto edge = [first, half](long k) { return first + static_cast<double>(k) * half; };

    bool result = true;
    long k = 0;
    while (edge(k) < last - kLengthTolerance) {
        if (!RoomForPanel(awall)) return false;
        TWallPanel& pnl = *awall.AddPanel();
        const double x = edge(k);
        double xr = edge(k + 1);
        pnl.SetLeftSide(x);
        pnl.SetRightSide(xr);
        pnl.SetBottomLeftBase(StationGradesAt(x).Bottom);
        pnl.SetBottomRightBase(StationGradesAt(xr).Bottom);

        const TStep s = EvaluateStep(maxTop, x, xr);
        // Counted before a course object is made: a count in the millions
        // must be refused, not built.
        const auto courses = [](int n) { return n > 0 ? static_cast<std::size_t>(n) : std::size_t{0}; };
        if (!RoomForCourses(pnl, courses(s.Count) + courses(s.Embedded) + (s.ShortBottom && s.ExtraShort ? 1 : 0)))
            return false;
        pnl.SetTop(s.T);
        pnl.SetBottom(s.B);
        pnl.SetTotalCourses(s.Count);
        // Index i is the end of the list here, so full courses go on bottom first.
        for (int i = 0; i < s.Count; ++i) pnl.AddCourse(i)->SetHeight(h);

        // A short top course replaces the top full one, lowering the top by h - sh.
        if (s.ShortTop) {
            pnl.SetTop(s.T - (h - sh));
            pnl.Courses().Last()->SetHeight(sh);
        }

        pnl.SetBottom(pnl.Bottom() - s.Embedded * h);
        pnl.SetEmbeddedCourses(s.Embedded);
        pnl.SetTotalCourses(pnl.TotalCourses() + s.Embedded);
        // Embedded courses go in at index 0, below the full courses.
        for (int i = 0; i < s.Embedded; ++i) pnl.AddCourse(0)->SetHeight(h);
        // Without MinHemb the stored percentage is a flat 10.
        pnl.SetPercentEmbedCourses(FMinHemb ? s.Ratio * 100 : 10.0);

        if (s.ShortBottom) {
            pnl.SetBottom(pnl.Bottom() + (h - sh));
            pnl.Courses().First()->SetHeight(sh);
            // The extra short course counts as embedded.
            if (s.ExtraShort) {
                pnl.AddCourse(0)->SetHeight(sh);
                pnl.SetTotalCourses(pnl.TotalCourses() + 1);
                pnl.SetEmbeddedCourses(pnl.EmbeddedCourses() + 1);
                pnl.SetBottom(pnl.Bottom() - sh);
            }
        }
        // Numbering waits until all insertions are done, so the numbers run from 1 at the bottom.
        RenumberCourses(pnl);
        const int c0 = CrestCount(s.CrestElev, pnl.Top());

        ++k;
        // The next step joins when its Top and Bottom match this panel's and the crest lies the
        // same whole number of units above the top; the first step that differs ends the panel.
        while (xr < stepLimit) {
            const double nx = xr;
            const double nxr = edge(k + 1);
            const TStep next = EvaluateStep(maxTop, nx, nxr);
            const bool joins = SameValue(next.Top, pnl.Top()) && SameValue(next.Bottom, pnl.Bottom()) &&
                               CrestCount(next.CrestElev, pnl.Top()) == c0 && nxr < stepLimit;
            if (!joins) break;
            xr = nxr;
            ++k;
            pnl.SetRightSide(xr);
            // FinishPanel replaces this base with the right-end bottom grade.
            pnl.SetBottomRightBase(next.BMin);
        }
        // A steep slope marks the cut false but cutting goes on; a limit refusal ends it, and
        // TPanelRebuild restores the earlier panels.
        if (!FinishPanel(pnl, maxTop)) result = false;
        if (FOverLimit) return false;
    }

    // AdjustBaseSteps can reach the course limit through AdjustBottom or Merge, which set
    // FOverLimit.
    if (unit.UnitType() == utBlock && awall.BaseStepCourses() >= 2) AdjustBaseSteps(awall);
    if (FOverLimit) {
        FErrorMsg = TooManyCoursesText();
        return false;
    }
    rebuild.Commit();
    return result;
}

bool TPanelizer::CheckCutInput() {
    const TWallSRWUnit& unit = *Unit();
    const TWall& wall = *FWall;
    const auto refuse = [this](const std::string& text) {
        FErrorMsg = text;
        return false;
    };
    const auto notNumber = [&refuse](const std::string& what) {
        return refuse("Panelize: " + what + " is not a number");
    };
    // Each value is named in its refusal; Hemb2 is checked only where EmbedmentRatio can use it.
    if (!std::isfinite(unit.ShortHeight())) return notNumber("Facing unit short height");
    if (!std::isfinite(unit.CopingHeight())) return notNumber("Facing unit coping height");
    if (!std::isfinite(wall.VerticalBaseAdjust())) return notNumber("Vertical base adjustment");
    if (wall.PouredCoping() && !std::isfinite(wall.MinCopingDepth())) return notNumber("Minimum coping depth");
    if (!std::isfinite(wall.MinEmbedCourses())) return notNumber("Minimum embedment depth");
    if (!std::isfinite(wall.PercentEmbedCourses())) return notNumber("Embedment percentage");
    const bool hemb2 = FHemb2 && wall.UseStationToeInput();
    if (!std::isfinite(FHemb->TestValue())) return notNumber("Criteria Hemb");
    if (FMinHemb && !std::isfinite(FMinHemb->TestValue())) return notNumber("Criteria MinHemb");
    if (hemb2 && !std::isfinite(FHemb2->TestValue())) return notNumber("Criteria Hemb2");
    if (unit.UnitType() == utBlock && wall.BaseStepCourses() > static_cast<double>(kMaxPanelCourses))
        return refuse("Panelize: Base step courses must be at most " + std::to_string(kMaxPanelCourses));

    const double half = unit.Width() / 2;
    const double length = wall.Stations().Last()->Origin() - wall.Stations().First()->Origin();
    // Each half unit is one step of the cut, whether or not it starts a panel.
    if (!(length / half <= kMaxHalfUnits))
        return refuse("Panelize: A wall length of " + NumberText(length) + " is more than " +
                      NumberText(kMaxHalfUnits) + " half units of width " + NumberText(half));
    return true;
}

bool TPanelizer::FinishPanel(TWallPanel& pnl, double maxTop) {
    const TWallSRWUnit& unit = *Unit();
    const double h = unit.Height();
    // A coping not counted in the height sits on top of the courses.
    if (!FWall->CopingInHeight()) pnl.SetTop(pnl.Top() + unit.CopingHeight());
    // Half-unit count of the final span, rounded down.
    pnl.SetHalfUnitWidth(CountFloor(pnl.RightSide() - pnl.LeftSide(), unit.Width() / 2));
    if (FMinHemb) pnl.SetMinEmbedCourses(FMinHemb->TestValue());

    const TGrades range = PanelGradeRange(pnl.LeftSide(), pnl.RightSide());
    pnl.SetTopGrade(range.Top);
    pnl.SetBottomGrade(range.Bottom);
    pnl.SetTopLeftGrade(FTopleft);
    pnl.SetTopRightGrade(FTopright);
    pnl.SetBottomLeftBase(FBotleft);
    pnl.SetBottomRightBase(FBotright);

    // The embedment once more over the whole panel: a panel that grew over
    // lower grades may need more courses than its first step did.
    const TSlopeAngles angles = SlopeAngles(pnl.LeftSide(), pnl.RightSide());
    const double t = CourseAlignedTop(maxTop, range.Top, FTopleft);
    const double gb = std::min(range.Bottom, FBotleft);
    double ratio = 0.0;
    const double d = RequiredDepth(angles.ToeAngle, t, gb, &ratio);
    // As in EvaluateStep, depth already below the grade counts toward the embedment; e can only
    // add courses.
    const int e = std::max(0, CountCeil(d - (gb - pnl.Bottom()), h));
    if (e > 0 && !RoomForCourses(pnl, static_cast<std::size_t>(e))) return false;
    if (e > 0) {
        pnl.SetBottom(pnl.Bottom() - e * h);
        for (int i = 0; i < e; ++i) pnl.AddCourse(0)->SetHeight(h);
        RenumberCourses(pnl);
        pnl.SetEmbeddedCourses(pnl.EmbeddedCourses() + e);
        pnl.SetTotalCourses(pnl.TotalCourses() + e);
    }
    pnl.SetPercentEmbedCourses(FMinHemb ? ratio * 100 : 10.0);

    bool ok = true;
    if (FWall->UseStationCrestInput()) {
        pnl.SetUpperSlopeAngle(angles.UpperAngle);
        pnl.SetUpperSlopeCrest(angles.CrestOfs);
        // The panel keeps its cut; the message and false tell Panelize to report it.
        if (pnl.UpperSlopeAngle() > kSlopeLimit) {
            FErrorMsg = kSteepSlope;
            ok = false;
        }
    }
    if (FWall->UseStationToeInput()) {
        pnl.SetToeElev(angles.ToeElev);
        pnl.SetToeOfs(angles.ToeOfs);
        pnl.SetToeAngle(angles.ToeAngle);
    }
    return ok;
}

void TPanelizer::AdjustBaseSteps(TWall& wall) {
    FWall = &wall;
    const TWallSRWUnit* unit = Unit();
    if (!unit || !PositiveLength(unit->Height())) return;
    const double h = unit->Height();
    const double steps = wall.BaseStepCourses();
    auto& panels = wall.WallPanels();

    // Pairs are taken left to right, so a panel lowered here is the left one in the next
    // comparison. A step down of i courses gets steps - i AdjustBottom calls, and a step up of i
    // courses, when i is below the rule, gets i calls. Example with h 0.6 and steps 2: prev bottom
    // 5.0 and cur 4.4 give one call; cur 5.6 also gives one call.
    for (std::size_t k = 1; k < panels.size(); ++k) {
        const TWallPanel& prev = *panels[k - 1];
        TWallPanel* cur = panels[k];
        const int cmp = CompareValue(prev.Bottom(), cur->Bottom(), kLengthTolerance);
        if (cmp > 0) {
            // A step down shallower than the rule is deepened.
            for (double i = Round((prev.Bottom() - cur->Bottom()) / h); i < steps; i += 1)
                if (!AdjustBottom(wall, cur, vaDown)) break;
        } else if (cmp < 0) {
            // A step up shallower than the rule is removed.
            const double i = Round((cur->Bottom() - prev.Bottom()) / h);
            if (i < steps)
                for (double n = 0; n < i; n += 1)
                    if (!AdjustBottom(wall, cur, vaDown)) break;
        }
    }

    // Every merge removes a panel, so the search ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t k = 1; k < panels.size(); ++k) {
            TWallPanel* a = panels[k - 1];
            TWallPanel* b = panels[k];
            if (CompareValue(a->Top(), b->Top(), kLengthTolerance) == 0 &&
                CompareValue(a->Bottom(), b->Bottom(), kLengthTolerance) == 0) {
                // A refused merge also ends the search, so a later matching pair stays apart.
                merged = Merge(wall, a, b);
                break;
            }
        }
    }
}

bool TPanelizer::SetEmbeddedCourses(TWall& awall, TWallPanel* pnl, double mincourses, double pccourses) {
    FWall = &awall;
    if (!pnl) return false;
    LoadEmbedFactors();
    const TWallSRWUnit* unit = Unit();
    if (!unit || !PositiveLength(unit->Height())) {
        FErrorMsg = kNoUnitText;
        return false;
    }
    const double h = unit->Height();
    const double a = EmbedmentRatio(SlopeAngles(pnl->LeftSide(), pnl->RightSide()).ToeAngle);
    bool result = true;

    // Only with a plain-ratio Hemb does the entered percentage count; the larger of it and the
    // criterion is stored, and false reports that the criterion overrode the entry. Example: 8
    // entered against a ratio of 0.1 stores 10.
    const bool plainRatio = FHemb->Criteria() && FHemb->Criteria()->MeasureType() == mcnop;
    const double percent = plainRatio ? std::max(pccourses, a * 100) : pnl->PercentEmbedCourses();
    if (plainRatio && CompareValue(a, pccourses / 100, kLengthTolerance) > 0) result = false;

    // Without "MinHemb" the depth is held against the Hemb value as it stands.
    const double c = FMinHemb ? FromDisplayUnits(mcmm, mincourses) : FromDisplayUnits(mcmeter, mincourses);
    const double test = FMinHemb ? FMinHemb->TestValue() : FHemb->TestValue();
    const double minimum = std::max(test, c);
    if (CompareValue(test, c, kLengthTolerance) > 0) result = false;

    const double base = std::min(pnl->BottomLeftBase(), pnl->BottomRightBase());
    const double d = RequiredEmbedment(percent / 100, minimum, base, pnl->Top());
    const double target = base - d;
    // A mistyped depth would add a course object per unit height until memory
    // runs out: refuse it before the panel changes.
    if (std::isfinite(target) && std::isfinite(pnl->Bottom()) &&
        !((pnl->Bottom() - target) / h + static_cast<double>(LiveCourseCount(*pnl)) <=
          static_cast<double>(kMaxPanelCourses))) {
        FErrorMsg = TooManyCoursesText();
        return false;
    }
    if (plainRatio) pnl->SetPercentEmbedCourses(percent);
    pnl->SetMinEmbedCourses(minimum);
    // A non-finite target stores the settings but leaves the courses as they are.
    if (!std::isfinite(target) || !std::isfinite(pnl->Bottom())) return result;

    // The course list follows the bottom without touching the results, which
    // AddCourse would clear.
    bool changed = false;
    // The bottom moves in whole units and ends at the highest step not above the target. Example:
    // bottom 0, target 1.3 and h 0.5: raised to 1.5, then lowered to 1.0. Raising marks the lowest
    // live course deleted instead of removing it.
    while (pnl->Bottom() < target - kLengthTolerance) {
        pnl->SetTotalCourses(pnl->TotalCourses() - 1);
        pnl->SetBottom(pnl->Bottom() + h);
        const auto live = LiveCourses(*pnl);
        if (!live.empty()) pnl->Courses()[live.front()]->SetDeleted(true);
        changed = true;
    }
    while (pnl->Bottom() > target + kLengthTolerance) {
        pnl->SetTotalCourses(pnl->TotalCourses() + 1);
        pnl->SetBottom(pnl->Bottom() - h);
        pnl->Courses().Insert(0, std::make_unique<TCourse>(pnl))->SetHeight(h);
        changed = true;
    }
    if (changed) RenumberCourses(*pnl);
    return result;
}

bool TPanelizer::Split(TWall& awall, TWallPanel* pnl) {
    FWall = &awall;
    const TWallSRWUnit* unit = Unit();
    if (!pnl || !unit || awall.WallPanels().IndexOf(pnl) < 0) return false;
    // Example: 5 half units split into 3 on the left and 2 in the new right panel.
    if (pnl->HalfUnitWidth() < 2) {
        FErrorMsg = kSingleHalfUnit;
        return false;
    }
    if (!RoomForPanel(awall)) return false;
    TWallPanel& np = *awall.InsertPanelAfter(pnl);
    const std::int32_t right = pnl->HalfUnitWidth() / 2;
    np.SetHalfUnitWidth(right);
    pnl->SetHalfUnitWidth(pnl->HalfUnitWidth() - right);

    np.SetTotalCourses(pnl->TotalCourses());
    np.SetEmbeddedCourses(pnl->EmbeddedCourses());
    np.SetMinEmbedCourses(pnl->MinEmbedCourses());
    np.SetPercentEmbedCourses(pnl->PercentEmbedCourses());
    np.SetTop(pnl->Top());
    np.SetBottom(pnl->Bottom());
    np.SetRightSide(pnl->RightSide());
    np.SetUniformGeoLength(pnl->UniformGeoLength());
    int at = 0;
    // The new panel copies the live courses' heights in order, bottom first.
    for (const auto& course : pnl->Courses()) {
        if (course->Deleted()) continue;
        np.AddCourse(at++)->SetHeight(course->Height());
    }

    // The left panel's right edge follows from its new half-unit count and the new panel starts
    // there; the shared edge takes one base grade for both panels.
    pnl->SetRightSide(pnl->LeftSide() + unit->Width() / 2 * pnl->HalfUnitWidth());
    np.SetLeftSide(pnl->RightSide());
    np.SetBottomLeftBase(StationGradesAt(np.LeftSide()).Bottom);
    np.SetBottomRightBase(StationGradesAt(np.RightSide()).Bottom);
    pnl->SetBottomRightBase(np.BottomLeftBase());
    ClearResults(*pnl);
    return true;
}

bool TPanelizer::Merge(TWall& awall, TWallPanel* pnl1, TWallPanel* pnl2) {
    FWall = &awall;
    if (!pnl1 || !pnl2) return false;
    auto& panels = awall.WallPanels();
    const int i1 = panels.IndexOf(pnl1);
    if (i1 < 0 || panels.IndexOf(pnl2) != i1 + 1) {
        FErrorMsg = kNotNeighbours;
        return false;
    }
    const TWallSRWUnit* unit = Unit();
    if (!unit || !PositiveLength(unit->Height())) return false;
    // The courses the first panel takes on to reach the second one's top and
    // bottom, at most one more each way than whole units cover.
    const auto reach = [h = unit->Height()](double gap) {
        // Example: a gap of 1.3 with h 0.5 gives 3 + 1 = 4 courses; the 1e9 cap keeps the
        // conversion defined.
        return gap > kLengthTolerance ? static_cast<std::size_t>(std::min(std::ceil(gap / h), 1e9)) + 1 : 0u;
    };
    // Checked before either loop, so a refusal leaves both panels untouched.
    if (!RoomForCourses(*pnl1, reach(pnl2->Top() - pnl1->Top()) + reach(pnl1->Bottom() - pnl2->Bottom()))) return false;

    // Each call must move the edge; one that cannot ends the loop.
    while (pnl1->Top() < pnl2->Top() - kLengthTolerance) {
        const double before = pnl1->Top();
        if (!AdjustTop(awall, pnl1, vaUp) || !(pnl1->Top() > before)) break;
    }
    while (pnl1->Bottom() > pnl2->Bottom() + kLengthTolerance) {
        const double before = pnl1->Bottom();
        if (!AdjustBottom(awall, pnl1, vaDown) || !(pnl1->Bottom() < before)) break;
    }

    pnl1->SetRightSide(pnl2->RightSide());
    pnl1->SetHalfUnitWidth(pnl1->HalfUnitWidth() + pnl2->HalfUnitWidth());
    pnl1->SetMinEmbedCourses(std::max(pnl1->MinEmbedCourses(), pnl2->MinEmbedCourses()));
    pnl1->SetPercentEmbedCourses(std::max(pnl1->PercentEmbedCourses(), pnl2->PercentEmbedCourses()));
    pnl1->SetBottomRightBase(pnl2->BottomRightBase());
    ClearResults(*pnl1);

    // The stored rows go the way ClearPanels removes a panel; a panel never
    // stored costs no database work.
    if (pnl2->InDB()) {
        TTransaction transaction(*IOMgr);
        pnl2->ClearLayers();
        pnl2->ClearCourses();
        pnl2->SetDeleted(true);
        pnl2->Save();
        transaction.Commit();
    }
    panels.Remove(pnl2);
    return true;
}

bool TPanelizer::AdjustLeftSide(TWall& awall, TWallPanel* pnl, HorzAdjust dir) {
    FWall = &awall;
    const TWallSRWUnit* unit = Unit();
    auto& panels = awall.WallPanels();
    const int at = pnl ? panels.IndexOf(pnl) : -1;
    if (at < 0 || !unit) return false;
    if (at == 0) {
        FErrorMsg = kLeftEdge;
        return false;
    }
    TWallPanel& nb = *panels[static_cast<std::size_t>(at) - 1];
    // The panel that would shrink must keep at least one half unit.
    if ((dir == haRight && pnl->HalfUnitWidth() < 2) || (dir == haLeft && nb.HalfUnitWidth() < 2)) {
        FErrorMsg = kLeftHalfUnit;
        return false;
    }
    // haLeft widens pnl leftward by a half unit and narrows its left neighbour, and haRight does
    // the reverse. Example: widths 3 and 4 with haLeft become 4 and 3, and the shared edge moves
    // half a unit left.
    const int s = dir == haLeft ? 1 : -1;
    const double half = unit->Width() / 2;
    pnl->SetHalfUnitWidth(pnl->HalfUnitWidth() + s);
    pnl->SetLeftSide(pnl->LeftSide() - s * half);
    nb.SetHalfUnitWidth(nb.HalfUnitWidth() - s);
    nb.SetRightSide(nb.RightSide() - s * half);
    ClearResults(*pnl);
    ClearResults(nb);
    return true;
}

bool TPanelizer::AdjustRightSide(TWall& awall, TWallPanel* pnl, HorzAdjust dir) {
    FWall = &awall;
    const TWallSRWUnit* unit = Unit();
    auto& panels = awall.WallPanels();
    const int at = pnl ? panels.IndexOf(pnl) : -1;
    if (at < 0 || !unit) return false;
    if (static_cast<std::size_t>(at) + 1 == panels.size()) {
        FErrorMsg = kRightEdge;
        return false;
    }
    TWallPanel& nb = *panels[static_cast<std::size_t>(at) + 1];
    if ((dir == haRight && nb.HalfUnitWidth() < 2) || (dir == haLeft && pnl->HalfUnitWidth() < 2)) {
        FErrorMsg = kRightHalfUnit;
        return false;
    }
    // haLeft narrows pnl and widens its right neighbour, moving the shared edge half a unit left;
    // haRight moves it right.
    const int s = dir == haLeft ? 1 : -1;
    const double half = unit->Width() / 2;
    pnl->SetHalfUnitWidth(pnl->HalfUnitWidth() - s);
    pnl->SetRightSide(pnl->RightSide() - s * half);
    nb.SetHalfUnitWidth(nb.HalfUnitWidth() + s);
    nb.SetLeftSide(nb.LeftSide() - s * half);
    ClearResults(*pnl);
    ClearResults(nb);
    return true;
}

bool TPanelizer::AdjustTop(TWall& awall, TWallPanel* pnl, VertAdjust dir) {
    FWall = &awall;
    const TWallSRWUnit* unit = Unit();
    if (!pnl || !unit) return false;
    const double h = unit->Height();
    const double sh = ShortOf(*unit);
    // Unlike AdjustBottom, the short height sets the step for every unit type.
    const double step = sh > 0 ? sh : h;
    const auto live = LiveCourses(*pnl);

    if (dir == vaDown) {
        const TGrades range = PanelGradeRange(pnl->LeftSide(), pnl->RightSide());
        // Lowering needs at least two courses, and the top less one step must not fall below the
        // highest top grade.
        if (pnl->TotalCourses() < 2 || pnl->Top() - step < range.Top - kGridTolerance) {
            FErrorMsg = kCoverTop;
            return false;
        }
        if (live.empty()) return false;
        TCourse& top = *pnl->Courses()[live.back()];
        // Example with h 0.6 and sh 0.2: a full top course that is lowered becomes short and the
        // top drops 0.4; lowered again, the course goes and the top drops 0.2.
        if (sh > 0 && top.Height() != sh) {
            top.SetHeight(sh);
            pnl->SetTop(pnl->Top() - (h - sh));
        } else {
            pnl->SetTop(pnl->Top() - top.Height());
            pnl->SetTotalCourses(pnl->TotalCourses() - 1);
            top.SetDeleted(true);
        }
    } else {
        if (live.empty()) return false;
        TCourse& top = *pnl->Courses()[live.back()];
        // Raising adds a step-high course over a full top course, or makes a short top course
        // full; the grades do not limit raising.
        if (top.Height() == h) {
            if (!RoomForCourses(*pnl, 1)) return false;
            pnl->SetTop(pnl->Top() + step);
            pnl->AddCourse(static_cast<int>(pnl->Courses().size()))->SetHeight(step);
            pnl->SetTotalCourses(pnl->TotalCourses() + 1);
            RenumberCourses(*pnl);
        } else {
            top.SetHeight(h);
            pnl->SetTop(pnl->Top() + (h - sh));
        }
    }
    ClearResults(*pnl);
    return true;
}

bool TPanelizer::AdjustBottom(TWall& awall, TWallPanel* pnl, VertAdjust dir) {
    FWall = &awall;
    const TWallSRWUnit* unit = Unit();
    if (!pnl || !unit) return false;
    const double h = unit->Height();
    const double sh = ShortOf(*unit);
    // Only blocks step by the short height at the bottom.
    const double step = unit->UnitType() == utBlock && sh > 0 ? sh : h;
    const auto live = LiveCourses(*pnl);

    if (dir == vaUp) {
        const double base = std::min(pnl->BottomLeftBase(), pnl->BottomRightBase());
        if (pnl->TotalCourses() < 2 || pnl->Bottom() + step > base + kGridTolerance) {
            FErrorMsg = kCoverBottom;
            return false;
        }
    }
    if (live.empty()) return false;
    // The course changed is the second live one from the bottom when there are two or more,
    // otherwise the only one.
    TCourse& course = *pnl->Courses()[live.size() >= 2 ? live[1] : live[0]];

    if (dir == vaUp) {
        // With no short height, every raise deletes that course. Example with h 0.6 and sh 0.2: a
        // full course that is raised becomes short and the bottom rises 0.4; raised again, it is
        // deleted and the bottom rises 0.2.
        if (course.Height() == sh || sh == 0) {
            pnl->SetBottom(pnl->Bottom() + course.Height());
            pnl->SetTotalCourses(pnl->TotalCourses() - 1);
            course.SetDeleted(true);
            RenumberCourses(*pnl);
        } else {
            course.SetHeight(sh);
            pnl->SetBottom(pnl->Bottom() + (h - sh));
        }
    } else {
        // Lowering adds a step-high course at the bottom over a full course, or makes a short one
        // full.
        if (course.Height() == h) {
            if (!RoomForCourses(*pnl, 1)) return false;
            pnl->SetBottom(pnl->Bottom() - step);
            pnl->SetTotalCourses(pnl->TotalCourses() + 1);
            pnl->AddCourse(0)->SetHeight(step);
            RenumberCourses(*pnl);
        } else {
            course.SetHeight(h);
            pnl->SetBottom(pnl->Bottom() - (h - sh));
        }
    }
    ClearResults(*pnl);
    return true;
}

void TPanelizer::ToggleCourseHeight(TWall& awall, TWallPanel* pnl, int acourse) {
    FWall = &awall;
    const TWallSRWUnit* unit = Unit();
    if (!pnl || !unit) return;
    const double h = unit->Height();
    const double sh = ShortOf(*unit);
    // Only blocks with a short height can change a course; any other call is ignored.
    if (!(sh > 0) || unit->UnitType() != utBlock) return;
    const bool inList = acourse >= 0 && static_cast<std::size_t>(acourse) < pnl->Courses().size();
    // acourse must be at least 1 and at most TotalCourses - 2, so the bottom and top courses are
    // refused, as are indexes past 255.
    if (!inList || acourse < 1 || acourse > pnl->TotalCourses() - 2 || acourse > 255)
        throw TKeltoWarning(kTopOrBottomCourse);

    TCourse& course = *pnl->Courses()[static_cast<std::size_t>(acourse)];
    // A course made short lowers the top, which may take one more course.
    if (course.Height() != sh && !RoomForCourses(*pnl, 1)) throw TKeltoWarning(FErrorMsg);
    // The layer on top of this course is found before its height changes, then moved to the
    // course's new top line.
    TLayer* layer = FindGrid(pnl, pnl->ElevationAt(acourse + 1));
    // Making the course short lowers the top and AdjustTop up restores the height; making it full
    // raises the top and AdjustTop down trims it.
    if (course.Height() != sh) {
        course.SetHeight(sh);
        pnl->SetTop(pnl->Top() - (h - sh));
        AdjustTop(awall, pnl, vaUp);
    } else {
        course.SetHeight(h);
        pnl->SetTop(pnl->Top() + (h - sh));
        AdjustTop(awall, pnl, vaDown);
    }
    if (layer) layer->SetElevation(pnl->ElevationAt(acourse + 1));
    ClearResults(*pnl);
}

void TPanelizer::SplitCourse(TWall& awall, TWallPanel* apnl, int acourse) {
    FWall = &awall;
    const TWallSRWUnit* unit = Unit();
    if (!apnl || !unit) return;
    const double h = unit->Height();
    const double sh = ShortOf(*unit);
    if (unit->UnitType() != utBlock || !(sh > 0)) return;
    if (acourse < 0 || static_cast<std::size_t>(acourse) >= apnl->Courses().size())
        throw TKeltoWarning(kTopOrBottomCourse);
    TCourse* old = apnl->Courses()[static_cast<std::size_t>(acourse)];
    if (CompareValue(old->Height(), sh, kLineTolerance) == 0) throw TKeltoWarning(kAlreadyShort);
    // The split course, and perhaps one more at the top.
    if (!RoomForCourses(*apnl, 2)) throw TKeltoWarning(FErrorMsg);

    // Layer owners are read before the insert so that renumbering cannot move other layers to the
    // wrong course.
    TLayer* layer = FindGrid(apnl, apnl->ElevationAt(acourse + 1));
    auto owners = LayerCourses(*apnl);
    // The new short course goes in below the old one, so the layer that sat on the old course's
    // top moves down to the line between the two and belongs to the new course.
    TCourse* added = apnl->AddCourse(acourse);
    added->SetHeight(sh);
    old->SetHeight(sh);
    if (layer) {
        layer->SetElevation(apnl->ElevationAt(acourse + 1));
        owners[layer] = added;
    }
    apnl->SetTotalCourses(apnl->TotalCourses() + 1);
    RenumberCourses(*apnl);
    RestoreLayerCourses(owners);
    // The top changes by 2 sh - h; for example, h 0.6 and sh 0.2 lower it by 0.2 before AdjustTop
    // moves it one step toward the top grade.
    apnl->SetTop(apnl->Top() - h + 2 * sh);
    const TGrades range = PanelGradeRange(apnl->LeftSide(), apnl->RightSide());
    AdjustTop(awall, apnl, apnl->Top() >= range.Top ? vaDown : vaUp);
    ClearResults(*apnl);
}

void TPanelizer::MergeCourses(TWall& awall, TWallPanel* apnl, int acourse1, int acourse2) {
    FWall = &awall;
    const TWallSRWUnit* unit = Unit();
    if (!apnl || !unit) return;
    const double h = unit->Height();
    const double sh = ShortOf(*unit);
    if (unit->UnitType() != utBlock) return;
    const auto inList = [&](int i) { return i >= 0 && static_cast<std::size_t>(i) < apnl->Courses().size(); };
    if (!inList(acourse1) || !inList(acourse2) || std::abs(acourse1 - acourse2) != 1)
        throw TKeltoWarning(kNotConsecutive);
    // The bottom course, index 0, cannot take part.
    if (acourse1 == 0 || acourse2 == 0) throw TKeltoWarning(kBottomCourse);
    TCourse* c1 = apnl->Courses()[static_cast<std::size_t>(acourse1)];
    TCourse* c2 = apnl->Courses()[static_cast<std::size_t>(acourse2)];
    // Both courses must differ from the full height by more than 0.005.
    if (!(std::fabs(c1->Height() - h) > kLineTolerance && std::fabs(c2->Height() - h) > kLineTolerance))
        throw TKeltoWarning(kAlreadyFull);

    // The layers on top of each course are found before the change; the one on c2 is deleted and
    // the one on c1 moves to the line ElevationAt gives for c1 afterwards.
    TLayer* layer1 = FindGrid(apnl, apnl->ElevationAt(acourse1 + 1));
    TLayer* layer2 = FindGrid(apnl, apnl->ElevationAt(acourse2 + 1));
    auto owners = LayerCourses(*apnl);
    c1->SetHeight(h);
    c2->SetDeleted(true);
    if (layer1) layer1->SetElevation(apnl->ElevationAt(acourse1 + 1));
    if (layer2 && layer2 != layer1) {
        layer2->SetDeleted(true);
        owners.erase(layer2);
    }
    // Layers that sat on the course that went now sit on the merged one.
    for (auto& [layer, course] : owners)
        if (course == c2) course = c1;
    if (layer1) owners[layer1] = c1;
    apnl->SetTotalCourses(apnl->TotalCourses() - 1);
    RenumberCourses(*apnl);
    RestoreLayerCourses(owners);
    // Two short courses become one full one: with h 0.6 and sh 0.2 the top rises by 0.2.
    apnl->SetTop(apnl->Top() + h - 2 * sh);
    const TGrades range = PanelGradeRange(apnl->LeftSide(), apnl->RightSide());
    AdjustTop(awall, apnl, apnl->Top() >= range.Top ? vaDown : vaUp);
    ClearResults(*apnl);
}

bool TPanelizer::CopyPanel(TWall& awall, TWallPanel* afrom, TWallPanel* ato) {
    FWall = &awall;
    if (!afrom || !ato) return false;
    // Copying a panel onto itself would first delete the layers it copies.
    if (afrom == ato) return true;
    const TWallSRWUnit* unit = Unit();
    if (!unit) return false;
    const double sh = ShortOf(*unit);
    const bool block = unit->UnitType() == utBlock;

    // When the wall groups grids automatically, its groups are cleared before the copy.
    if (awall.AutoGroup()) awall.ClearGridGroups();
    ato->ClearLayers();

    const int nf = static_cast<int>(afrom->Courses().size());
    const int nt = static_cast<int>(ato->Courses().size());
    // For blocks with a short height and panels whose course ranges overlap, ato's course heights
    // are first toggled course by course, upward from matching lines, to match afrom's, so that
    // their course lines meet.
    if (block && sh > 0 && nt > 2 && nf > 0) {
        const auto above = [](double a, double b) { return a > b && !SameValue(a, b); };
        const bool overlap = above(Line(*afrom, nf - 1), Line(*ato, 1)) && above(Line(*ato, nt - 1), Line(*afrom, 1));
        if (overlap) {
            const auto atOrAbove = [](double a, double b) { return CompareValue(a, b, kLineTolerance) >= 0; };
            int k = 1;
            while (k < nt && !(std::fabs(ato->CourseHeight(k) - sh) > kShortTolerance)) ++k;
            while (k < nt && !atOrAbove(Line(*ato, k), Line(*afrom, 1))) ++k;
            int j = 1;
            while (j < nf && !atOrAbove(Line(*afrom, j), Line(*ato, k))) ++j;
            if (CompareValue(Line(*afrom, j), Line(*ato, k), kLineTolerance) > 0) ToggleCourseHeight(awall, ato, 1);
            int m = k;
            while (m < static_cast<int>(ato->Courses().size()) && !atOrAbove(Line(*ato, m), Line(*afrom, j))) ++m;
            // Each pair walks up one course, and ato's top course is left alone.
            while (j <= nf - 1 && m <= static_cast<int>(ato->Courses().size()) - 2) {
                if (!SameValue(afrom->CourseHeight(j), ato->CourseHeight(m))) ToggleCourseHeight(awall, ato, m);
                ++j;
                ++m;
            }
        }
    }

    // Each layer of afrom lands at most once, on the course of ato whose base
    // is its course's base: the copy holds no more layers than its source,
    // and so keeps to the layer limit as the source does.
    const double atoTop = ato->Bottom() + ato->ElevationAt(ato->TotalCourses());
    for (std::size_t c = 0; c < afrom->Courses().size(); ++c) {
        const TCourse& from = *afrom->Courses()[c];
        if (from.Deleted()) continue;
        const double fromBase = Line(*afrom, static_cast<int>(c));
        for (std::size_t d = 0; d < ato->Courses().size(); ++d) {
            const TCourse& to = *ato->Courses()[d];
            if (to.Deleted()) continue;
            const double base = Line(*ato, static_cast<int>(d));
            // Only a course of ato whose base lies on the source course's base, within 1e-4, takes
            // its layers.
            if (CompareValue(base, fromBase, kGridTolerance) != 0) continue;
            const double top = base + to.Height();
            for (const auto& layer : afrom->Layers()) {
                if (layer->Deleted() || layer->Course() != from.Course()) continue;
                const double a = afrom->Bottom() + layer->Elevation();
                // Layers outside the course are skipped; a non-block layer on the top line belongs
                // to the course above, and a block layer on the base line or on ato's top is left
                // out.
                if (CompareValue(a, base, kGridTolerance) < 0 || CompareValue(a, top, kGridTolerance) > 0) continue;
                if (!block && CompareValue(a, top, kGridTolerance) == 0) continue;
                if (block &&
                    (CompareValue(a, base, kGridTolerance) == 0 || CompareValue(a, atoTop, kGridTolerance) == 0))
                    continue;
                TLayer* copy = ato->AddLayer();
                copy->SetCourse(to.Course());
                // Elevations are stored from the panel bottom: a layer at 101.2 on a panel whose
                // bottom is 99.8 gets 1.4.
                copy->SetElevation(a - ato->Bottom());
                copy->SetWallReinforcement(layer->WallReinforcement());
                copy->SetWidth(layer->Width());
            }
        }
    }

    // The concrete settings travel with the layers.
    ato->SetUseConcreteRein(afrom->UseConcreteRein());
    ato->SetConcreteUnitWeight(afrom->ConcreteUnitWeight());
    ato->SetConcreteDepth(afrom->ConcreteDepth());
    ato->SetShearPercent(afrom->ShearPercent());
    return true;
}

TSRWGlobalData::TPanelizerFactory StandardPanelizerFactory() {
    // Every call of the factory makes a new TPanelizer, so no state passes between uses.
    return [] { return std::shared_ptr<TBasePanelizer>(std::make_shared<TPanelizer>()); };
}

} // namespace kelto
