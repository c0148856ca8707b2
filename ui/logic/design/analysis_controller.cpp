#include "ui/logic/design/analysis_controller.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_engine_manager.h"
#include "analysis/shown_status.h"
#include "domain/analysis_options.h"
#include "domain/persistence/store_or_reload.h"
#include "domain/catalogue/criteria.h"
#include "domain/catalogue/standard.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/analysis_result.h"
#include "domain/project/project.h"
#include "domain/project/srw_comparers.h"
#include "domain/project/stability_result.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/srw_global_data.h"
#include "domain/support/check_value.h"
#include "domain/support/srw_const.h"
#include "engines/stability/ics.h"
#include "ui/logic/progress.h"
#include "ui/logic/wall_pages/panel_refused.h"
#include "ui/logic/wall_pages/stale_results.h"

namespace kelto::ui {

namespace {

const TCriteria* CriterionOf(const TAnalysisResult& r) {
    const auto& wc = r.WallCriteria();
    return wc ? wc->Criteria().get() : nullptr;
}

const TCriteria* CriterionOf(const TStabilityResult& r) {
    const auto& wc = r.WallCriteria();
    return wc ? wc->Criteria().get() : nullptr;
}

// A run stores in one transaction, not with a disk sync per panel. It is
// committed also when work throws: the panels stored before the failure
// keep their results, as they did when each panel committed on its own.
// What did not reach the database reads back, so the page shows what is
// stored.
template <class F>
void StoreInOneCommit(TWall& wall, F&& work) {
    StoreOrReload(*IOMgr, work, wall, TStoreUnit::KeepDone);
}

// Begin and End of a run on every exit path; nothing without a service.
class TRunGuard {
public:
    TRunGuard(IProgressService* service, int total) : FService(service) {
        if (FService) FService->Begin(kAnalyzeCaption, total);
    }
    ~TRunGuard() {
        if (FService) FService->End();
    }
    TRunGuard(const TRunGuard&) = delete;
    TRunGuard& operator=(const TRunGuard&) = delete;
    void Step(int k, int panel) {
        if (FService) FService->Step(k, panel);
    }

private:
    IProgressService* FService;
};

// Runs work, a run over the panels that stores; then tells every panel it
// refused in one box, with the failure of its store when it had one. A
// store that failed before the run met every panel tells, through
// wouldMeet, the panels whose stored inputs the engines refuse as well. A
// refused panel shows pending however the store ended: when the store
// failed and read the panel back with the verdict it had, the pending
// status is kept on screen and stored with the next store.
template <class F, class G>
void TellRefusedAfter(TWall& wall, const TRefusedPanels& refused, F&& work, G&& wouldMeet) {
    std::exception_ptr failure;
    try {
        work();
    } catch (...) {
        failure = std::current_exception();
        wouldMeet();
    }
    if (refused.Told.empty()) {
        if (failure) std::rethrow_exception(failure);
        return;
    }
    if (failure)
        for (const auto& panel : wall.WallPanels())
            if (std::find(refused.OIDs.begin(), refused.OIDs.end(), panel->OID()) != refused.OIDs.end())
                KeepPending(*panel);
    throw TPanelRefused(refused.Told, "Analyze", failure);
}

} // namespace

bool AnalyzesAll(TAnalyzeOrigin origin) {
    switch (origin) {
    case TAnalyzeOrigin::AllButton:
    case TAnalyzeOrigin::PageKeyAnalyzeAll:
    case TAnalyzeOrigin::ElevationAnalyzeAll:
    case TAnalyzeOrigin::EditMenuAnalyzeAll: return true;
    default: return false;
    }
}

bool SwitchesICSOff(TAnalyzeOrigin origin) {
    return origin == TAnalyzeOrigin::AllButton || origin == TAnalyzeOrigin::PageKeyAnalyzeAll;
}

std::string QuickResultsCaption(int itemIndex) { return "Panel " + std::to_string(itemIndex + 1) + " Quick Results"; }

TResultRow HeadingRow(const std::string& caption) {
    TResultRow r;
    r.Heading = true;
    r.Caption = caption;
    return r;
}

std::string NumberOrBlank(int value) { return value == 0 ? std::string(" ") : std::to_string(value); }

std::string CheckValueText(const TAnalysisResult& result) {
    const TCriteria* c = CriterionOf(result);
    const mcEnum kind = c ? c->MeasureType() : mcnop;
    const int decimals = c ? c->Decimals() : 2;
    if (!result.NoValueReason().empty()) return std::string(kNoValueText) + " ";
    const std::string value = FormatCheckValue(kind, decimals, true, result.TestResult(), result.Pass(),
                                               c ? std::string_view(c->Operation()) : std::string_view(">="));
    return value + " " + MeasureUnitLabel(kind, false);
}

void TellApartSharedCaptions(std::vector<TResultRow>& rows) {
    const auto term = [](const TResultRow& r) -> std::string {
        const TCriteria* c = r.Result ? CriterionOf(*r.Result) : nullptr;
        return c ? c->Term() : std::string();
    };
    std::vector<bool> shared(rows.size(), false);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Heading) continue;
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            const TResultRow &a = rows[i], &b = rows[j];
            if (b.Heading || a.Caption != b.Caption || a.Layer != b.Layer || a.Course != b.Course) continue;
            const std::string ta = term(a), tb = term(b);
            if (ta.empty() || tb.empty() || ta == tb) continue;
            shared[i] = shared[j] = true;
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (shared[i]) rows[i].Caption += " (" + term(rows[i]) + ")";
}

std::vector<TResultRow> QuickResultRows(TWallPanel& panel, bool seismic) {
    std::vector<TAnalysisResult*> sorted;
    SortLowestResults(panel.AnalysisResults(), sorted, true);
    return CheckRows(sorted, [seismic](const TAnalysisResult&, const TCriteria& c) { return c.Seismic() == seismic; });
}

std::vector<TResultRow> CheckRows(const std::vector<TAnalysisResult*>& sorted,
                                  const std::function<bool(const TAnalysisResult&, const TCriteria&)>& shown) {
    std::vector<TResultRow> rows;
    std::string heading;
    for (TAnalysisResult* r : sorted) {
        const TCriteria* c = CriterionOf(*r);
        // A result without a criterion has neither a category nor a row.
        if (!c || !shown(*r, *c)) continue;
        if (c->Category() != heading) {
            heading = c->Category();
            rows.push_back(HeadingRow(heading));
        }
        rows.push_back({.Heading = false,
                        .Caption = c->Caption(),
                        .Layer = NumberOrBlank(r->LayerNumber()),
                        .Course = NumberOrBlank(r->CourseNumber()),
                        .Value = CheckValueText(*r),
                        .Pass = r->Pass(),
                        .Result = r,
                        .Reason = r->NoValueReason()});
    }
    TellApartSharedCaptions(rows);
    return rows;
}

std::vector<TICSRow> QuickICSRows(TWallPanel& panel, bool seismic) { return StabilityRows(panel, seismic, false); }

std::vector<TICSRow> StabilityRows(TWallPanel& panel, bool seismic, bool criterionUnits) {
    panel.StabilityResults().Sort(TStabilityByLowestComparer());
    std::vector<TICSRow> rows;
    const TWall* wall = panel.Wall();
    if (seismic && !(wall && wall->IncludeSeismic())) return rows;
    const char* term = seismic ? "FSicsseismic" : "FSics";
    for (const auto& s : panel.StabilityResults()) {
        const TCriteria* c = CriterionOf(*s);
        if (!c || c->Term() != term) continue;
        const bool pass = s->Pass();
        if (s->NoCriticalCircle()) {
            // Its value is the search's bound, not a circle's.
            rows.push_back({.Radius = kNoCirclePointText,
                            .Entry = kNoCirclePointText,
                            .Exit = kNoCirclePointText,
                            .FS = kNoCircleText,
                            .Pass = pass,
                            .Result = s.get()});
            continue;
        }
        const mcEnum kind = criterionUnits ? c->MeasureType() : mcnop;
        rows.push_back({.Radius = std::to_string(s->RadiusPoint()),
                        .Entry = std::to_string(s->EntryPoint()),
                        .Exit = std::to_string(s->ExitPoint()),
                        .FS = FormatCheckValue(kind, 2, true, s->TestResult(), pass, c->Operation()),
                        .Pass = pass,
                        .Result = s.get()});
    }
    return rows;
}

TWallTotals WallTotals(const TWall& wall) {
    double area = 0, rein = 0, infill = 0;
    // Reinforcement area and infill are measured against the facing unit; a
    // panel without one shows them as nothing rather than failing the page
    // it is shown on.
    for (const auto& p : wall.WallPanels()) {
        area += p->Area();
        if (!p->Wall() || !p->Wall()->WallSRWUnit()) continue;
        rein += p->ReinforcementArea();
        infill += p->InfillVolume();
    }
    auto text = [](mcEnum kind, double v) {
        return FormatMeasure(kind, 2, true, v) + " " + MeasureUnitLabel(kind, false);
    };
    return {text(mcsqm, area), text(mcsqmy, rein), text(mccumy, infill) + " "};
}

std::string StandardCodeOf(const TWall& wall) {
    const TProject* project = wall.Project();
    if (!project) project = SRWGlobalData().CurrentProject();
    if (!project || !project->Standard()) return {};
    return project->Standard()->Code();
}

TAnalysisController::TAnalysisController(TWall& wall, TAnalysisEngineManager& manager, TAnalysisServices services)
    : FWall(wall), FManager(manager), FServices(std::move(services)) {}

TAnalysisEngine& TAnalysisController::Engine() const { return FManager.AnalysisEngine(); }

void TAnalysisController::Inform(const std::string& text, bool topmost) const {
    if (!FServices.Show) return;
    TMessage m;
    m.Kind = TMsgKind::Information;
    m.Text = text;
    m.Beep = TBeep::Information;
    m.StayOnTop = topmost;
    if (topmost) m.Title = "Information";
    FServices.Show(m);
}

void TAnalysisController::SetIncludeICS(bool checked) {
    if (checked && StandardCodeOf(FWall) == "AASHTO") Inform(kICSAashtoNote, true);
    if (FWall.IncludeICS() == checked) return;
    FWall.SetIncludeICS(checked);
    // A status earned with the search on (or off) says nothing about the
    // other setting.
    StoreWallEdit(FWall);
}

void TAnalysisController::Analyze(TAnalyzeOrigin origin, const std::vector<int>& selected) {
    int failed = 0;
    TRefusedPanels refused;
    TellRefusedAfter(
        FWall, refused,
        [&] {
            StoreInOneCommit(FWall, [&] {
                TakeAnalysisOptions(FWall, AnalysisOptionsOf(SRWGlobalData()));
                FWall.Save();
                if (SwitchesICSOff(origin) && FWall.IncludeICS()) SetIncludeICS(false);
                TAnalysisEngine& engine = Engine();
                engine.SetIncludeDetailedCalcs(false);
                failed = RunPanels(AnalyzesAll(origin), selected, refused);
            });
        },
        [&] { RefusedBeforeRun(PanelIndexes(AnalyzesAll(origin), selected), refused); });
    // Told once everything is stored: no box waits on an open transaction.
    ReportNotAnalyzed(failed);
}

void TAnalysisController::ReportNotAnalyzed(int failed) const {
    if (failed > 0) Inform(StandardCodeOf(FWall) == "AS4678" ? kNotAnalyzedAS4678 : kNotAnalyzed);
}

void TAnalysisController::SlopeNote() const {
    if (Engine().SlopeAngleExceeded()) {
        TMessage m;
        m.Kind = TMsgKind::Information;
        m.Text = kSlopeAngleNote;
        if (FServices.Show) FServices.Show(m);
    }
}

void TAnalysisController::FullOutput(const std::vector<int>& selected) {
    Engine().SetIncludeDetailedCalcs(true);
    ReportNotAnalyzed(AnalyzePanels(false, selected));
}

int TAnalysisController::AnalyzePanels(bool all, const std::vector<int>& selected) {
    int failed = 0;
    TRefusedPanels refused;
    TellRefusedAfter(
        FWall, refused, [&] { failed = RunPanels(all, selected, refused); },
        [&] { RefusedBeforeRun(PanelIndexes(all, selected), refused); });
    return failed;
}

std::vector<int> TAnalysisController::PanelIndexes(bool all, const std::vector<int>& selected) const {
    const int count = static_cast<int>(FWall.WallPanels().size());
    std::vector<int> indexes;
    if (all) {
        for (int i = 0; i < count; ++i) indexes.push_back(i);
    } else {
        for (int i : selected)
            if (i >= 0 && i < count) indexes.push_back(i);
        std::sort(indexes.begin(), indexes.end());
        indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    }
    return indexes;
}

void TAnalysisController::RefusedBeforeRun(const std::vector<int>& indexes, TRefusedPanels& refused) const {
    const std::string standard = StandardCodeOf(FWall);
    if (standard.empty()) return;
    for (int i : indexes) {
        const TWallPanel& panel = *FWall.WallPanels()[static_cast<std::size_t>(i)];
        // A panel the run met is told as the run met it.
        if (std::find(refused.OIDs.begin(), refused.OIDs.end(), panel.OID()) != refused.OIDs.end()) continue;
        if (std::optional<std::string> refusal = StoredPanelRefusal(panel, standard)) {
            refused.Told.push_back({i + 1, std::move(*refusal)});
            refused.OIDs.push_back(panel.OID());
        }
    }
}

int TAnalysisController::RunPanels(bool all, const std::vector<int>& selected, TRefusedPanels& refused) {
    auto& list = FWall.WallPanels();
    const std::vector<int> indexes = PanelIndexes(all, selected);
    TAnalysisEngine& engine = Engine();
    int failed = 0;
    TRunGuard run(FServices.Progress, static_cast<int>(indexes.size()));
    int k = 0;
    StoreInOneCommit(FWall, [&] {
        for (int i : indexes) {
            run.Step(++k, i + 1);
            TWallPanel& panel = *list[static_cast<std::size_t>(i)];
            // A panel whose stored inputs are refused keeps no verdict judged
            // on them: it goes back to pending, stored with the others, and
            // the run goes on with the next panel. Every refusal is told
            // once the run has ended, never as a store that failed.
            const auto refusedHere = [&](auto&& work) {
                try {
                    work();
                    return false;
                } catch (const TInputRefused& e) {
                    // Told even when the store of its pending status fails.
                    refused.Told.push_back({i + 1, TPanelRefused::Reason(e)});
                    refused.OIDs.push_back(panel.OID());
                    ClearStaleResults(panel);
                    return true;
                }
            };
            try {
                // The run is made under the Options in force; the panel keeps
                // what it was made under with its status.
                TakeOptionsInForce(panel);
                bool analysed = false;
                if (refusedHere([&] { analysed = engine.AnalyzePanel(panel); })) continue;
                if (analysed) {
                    if (FWall.IncludeICS()) {
                        TICS* ics = FManager.ICS();
                        if (!ics) throw TKeltoException("The internal compound stability search is not available.");
                        if (refusedHere([&] { ics->ExecuteICS(panel); })) continue;
                    } else {
                        panel.ClearStabilityResults();
                    }
                    panel.Save();
                    panel.SaveResults();
                } else {
                    ++failed;
                }
            } catch (...) {
                // Whatever the failed run left on the panel is not
                // stored: it is read back with the others.
                panel.SetModified(true);
                throw;
            }
        }
    });
    return failed;
}

bool TAnalysisController::SetShearPercent(TWallPanel& panel, int percent) {
    percent = std::clamp(percent, 0, 100);
    if (panel.ShearPercent() == percent) return false;
    panel.SetShearPercent(percent);
    ClearStaleResults(panel);
    return true;
}

bool TAnalysisController::SetStructureClass(int index) {
    if (index < 0 || index > 2 || FWall.AusStructureClass() == index) return false;
    FWall.SetAusStructureClass(index);
    StoreWallEdit(FWall);
    return true;
}

} // namespace kelto::ui
