#include "ui/logic/design/design_controller.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "analysis/analysis_engine.h"
#include "domain/analysis_options.h"
#include "domain/persistence/store_or_reload.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/layer.h"
#include "domain/project/wall.h"
#include "domain/project/wall_limits.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/support/srw_const.h"
#include "engines/layout/reinforce_engine.h"
#include "ui/logic/design/finally.h"
#include "ui/logic/design/generate_summary.h"
#include "ui/logic/wall_pages/panel_refused.h"
#include "ui/logic/wall_pages/stale_results.h"
#include "ui/logic/wall_pages/user_messages.h"

namespace kelto::ui {

namespace {

// Layer elevations are compared within this tolerance.
constexpr double kElevationTolerance = 1e-4;

// Ends a long run however the loop is left.
class TRunGuard {
public:
    TRunGuard(const TDesignServices& s, const std::string& caption, int total) : FServices(s) {
        if (FServices.BeginRun) FServices.BeginRun(caption, total);
    }
    ~TRunGuard() {
        if (FServices.EndRun) FServices.EndRun();
    }
    TRunGuard(const TRunGuard&) = delete;
    TRunGuard& operator=(const TRunGuard&) = delete;
    void Step(int k, int panel) const {
        if (FServices.StepRun) FServices.StepRun(k, panel);
    }

private:
    const TDesignServices& FServices;
};

void StoreChanged(TWallPanel& panel) { ClearStaleResults(panel); }

} // namespace

double RoundUpLength(double metres, bool imperial) {
    if (imperial) {
        const double d = ToDisplayUnits(mcmeter, metres);
        return FromDisplayUnits(mcmeter, std::trunc((d - 0.005) / 0.25) * 0.25 + 0.25);
    }
    return std::trunc((metres - 0.005) / 0.05) * 0.05 + 0.05;
}

double LengthStep(bool imperial) { return imperial ? 0.1524 : 0.2; }

TDesignController::TDesignController(TWall& wall, TBasePanelizer* panelizer, TDesignServices services, TDesignView view)
    : FWall(wall), FPanelizer(panelizer), FServices(std::move(services)), FView(std::move(view)) {}

TReinforceEngine& TDesignController::Layout() const { return FServices.Layout(FWall); }

TAnalysisEngine* TDesignController::Analysis() const { return FServices.Analysis ? FServices.Analysis() : nullptr; }

void TDesignController::Message(TMsgKind kind, const std::string& text, TBeep beep, const std::string& title) const {
    TMessage m;
    m.Kind = kind;
    m.Title = title;
    m.Text = text;
    m.Beep = beep;
    if (FServices.Show) FServices.Show(m);
}

bool TDesignController::Confirm(const std::string& text) const {
    TMessage m;
    m.Kind = TMsgKind::Question;
    m.Title = "Confirm";
    m.Text = text;
    m.Buttons = mbYes | mbNo;
    m.Default = mbNo;
    m.Beep = TBeep::Warning;
    m.StayOnTop = true;
    return FServices.Show && FServices.Show(m) == mbYes;
}

bool TDesignController::Ask(const std::string& text) const {
    TMessage m;
    m.Kind = TMsgKind::Question;
    m.Text = text;
    m.Buttons = mbYes | mbNo;
    return FServices.Show && FServices.Show(m) == mbYes;
}

void TDesignController::Beep(TBeep beep) const {
    if (FServices.Beep) FServices.Beep(beep);
}

void TDesignController::RunView(const std::function<void()>& step) const {
    if (step) step();
}

bool TDesignController::Command(const std::function<void()>& command) {
    FChange = kDesignChange;
    FPanelListChange = false;
    try {
        // A command that changed the panel list reads the whole wall again;
        // the others read back the rows and the panels' lists.
        StoreOrReload(
            *IOMgr, command,
            [this] { FWall.ReadStored(FPanelListChange ? TWallReread::Everything : TWallReread::Layouts); },
            TStoreUnit::OwnTransactions);
        return true;
    } catch (const TKeltoWarning&) {
        // A refused command read back what it may have changed, as any
        // failure does: the view follows what is stored.
        DropStale();
        if (FView.Reread) FView.Reread(FPanelListChange);
        throw;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        DropStale();
        if (FView.Reread) FView.Reread(FPanelListChange);
        if (FServices.Show) FServices.Show(NotSavedBox(FChange, failure));
        return false;
    }
}

bool TDesignController::Stored(const TWallPanel* panel) const {
    if (!panel) return false;
    for (const auto& p : FWall.WallPanels())
        if (p.get() == panel) return true;
    return false;
}

void TDesignController::DropStale() {
    if (!Stored(FPanel)) FPanel = nullptr;
    if (!Stored(FCopyPanel)) FCopyPanel = nullptr;
}

int TDesignController::PanelPosition(const TWallPanel* panel) const {
    const auto& panels = FWall.WallPanels();
    for (std::size_t i = 0; i < panels.size(); ++i)
        if (panels[i] == panel) return static_cast<int>(i);
    return -1;
}

std::vector<TWallPanel*> TDesignController::SelectedPanels() const {
    std::vector<TWallPanel*> out;
    const auto& panels = FWall.WallPanels();
    for (std::size_t i = 0; i < panels.size(); ++i)
        if (FPanels.IsFlagged(static_cast<int>(i))) out.push_back(panels[i]);
    return out;
}

std::vector<TWallPanel*> TDesignController::Targets(TDesignSender sender) const {
    if (sender == TDesignSender::CrossMenu)
        return FPanel ? std::vector<TWallPanel*>{FPanel} : std::vector<TWallPanel*>{};
    return SelectedPanels();
}

void TDesignController::SetPanelIndex(int index) {
    const auto& panels = FWall.WallPanels();
    FPanel = index >= 0 && index < static_cast<int>(panels.size()) ? panels[index] : nullptr;
    if (!Stored(FCopyPanel)) FCopyPanel = nullptr;
    FSelectedGrid = 0;
}

void TDesignController::CourseRowChange(int row) {
    const int total = FPanel ? FPanel->TotalCourses() : 0;
    FCourse = row >= 0 && row < total ? row : -1;
    FCourseRow = FCourse;
    FCourses.Reset(total, FCourse);
}

bool TDesignController::CrossItemSelect(int item, const report::TSelectInput& input) {
    if (!FPanel || item < 1) return false;
    const int total = FPanel->TotalCourses();
    if (item <= total) {
        FSelectedGrid = 0;
        FCourse = item - 1;
    } else {
        const int index = item - total - 1;
        if (index >= static_cast<int>(FPanel->Layers().size())) return false;
        FSelectedGrid = item;
        const int course = FPanel->Layers()[index]->Course();
        // A layer on no course selects no course.
        FCourse = course >= 1 && course <= total ? course - 1 : -1;
    }
    FCourseRow = FCourse;
    if (FCourse < 0)
        FCourses.Reset(total + 1, -1);
    else
        FCourses.Apply(FCourse, total + 1, input);
    return true;
}

void TDesignController::CrossItemDoubleClick(int item, int reinIndex, double width) {
    if (!FPanel || item < 1 || item > FPanel->TotalCourses()) return;
    FCourse = item - 1;
    const bool has = std::any_of(FPanel->Layers().begin(), FPanel->Layers().end(),
                                 [item](const auto& layer) { return layer->Course() == item; });
    if (has)
        RemoveReinforcement();
    else
        AddReinforcement(reinIndex, width);
}

TBaseLayer* TDesignController::CourseLayer() const {
    if (!FPanel || FCourse < 0) return nullptr;
    for (const auto& layer : FPanel->Layers())
        if (layer->Course() == FCourse + 1) return layer.get();
    return nullptr;
}

TBaseLayer* TDesignController::SelectedLayer() const {
    if (!FPanel) return nullptr;
    const int index = FSelectedGrid - FPanel->TotalCourses() - 1;
    if (FSelectedGrid <= FPanel->TotalCourses() || index < 0 || index >= static_cast<int>(FPanel->Layers().size()))
        return nullptr;
    return FPanel->Layers()[index];
}

void TDesignController::ClearGroupsIfAuto() {
    if (!FWall.AutoGroup()) return;
    const bool any = std::any_of(FWall.WallPanels().begin(), FWall.WallPanels().end(),
                                 [](const auto& p) { return p->GeoGroup() != 0; });
    FWall.ClearGridGroups();
    // The cleared groups of untouched panels are stored too, so the stored
    // wall never shows groups that memory no longer has.
    if (any) FWall.SavePanels();
}

void TDesignController::PanelChanged() {
    if (FPanel) StoreChanged(*FPanel);
    RunView(FView.PanelChanged);
}

void TDesignController::StoreGridEdit(const std::function<void()>& edit) {
    TWallPanel& panel = *FPanel;
    StoreOrReload(
        *IOMgr,
        [&] {
            IOMgr->TakeWriteLock();
            edit();
            StoreChanged(panel);
        },
        [this] { FWall.ReadStored(TWallReread::Layouts); });
    RunView(FView.PanelChanged);
}

void TDesignController::StoreEdit(const std::function<void()>& edit) {
    // A layer, course or group changed in memory could be neither kept for
    // a later store (a new or deleted row has no row to update) nor read
    // back while another program holds the database.
    TTransaction transaction(*IOMgr);
    IOMgr->TakeWriteLock();
    edit();
    transaction.Commit();
}

bool TDesignController::LayerLimitRefuses(const std::vector<int>& removed, const std::vector<int>& added) {
    // Each grid edit refuses on its own too, but only the whole count keeps
    // an edit of several courses from stopping half way.
    const std::size_t after = Layout().LayersAfterGridEdit(*FPanel, removed, added);
    if (after <= kMaxPanelLayers) return false;
    Message(TMsgKind::Information, TooManyLayersMessage(after, RemoveLayersFirstText), TBeep::Warning);
    return true;
}

double TDesignController::AdjustedLength(const TBaseLayer& layer, bool minonly, double entered) {
    const double required = FPanel ? RequiredLength(*FPanel, layer.Course(), minonly, "Edit") : 0.0;
    return RoundUpLength(std::max(entered, required), ImperialUnits);
}

int TDesignController::PanelNumber(const TWallPanel& panel) const {
    int number = 0;
    for (const auto& p : FWall.WallPanels()) {
        ++number;
        if (&*p == &panel) break;
    }
    return number;
}

double TDesignController::RequiredLength(TWallPanel& panel, int course, bool minonly, std::string_view command) {
    double length = 0;
    RefusedAsPanel(PanelNumber(panel), command,
                   [&] { length = Layout().CalcReinforcementLength(FWall, panel, course, minonly); });
    return length;
}

void TDesignController::AddReinforcement(int reinIndex, double width) {
    Changes(kLayersChange);
    if (!FPanel) return;
    if (FCourse < 0) {
        Message(TMsgKind::Information, kSelectCourseText, TBeep::Warning);
        return;
    }
    const auto& reins = FWall.WallReinforcements();
    if (reinIndex < 0 || reinIndex >= static_cast<int>(reins.size())) {
        Message(TMsgKind::Information, kSelectTypeText, TBeep::Warning);
        return;
    }
    std::vector<int> courses = FCourses.Selected(FPanel->TotalCourses());
    if (LayerLimitRefuses({}, courses)) return;
    std::reverse(courses.begin(), courses.end());
    // A course that takes no layer refuses the whole edit: what the courses
    // before it changed is read back.
    struct TRefused {};
    try {
        StoreGridEdit([&] {
            ClearGroupsIfAuto();
            for (int c : courses) {
                bool added = false;
                RefusedAsPanel(PanelNumber(*FPanel), "Add",
                               [&] { added = Layout().AddGrid(*FPanel, c, reins[reinIndex], width); });
                if (!added) throw TRefused{};
            }
            FPanel->SortLayers();
        });
    } catch (const TRefused&) {
        Message(TMsgKind::Information, kTopCourseText, TBeep::Warning);
    }
}

void TDesignController::RemoveReinforcement() {
    Changes(kLayersChange);
    if (!FPanel) return;
    StoreGridEdit([this] {
        ClearGroupsIfAuto();
        for (int c : FCourses.Selected(FPanel->TotalCourses())) Layout().RemoveGrid(*FPanel, c);
    });
}

void TDesignController::EditGrid(bool lengthButton, int reinIndex, double entered) {
    Changes(kLayersChange);
    if (!FPanel) return;
    const std::vector<TWallPanel*> selected = SelectedPanels();
    const bool many = selected.size() >= 2;
    if (many && !Ask(kEditAllText)) return;
    bool adjusted = false;
    StoreEdit([&] {
        ClearGroupsIfAuto();
        const auto& reins = FWall.WallReinforcements();
        TWallReinforcement* rein =
            reinIndex >= 0 && reinIndex < static_cast<int>(reins.size()) ? reins[reinIndex] : nullptr;
        double raised = 0;
        const auto track = [&raised, entered](double width) {
            if (width > entered) raised = width;
        };
        if (!many) {
            if (TBaseLayer* layer = SelectedLayer()) {
                const double width = AdjustedLength(*layer, lengthButton, entered);
                if (rein) layer->SetWallReinforcement(rein);
                layer->SetWidth(width);
                track(width);
            } else {
                for (int c : FCourses.Selected(FPanel->TotalCourses()))
                    for (const auto& layer : FPanel->Layers()) {
                        if (layer->Course() != c + 1) continue;
                        if (!lengthButton) {
                            if (rein) layer->SetWallReinforcement(rein);
                            continue;
                        }
                        const double width = AdjustedLength(*layer, false, entered);
                        layer->SetWidth(width);
                        track(width);
                    }
            }
        } else {
            // Every width first: an engine fault leaves every layer as it was.
            std::vector<std::vector<double>> widths(selected.size());
            if (lengthButton)
                for (std::size_t i = 0; i < selected.size(); ++i)
                    for (const auto& layer : selected[i]->Layers())
                        widths[i].push_back(AdjustedLength(*layer, true, entered));
            for (std::size_t i = 0; i < selected.size(); ++i) {
                TWallPanel* p = selected[i];
                bool changed = false;
                std::size_t k = 0;
                for (const auto& layer : p->Layers()) {
                    if (lengthButton) {
                        const double width = widths[i][k++];
                        changed = changed || layer->Width() != width;
                        layer->SetWidth(width);
                        track(width);
                    } else if (rein && layer->WallReinforcement() != rein) {
                        layer->SetWallReinforcement(rein);
                        changed = true;
                    }
                }
                if (changed)
                    StoreChanged(*p);
                else
                    p->Save();
            }
        }
        TAnalysisEngine* engine = Analysis();
        if (lengthButton && engine && engine->UniformReinforcement()) {
            const double longest = FPanel->LongestLayerWidth();
            for (const auto& layer : FPanel->Layers()) layer->SetWidth(longest);
            adjusted = entered > 0 && raised > entered;
        }
        StoreChanged(*FPanel);
    });
    if (adjusted) Message(TMsgKind::Information, kAdjustedLengthText, TBeep::Information);
    RunView(FView.PanelChanged);
}

void TDesignController::ShiftLayers(TWallPanel& panel, int direction) {
    const int total = panel.TotalCourses();
    for (const auto& layer : panel.Layers()) {
        if (layer->Deleted()) continue;
        const int c = layer->Course() + direction;
        if ((direction > 0 && c < total) || (direction < 0 && c > 0)) {
            layer->SetCourse(c);
            layer->SetElevation(panel.ElevationAt(c));
            layer->SetWidth(std::max(layer->Width(), RequiredLength(panel, c, false, "move the layers")));
        } else {
            layer->SetDeleted(true);
        }
    }
    StoreChanged(panel);
}

void TDesignController::MoveLayers(int direction, TDesignSender sender) {
    Changes(kLayersChange);
    StoreEdit([&] {
        ClearGroupsIfAuto();
        for (TWallPanel* p : Targets(sender)) ShiftLayers(*p, direction);
        if (FPanel) StoreChanged(*FPanel);
    });
    RunView(FView.PanelChanged);
}

void TDesignController::MinimizeLengths(TDesignSender sender, bool uniformChecked) {
    Changes(kLayersChange);
    if (!FPanel) return;
    // Every length of the marked panels is rewritten: a key pressed by a
    // slip asks first.
    if (sender == TDesignSender::Key && !Confirm(kMinimizeText)) return;
    TAnalysisEngine* engine = Analysis();
    if (engine) engine->SetUniformReinforcement(false);
    StoreEdit([&] {
        ClearGroupsIfAuto();
        for (TWallPanel* p : Targets(sender)) {
            for (const auto& layer : p->Layers())
                layer->SetWidth(RequiredLength(*p, layer->Course(), false, "Minimize Lengths"));
            if (uniformChecked) {
                const double longest = p->LongestLayerWidth();
                for (const auto& layer : p->Layers()) layer->SetWidth(longest);
                if (engine) engine->SetUniformReinforcement(true);
            }
            StoreChanged(*p);
        }
        StoreChanged(*FPanel);
    });
    RunView(FView.PanelChanged);
}

void TDesignController::ClearLayers(TDesignSender sender) {
    Changes(kLayersChange);
    {
        // The layer rows go with the panels' pending status, or none do.
        TTransaction transaction(*IOMgr);
        IOMgr->TakeWriteLock();
        ClearGroupsIfAuto();
        for (TWallPanel* p : Targets(sender)) {
            p->ClearLayers();
            StoreChanged(*p);
        }
        transaction.Commit();
    }
    PanelChanged();
}

void TDesignController::Generate(TDesignSender sender, int bias) {
    Changes(kLayersChange);
    if (!FPanel) return;
    if (FWall.WallReinforcements().empty() && !FPanel->UseConcreteRein()) {
        TMessage m;
        m.Kind = TMsgKind::Information;
        m.Title = kNoReinCaption;
        m.Text = kNoReinText;
        m.Beep = TBeep::Warning;
        m.StayOnTop = true;
        if (FServices.Show) FServices.Show(m);
        return;
    }
    if (!FPanel->Layers().empty() && !Confirm(kReplaceDesignText)) return;
    RunView([this] {
        if (FView.Working) FView.Working(true);
    });
    std::vector<TGenerateOutcome> outcomes;
    bool finished = false;
    const TFinally closing([this, &outcomes, &finished] {
        RunView(FView.SelectPanel);
        if (FView.Working) FView.Working(false);
        // A run that failed is told by its failure alone.
        if (!finished) return;
        // One box at the end: what could not be laid out and why, then the
        // engine's own log.
        std::string text = GenerateSummaryText(outcomes);
        TAnalysisEngine* engine = Analysis();
        if (engine)
            for (const std::string& line : engine->ReinforceLog()) text += (text.empty() ? "" : "\r\n") + line;
        if (!text.empty()) Message(TMsgKind::Information, text, TBeep::None);
    });
    ClearGroupsIfAuto();
    const std::vector<TWallPanel*> targets = Targets(sender);
    TWallPanel* current = FPanel;
    {
        TRunGuard run(FServices, "Generate", static_cast<int>(targets.size()));
        // One commit for the whole run: each panel's generation nests in it.
        // A fault at one panel still commits what the earlier panels stored,
        // as the guard commits on every way out.
        TGenerationTransaction generation;
        int k = 0;
        for (TWallPanel* p : targets) {
            run.Step(++k, PanelPosition(p) + 1);
            if (p->UseConcreteRein()) {
                // What the hidden concrete fields hold: the current panel's values.
                p->SetConcreteUnitWeight(current->ConcreteUnitWeight());
                p->SetConcreteDepth(current->ConcreteDepth());
            }
            // A panel no layout resolves keeps its last layout and its
            // failed checks; the run goes on with the next panel.
            TGenerateOutcome outcome;
            outcome.Panel = PanelPosition(p) + 1;
            std::string refusal;
            bool inputsRefused = false;
            const TAnalysisOptions madeUnder = AnalysisOptionsOf(*p);
            {
                // The panel's own part of the run. An engine that refuses the
                // panel's inputs may already have deleted its stored layout:
                // left without its commit, the panel keeps what is stored.
                std::optional<TTransaction> panelRun;
                if (IOMgr) panelRun.emplace(*IOMgr);
                try {
                    TakeOptionsInForce(*p);
                    Layout().ReinforceWall(&FWall, p, bias, FStartAt);
                } catch (const TInputRefused& e) {
                    // A refusal of the panel's inputs: the run goes on, and
                    // the summary tells it with the panel's number, never as
                    // a store that failed.
                    refusal = e.what();
                    inputsRefused = true;
                } catch (const TKeltoWarning& w) {
                    refusal = w.what();
                }
                if (panelRun && !inputsRefused) panelRun->Commit();
            }
            if (inputsRefused && p->InDB()) {
                // What the engine changed before it refused is rolled back
                // with the panel's part of the run: the panel shows its
                // stored layout again.
                IOMgr->Reload(*p);
                p->Load(TLoadRepairs::Keep);
            }
            // A refusal other than an unresolved layout leaves the panel as
            // it was: no layout of this run. An unresolved one leaves the
            // engine's last layout on the panel, stored and drawn: laid out,
            // but failing, unless it placed nothing.
            const bool unresolved = refusal == GenerationFailedMessage || (refusal.empty() && p->Status() == PanelFail);
            const bool refused = !refusal.empty() && !unresolved;
            // Not laid out, the panel keeps what its verdict was made under.
            if (refused) TakeAnalysisOptions(*p, madeUnder);
            if (refused)
                outcome.Result = TGenerateResult::NotLaidOut;
            else if (!unresolved)
                outcome.Result = TGenerateResult::LaidOut;
            else
                outcome.Result = !p->Layers().empty() || p->UseConcreteRein() ? TGenerateResult::StillFails
                                                                              : TGenerateResult::NotLaidOut;
            if (outcome.Result != TGenerateResult::LaidOut) {
                // A refusal before any layout says it all; an unresolved
                // layout is told by the checks it could not meet.
                if (unresolved) {
                    TAnalysisEngine* engine = Analysis();
                    outcome.Reason = FailedChecksText(*p, engine ? engine->Glossary() : nullptr);
                    outcome.ChecksNamed = !outcome.Reason.empty();
                }
                if (outcome.Reason.empty()) outcome.Reason = refused ? refusal : kNoLayoutText;
            }
            // A panel whose inputs are refused keeps no verdict judged on
            // them: pending, without results, stored with the run.
            if (inputsRefused) {
                p->ClearAnalysisResults();
                p->ClearStabilityResults();
            }
            p->Save();
            outcomes.push_back(std::move(outcome));
        }
        generation.Commit();
    }
    finished = true;
    RunView(FView.PanelChanged);
}

void TDesignController::GenerateFromSelectedCourse(int bias) {
    FStartAt = FCourseRow + 1;
    struct TReset {
        int& v;
        ~TReset() { v = 0; }
    } reset{FStartAt};
    Generate(TDesignSender::Button, bias);
    // Without a course the engine chose the top itself: nothing to check.
    if (!FPanel || FStartAt <= 0) return;
    const double limit = FPanel->ElevationAt(FStartAt);
    const bool above = std::any_of(FPanel->Layers().begin(), FPanel->Layers().end(), [limit](const auto& layer) {
        return layer->Elevation() > limit + kElevationTolerance;
    });
    if (above) Message(TMsgKind::Information, kTopLayerText, TBeep::Information);
}

void TDesignController::MoveCourseLayer(int direction) {
    Changes(kLayersChange);
    if (!FPanel || FCourse < 0) return;
    const int total = FPanel->TotalCourses();
    if (direction > 0 && !(FCourse + 1 < total - 1)) return;
    if (direction < 0 && !(FCourse > 0)) return;
    const int target = direction > 0 ? FCourse + 2 : FCourse;
    auto& layers = FPanel->Layers();
    if (std::any_of(layers.begin(), layers.end(), [target](const auto& l) { return l->Course() == target; })) return;
    TBaseLayer* found = nullptr;
    for (const auto& layer : layers)
        if (layer->Course() == FCourse + 1) found = layer.get();
    if (!found) return;
    if (LayerLimitRefuses({FCourse}, {FCourse + direction})) return;
    TWallReinforcement* rein = found->WallReinforcement();
    const double width = found->Width();
    StoreGridEdit([&] {
        Layout().RemoveGrid(*FPanel, FCourse);
        Layout().AddGrid(*FPanel, FCourse + direction, rein, width);
        FPanel->SortLayers();
    });
}

void TDesignController::StepGridLength(int direction) {
    Changes(kLayersChange);
    TBaseLayer* layer = SelectedLayer();
    if (!layer) return;
    const double step = LengthStep(ImperialUnits);
    double width = layer->Width() + step;
    if (direction > 0) {
        if (!(2 * FPanel->Height() > layer->Width())) return;
    } else {
        width = std::max(layer->Width() - step, AdjustedLength(*layer, true, layer->Width() - step));
        if (width == layer->Width()) return;
    }
    StoreEdit([&] {
        layer->SetWidth(width);
        ClearGroupsIfAuto();
        StoreChanged(*FPanel);
    });
    RunView(FView.PanelChanged);
}

} // namespace kelto::ui
