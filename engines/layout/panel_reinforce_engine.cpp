/*
 * Lays reinforcement layers on precast panel courses at the attach points of each course's panel
 * type, and edits them course by course. Each attach point is divided by 1000 and added to the
 * course base's elevation. PlanLayers turns these into planned elevations up to the lower top
 * grade, and the layers are placed from that plan. When a layer on the last product still fails,
 * UpgradePanel swaps the course's type for its partner (B1 to B2, F2 to F4 and so on) and lays the
 * plan again, unless that passes kMaxPanelLayers. AddGrid and RemoveGrid move one course between
 * partner types, and LayersAfterGridEdit predicts the count they leave so RefuseLayersPast can
 * stop the edit first.
 */
#include "engines/layout/panel_reinforce_engine.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>
#include <string_view>

#include "domain/project/analysis_result.h"
#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/support/srw_const.h"
#include "domain/project/wall.h"
#include "domain/project/wall_limits.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"

namespace kelto {

namespace {

// An attach point this little above the lowest top grade still gets a layer.
constexpr double kAttachGradeTolerance = 0.001;

// Shown when a full layout would hold more layers than the panel allows.
const char* const kFewerAttachPoints = "Use panel types with fewer attach points.";

// A course index is valid only below both the panel's course total and the number of course
// records, as the edits index Courses() with it.
bool ValidCourse(const TWallPanel& pnl, int acourse) {
    return acourse >= 0 && acourse < pnl.TotalCourses() && acourse < static_cast<int>(pnl.Courses().size());
}

// A grid edit changes the layers the results were judged on.
void ClearPanelResults(TWallPanel& pnl) {
    pnl.ClearAnalysisResults();
    pnl.ClearStabilityResults();
}

} // namespace

// Needs FWall set. Each code the wall lacks leaves its pointer null, and Partner then skips that
// pair.
void TPanelReinforceEngine::FindPanelTypes() {
    auto find = [&](const char* code) -> const TBaseWallSRWPanel* { return FWall->FindPanelType(code); };
    F2R = find("F2R");
    F4R = find("F4R");
    F2L = find("F2L");
    F4L = find("F4L");
    B1 = find("B1");
    B2 = find("B2");
    F2 = find("F2");
    F4 = find("F4");
}

const TBaseWallSRWPanel& TPanelReinforceEngine::CourseType(const TCourse& course) const {
    // A course without a type was cut by a panelizer that names no pieces:
    // only a new panelization gives it one.
    if (course.PanelType().empty())
        throw TKeltoWarning("Course " + std::to_string(course.Course()) +
                            " of this panel has no panel type: generate the wall's panels again on the Panels page");
    const TBaseWallSRWPanel* type = FWall->FindPanelType(course.PanelType());
    if (!type) throw TKeltoWarning("Facing unit has no panel type " + course.PanelType());
    return *type;
}

// With up, maps the first type of a pair to the second; without up, maps back. Any other type, or
// a pair with a member missing from the wall, gives null, which callers take as no upgrade or
// downgrade.
const TBaseWallSRWPanel* TPanelReinforceEngine::Partner(const TBaseWallSRWPanel* type, bool up) const {
    const std::pair<const TBaseWallSRWPanel*, const TBaseWallSRWPanel*> pairs[] = {
        {B1, B2}, {F2R, F4R}, {F2L, F4L}, {F2, F4}};
    for (const auto& [two, four] : pairs) {
        if (up && two && type == two) return four;
        if (!up && four && type == four) return two;
    }
    return nullptr;
}

// Splits the type's attach points on commas and trims spaces around each: " 100, 250" gives 100
// and 250. An empty string gives no points and a trailing comma adds none, but an empty item
// between commas or any text after a number throws.
std::vector<double> TPanelReinforceEngine::AttachPoints(const TBaseWallSRWPanel& type) {
    std::vector<double> out;
    std::string_view rest = type.Attachpoints();
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        double mm = 0;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), mm);
        if (ec != std::errc{} || end != item.data() + item.size())
            throw TKeltoWarning("Panel type " + type.PanelType() + " has an attach point that is not a number");
        out.push_back(mm);
    }
    return out;
}

// The lower of the two top grades, measured up from the panel's bottom.
double TPanelReinforceEngine::GradeTop() const {
    return std::min(FPanel->TopLeftGrade(), FPanel->TopRightGrade()) - FPanel->Bottom();
}

// Gives the required length for one course with this wall's panel types loaded and the panel
// prepared.
double TPanelReinforceEngine::CalcReinforcementLength(TWall& wall, TWallPanel& pnl, int course, bool minonly) {
    TFloatingPointGuard guard;
    FetchEngine();
    RequireUnit(&wall);
    FWall = &wall;
    FindPanelTypes();
    PreparePanel(wall, pnl);
    return RequiredLength(course, minonly);
}

// Checks every course for a known type, and the full plan against the layer limit, before the
// transaction clears the panel's layers, so a refused run leaves them as they were. The
// transaction is committed even when the loop ends repeated, keeping the last layout before the
// warning. Otherwise the result is whether the panel passes.
bool TPanelReinforceEngine::ReinforceWall(TWall* wall, TWallPanel* bpnl, int bias, int) {
    TFloatingPointGuard guard;
    FetchEngine();
    TReinlistScope reinlistScope(FReinlist);
    if (!bpnl) throw TKeltoWarning(NoPanelForReinforcementMessage);
    RequireUnit(wall);
    if (wall->WallReinforcements().empty() && !bpnl->UseConcreteRein()) throw TKeltoWarning(NoReinforcementTypeMessage);
    FWall = wall;
    FPanel = bpnl;
    FindPanelTypes();
    for (const auto& course : bpnl->Courses()) CourseType(*course);
    GetReinforcements();
    if (FReinlist.empty()) throw TKeltoWarning(NoReinforcementTypeMessage);
    AnalysisEngine->ReinforceLog().clear();
    // Refused before the panel's layers go.
    RefuseLayersPast(PlanLayers().size(), kFewerAttachPoints);

    TGenerationTransaction transaction(*bpnl);
    bpnl->ClearLayers();
    PreparePanel(*wall, *bpnl);
    PlaceLayers(PlanLayers());
    const TLoopEnd end = RunLayoutLoop(bias);
    transaction.Commit();
    if (end == TLoopEnd::Repeated) throw TKeltoWarning(GenerationFailedMessage);
    return FPanel->Status() == PanelPass;
}

// Plans one layer per attach point, course by course. Base is the elevation at course - 1, and the
// point divided by 1000 is added to it: base 1.2 and point 150 give 1.35. A point more than the
// tolerance above the grade is skipped rather than ending the course, so a later, lower point
// still counts. changed and changedType let UpgradePanel count a type before setting it.
std::vector<TPanelReinforceEngine::TPlannedLayer>
TPanelReinforceEngine::PlanLayers(const TCourse* changed, const TBaseWallSRWPanel* changedType) const {
    const double gradeTop = GradeTop();
    std::vector<TPlannedLayer> plan;
    for (const auto& c : FPanel->Courses()) {
        const TBaseWallSRWPanel& type = c.get() == changed ? *changedType : CourseType(*c);
        const double base = FPanel->ElevationAt(c->Course() - 1);
        for (const double a : AttachPoints(type)) {
            const double elev = a / 1000 + base;
            if (elev > gradeTop + kAttachGradeTolerance) continue;
            plan.push_back({c->Course(), elev});
        }
    }
    return plan;
}

// Switches one course, by 0-based index, to its upgrade partner and lays the whole plan again.
// Returns false when the index is invalid, when the type has no partner, or when the larger plan
// would pass the layer limit.
bool TPanelReinforceEngine::UpgradePanel(int courseIndex) {
    if (courseIndex < 0 || courseIndex >= static_cast<int>(FPanel->Courses().size())) return false;
    TCourse& course = *FPanel->Courses()[static_cast<std::size_t>(courseIndex)];
    const TBaseWallSRWPanel& two = CourseType(course);
    const TBaseWallSRWPanel* four = Partner(&two, true);
    if (!four) return false;
    // The course keeps its type when the new one would take the panel past
    // the layer limit: the layout loop goes on as when no upgrade exists.
    if (PlanLayers(&course, four).size() > kMaxPanelLayers) {
        // Told once, however many failed layers ask for it.
        const std::string line = "Panel " + std::to_string(FWall->WallPanels().IndexOf(FPanel) + 1) + ": course " +
                                 std::to_string(course.Course()) + " stays " + two.PanelType() + ", as " +
                                 four->PanelType() + " would take the panel past the " +
                                 std::to_string(kMaxPanelLayers) + " reinforcement layers it holds";
        std::vector<std::string>& log = AnalysisEngine->ReinforceLog();
        if (std::find(log.begin(), log.end(), line) == log.end()) log.push_back(line);
        return false;
    }
    course.SetPanelType(four->PanelType());
    PlaceLayers(PlanLayers());
    return true;
}

// Highest layer number first, and for the same layer the highest course.
void TPanelReinforceEngine::SortResults() {
    FPanel->AnalysisResults().Sort([](const TAnalysisResult& a, const TAnalysisResult& b) {
        if (a.LayerNumber() != b.LayerNumber()) return a.LayerNumber() > b.LayerNumber();
        return a.CourseNumber() > b.CourseNumber();
    });
}

// Panels take no extra layer for crest toppling, so this failure is always left unfixed.
bool TPanelReinforceEngine::HandleCrestToppling(const TFailedResult&) { return false; }

// Follows the block engine's steps, with a panel upgrade in place of an inserted layer. Bias 2
// strengthens first and upgrades only when the layer is already on the last product; other biases
// upgrade first. With bias 2 only the first layer in list order at or below the failing course, on
// position i or lower, moves up, and it need not be the failing one. Otherwise the failing layer
// moves up, along with the first such layer strictly below it.
bool TPanelReinforceEngine::FixLayerFailure(const TFailedResult& r, int bias) {
    const int index = r.LayerNumber - 1;
    if (index < 0 || index >= static_cast<int>(FPanel->Layers().size())) return false;
    if (r.Internal && LengthenLayer(index)) return true;
    if (!r.Internal && !r.GeoInternal) return false;

    TLayer* failing = FPanel->Layers()[static_cast<std::size_t>(index)];
    const int i = ProductPosition(failing->WallReinforcement());
    const int last = static_cast<int>(FReinlist.size()) - 1;
    // The course to upgrade comes from the result's 1-based course number, not from the layer's
    // course.
    const int courseIndex = r.CourseNumber - 1;
    const int course = failing->Course();
    if (bias == 2) {
        if (i == last) return UpgradePanel(courseIndex);
        for (const auto& layer : FPanel->Layers()) {
            if (layer->Course() <= course && ProductPosition(layer->WallReinforcement()) <= i) {
                layer->SetWallReinforcement(FReinlist[static_cast<std::size_t>(i + 1)]);
                break;
            }
        }
        return true;
    }
    const bool upgraded = UpgradePanel(courseIndex);
    if (upgraded || i == last) return upgraded;
    TWallReinforcement* stronger = FReinlist[static_cast<std::size_t>(i + 1)];
    failing->SetWallReinforcement(stronger);
    for (const auto& layer : FPanel->Layers()) {
        if (layer->Course() < course && ProductPosition(layer->WallReinforcement()) <= i) {
            layer->SetWallReinforcement(stronger);
            break;
        }
    }
    return true;
}

// Connection failures are never handled here: handled is always false.
bool TPanelReinforceEngine::HandleConnection(const std::vector<TFailedResult>&, int, bool& handled) {
    handled = false;
    return false;
}

// Each tensile failure goes to FixLayerFailure, and the call sits before the || so an earlier fix
// does not skip later results. Returns whether any fix succeeded.
bool TPanelReinforceEngine::HandleTensile(const std::vector<TFailedResult>& list, int bias, bool& handled) {
    handled = !list.empty();
    bool fixed = false;
    for (const TFailedResult& r : list) fixed = FixLayerFailure(r, bias) || fixed;
    return fixed;
}

// Counts layers on the 1-based course number; live leaves out layers marked deleted, which stay in
// the list until the panel saves.
std::size_t TPanelReinforceEngine::CourseLayers(const TWallPanel& pnl, int number, bool live) {
    return static_cast<std::size_t>(std::count_if(pnl.Layers().begin(), pnl.Layers().end(), [&](const auto& l) {
        return l->Course() == number && !(live && l->Deleted());
    }));
}

// Predicts how many layers AddGrid leaves on course index acourse. A course with live layers
// counts with its upgrade partner's attach points, and only points not above the grade count, with
// no tolerance.
std::size_t TPanelReinforceEngine::KeptByAddGrid(int acourse) const {
    const TCourse& course = *FPanel->Courses()[static_cast<std::size_t>(acourse)];
    const TBaseWallSRWPanel* type = &CourseType(course);
    if (CourseLayers(*FPanel, acourse + 1, true) > 0)
        if (const TBaseWallSRWPanel* four = Partner(type, true)) type = four;
    // Every layer past the type's attach points, and every one above the
    // grade, goes.
    const double gradeTop = GradeTop();
    std::size_t kept = 0;
    for (const double a : AttachPoints(*type))
        if (!(FPanel->ElevationAt(acourse) + a / 1000 > gradeTop)) ++kept;
    return kept;
}

// Predicts the layers RemoveGrid lays again. These are the downgrade partner's points, or the
// course's own type when it has no partner, counted up to the first point above the grade.
std::size_t TPanelReinforceEngine::LaidByRemoveGrid(int acourse) const {
    const TCourse& course = *FPanel->Courses()[static_cast<std::size_t>(acourse)];
    const TBaseWallSRWPanel* type = &CourseType(course);
    if (const TBaseWallSRWPanel* two = Partner(type, false)) type = two;
    const double gradeTop = GradeTop();
    std::size_t laid = 0;
    for (const double a : AttachPoints(*type)) {
        if (FPanel->ElevationAt(acourse) + a / 1000 > gradeTop) break;
        ++laid;
    }
    return laid;
}

// Starts from the live count and, for each edited course, swaps that course's live layers for the
// predicted ones. Example: 10 live layers, and an added course holds 2 whose partner has 4 points,
// 3 of them at or below the grade: 10 - 2 + 3 = 11. A removal on a course without live layers
// changes nothing.
std::size_t TPanelReinforceEngine::LayersAfterGridEdit(TWallPanel& apnl, const std::vector<int>& removed,
                                                       const std::vector<int>& added) {
    RequireUnit(apnl.Wall());
    FWall = apnl.Wall();
    FPanel = &apnl;
    FindPanelTypes();
    std::size_t count = LiveLayers(apnl);
    const auto change = [&count](std::size_t before, std::size_t after) { count = count - before + after; };
    for (const int c : removed)
        if (ValidCourse(apnl, c) && CourseLayers(apnl, c + 1, true) > 0)
            change(CourseLayers(apnl, c + 1, true), LaidByRemoveGrid(c));
    for (const int c : added)
        if (ValidCourse(apnl, c)) change(CourseLayers(apnl, c + 1, true), KeptByAddGrid(c));
    return count;
}

// Fills course index acourse with arein layers up to its type's attach points. A course that
// already has layers first switches to its upgrade partner, while an empty course keeps its own
// type. The predicted count is refused before anything changes. Existing live layers keep their
// products and take points in list order; layers beyond the points or above the grade are marked
// deleted.
bool TPanelReinforceEngine::AddGrid(TWallPanel& apnl, int acourse, TWallReinforcement* arein, double) {
    TFloatingPointGuard guard;
    FetchEngine();
    TWall* wall = apnl.Wall();
    RequireUnit(wall);
    if (!ValidCourse(apnl, acourse)) return false;
    if (!arein) throw TKeltoWarning(NoReinforcementTypeMessage);
    RefuseLayersPast(LayersAfterGridEdit(apnl, {}, {acourse}), RemoveLayersFirstText);
    FWall = wall;
    FPanel = &apnl;
    FindPanelTypes();
    TCourse& course = *apnl.Courses()[static_cast<std::size_t>(acourse)];
    const TBaseWallSRWPanel* type = &CourseType(course);
    TLayerList& layers = apnl.Layers();
    const int number = acourse + 1;
    const std::size_t n = CourseLayers(apnl, number, true);
    if (n > 0)
        if (const TBaseWallSRWPanel* four = Partner(type, true)) type = four;
    const std::vector<double> points = AttachPoints(*type);
    PreparePanel(*wall, apnl);
    course.SetPanelType(type->PanelType());

    // New layers are appended, so in the pass below they take the points after those of the
    // existing layers.
    for (std::size_t k = n; k < points.size(); ++k) {
        TLayer* layer = apnl.AddLayer();
        layer->SetWallReinforcement(arein);
        layer->SetCourse(number);
    }
    const double gradeTop = GradeTop();
    std::vector<TLayer*> dropped;
    std::size_t j = 0;
    for (const auto& layer : layers) {
        if (layer->Course() != number || layer->Deleted()) continue;
        // Layers beyond the type's attach points have nowhere to attach.
        if (j >= points.size()) {
            dropped.push_back(layer.get());
            continue;
        }
        layer->SetElevation(apnl.ElevationAt(acourse) + points[j] / 1000);
        layer->SetWidth(RequiredLength(acourse, false));
        if (layer->StoredElevation() > gradeTop) dropped.push_back(layer.get());
        ++j;
    }
    // Marked only: the panel's own save deletes their rows, in the
    // transaction that stores the rest of the edit and the panel's status.
    for (TLayer* layer : dropped) layer->SetDeleted(true);
    if (!dropped.empty()) ClearPanelResults(apnl);
    return true;
}

// Lays course index acourse again on its downgrade partner, or on its own type when it has none.
// Its live layers are marked deleted, and new ones go on each attach point up to the first above
// the grade. Every new layer gets the product of the last live layer found there. False when the
// course has no live layers, a check made only after the layer-limit refusal.
bool TPanelReinforceEngine::RemoveGrid(TWallPanel& apnl, int acourse) {
    TFloatingPointGuard guard;
    FetchEngine();
    TWall* wall = apnl.Wall();
    RequireUnit(wall);
    if (!ValidCourse(apnl, acourse)) return false;
    RefuseLayersPast(LayersAfterGridEdit(apnl, {acourse}, {}), RemoveLayersFirstText);
    FWall = wall;
    FPanel = &apnl;
    FindPanelTypes();
    TCourse& course = *apnl.Courses()[static_cast<std::size_t>(acourse)];
    const TBaseWallSRWPanel* type = &CourseType(course);
    TLayerList& layers = apnl.Layers();
    const int number = acourse + 1;
    std::vector<TLayer*> own;
    for (const auto& l : layers)
        if (l->Course() == number && !l->Deleted()) own.push_back(l.get());
    if (own.empty()) return false;
    TWallReinforcement* product = own.back()->WallReinforcement();

    if (const TBaseWallSRWPanel* two = Partner(type, false)) type = two;
    const std::vector<double> points = AttachPoints(*type);
    PreparePanel(*wall, apnl);
    course.SetPanelType(type->PanelType());
    // Marked only, as in AddGrid; the status goes with them.
    for (TLayer* l : own) l->SetDeleted(true);
    ClearPanelResults(apnl);
    // An attach point above the grade ends the adding.
    const double gradeTop = GradeTop();
    for (const double a : points) {
        const double elev = apnl.ElevationAt(acourse) + a / 1000;
        if (elev > gradeTop) break;
        TLayer* layer = apnl.AddLayer();
        layer->SetCourse(number);
        layer->SetElevation(elev);
        layer->SetWallReinforcement(product);
        layer->SetWidth(RequiredLength(acourse, false));
    }
    // New layers were appended at the end, so the list is sorted again.
    apnl.SortLayers();
    return true;
}

} // namespace kelto
