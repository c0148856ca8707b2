// Long runs on the design page over a 40-panel wall, with the status-bar
// progress the program uses: the window keeps painting between panels, what
// the user clicks or types meanwhile starts nothing, a close waits for the
// end of the command, and an exception keeps the panels done so far.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "domain/project/layer.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "engines/layout/reinforce_engine.h"
#include "tests/ui/logic/design/design_analysis_fixture.h"
#include "tests/ui/support/fake_services.h"
#include "ui/dialogs/analysis_results/analysis_results_form.h"
#include "ui/logic/design/design_controller.h"
#include "ui/logic/key_codes.h"
#include "ui/pages/design/design_analysis_view.h"
#include "ui/pages/design/design_frame.h"
#include "ui/services/message_service.h"
#include "ui/services/progress_service.h"

namespace kelto::test {
namespace design_run_test {

// SetUp adds panels until the wall holds this many, and every count in the tests is checked
// against it. After Ctrl+A marks them all, one "Analyze Panel" analyses all 40.
constexpr int kPanels = 40;

// One layer per panel at the second course; calls OnPanel first.
class TRunLayout : public TReinforceEngine {
public:
    // The engine factory given to the base throws, so a base path that asks for the design engine
    // fails with TKeltoException instead of analysing. The overrides below do their work without
    // it.
    TRunLayout() : TReinforceEngine([]() -> TAnalysisEngine& { throw TKeltoException("no design engine"); }) {}

    // Layer insertion, optimisation and grid edits do nothing and report no change, so the only
    // layout a run makes is the one ReinforceWall writes.
    bool InsertLayer(int) override { return false; }
    void OptimizeLayers(int, int) override {}
    bool AddGrid(TWallPanel&, int, TWallReinforcement*, double) override { return false; }
    bool RemoveGrid(TWallPanel&, int) override { return false; }
    // The panel is recorded in Done and passed to OnPanel before its layers are touched. A hook
    // that throws therefore still counts the panel, and the panel keeps its old layers. Otherwise
    // the panel ends with one layer at course 2, 1.8 wide, using the wall's first reinforcement,
    // which SetUp asserts exists.
    bool ReinforceWall(TWall* wall, TWallPanel* p, int, int) override {
        Done.push_back(p);
        if (OnPanel) OnPanel(*p);
        p->ClearLayers();
        TLayer* l = p->AddLayer();
        l->SetCourse(2);
        l->SetElevation(p->ElevationAt(2));
        l->SetWidth(1.8);
        l->SetWallReinforcement(wall->WallReinforcements()[0]);
        return true;
    }
    // Returns 1.8, the same width ReinforceWall gives its layer.
    double CalcReinforcementLength(TWall&, TWallPanel&, int, bool) override { return 1.8; }

    // Set in SetUp to the fixture's OnPanel, so Generate reports each panel as the analysis engine
    // does.
    std::function<void(TWallPanel&)> OnPanel;
    std::vector<TWallPanel*> Done;

protected:
    // The failure handlers fix nothing and report false.
    void SortResults() override {}
    bool HandleCrestToppling(const TFailedResult&) override { return false; }
    bool FixLayerFailure(const TFailedResult&, int) override { return false; }
    bool HandleConnection(const std::vector<TFailedResult>&, int, bool&) override { return false; }
    bool HandleTensile(const std::vector<TFailedResult>&, int, bool&) override { return false; }
};

// ShowPanel does nothing, so no detailed-results window opens during a run.
class TNoDetails : public ui::IDetailedResultsService {
public:
    void ShowPanel(TWallPanel&, QWidget*) override {}
};

// Chooses which button Start clicks and which counter Worked reads.
enum class TRun { AnalyzeAll, Generate };

class DesignRunTest : public DesignAnalysisFixture {
protected:
    // The earlier global services and engine manager are kept in the F fields, and TearDown
    // restores them in reverse order.
    void SetUp() override {
        DesignAnalysisFixture::SetUp();
        // Each added panel gets 15 courses and is saved, so ElevationAt(2) in the layout has a
        // course to read and the database holds all 40.
        while (Wall->WallPanels().size() < kPanels) {
            TWallPanel& p = ReinforcedPanel(0.0);
            p.SetTotalCourses(15);
            p.Save();
        }
        ASSERT_FALSE(Wall->WallReinforcements().empty());
        FManager = GEngineManager;
        GEngineManager = Manager.get();
        FMessages = ui::SetMessageService(&Messages);
        FProgress = ui::SetProgressService(nullptr);
        FDetails = ui::SetDetailedResultsService(&Details);
        Window = std::make_unique<QMainWindow>();
        Page = new ui::TDesignFrame(Window.get());
        Window->setCentralWidget(Page);
        // Generate on this page lays out through TRunLayout rather than a real engine.
        Page->LayoutEngine = [this](TWall&) -> TReinforceEngine& { return Layout; };
        Window->resize(1200, 740);
        Window->show();
        Page->InitDisplay(Wall);
        // Pumping lets the page finish building before Panel() is checked.
        Pump();
        ASSERT_NE(Page->Panel(), nullptr);
        // Every panel marked, so Generate works on all of them.
        Page->ShortcutCommand(ui::kDesignCtrlA, nullptr);
        // Both runs reach OnPanel: Generate through the layout, and the analyses through the
        // engine's Raise predicate. The predicate is true only for RaiseAt, the panel the
        // exception test makes fail.
        Layout.OnPanel = [this](TWallPanel& p) { OnPanel(p); };
        Engine->Raise = [this](TWallPanel& p) {
            OnPanel(p);
            return &p == RaiseAt;
        };
    }
    void TearDown() override {
        // The window, and the page with it, goes before the services it was built with are put
        // back.
        Window.reset();
        ui::SetDetailedResultsService(FDetails);
        ui::SetProgressService(FProgress);
        ui::SetMessageService(FMessages);
        GEngineManager = FManager;
        DesignAnalysisFixture::TearDown();
    }

    // Several passes deliver events that were posted while earlier ones were being handled, such
    // as a queued close.
    static void Pump() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }

    template <class T>
    T* Find(const char* name) {
        // EXPECT rather than ASSERT, so a missing widget is reported by name from inside this
        // value-returning helper.
        T* w = Window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Starts a run as the user does, with a click.
    void Start(TRun run) {
        if (run == TRun::Generate) {
            // Generate asks a question before it starts, and the preset Yes answers it. OnPanel
            // clears the answers at the first panel, so boxes during the run get no preset answer.
            Messages.Answers = {ui::mbYes};
            QTest::mouseClick(Find<QPushButton>("GenerateButton"), Qt::LeftButton);
        } else {
            QTest::mouseClick(Find<QPushButton>("AnalyzeAllButton"), Qt::LeftButton);
        }
    }
    std::size_t Worked(TRun run) const { return run == TRun::Generate ? Layout.Done.size() : Engine->Analysed.size(); }

    // Runs at every panel the run works on, before its work.
    void OnPanel(TWallPanel& p) {
        // Seen records the order of panels. Fires records how many times the timer had fired, so
        // that strictly rising values prove the event loop ran between panels, for example 3, 4, 5
        // rather than 3, 3.
        const int index = Wall->WallPanels().IndexOf(&p);
        Seen.push_back(index);
        Fires.push_back(TimerFires);
        Messages.Answers.clear();
        if (Hook) Hook(index);
    }

    // A click and a key press on "Analyze Panel", posted as the window
    // system would.
    void PostInput(bool mouse = true, bool key = true) {
        // The events are posted, not sent, so they wait in the queue and arrive only when an event
        // loop runs, which during a run is between panels. Local and global positions are both the
        // button's centre.
        auto* button = Find<QPushButton>("AnalyzePanelButton");
        const QPointF at = QPointF(button->rect().center());
        const QPointF global = QPointF(button->mapToGlobal(button->rect().center()));
        if (mouse)
            QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                                Qt::LeftButton, Qt::NoModifier));
        if (mouse)
            QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                                Qt::NoButton, Qt::NoModifier));
        if (key)
            QCoreApplication::postEvent(button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
        if (key)
            QCoreApplication::postEvent(button, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
    }

    std::unique_ptr<QMainWindow> Window;
    ui::TDesignFrame* Page = nullptr;
    TRunLayout Layout;
    TFakeMessages Messages;
    TNoDetails Details;
    // Called with the panel's index in the wall at each panel. Tests set it for one run and clear
    // it afterwards.
    std::function<void(int index)> Hook;
    TWallPanel* RaiseAt = nullptr;
    std::vector<int> Seen;
    std::vector<int> Fires;
    int TimerFires = 0;

private:
    TAnalysisEngineManager* FManager = nullptr;
    ui::IMessageService* FMessages = nullptr;
    ui::IProgressService* FProgress = nullptr;
    ui::IDetailedResultsService* FDetails = nullptr;
};

// Both runs share the fixture, so the counters are cleared at the start of each round.
TEST_F(DesignRunTest, TheWindowPaintsBetweenPanelsAndInputDuringTheRunStartsNothing) {
    for (TRun run : {TRun::AnalyzeAll, TRun::Generate}) {
        SCOPED_TRACE(run == TRun::Generate ? "Generate" : "Analyze All");
        Seen.clear();
        Fires.clear();
        Layout.Done.clear();
        Engine->Analysed.clear();
        QTimer timer;
        // A zero-interval timer fires on each pass of the event loop, so TimerFires counts passes.
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] { ++TimerFires; });
        timer.start();
        QString status;
        Hook = [&](int index) {
            // At the fifth panel, input is posted and the status bar is read mid-run.
            if (index == 4) {
                PostInput();
                status = Window->statusBar()->currentMessage();
            }
        };
        // A command queued before the run arrives while it is busy.
        QMetaObject::invokeMethod(
            Page, [this] { Page->AnalysisView()->Analyze(ui::TAnalyzeOrigin::PanelButton); }, Qt::QueuedConnection);
        Start(run);
        timer.stop();
        Hook = nullptr;

        // Every panel from 0 to 39 is reached exactly once, in wall order.
        std::vector<int> all(kPanels);
        for (int i = 0; i < kPanels; ++i) all[static_cast<std::size_t>(i)] = i;
        EXPECT_EQ(Seen, all);
        for (std::size_t i = 1; i < Fires.size(); ++i)
            EXPECT_GT(Fires[i], Fires[i - 1]) << "no event loop between panels " << i << " and " << i + 1;
        EXPECT_EQ(status, "Panel 5 (5 of 40)");
        // After the run, the busy cursor is gone and the status bar is empty.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(Window->statusBar()->currentMessage(), "");

        const std::size_t worked = Worked(run);
        const std::size_t analysed = Engine->Analysed.size();
        // Pumping here would deliver anything left in the queue. Equal counts show that the input
        // posted during the run was dropped, not held.
        Pump();
        EXPECT_EQ(Worked(run), worked);
        EXPECT_EQ(Engine->Analysed.size(), analysed) << "input from the run replayed afterwards";
        // The same input after the run does start the command, each in turn
        // (the first one's run would swallow the second).
        PostInput(true, false);
        Pump();
        PostInput(false, true);
        Pump();
        // Two separate commands, each analysing the 40 marked panels, give 2 × 40 = 80 more
        // analyses.
        EXPECT_EQ(Engine->Analysed.size(), analysed + 2 * kPanels) << "Analyze Panel works on the marked panels";
    }
}

TEST_F(DesignRunTest, ACloseDuringTheRunWaitsForTheLastPanelAndTheClosingSteps) {
    for (TRun run : {TRun::AnalyzeAll, TRun::Generate}) {
        SCOPED_TRACE(run == TRun::Generate ? "Generate" : "Analyze All");
        Seen.clear();
        // The previous round ended with the window closed, so each round shows it again.
        Window->show();
        Pump();
        // A known log line lets the Generate round check the log box shown after the run.
        Engine->ReinforceLog() = {"Panel 3: shortened"};
        Messages.Shown.clear();
        bool visibleAtClosingSteps = false;
        // The original callback is chained, and it is restored after Start. The wrapper captures
        // this round's locals by reference, and they end with the round.
        const auto done = Page->AnalysisView()->AnalysisDone;
        Page->AnalysisView()->AnalysisDone = [&] {
            visibleAtClosingSteps = Window->isVisible();
            done();
        };
        Hook = [this](int index) {
            // At the seventh panel a close is queued. The page must hold it until the whole
            // command, closing steps included, has ended.
            if (index == 6)
                QMetaObject::invokeMethod(
                    Window.get(), [this] { Window->close(); }, Qt::QueuedConnection);
        };
        Start(run);
        Hook = nullptr;
        Page->AnalysisView()->AnalysisDone = done;

        EXPECT_EQ(Seen.size(), static_cast<std::size_t>(kPanels)) << "the run was cut";
        EXPECT_TRUE(Window->isVisible()) << "closed before the command ended";
        if (run == TRun::AnalyzeAll) {
            EXPECT_TRUE(visibleAtClosingSteps);
        } else {
            EXPECT_FALSE(Page->WorkingLabel()->isVisible());
            ASSERT_FALSE(Messages.Shown.empty());
            EXPECT_EQ(Messages.Shown.back().Text, "Panel 3: shortened") << "the log box follows the run";
        }
        // The held close runs only once the event loop turns after the command.
        Pump();
        EXPECT_FALSE(Window->isVisible()) << "the held close was carried out";
    }
}

TEST_F(DesignRunTest, AnExceptionAtOnePanelKeepsTheEarlierPanelsAndRunsTheClosingSteps) {
    for (TRun run : {TRun::AnalyzeAll, TRun::Generate}) {
        SCOPED_TRACE(run == TRun::Generate ? "Generate" : "Analyze All");
        Seen.clear();
        Messages.Shown.clear();
        for (const auto& p : Wall->WallPanels()) {
            // Results are cleared and stored, so after the run an empty result list marks a panel
            // the run never reached.
            p->ClearAnalysisResults();
            p->Save();
        }
        // The tenth panel, index 9, is the one that fails.
        TWallPanel* failing = Wall->WallPanels()[9];
        int closingSteps = 0;
        const auto done = Page->AnalysisView()->AnalysisDone;
        Page->AnalysisView()->AnalysisDone = [&] {
            ++closingSteps;
            done();
        };
        if (run == TRun::AnalyzeAll)
            RaiseAt = failing;
        else
            Hook = [failing, this](int index) {
                if (Wall->WallPanels()[static_cast<std::size_t>(index)] == failing)
                    throw TKeltoException("layout failed");
            };
        Start(run);
        RaiseAt = nullptr;
        Hook = nullptr;
        Page->AnalysisView()->AnalysisDone = done;

        // Ten panels are seen, 0 to 9, because OnPanel runs at the failing panel before it raises.
        EXPECT_EQ(Seen.size(), 10u) << "the loop stops at the failing panel";
        ASSERT_FALSE(Messages.Shown.empty());
        EXPECT_NE(Messages.Shown.back().Text.find("failed"), std::string::npos) << "the error reaches the user";
        for (int i = 0; i < kPanels; ++i) {
            TWallPanel& p = *Wall->WallPanels()[static_cast<std::size_t>(i)];
            SCOPED_TRACE(i);
            if (run == TRun::AnalyzeAll) {
                // Panels 0 to 8 keep their results, and panels 9 to 39 have none.
                EXPECT_EQ(p.AnalysisResults().empty(), i >= 9);
            } else if (i < 9) {
                ASSERT_EQ(p.Layers().size(), 1u);
                EXPECT_EQ(p.Layers()[0]->Course(), 2);
            } else {
                // These panels still have the three layers they had before the run; the failing
                // panel's layout is never replaced.
                EXPECT_EQ(p.Layers().size(), 3u) << "later panels keep their layout";
            }
        }
        if (run == TRun::AnalyzeAll) {
            EXPECT_EQ(closingSteps, 1);
        }
        EXPECT_FALSE(Page->WorkingLabel()->isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(Window->statusBar()->currentMessage(), "");
        // No progress is left running after the exception.
        EXPECT_FALSE(ui::ProgressBusy());
        // Input reaches the page again.
        const std::size_t analysed = Engine->Analysed.size();
        // mouseClick delivers at once, so the new analyses are counted before the next line.
        QTest::mouseClick(Find<QPushButton>("AnalyzePanelButton"), Qt::LeftButton);
        EXPECT_EQ(Engine->Analysed.size(), analysed + kPanels);
    }
}

// "Analyze All" from the elevation pop-up (and so from its Edit-menu copy,
// which triggers that item) analyses every panel with ICS left on; the button
// analyses every panel with ICS off; "Analyze" analyses the marked panels.
TEST_F(DesignRunTest, AnalysisMenuItemsCarryTheirOrigin) {
    // The text must match exactly or be followed by a tab, as with a shortcut. "Analyze" therefore
    // finds the "Analyze" item, not "Analyze All".
    const auto item = [this](const char* text) {
        for (QAction* a : Page->ElevationPopupMenu()->actions())
            if (a->text().startsWith(text + QString("\t")) || a->text() == text) return a;
        ADD_FAILURE() << text;
        return static_cast<QAction*>(nullptr);
    };
    struct TCase {
        const char* what;
        std::function<void()> start;
        // The expected number of analyses, and whether ICS is on afterwards in the wall and in the
        // view's box.
        std::size_t analysed;
        bool icsAfter;
    } cases[] = {
        {"elevation Analyze All", [&] { item("Analyze All")->trigger(); }, kPanels, true},
        {"Analyze All button", [&] { Start(TRun::AnalyzeAll); }, kPanels, false},
        {"elevation Analyze", [&] { item("Analyze")->trigger(); }, 2, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Panels 2 and 3 marked with a click and a Shift-click.
        Page->WallItemSelect(1, report::TSelectInput{false, false, true});
        Page->WallItemSelect(2, report::TSelectInput{true, false, true});
        ASSERT_EQ(Page->Controller()->SelectedPanels().size(), 2u);
        // Each case starts with ICS stored on. SetWall makes the view's box show it, so only the
        // command under test can turn it off.
        Wall->SetIncludeICS(true);
        Wall->Save();
        Page->AnalysisView()->SetWall(Wall);
        Engine->Analysed.clear();
        c.start();
        // Panels 2 and 3 are marked, so "Analyze" counts 2, while both "Analyze All" items count
        // all 40.
        EXPECT_EQ(Engine->Analysed.size(), c.analysed);
        EXPECT_EQ(Wall->IncludeICS(), c.icsAfter);
        EXPECT_EQ(Page->AnalysisView()->IncludeICSChecked(), c.icsAfter);
    }
}

} // namespace design_run_test
} // namespace kelto::test
