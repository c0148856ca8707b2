/*
 * Lays out geosynthetic layers on a block wall panel and edits them one grid at a time.
 * ReinforceWall takes one of two paths. It either deepens the concrete zone step by step until the
 * analysis passes, or builds a first layout with InitialLayout and hands it to the shared layout
 * loop. That loop calls back into SortResults and the Handle and Fix methods, which lengthen,
 * strengthen or add layers; a passing panel is then thinned by OptimizeLayers. FWall and FPanel
 * hold the wall and panel being worked on, and products in FReinlist are taken by position, a
 * strengthened layer moving from position i to i + 1. AddGrid, RemoveGrid and LayersAfterGridEdit
 * work on single layers, a course index c standing for the layer on course c + 1.
 */
#include "engines/layout/block_reinforce_engine.h"

#include <algorithm>
#include <memory>

#include "domain/support/missing_criterion.h"
#include "domain/project/analysis_result.h"
#include "domain/project/layer.h"
#include "domain/support/srw_const.h"
#include "domain/srw_global_data.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_limits.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "engines/panelize/base_panelize.h"
#include "engines/engine_numerics.h"

namespace kelto {

namespace {

// The concrete zone starts one foot deep.
constexpr double kInitialConcreteDepth = 0.3048;
// A layer this much shorter than the longest keeps its own length.
constexpr double kUniformWidthTolerance = 0.005;

// A layout lays each layer on a course of its own below the top one, so the
// course limit keeps every generated layout within the layer limit; only
// the grid edits, on a panel that also holds layers off the courses, need
// to count.
static_assert(kMaxPanelCourses - 1 <= kMaxPanelLayers);

} // namespace

// Looks first at the wall's own reinforced-analysis factor, then at the matching registration row
// of the engine's standard. With neither, TMissingCriterion is thrown.
double TBlockReinforceEngine::ReadRs() const {
    if (auto cri = TAnalysisEngine::FindFactor(*FWall, atReinforced, "", "Rs")) return cri->TestValue();
    if (const TStandardRegistration* reg = AnalysisEngine->Registration())
        if (const TCriteriaRegistration* row = FindRegistration(*reg, atReinforced, "", "Rs")) return row->Value;
    throw TMissingCriterion("Rs");
}

// Appends a layer on the given course with the first product of FReinlist, at that course's
// elevation and with the length RequiredLength gives there. The layer goes to the end of the list,
// so a caller that needs course order sorts afterwards.
TLayer* TBlockReinforceEngine::NewLayer(int course) {
    TLayer* layer = FPanel->AddLayer();
    layer->SetWallReinforcement(FReinlist.front());
    layer->SetCourse(course);
    layer->SetElevation(FPanel->ElevationAt(course));
    layer->SetWidth(RequiredLength(course, false));
    return layer;
}

// Both paths run inside one generation transaction that is committed even when the layout stays
// unresolved, so the last layout tried is stored and the warning is thrown only after the commit.
// The method either returns true or throws; bias is passed on to FixLayerFailure, and startat
// bounds the span InitialLayout uses for the top layer.
bool TBlockReinforceEngine::ReinforceWall(TWall* wall, TWallPanel* bpnl, int bias, int startat) {
    TFloatingPointGuard guard;
    FetchEngine();
    TReinlistScope reinlistScope(FReinlist);
    if (!bpnl) throw TKeltoWarning(NoPanelForReinforcementMessage);
    RequireUnit(wall);
    // A panel on concrete reinforcement needs no product, so only a layered panel on a wall
    // without products is refused here.
    if (wall->WallReinforcements().empty() && !bpnl->UseConcreteRein()) throw TKeltoWarning(NoReinforcementTypeMessage);
    // Emptied so the log holds only this run's messages.
    AnalysisEngine->ReinforceLog().clear();
    FWall = wall;
    FPanel = bpnl;

    TGenerationTransaction transaction(*bpnl);
    bool unresolved = false;
    if (bpnl->UseConcreteRein()) {
        unresolved = !ConcreteDepthLayout();
    } else {
        // Rs is read before the product list is built, so a missing criterion throws before any
        // layer is changed.
        const double rs = ReadRs();
        GetReinforcements();
        if (FReinlist.empty()) throw TKeltoWarning(NoReinforcementTypeMessage);
        const int spacing = InitialLayout(startat, rs);
        unresolved = RunLayoutLoop(bias) != TLoopEnd::Passed;
        // OptimizeLayers runs only on a passing panel, since each of its trials keeps a change
        // only when the analysis still passes.
        CleanUpWidths();
        if (FPanel->Status() == PanelPass) OptimizeLayers(startat, spacing);
        FPanel->SaveLayers();
    }
    transaction.Commit();
    if (unresolved) throw TKeltoWarning(GenerationFailedMessage);
    return true;
}

// Places one climbing top layer, then layers every spacing courses beneath it. The span n is the
// least of: the courses above startat, the unit's maximum separation, Rs in whole unit heights
// and, when given, RsTop times the unit depth in unit heights. Example: T = 10, startat = 2,
// separation 3, Rs = 0.8 with H = 0.2 (4 courses). Then n = 3 and spacing 3, so the top layer
// starts on course 7; if it settles there, layers follow on 4 and 1.
int TBlockReinforceEngine::InitialLayout(int startat, double rs) {
    const TWallSRWUnit& unit = RequireUnit(FWall);
    const int T = FPanel->TotalCourses();
    const double H = unit.Height();
    const double D = unit.Depth();
    const int maxSeparation = static_cast<int>(Trunc(unit.MaxLayerSeparation()));
    const int rsCourses = WholeUnitsFloor(rs, H);
    auto rsTop = TAnalysisEngine::FindFactor(*FWall, atReinforced, "", "RsTop");
    auto rsBottom = TAnalysisEngine::FindFactor(*FWall, atReinforced, "", "RsBottom");

    FPanel->ClearLayers();
    TLayer* top = FPanel->AddLayer();
    top->SetWallReinforcement(FReinlist.front());
    top->SetCourse(1);
    top->SetElevation(FPanel->ElevationAt(1));
    // These run before the first width is taken and before any crest-toppling trial below.
    AnalysisEngine->Initialize(*FPanel);
    AnalysisEngine->CalcBackSlope();
    AnalysisEngine->CalcKaRein();
    top->SetWidth(RequiredLength(1, false));

    int n = std::min({T - startat, maxSeparation, rsCourses});
    if (rsTop) n = std::min(n, WholeUnitsFloor(rsTop->TestValue() * D, H));
    // A span under one course (a unit with no layer separation stored, or a
    // start at the top course) would put the layer on the wall's top surface
    // or above it; the highest a layer can sit is on top of course T - 1.
    n = std::max(1, n);
    // The spacing ignores startat and RsTop, and is at least one course so the downward loop
    // always moves.
    const int spacing = std::max(1, std::min(maxSeparation, rsCourses));
    // When n reaches T, as with startat 0 and wide limits, the panel keeps only the layer on
    // course 1.
    if (n < T) {
        // The crest-toppling trial takes the last layer of the list as the
        // top one, so the climbing layer stays alone until it settles.
        for (int c = T - n;; ++c) {
            top->SetCourse(c);
            top->SetElevation(FPanel->ElevationAt(c));
            top->SetWidth(RequiredLength(c, false));
            if (c >= T - 1) break;
            if (AnalysisEngine->CalcCrestToppling(true) && AnalysisEngine->CalcSeismicCrestToppling(true)) break;
        }
        // Each lower layer sits spacing courses under the previous one; no layer is made on course
        // 0 or below.
        for (int c = top->Course() - spacing; c > 0; c -= spacing) NewLayer(c);
        FPanel->SortLayers();
        int bottomSpan = std::min(maxSeparation, rsCourses);
        if (rsBottom) bottomSpan = std::min(bottomSpan, WholeUnitsFloor(rsBottom->TestValue() * D, H));
        const int lowest = FPanel->Layers()[0]->Course();
        // A layer on course 1 is added when the lowest one sits higher than the bottom span
        // allows. Example: lowest on course 3 with a RsBottom span of 2 adds course 1; with a span
        // of 3 it does not.
        if (bottomSpan < lowest && lowest > 1) {
            NewLayer(1);
            FPanel->SortLayers();
        }
    }
    // The returned spacing is the gap OptimizeLayers later compares against.
    FPanel->SaveLayers();
    return spacing;
}

// Starts the concrete zone at one foot and deepens it by 0.25 display units in imperial display,
// else by 0.2. Example: height 1.0 with step 0.2: depths 0.3048 to 0.9048 fail, then 1.1048 fails
// and exceeds the height. The depth is left at 1.3048 and false is returned.
bool TBlockReinforceEngine::ConcreteDepthLayout() {
    const double step = ImperialDisplay() ? FromDisplayUnits(mcmeter, 0.25) : 0.2;
    FPanel->SetConcreteDepth(kInitialConcreteDepth);
    for (;;) {
        // Clears results from the previous depth so the status read next belongs to this analysis
        // only.
        FPanel->ClearAnalysisResults();
        AnalysisEngine->AnalyzeConventional(*FPanel);
        if (FPanel->Status() == PanelPass) return true;
        // The depth ends one step past the last one tried.
        const bool unresolved = FPanel->Height() < FPanel->ConcreteDepth();
        FPanel->SetConcreteDepth(FPanel->ConcreteDepth() + step);
        if (unresolved) return false;
    }
}

// Orders the panel's results from the highest course down.
void TBlockReinforceEngine::SortResults() {
    FPanel->AnalysisResults().Sort(
        [](const TAnalysisResult& a, const TAnalysisResult& b) { return a.CourseNumber() > b.CourseNumber(); });
}

// Answers a crest-toppling failure on course c with a layer on c + 1. A failure on course T - 1 or
// higher gets none, as T - 1 is the highest course a layer may sit on.
bool TBlockReinforceEngine::HandleCrestToppling(const TFailedResult& r) {
    const int c = r.CourseNumber;
    if (c >= FPanel->TotalCourses() - 1) return false;
    // A layer already above the failing course means the engine judged some
    // other top layer; stacking another on it would never end the loop.
    const TLayerList& layers = FPanel->Layers();
    if (std::any_of(layers.begin(), layers.end(), [c](const auto& l) { return l->Course() == c + 1; })) return false;
    NewLayer(c + 1);
    return true;
}

// Works on one failed result. An internal failure is first met by lengthening the layer; if that
// fails, or the failure is geo-internal, the code strengthens or inserts. With bias 2 it
// strengthens first: every layer at or below the failing course whose product position is at most
// i moves to i + 1. Only a layer already on the last product gets an inserted layer instead. Other
// biases insert first, and then strengthen the failing layer and those strictly below it.
bool TBlockReinforceEngine::FixLayerFailure(const TFailedResult& r, int bias) {
    // LayerNumber is 1-based; an index outside the list returns false.
    const int index = r.LayerNumber - 1;
    if (index < 0 || index >= static_cast<int>(FPanel->Layers().size())) return false;
    if (r.Internal && LengthenLayer(index)) return true;
    if (!r.Internal && !r.GeoInternal) return false;

    TLayer* failing = FPanel->Layers()[static_cast<std::size_t>(index)];
    const int i = ProductPosition(failing->WallReinforcement());
    const int last = static_cast<int>(FReinlist.size()) - 1;
    if (bias == 2) {
        if (i == last) return InsertLayer(index);
        TWallReinforcement* stronger = FReinlist[static_cast<std::size_t>(i + 1)];
        const int course = failing->Course();
        for (const auto& layer : FPanel->Layers())
            if (layer->Course() <= course && ProductPosition(layer->WallReinforcement()) <= i)
                layer->SetWallReinforcement(stronger);
        return true;
    }
    const bool added = InsertLayer(index);
    if (added || i == last) return added;
    TWallReinforcement* stronger = FReinlist[static_cast<std::size_t>(i + 1)];
    const int course = failing->Course();
    failing->SetWallReinforcement(stronger);
    for (const auto& layer : FPanel->Layers())
        if (layer->Course() < course && ProductPosition(layer->WallReinforcement()) <= i)
            layer->SetWallReinforcement(stronger);
    return true;
}

// Only the first failure is worked on per call; handled is true whenever the list has any entry,
// even when the fix fails.
bool TBlockReinforceEngine::HandleConnection(const std::vector<TFailedResult>& list, int bias, bool& handled) {
    handled = !list.empty();
    return handled && FixLayerFailure(list.front(), bias);
}

// Treated as a connection failure: the first result only.
bool TBlockReinforceEngine::HandleTensile(const std::vector<TFailedResult>& list, int bias, bool& handled) {
    handled = !list.empty();
    return handled && FixLayerFailure(list.front(), bias);
}

// Puts a new layer next to layer index, trying below it first, then above. Below, k is course 1
// for index 0, else the middle of the gap to the layer beneath, rounded toward c: below at 3 and c
// = 8 gives 8 - 5 / 2 = 6. If that is not under c, the middle of the gap above is used: c = 5 with
// the next layer at 8 gives 6. Returns false when no course strictly between 0 and T, other than
// c, is found.
bool TBlockReinforceEngine::InsertLayer(int index) {
    TLayerList& layers = FPanel->Layers();
    if (index < 0 || index >= static_cast<int>(layers.size())) return false;
    const auto at = [&](int i) { return layers[static_cast<std::size_t>(i)]; };
    const int T = FPanel->TotalCourses();
    const int c = at(index)->Course();

    int k = index == 0 ? 1 : c - (c - at(index - 1)->Course()) / 2;
    // One pass in list order steps k past layers below c that already sit on it. With the list
    // sorted by course, taken courses 1 and 2 move k from 1 to 3.
    for (const auto& layer : layers)
        if (layer->Course() < c && layer->Course() == k) ++k;
    if (k >= c) {
        const int above = index + 1 < static_cast<int>(layers.size()) ? at(index + 1)->Course() : T;
        k = c + (above - c) / 2;
    }
    // A one-course gap above leaves k on c; k then steps up to the first free course below T.
    if (k == c) {
        auto taken = [&](int course) {
            return std::any_of(layers.begin(), layers.end(),
                               [course](const auto& layer) { return layer->Course() == course; });
        };
        ++k;
        while (k < T && taken(k)) ++k;
    }
    if (k <= 0 || k >= T || k == c) return false;

    // The new layer is never shorter than the layer beneath it; an insertion at the bottom
    // compares against zero.
    const double belowWidth = index > 0 ? at(index - 1)->Width() : 0.0;
    TLayer* layer = NewLayer(k);
    layer->SetWidth(std::max(layer->Width(), belowWidth));
    const double elevation = layer->Elevation();
    // Every layer higher than the new one goes back to the first product of FReinlist.
    for (const auto& other : layers)
        if (other->Elevation() > elevation) other->SetWallReinforcement(FReinlist.front());
    FPanel->SaveLayers();
    FPanel->SortLayers();
    return true;
}

// Thins and weakens a passing layout from the top layer down, keeping each change only when a
// fresh reinforced analysis still passes. A layer is tried for removal when the gap it would leave
// is at most spacing. That gap runs from the layer below, or course 0, to the layer above, or
// course T. Otherwise its product is tried from the position of the layer above upward, stopping
// at the first that passes. The last try is its own product, so no layer is made weaker than the
// one above it.
void TBlockReinforceEngine::OptimizeLayers(int startat, int spacing) {
    FetchEngine();
    TLayerList& layers = FPanel->Layers();
    const int T = FPanel->TotalCourses();
    // A top layer on the startat course is never removed.
    const TLayer* protectedTop = !layers.empty() && layers.Last()->Course() == startat ? layers.Last() : nullptr;
    auto reanalyse = [&] {
        FPanel->ClearAnalysisResults();
        AnalysisEngine->AnalyzeReinforced(*FPanel);
        return FPanel->Status() == PanelPass;
    };
    auto at = [&](int i) { return layers[static_cast<std::size_t>(i)]; };

    // The size check stops the loop at one layer, so the panel always keeps at least one.
    for (int j = static_cast<int>(layers.size()) - 1; j >= 0 && layers.size() >= 2; --j) {
        TLayer* layer = at(j);
        const int count = static_cast<int>(layers.size());
        const int next = j + 1 < count ? at(j + 1)->Course() : T;
        const bool removable =
            layer != protectedTop && (j == 0 ? spacing >= next : spacing >= next - at(j - 1)->Course());
        if (removable) {
            // The layer leaves the list for the trial; on failure it goes back at position j and
            // the product step below still runs on it.
            std::unique_ptr<TLayer> out = layers.Extract(layer);
            FPanel->SaveLayers();
            if (!reanalyse()) {
                layers.Insert(static_cast<std::size_t>(j), std::move(out));
            } else {
                out->SetDeleted(true);
                out->Save();
                // A removed layer skips the product step; j moves on to the layer that was below
                // it.
                continue;
            }
        }
        const int i = ProductPosition(layer->WallReinforcement());
        const int d = j + 1 < static_cast<int>(layers.size()) ? ProductPosition(at(j + 1)->WallReinforcement()) : 0;
        // Example: layer above on position 0, this one on 2: products 0, 1 and 2 are tried in
        // turn. Nothing is tried unless the layer above has a lower position.
        for (int p = std::max(d, 0); d < i && p <= i; ++p) {
            layer->SetWallReinforcement(FReinlist[static_cast<std::size_t>(p)]);
            FPanel->SaveLayers();
            if (reanalyse()) break;
        }
    }
    // A final save and analysis leave status and results matching the kept layout, whichever trial
    // ran last.
    FPanel->SaveLayers();
    reanalyse();
}

// Predicts the live layer count after a grid edit without changing the panel. A removal counts
// only where a live layer sits on course c + 1. An addition counts only where the panelizer finds
// no grid at that elevation to reuse, and never on the top course.
std::size_t TBlockReinforceEngine::LayersAfterGridEdit(TWallPanel& apnl, const std::vector<int>& removed,
                                                       const std::vector<int>& added) {
    std::size_t count = LiveLayers(apnl);
    const TLayerList& layers = apnl.Layers();
    for (const int c : removed) {
        if (c < 0 || c >= apnl.TotalCourses()) continue;
        auto it = std::find_if(layers.begin(), layers.end(),
                               [c](const auto& l) { return l->Course() == c + 1 && !l->Deleted(); });
        if (it != layers.end()) --count;
    }
    const TBasePanelizer* panelizer = apnl.Wall() ? SRWGlobalData().GetPanelizer(*apnl.Wall()) : nullptr;
    for (const int c : added) {
        if (c < 0 || c + 1 >= apnl.TotalCourses()) continue;
        if (!panelizer || !panelizer->FindGrid(&apnl, apnl.ElevationAt(c + 1))) ++count;
    }
    return count;
}

// Puts product arein on course acourse + 1, reusing a grid the panelizer finds at that elevation
// or else adding a layer; the top course takes none. Only a new layer is checked against the layer
// limit. The width is the longer of alen and the required length.
bool TBlockReinforceEngine::AddGrid(TWallPanel& apnl, int acourse, TWallReinforcement* arein, double alen) {
    TFloatingPointGuard guard;
    FetchEngine();
    TWall* wall = apnl.Wall();
    RequireUnit(wall);
    if (acourse < 0 || acourse >= apnl.TotalCourses()) return false;
    if (!arein) throw TKeltoWarning(NoReinforcementTypeMessage);
    if (apnl.TotalCourses() == acourse + 1) return false;
    PreparePanel(*wall, apnl);

    const double elev = apnl.ElevationAt(acourse + 1);
    TLayer* layer = nullptr;
    if (const TBasePanelizer* panelizer = SRWGlobalData().GetPanelizer(*wall)) layer = panelizer->FindGrid(&apnl, elev);
    const double width = std::max(alen, RequiredLength(acourse + 1, false));
    if (!layer) {
        RefuseLayersPast(LiveLayers(apnl) + 1, RemoveLayersFirstText);
        layer = apnl.AddLayer();
    }
    layer->SetWallReinforcement(arein);
    layer->SetCourse(acourse + 1);
    layer->SetElevation(elev);
    layer->SetWidth(width);
    // With uniform reinforcement, a width within the tolerance of the longest brings every layer
    // to the longest. Example: longest 5.0 and width 4.997 set all to 5.0, while 4.9 changes no
    // other layer.
    const double longest = apnl.LongestLayerWidth();
    if (width >= longest - kUniformWidthTolerance && AnalysisEngine->UniformReinforcement())
        for (const auto& other : apnl.Layers()) other->SetWidth(longest);
    return true;
}

// Marks the live layer on course acourse + 1 deleted and returns whether one was found; the panel
// is set to pending even when none matched.
bool TBlockReinforceEngine::RemoveGrid(TWallPanel& apnl, int acourse) {
    TFloatingPointGuard guard;
    FetchEngine();
    RequireUnit(apnl.Wall());
    if (acourse < 0 || acourse >= apnl.TotalCourses()) return false;
    FWall = apnl.Wall();
    FPanel = &apnl;
    TLayerList& layers = apnl.Layers();
    auto it = std::find_if(layers.begin(), layers.end(), [acourse](const auto& layer) {
        return layer->Course() == acourse + 1 && !layer->Deleted();
    });
    // Marked only: the panel's own save deletes the row, in the transaction
    // that stores the rest of the edit and the panel's status.
    const bool removed = it != layers.end();
    if (removed) (*it)->SetDeleted(true);
    apnl.SetStatus(PanelPending);
    return removed;
}

} // namespace kelto
