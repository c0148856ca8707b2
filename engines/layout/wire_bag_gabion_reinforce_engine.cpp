/*
 * Reinforcement layout for facings that are neither blocks nor precast panels. ReinforceWall plans
 * one layer at each course base, plus one at mid-height of a gabion below the top grade, checks
 * the plan's size with RefuseLayersPast before the panel's layers are cleared, then places them
 * and runs the shared layout loop. In that loop a failing layer is fixed only by lengthening it or
 * by moving it, and the layers below it, to the next product in FReinlist. Results sort by the
 * highest course number first.
 */
#include "engines/layout/wire_bag_gabion_reinforce_engine.h"

#include <algorithm>

#include "domain/project/analysis_result.h"
#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/support/srw_const.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"

namespace kelto {

namespace {

// A mid-height layer this little above the lowest top grade still counts as
// below it.
constexpr double kGradeTolerance = 1e-4;

} // namespace

// The engine and the facing unit are checked as in the other operations; only the panel and wall
// are recorded, and false says that no grid was added.
bool TWireBagGabionReinforceEngine::AddGrid(TWallPanel& apnl, int, TWallReinforcement*, double) {
    FetchEngine();
    RequireUnit(apnl.Wall());
    FPanel = &apnl;
    FWall = apnl.Wall();
    return false;
}

bool TWireBagGabionReinforceEngine::RemoveGrid(TWallPanel& apnl, int) {
    FetchEngine();
    RequireUnit(apnl.Wall());
    FPanel = &apnl;
    FWall = apnl.Wall();
    return false;
}

bool TWireBagGabionReinforceEngine::ReinforceWall(TWall* wall, TWallPanel* bpnl, int bias, int) {
    TFloatingPointGuard guard;
    FetchEngine();
    TReinlistScope reinlistScope(FReinlist);
    if (!bpnl) throw TKeltoWarning(NoPanelForReinforcementMessage);
    RequireUnit(wall);
    if (wall->WallReinforcements().empty() && !bpnl->UseConcreteRein()) throw TKeltoWarning(NoReinforcementTypeMessage);
    FWall = wall;
    FPanel = bpnl;
    GetReinforcements();
    if (FReinlist.empty()) throw TKeltoWarning(NoReinforcementTypeMessage);
    AnalysisEngine->ReinforceLog().clear();
    // Refused before the panel's layers go.
    const std::vector<TPlannedLayer> plan = PlanLayers();
    RefuseLayersPast(plan.size(), "Use a taller facing unit, so that the panel has fewer courses.");

    // Layers are rebuilt under a transaction; Commit comes before the Repeated check, so a loop
    // that ended by repeating keeps its layers and still raises the warning.
    TGenerationTransaction transaction(*bpnl);
    bpnl->ClearLayers();
    PreparePanel(*wall, *bpnl);
    PlaceLayers(plan);
    const TLoopEnd end = RunLayoutLoop(bias);
    transaction.Commit();
    if (end == TLoopEnd::Repeated) throw TKeltoWarning(GenerationFailedMessage);
    return FPanel->Status() == PanelPass;
}

std::vector<TWireBagGabionReinforceEngine::TPlannedLayer> TWireBagGabionReinforceEngine::PlanLayers() const {
    const TWallSRWUnit& unit = RequireUnit(FWall);
    // The top grade as a height above the panel bottom, taken at the lower of the two ends.
    const double gradeTop = std::min(FPanel->TopLeftGrade(), FPanel->TopRightGrade()) - FPanel->Bottom();
    std::vector<TPlannedLayer> plan;
    for (const auto& c : FPanel->Courses()) {
        const int number = c->Course();
        const double base = FPanel->ElevationAt(number - 1);
        plan.push_back({number, base});
        if (unit.UnitType() == utGabion) {
            // Example: a course base of 2.0 and a unit height of 1.0 give a middle of 2.5, which
            // is kept when gradeTop is 2.5 and dropped when it is 2.4.
            const double middle = base + unit.Height() / 2;
            if (!(middle > gradeTop + kGradeTolerance)) plan.push_back({number, middle});
        }
    }
    return plan;
}

void TWireBagGabionReinforceEngine::SortResults() {
    FPanel->AnalysisResults().Sort(
        [](const TAnalysisResult& a, const TAnalysisResult& b) { return a.CourseNumber() > b.CourseNumber(); });
}

bool TWireBagGabionReinforceEngine::HandleCrestToppling(const TFailedResult&) { return false; }

bool TWireBagGabionReinforceEngine::FixLayerFailure(const TFailedResult& r, int) {
    const int index = r.LayerNumber - 1;
    if (index < 0 || index >= static_cast<int>(FPanel->Layers().size())) return false;
    if (r.Internal && LengthenLayer(index)) return true;
    if (!r.Internal && !r.GeoInternal) return false;

    const TLayer* failing = FPanel->Layers()[static_cast<std::size_t>(index)];
    // Example with FReinlist [A, B, C]: a failing layer on course 4 holding B (position 1) moves
    // every layer on courses up to 4 that holds A or B to C; layers above course 4 keep their
    // products. When the failing product is already last, nothing changes.
    const int i = ProductPosition(failing->WallReinforcement());
    if (i >= static_cast<int>(FReinlist.size()) - 1) return false;
    TWallReinforcement* stronger = FReinlist[static_cast<std::size_t>(i + 1)];
    const int course = failing->Course();
    for (const auto& layer : FPanel->Layers())
        if (layer->Course() <= course && ProductPosition(layer->WallReinforcement()) <= i)
            layer->SetWallReinforcement(stronger);
    return true;
}

bool TWireBagGabionReinforceEngine::HandleConnection(const std::vector<TFailedResult>&, int, bool& handled) {
    handled = false;
    return false;
}

bool TWireBagGabionReinforceEngine::HandleTensile(const std::vector<TFailedResult>& list, int bias, bool& handled) {
    handled = !list.empty();
    bool fixed = false;
    // The call comes before ||, so every failure is tried even after one has been fixed.
    for (const TFailedResult& r : list) fixed = FixLayerFailure(r, bias) || fixed;
    return fixed;
}

} // namespace kelto
