// The design page's layout and panel commands on a stored, panelized wall
// with a scripted layout engine: refusals, which panels and courses each
// command acts on, what is stored, and the page keys.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "domain/catalogue/criteria.h"
#include "domain/project/analysis_result.h"
#include "domain/project/layer.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_reinforcement.h"
#include "engines/layout/reinforce_engine.h"
#include "engines/panelize/panelize.h"
#include "tests/engines/fake_analysis_engine.h"
#include "tests/engines/panelize/panelizer_fixture.h"
#include "tests/ui/support/full_disk.h"
#include "ui/logic/design/design_controller.h"
#include "ui/logic/design/grid_group_report.h"
#include "ui/logic/key_codes.h"
#include "ui/logic/panels/panels_controller.h"

namespace kelto::test {
namespace design_controller_test {

using namespace kelto::ui;

// Lays layers exactly where asked; the required length is a stub minimum.
class TScriptedLayout : public TReinforceEngine {
public:
    // The base engine gets a factory that throws, so any path that asks this stub for its analysis
    // engine fails with "no design engine" instead of running a design.
    TScriptedLayout() : TReinforceEngine([]() -> TAnalysisEngine& { throw TKeltoException("no design engine"); }) {}

    // Layer insertion always reports failure and optimisation does nothing. Only AddGrid,
    // RemoveGrid and ReinforceWall below shape the panel's layers.
    bool InsertLayer(int) override { return false; }
    void OptimizeLayers(int, int) override {}
    // c is a zero-based course row, and the layer goes on course c + 1. Rows below zero, or at or
    // above the top row (TotalCourses() - 1), return false. With 8 courses, row 6 lays course 7
    // and row 7 is refused. The width is the asked length raised to MinLength, so asking 1.0 gives
    // 1.23.
    bool AddGrid(TWallPanel& p, int c, TWallReinforcement* r, double len) override {
        // Each call is logged before any check, so refused and throwing calls still appear in
        // Calls, and tests can compare their order.
        Calls.push_back("add " + std::to_string(c));
        // The refused panel throws before anything is laid, so its layers stay exactly as they
        // were.
        if (&p == Refuse) throw TInputRefused("The equivalent traffic surcharge (Heq) is negative");
        if (c < 0 || c >= p.TotalCourses() - 1) return false;
        TLayer* l = p.AddLayer();
        l->SetCourse(c + 1);
        l->SetElevation(p.ElevationAt(c + 1));
        l->SetWidth(std::max(len, MinLength));
        l->SetWallReinforcement(r);
        return true;
    }
    // As the engines do: the layer is marked, and the panel's save deletes it.
    bool RemoveGrid(TWallPanel& p, int c) override {
        // Only the first live layer on course c + 1 is marked. The panel turns PEND only when a
        // layer was marked; a course without a layer returns false and changes nothing.
        Calls.push_back("remove " + std::to_string(c));
        for (const auto& l : p.Layers())
            if (l->Course() == c + 1 && !l->Deleted()) {
                l->SetDeleted(true);
                p.SetStatus("PEND");
                return true;
            }
        return false;
    }
    // bias and startat are logged as given. startat is a course number, and zero means up to the
    // row below the top.
    bool ReinforceWall(TWall*, TWallPanel* p, int bias, int startat) override {
        Calls.push_back("generate " + std::to_string(bias) + " " + std::to_string(startat));
        // ThrowAfter counts down once per call. At 1 the first panel throws, at 2 the second, and
        // the starting -1 never reaches zero.
        if (--ThrowAfter == 0) throw TKeltoWarning("layout stopped");
        // The refusal clears the layers before it throws, so the tests can check that the
        // controller shows the stored layers again rather than this half-done state.
        if (p == Refuse) {
            // As an engine refuses the panel's inputs: part way, with the
            // panel's layers already cleared in memory.
            p->ClearLayers();
            throw TInputRefused("The live load is negative");
        }
        // A panel the test's hook claims returns false with its layers as the hook left them; it
        // is not cleared afterwards.
        if (Unresolved && Unresolved(*p)) return false;
        p->ClearLayers();
        // Layers go on every other course from course 1 up to top. With startat 5, the loop asks
        // for rows 0, 2 and 4 and lays courses 1, 3 and 5.
        const int top = startat > 0 ? startat : p->TotalCourses() - 1;
        for (int c = 1; c <= top; c += 2) AddGrid(*p, c - 1, Rein, 0);
        return true;
    }
    // With minonly the result is 1.13, which the controller rounds up to 1.15. Otherwise it is
    // 1.23 + Slope × course: with Slope 0.5, course 3 gives 2.73.
    double CalcReinforcementLength(TWall&, TWallPanel& p, int course, bool minonly) override {
        if (&p == Refuse) throw TInputRefused("The equivalent traffic surcharge (Heq) is negative");
        return minonly ? MinLength - 0.1 : MinLength + Slope * course;
    }

    // Each call is logged as "<verb> <args>" in call order, so tests can check which rows were
    // asked and in what order.
    std::vector<std::string> Calls;
    double MinLength = 1.23;
    double Slope = 0; // the full length grows by this much per course number
    // The starting value -1 keeps the countdown clear of zero, so no call throws unless a test
    // sets it.
    int ThrowAfter = -1;
    // The panel whose inputs the engine refuses.
    TWallPanel* Refuse = nullptr;
    // Leaves a panel as an engine leaves one it cannot resolve; true when
    // it did.
    std::function<bool(TWallPanel&)> Unresolved;
    // SetUp sets this to the wall's one reinforcement, so every layer the stub lays refers to a
    // stored type.
    TWallReinforcement* Rein = nullptr;

protected:
    // The failure handlers report that nothing was handled, so no repair driven by analysis
    // results changes the layers.
    void SortResults() override {}
    bool HandleCrestToppling(const TFailedResult&) override { return false; }
    bool FixLayerFailure(const TFailedResult&, int) override { return false; }
    bool HandleConnection(const std::vector<TFailedResult>&, int, bool&) override { return false; }
    bool HandleTensile(const std::vector<TFailedResult>&, int, bool&) override { return false; }
};

// Each test starts with a stored wall cut into at least three panels, every one stored as PASS
// with no layers, and one reinforcement type. A controller wired to recorders sits on panel 0,
// course row 0.
class DesignControllerTest : public TPanelizerFixture {
protected:
    void SetUp() override {
        TPanelizerFixture::SetUp();
        SetUnit(0, 0.2, 0.1, 2.0);
        // There are five stations, two apart along the wall, with the second value rising from 1.2
        // to 2.0 in steps of 0.2. They are stored along with the wall before panelizing.
        for (int i = 0; i <= 4; ++i) AddStation(2.0 * i, 1.2 + 0.2 * i, 0.0);
        Wall->Save();
        Wall->SaveStations();
        // The panels controller gets no-op services and a confirmation that always answers yes, so
        // AutoPanelize runs without prompts.
        TPanelsController pc(*Wall, &Panelizer,
                             {[](const std::string&) {}, [] {}, [](const std::string&) { return true; }});
        ASSERT_TRUE(pc.AutoPanelize());
        // The tests that mark panels 0 to 2 need at least three panels.
        ASSERT_GE(Wall->WallPanels().size(), 3u);
        // Ownership passes to the wall's list, and the returned pointer is what layers and the
        // stub refer to.
        auto rein = std::make_unique<TWallReinforcement>(Wall);
        rein->SetName("Grid A");
        Layout.Rein = Wall->WallReinforcements().Add(std::move(rein));
        Wall->SaveReinforcements();
        // Each panel is stored as PASS, so ExpectStored can tell which panels a command touched by
        // their PEND status.
        for (const auto& p : Wall->WallPanels()) {
            p->SetStatus("PASS");
            p->Save();
        }
        TDesignServices s;
        // Every message text is recorded. Queued Answers are used front first. Once the queue is
        // empty, the message's own default button answers, which the minimize test shows is No for
        // its question.
        s.Show = [this](const TMessage& m) {
            Shown.push_back(m.Text);
            if (Answers.empty()) return m.DefaultButton();
            const int a = Answers.front();
            Answers.erase(Answers.begin());
            return a;
        };
        s.Beep = [this](TBeep) { ++Beeps; };
        // The prompt always accepts. It hands back Letter and a fixed description, so a test can
        // choose the group by setting Letter, or give an empty letter.
        s.GroupPrompt = [this](std::string& g, std::string& d) {
            g = Letter;
            d = "North run";
            return true;
        };
        // Progress is logged as "begin <caption> <count>", "step <k> <position>" and "end", so a
        // test can compare whole runs.
        s.BeginRun = [this](const std::string& c, int n) { Runs.push_back("begin " + c + " " + std::to_string(n)); };
        s.StepRun = [this](int k, int p) { Runs.push_back("step " + std::to_string(k) + " " + std::to_string(p)); };
        s.EndRun = [this] { Runs.push_back("end"); };
        // Both services return the fixture's own engines, so the controller lays out with the stub
        // and analyses with the fake.
        s.Layout = [this](TWall&) -> TReinforceEngine& { return Layout; };
        s.Analysis = [this] { return &Engine; };
        TDesignView v;
        v.Working = [this](bool on) { Working.push_back(on); };
        v.DisplayPanels = [this] { ++Displayed; };
        // The view callbacks only record. Working logs each on/off, and DisplayPanels counts
        // refreshes.
        C = std::make_unique<TDesignController>(*Wall, &Panelizer, s, v);
        C->Panels().Reset(N(), 0);
        C->SetPanelIndex(0);
        C->CourseRowChange(0);
    }
    void TearDown() override {
        // The controller holds the wall by reference, so it is destroyed before the fixture's
        // teardown.
        C.reset();
        TPanelizerFixture::TearDown();
    }

    int N() const { return static_cast<int>(Wall->WallPanels().size()); }
    TWallPanel* Pn(int i) { return Wall->WallPanels()[i]; }
    // The list and the controller are both moved, so a command sees the same current panel through
    // either.
    void Current(int i) {
        C->Panels().Reset(N(), i);
        C->SetPanelIndex(i);
    }
    // Flags are indexed by panel row. ListClick keeps the current row while it sets the marks.
    void Mark(std::vector<int> rows) {
        std::vector<bool> m(N(), false);
        for (int r : rows) m[r] = true;
        C->Panels().ListClick(C->Panels().Current(), m);
    }
    // Rows are zero-based course rows. Marking rows 1 and 4 means courses 2 and 5. The list is
    // sized TotalCourses() + 1 with no current row (-1).
    void MarkCourses(std::vector<int> courses) {
        C->Courses().Reset(C->Panel()->TotalCourses() + 1, -1);
        for (int c : courses) C->Courses().Flags()[c] = true;
    }
    // These are the 1-based course numbers of the panel's layers, in list order.
    std::vector<int> Courses(int i) {
        std::vector<int> out;
        for (const auto& l : Pn(i)->Layers()) out.push_back(l->Course());
        return out;
    }
    // Course numbers are 1-based, as Courses returns them. The panel is then stored as PASS, so
    // this setup does not count as a change in ExpectStored.
    void Lay(int i, std::vector<int> courseNumbers, double width = 2.0) {
        for (int c : courseNumbers) {
            TLayer* l = Pn(i)->AddLayer();
            l->SetCourse(c);
            l->SetElevation(Pn(i)->ElevationAt(c));
            l->SetWidth(width);
            l->SetWallReinforcement(Layout.Rein);
        }
        Pn(i)->SetStatus("PASS");
        Pn(i)->Save();
    }
    // Exactly the listed panels are pending; memory and database agree.
    void ExpectStored(std::vector<int> changed) {
        // The panels are read back from the database and compared row by row. Status must be PEND
        // exactly for the listed indexes and PASS for the rest. The layer course and width in
        // memory must match the stored ones.
        TWallPanelList stored;
        TWallPanel::LoadList(Wall, stored);
        ASSERT_EQ(static_cast<int>(stored.size()), N());
        for (int i = 0; i < N(); ++i) {
            SCOPED_TRACE(i);
            const bool c = std::find(changed.begin(), changed.end(), i) != changed.end();
            EXPECT_EQ(Pn(i)->Status(), c ? "PEND" : "PASS");
            EXPECT_EQ(stored[i]->Status(), Pn(i)->Status());
            ASSERT_EQ(stored[i]->Layers().size(), Pn(i)->Layers().size());
            for (std::size_t k = 0; k < Pn(i)->Layers().size(); ++k) {
                EXPECT_EQ(stored[i]->Layers()[k]->Course(), Pn(i)->Layers()[k]->Course());
                EXPECT_DOUBLE_EQ(stored[i]->Layers()[k]->Width(), Pn(i)->Layers()[k]->Width());
            }
        }
    }

    // The stored panels as SavePanels left them.
    TWallPanelList Reloaded() {
        // The stored panels are loaded into a fresh list, so a test can compare them with memory
        // and see only what reached the database.
        TWallPanelList stored;
        TWallPanel::LoadList(Wall, stored);
        return stored;
    }

    // Each test gets its own panelizer, scripted engine and fake analysis engine, so scripted
    // settings never leak between tests.
    TPanelizer Panelizer;
    TScriptedLayout Layout;
    TFakeAnalysisEngine Engine;
    std::unique_ptr<TDesignController> C;
    // Shown holds every message text in order. Answers is the queue the Show service draws on.
    std::vector<std::string> Shown;
    std::vector<int> Answers;
    std::vector<std::string> Runs;
    // Working records each on/off the view was given during a run.
    std::vector<bool> Working;
    // Letter is what the group prompt returns. An empty string tests the prompt giving no group.
    std::string Letter = "C";
    // Beeps and Displayed count beeps and panel-list refreshes.
    int Beeps = 0;
    int Displayed = 0;
};

// In metres, lengths rise to the next 0.05. A value 0.004 above a step stays on it (2.004 → 2.00),
// while 0.006 above rises (2.006 → 2.05). In feet the step is 0.25 ft: 5.1 ft becomes 5.25 ft.
TEST(DesignLengthRounding, RaisesToTheNextDisplayStepAndKeepsLengthsJustAboveOne) {
    struct TCase {
        double input; // metres
        bool imperial;
        double expected; // metres
    } cases[] = {
        {2.03, false, 2.05},
        {2.004, false, 2.00},
        {2.0, false, 2.0},
        {2.006, false, 2.05},
        {0.01, false, 0.05},
        // 5.1 ft and 5.0 ft; 5.004 ft stays; 5.006 ft rises.
        {5.1 * 0.3048, true, 5.25 * 0.3048},
        {5.0 * 0.3048, true, 5.0 * 0.3048},
        {5.004 * 0.3048, true, 5.0 * 0.3048},
        {5.006 * 0.3048, true, 5.25 * 0.3048},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.input);
        // The global unit flag is set to match each case and restored afterwards, so later tests
        // see it unchanged.
        const bool saved = ImperialUnits;
        ImperialUnits = c.imperial;
        EXPECT_NEAR(RoundUpLength(c.input, c.imperial), c.expected, 1e-9);
        ImperialUnits = saved;
    }
    // The step for lengthening and shortening a grid is half a foot (0.5 × 0.3048 = 0.1524 m) in
    // imperial units and 0.2 m in metric.
    EXPECT_DOUBLE_EQ(LengthStep(true), 0.1524);
    EXPECT_DOUBLE_EQ(LengthStep(false), 0.2);
}

TEST_F(DesignControllerTest, AddRefusesWithoutCourseOrTypeAndTakesCoursesTopDown) {
    // With no course row, Add refuses with one text. With a course but reinforcement index -1, it
    // refuses with another. The engine is never called.
    C->CourseRowChange(-1);
    C->AddReinforcement(0, 1.0);
    C->CourseRowChange(2);
    C->AddReinforcement(-1, 1.0);
    EXPECT_EQ(Shown, (std::vector<std::string>{kSelectCourseText, kSelectTypeText}));
    EXPECT_TRUE(Layout.Calls.empty());

    // Rows 1 and 4 are courses 2 and 5. The engine is asked top row first, and the asked 1.0 is
    // stored as the stub's 1.23.
    MarkCourses({1, 4});
    C->AddReinforcement(0, 1.0);
    EXPECT_EQ(Layout.Calls, (std::vector<std::string>{"add 4", "add 1"}));
    EXPECT_EQ(Courses(0), (std::vector<int>{2, 5}));
    EXPECT_DOUBLE_EQ(Pn(0)->Layers()[0]->Width(), 1.23) << "raised to the engine's length";
    ExpectStored({0});

    Layout.Calls.clear();
    // Rows 0 and 2 (courses 1 and 3) hold no layer, so nothing is removed. Only the ascending call
    // order is checked.
    MarkCourses({0, 2});
    C->RemoveReinforcement();
    EXPECT_EQ(Layout.Calls, (std::vector<std::string>{"remove 0", "remove 2"}));
}

// A grid edit once stored the removal of a course's layers at once and the
// rest of the edit (the new layers, PEND) only afterwards: a store that
// failed left the panel stored as PASS with its results but without those
// layers.
TEST_F(DesignControllerTest, AGridEditIsStoredWholeOrNotAtAll) {
    Lay(0, {2, 4});
    Pn(0)->AnalysisResults().Add(std::make_unique<TAnalysisResult>(Pn(0), nullptr, false));
    // A result row is written straight into the database, so a failed edit can be seen to keep it
    // and a stored edit to remove it.
    Mgr->Execute("INSERT INTO \"AnalysisResult\" (\"oid\", \"WallPanelRef\") VALUES (?, ?)", {NewID(), Pn(0)->OID()});
    // This counts the stored rows of a table that belong to panel 0.
    const auto rows = [this](const std::string& table) {
        return std::get<std::int64_t>(
            Mgr->FirstValue("SELECT COUNT(*) FROM \"" + table + "\" WHERE \"WallPanelRef\" = ?", {Pn(0)->OID()}));
    };
    // This reads panel 0's stored status straight from the database, bypassing the in-memory
    // object.
    const auto status = [this] {
        return std::get<std::string>(
            Mgr->FirstValue("SELECT \"Status\" FROM \"WallPanel\" WHERE \"oid\" = ?", {Pn(0)->OID()}));
    };
    struct TEdit {
        const char* Name;
        std::function<void()> Run;
    };
    const TEdit edits[] = {
        {"Ctrl+Up",
         [this] {
             C->CourseRowChange(1);
             C->Key(kCtrlFlag | vk::Up, TDesignSender::Key, 2, false, false);
         }},
        {"remove",
         [this] {
             MarkCourses({1});
             C->RemoveReinforcement();
         }},
        {"add",
         [this] {
             MarkCourses({2});
             C->AddReinforcement(0, 1.0);
         }},
    };
    // The edit's commit is refused; the reads that follow it commit.
    int refusals = 0;
    // A nonzero return from an SQLite commit hook turns the commit into a rollback. The counter
    // makes just the edit's own commit fail, and the reads after it commit normally.
    sqlite3_commit_hook(
        Mgr->Handle(),
        [](void* left) {
            int& n = *static_cast<int*>(left);
            return n > 0 ? (--n, 1) : 0;
        },
        &refusals);
    for (const TEdit& e : edits) {
        SCOPED_TRACE(e.Name);
        // One refusal per edit. Each edit must then throw and leave both the database and memory
        // as they were: two layers, one result, PASS.
        refusals = 1;
        EXPECT_ANY_THROW(e.Run());
        EXPECT_EQ(rows("Layer"), 2);
        EXPECT_EQ(rows("AnalysisResult"), 1);
        EXPECT_EQ(status(), "PASS");
        EXPECT_EQ(Courses(0), (std::vector<int>{2, 4})) << "the screen reads the stored layers back";
        EXPECT_EQ(Pn(0)->Status(), "PASS");
    }
    // The hook is removed so the rest of the test commits normally.
    sqlite3_commit_hook(Mgr->Handle(), nullptr, nullptr);

    // Analysed again: the results go with the edit that stores.
    Pn(0)->AnalysisResults().Add(std::make_unique<TAnalysisResult>(Pn(0), nullptr, false));
    C->CourseRowChange(1);
    // Course row 1 is course 2. Ctrl+Up moves that layer to course 3, so {2, 4} becomes {3, 4},
    // stored as PEND with no result rows left.
    C->Key(kCtrlFlag | vk::Up, TDesignSender::Key, 2, false, false);
    EXPECT_EQ(Courses(0), (std::vector<int>{3, 4}));
    ExpectStored({0});
    EXPECT_EQ(rows("AnalysisResult"), 0);
}

TEST_F(DesignControllerTest, AddWithTheTopCourseAmongTheSelectionAddsNothingAndSavesNothing) {
    const int top = Pn(0)->TotalCourses() - 1;
    // With the top row among the marked rows, the command refuses as a whole. Row 0, which alone
    // would be laid, gets nothing, and nothing is stored.
    MarkCourses({0, top});
    C->AddReinforcement(0, 1.0);
    EXPECT_EQ(Shown, (std::vector<std::string>{kTopCourseText}));
    EXPECT_TRUE(Pn(0)->Layers().empty());
    ExpectStored({});
}

TEST_F(DesignControllerTest, EditOnSeveralPanelsAsksAndSetsEveryLayerOfEach) {
    Lay(0, {2, 4});
    Lay(1, {3});
    Lay(2, {2});
    Mark({0, 1});
    // The first call on two marked panels asks, and the No answer leaves every width at 2.0.
    Answers = {mbNo};
    C->EditGrid(true, 0, 2.01);
    EXPECT_EQ(Shown, (std::vector<std::string>{kEditAllText}));
    EXPECT_DOUBLE_EQ(Pn(0)->Layers()[0]->Width(), 2.0) << "No changes nothing";

    // The second call, with no queued answer, sets every layer of marked panels 0 and 1 to 2.01
    // rounded up to 2.05. Unmarked panel 2 keeps 2.0.
    C->EditGrid(true, 0, 2.01);
    for (int i : {0, 1})
        for (const auto& l : Pn(i)->Layers()) EXPECT_NEAR(l->Width(), 2.05, 1e-9);
    EXPECT_DOUBLE_EQ(Pn(2)->Layers()[0]->Width(), 2.0);
    ExpectStored({0, 1});
}

TEST_F(DesignControllerTest, EditOnTheSelectedGridRaisesToTheMinimumAndOutOfRangeGridsCountAsCourses) {
    Lay(0, {2, 4});
    const int total = Pn(0)->TotalCourses();
    // Cross-section items past the course count address layers: TotalCourses() + 1 is the first
    // layer and + 2 the second. Selecting the layer on course 4 makes the current row 3.
    ASSERT_TRUE(C->CrossItemSelect(total + 2, {})); // the second layer
    EXPECT_EQ(C->Course(), 3);
    C->EditGrid(true, 0, 0.5);
    // Asking 0.5 is raised to the stub's minonly 1.13, then rounded up to 1.15. The other layer is
    // untouched.
    EXPECT_NEAR(Pn(0)->Layers()[1]->Width(), 1.15, 1e-9) << "minonly length 1.13 rounded up";
    EXPECT_DOUBLE_EQ(Pn(0)->Layers()[0]->Width(), 2.0);
    EXPECT_FALSE(C->CrossItemSelect(total + 3, {})) << "no third layer";
}

TEST_F(DesignControllerTest, MoveFromTheCrossSectionItemShiftsOnlyTheCurrentPanelAndEndLayersGo) {
    const int top = Pn(0)->TotalCourses() - 1;
    Lay(0, {1, top});
    Lay(1, {1});
    Mark({0, 1});
    // From the cross-section menu only the current panel moves, although panels 0 and 1 are
    // marked. The layer pushed onto the top course is dropped.
    C->MoveLayers(+1, TDesignSender::CrossMenu);
    EXPECT_EQ(Courses(0), (std::vector<int>{2})) << "the layer reaching the top course is deleted";
    EXPECT_EQ(Courses(1), (std::vector<int>{1}));
    // From a key the move applies to every marked panel. Panel 1's layer on course 1 has nowhere
    // lower to go and is removed.
    C->MoveLayers(-1, TDesignSender::Key);
    EXPECT_EQ(Courses(0), (std::vector<int>{1}));
    EXPECT_TRUE(Pn(1)->Layers().empty()) << "moved below course 1";
    ExpectStored({0, 1});
}

TEST_F(DesignControllerTest, ClearAndPasteFromTheCrossSectionWithNothingCopied) {
    Lay(0, {2});
    Lay(1, {2});
    Mark({0, 1});
    // Clearing from the button asks nothing and empties both marked panels, which are stored as
    // PEND.
    C->ClearLayers(TDesignSender::Button);
    EXPECT_TRUE(Shown.empty()) << "no question";
    EXPECT_TRUE(Pn(0)->Layers().empty());
    EXPECT_TRUE(Pn(1)->Layers().empty());
    ExpectStored({0, 1});

    Lay(2, {2});
    Pn(2)->SetStatus("PASS");
    Pn(2)->Save();
    Current(2);
    // With nothing copied, a paste from the cross-section menu keeps panel 2's layers, yet marks
    // it PEND.
    C->Paste(TDesignSender::CrossMenu);
    EXPECT_EQ(Courses(2), (std::vector<int>{2}));
    EXPECT_EQ(Pn(2)->Status(), "PEND");
}

TEST_F(DesignControllerTest, GenerateAsksOnceAboutTheCurrentPanelAndStepsEachSelectedPanel) {
    Lay(0, {2});
    Mark({0, 1, 2});
    Answers = {mbYes};
    // The current panel has a layer, so the run asks once. The stub sees the bias passed (1) and
    // startat 0.
    C->Generate(TDesignSender::Key, 1);
    EXPECT_EQ(Shown, (std::vector<std::string>{kReplaceDesignText}));
    // The count is the three marked panels, and each step carries its position.
    EXPECT_EQ(Runs, (std::vector<std::string>{"begin Generate 3", "step 1 1", "step 2 2", "step 3 3", "end"}));
    EXPECT_EQ(Layout.Calls.front(), "generate 1 0");
    EXPECT_EQ(Working, (std::vector<bool>{true, false}));

    Shown.clear();
    Layout.Calls.clear();
    // The second panel's layout throws. The run still steps all three panels and ends with Working
    // off.
    Layout.ThrowAfter = 2;
    Runs.clear();
    Working.clear();
    Answers = {mbYes};
    C->Generate(TDesignSender::Button, 2);
    EXPECT_EQ(std::count_if(Layout.Calls.begin(), Layout.Calls.end(),
                            [](const std::string& c) { return c.rfind("generate", 0) == 0; }),
              3)
        << "a refusal at one panel does not end the run";
    EXPECT_EQ(Runs, (std::vector<std::string>{"begin Generate 3", "step 1 1", "step 2 2", "step 3 3", "end"}));
    EXPECT_EQ(Working, (std::vector<bool>{true, false}));
    ASSERT_EQ(Shown.size(), 2u);
    // Panels are named 1-based: the throwing panel at index 1 is "panel 2", and the engine's text
    // follows its name.
    EXPECT_EQ(Shown[1], "Generate could not lay out panel 2. It laid out panels 1 and 3.\r\n\r\nPanel 2: layout "
                        "stopped\r\n\r\nMend what is named above, then Generate again.");
}

// Three panels: the first unresolved with no layer placed, the second
// unresolved as the engines leave one (its last layout kept, the bulging
// check failed at 0, the panel FAIL), the third laid out. The run stores all
// three and says once which it could not lay out and which it laid out but
// still fail; the box once said "could not lay out" of a panel that kept
// the layout drawn on the screen.
TEST_F(DesignControllerTest, GenerateGoesOnPastAPanelItCannotLayOutAndTellsNoLayoutFromAFailingOne) {
    // Two checks with required values 1.0 and 1.5 give the recorded results something to name.
    // These are the "required >= 1.00" and ">= 1.50" in the expected text.
    auto bulging = std::make_shared<TCriteria>(Std, ctAnalysis, atReinforced, false, "Local", "CDRbulg",
                                               "Internal Bulging", 1.0, ">=", mcnop);
    auto wallBulging = std::make_shared<TWallCriteria>(Wall, bulging, 1.0);
    auto sliding = std::make_shared<TCriteria>(Std, ctAnalysis, atReinforced, false, "External", "FSsl", "Base Sliding",
                                               1.5, ">=", mcnop);
    auto wallSliding = std::make_shared<TWallCriteria>(Wall, sliding, 1.5);
    // All three panels start stored with no layers, so no replace question is asked and the only
    // box is the summary.
    for (int i : {0, 1, 2}) {
        Pn(i)->ClearLayers();
        Pn(i)->Save();
    }
    TWallPanel* bare = Pn(0);
    TWallPanel* failing = Pn(1);
    // The hook claims panels 0 and 1. It clears them, records results, sets FAIL and throws the
    // generation warning; any other panel falls through to the normal layout.
    Layout.Unresolved = [&](TWallPanel& p) {
        if (&p != bare && &p != failing) return false;
        p.ClearLayers();
        auto record = [&](const std::shared_ptr<TWallCriteria>& c, double value, int layer) {
            auto r = std::make_unique<TAnalysisResult>(&p, c, false);
            r->SetTestResult(value);
            r->SetLayerNumber(layer);
            p.AnalysisResults().push_back(std::move(r));
        };
        if (&p == bare) {
            // Sliding at 1.2 is below its required 1.5, so it is the check named for the bare
            // panel.
            record(wallSliding, 1.2, 0);
        } else {
            // The failing panel keeps one layer on course 1. The summary says it was laid out, and
            // the stored panel keeps that layer.
            Layout.AddGrid(p, 0, Layout.Rein, 0);
            record(wallSliding, 2.1, 0); // passes: not named
            record(wallBulging, 0.4, 1);
            record(wallBulging, 0.0, 1); // the lowest of the criterion is named
        }
        p.SetStatus(PanelFail);
        throw TKeltoWarning(GenerationFailedMessage);
    };
    Mark({0, 1, 2});
    C->Generate(TDesignSender::Button, 2);

    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0], "Generate could not lay out panel 1. It laid out panel 2, but it still fails. Panel 3 "
                        "passes.\r\n\r\nPanel 1, not laid out: Base Sliding (FSsl) 1.20, required >= 1.50\r\nPanel 2, "
                        "laid out but failing: Internal Bulging (CDRbulg) 0.00 at layer 1, required >= "
                        "1.00\r\n\r\nFull Output lists every check of a panel. Change the inputs behind the checks "
                        "named, then Generate again.");
    const TWallPanelList stored = Reloaded();
    ASSERT_EQ(static_cast<int>(stored.size()), N());
    EXPECT_TRUE(stored[0]->Layers().empty());
    EXPECT_EQ(stored[1]->Layers().size(), 1u) << "the unresolved panel keeps its last layout";
    EXPECT_FALSE(stored[2]->Layers().empty()) << "laid out and stored";
    EXPECT_EQ(stored[2]->Layers().size(), Pn(2)->Layers().size());
    for (int i : {0, 1}) EXPECT_EQ(stored[i]->Status(), PanelFail) << i;
}

// Generate over several panels reaches the database in one commit; a
// warning at one panel still keeps what the panels before it stored.
TEST_F(DesignControllerTest, GenerateOverSeveralPanelsCommitsOnceAndGoesOnPastAWarning) {
    // Returning 0 lets each commit go ahead. The hook only counts them.
    int commits = 0;
    sqlite3_commit_hook(
        Mgr->Handle(),
        [](void* count) {
            ++*static_cast<int*>(count);
            return 0;
        },
        &commits);
    Mark({0, 1, 2});
    C->Generate(TDesignSender::Button, 2);
    // Three panels laid out reach the database in a single commit.
    EXPECT_EQ(commits, 1);
    ExpectStored({0, 1, 2});

    // Each panel is reset to one layer on course 1 and stored as PASS, so the second run's changes
    // show against that.
    for (int i : {0, 1, 2}) {
        Pn(i)->ClearLayers();
        Lay(i, {1});
    }
    commits = 0;
    Layout.ThrowAfter = 2;
    Answers = {mbYes};
    // Laid out, a panel takes the Options in force with its verdict; the
    // refused one keeps the Options its verdict was made under.
    const int madeUnder = Pn(1)->ICSEntryPoints();
    // The global value is set to one that differs from the refused panel's, so the stored values
    // show which panels took the new one.
    SRWGlobalData().SetICSEntryPoints(madeUnder == 10 ? 20 : 10);
    C->Generate(TDesignSender::Button, 1);
    sqlite3_commit_hook(Mgr->Handle(), nullptr, nullptr);
    // One commit covers the run despite the warning at panel 1, and no transaction is left open.
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(Mgr->TransactionDepth(), 0);
    EXPECT_NE(Courses(0), (std::vector<int>{1})) << "the first panel was laid out";
    EXPECT_EQ(Courses(1), (std::vector<int>{1})) << "the refused panel is left as it was";
    EXPECT_NE(Courses(2), (std::vector<int>{1})) << "the last panel was laid out";
    ExpectStored({0, 2});
    const TWallPanelList stored = Reloaded();
    EXPECT_EQ(stored[0]->ICSEntryPoints(), SRWGlobalData().ICSEntryPoints());
    EXPECT_EQ(stored[1]->ICSEntryPoints(), madeUnder);
    EXPECT_EQ(stored[2]->ICSEntryPoints(), SRWGlobalData().ICSEntryPoints());
}

// Guards an engine's refusal during Generate told as "The change to the
// reinforcement layers was not saved: The live load is negative": nothing
// had failed to store. A refusal stopped the run there and left the refused
// panel passing, stored and green. The run goes on past it; the one box at
// the end names the panel and why; the refused panel keeps its stored
// layout and goes back to pending, without results.
TEST_F(DesignControllerTest, AnEngineRefusalDuringGenerateNamesThePanelAndIsNotToldAsAFailedStore) {
    for (int i : {0, 1, 2}) Lay(i, {1});
    // Panel 1's layout clears its layers in memory and then throws the refusal.
    Layout.Refuse = Pn(1);
    Mark({0, 1, 2});
    Answers = {mbYes};
    // Command returns true: the refusal is told in the summary and does not fail the command.
    EXPECT_TRUE(C->Command([this] { C->Generate(TDesignSender::Button, 2); }));
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown[0], kReplaceDesignText);
    EXPECT_EQ(Shown[1].rfind("Generate could not lay out panel 2.", 0), 0u) << Shown[1];
    EXPECT_NE(Shown[1].find("\r\nPanel 2: The live load is negative"), std::string::npos) << Shown[1];
    EXPECT_NE(Courses(0), (std::vector<int>{1})) << "laid out before the refusal";
    EXPECT_EQ(Courses(1), (std::vector<int>{1})) << "the refused panel as stored";
    EXPECT_NE(Courses(2), (std::vector<int>{1})) << "laid out after the refusal";
    // The refused panel keeps its stored layer on course 1, loses its results and is stored as
    // PEND like the laid-out panels.
    EXPECT_TRUE(Pn(1)->AnalysisResults().empty());
    ExpectStored({0, 1, 2});
    EXPECT_EQ(Mgr->TransactionDepth(), 0);
}

// Guards the commands that ask the layout engine for a required length
// (Add, Edit, Minimize Lengths, moving the layers) telling its refusal of the
// panel's inputs as "The change to the reinforcement layers was not saved":
// nothing had failed to store. The box names the panel, why and what to run
// again, and the layers stay as stored.
TEST_F(DesignControllerTest, AnEngineRefusalOfARequiredLengthNamesThePanelAndIsNotToldAsAFailedStore) {
    struct TCase {
        const char* Name;
        std::function<void(TDesignController&)> Run;
        const char* Again;
    };
    const TCase cases[] = {
        {"add", [](TDesignController& c) { c.AddReinforcement(0, 2.0); }, "Add"},
        {"edit length", [](TDesignController& c) { c.EditGrid(true, 0, 2.0); }, "Edit"},
        {"minimize", [](TDesignController& c) { c.MinimizeLengths(TDesignSender::Button, false); }, "Minimize Lengths"},
        {"move up", [](TDesignController& c) { c.MoveLayers(1, TDesignSender::Button); }, "move the layers"},
    };
    Lay(1, {1, 3});
    Current(1);
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Name);
        // Course row 0 is current in each case, so Add and Edit have a course to act on.
        C->CourseRowChange(0);
        Shown.clear();
        // The refusal is armed only for the command itself, so the next case starts with a stub
        // that answers.
        Layout.Refuse = Pn(1);
        EXPECT_FALSE(C->Command([&] { t.Run(*C); }));
        Layout.Refuse = nullptr;
        ASSERT_EQ(Shown.size(), 1u);
        // Panel index 1 is "Panel 2". In the box, the engine's text starts lowercase and ends with
        // a period, followed by the command to run again.
        EXPECT_EQ(Shown[0], std::string("Panel 2 cannot be analyzed: the equivalent traffic surcharge (Heq) is "
                                        "negative.\r\n\r\nMend it, then ") +
                                t.Again + " again.");
        EXPECT_EQ(Courses(1), (std::vector<int>{1, 3})) << "the layers as stored";
        EXPECT_EQ(Mgr->TransactionDepth(), 0);
    }
}

TEST_F(DesignControllerTest, GenerateRefusesWithoutReinforcementsAndFromACourseResetsStartAt) {
    Mark({0});
    // With no reinforcement type, Generate refuses with its text before the engine is called.
    Wall->WallReinforcements().Clear();
    C->Generate(TDesignSender::Button, 2);
    EXPECT_EQ(Shown, (std::vector<std::string>{kNoReinText}));
    EXPECT_TRUE(Layout.Calls.empty());
}

TEST_F(DesignControllerTest, GenerateFromSelectedCoursePassesTheCourseAndComesBackToZero) {
    Mark({0});
    // Row 4 is course 5, and that course number reaches the stub as startat. StartAt reads 0 again
    // after the run.
    C->CourseRowChange(4);
    C->GenerateFromSelectedCourse(2);
    EXPECT_EQ(Layout.Calls.front(), "generate 2 5");
    EXPECT_EQ(C->StartAt(), 0);
    EXPECT_TRUE(Shown.empty()) << "the top layer is at course 5";
}

TEST_F(DesignControllerTest, KeysWrapPanelsAndCoursesAndBlockLayerMovesAtTheEnds) {
    const std::vector<int>& keys = DesignShortcuts();
    // The table has 31 codes. Its first, fourteenth and last entries are pinned so a reorder shows
    // up.
    ASSERT_EQ(keys.size(), 31u);
    EXPECT_EQ(keys.front(), 16421);
    EXPECT_EQ(keys[13], 8414);
    EXPECT_EQ(keys.back(), 16493);

    // Ctrl+Left on panel 0 wraps to the last panel.
    C->Key(kCtrlFlag | vk::Left, TDesignSender::Key, 2, false, false);
    EXPECT_EQ(C->Panel(), Pn(N() - 1)) << "Ctrl+Left on the first goes to the last";
    Current(0);
    // Alt+Left on the first panel has no neighbour to its left, so it beeps and stays on panel 0.
    C->Key(kAltFlag | vk::Left, TDesignSender::Key, 2, false, false);
    EXPECT_EQ(Beeps, 1) << "Alt+Left on the first panel beeps";
    EXPECT_EQ(C->Panel(), Pn(0));

    const int total = Pn(0)->TotalCourses();
    // Shift+Up on the top row wraps the row to 0, while Course keeps the current course.
    C->CourseRowChange(total - 1);
    C->Key(kShiftFlag | vk::Up, TDesignSender::Key, 2, false, false);
    EXPECT_EQ(C->CourseRow(), 0) << "Shift+Up on the top course goes to course 1";
    EXPECT_EQ(C->Course(), total - 1) << "the current course stays";

    Lay(0, {2, 3});
    C->CourseRowChange(1);
    // Course row 1 is course 2. Moving its layer up is blocked because course 3 already has one.
    C->Key(kCtrlFlag | vk::Up, TDesignSender::Key, 2, false, false);
    EXPECT_EQ(Courses(0), (std::vector<int>{2, 3})) << "course 3 has a layer";
    // Ctrl+Down moves the course 2 layer to course 1.
    C->Key(kCtrlFlag | vk::Down, TDesignSender::Key, 2, false, false);
    EXPECT_EQ(Courses(0), (std::vector<int>{1, 3}));
    C->CourseRowChange(0);
    // On row 0 the layer on course 1 has no lower course, so nothing moves.
    C->Key(kCtrlFlag | vk::Down, TDesignSender::Key, 2, false, false);
    EXPECT_EQ(Courses(0), (std::vector<int>{1, 3})) << "nothing below course 1";
    // Ctrl+F9 is not handled here, so Key returns false.
    EXPECT_FALSE(C->Key(kCtrlFlag | (vk::F1 + 8), TDesignSender::Key, 2, false, false)) << "Ctrl+F9 is analysis";
}

// Every page code and menu-only code from each origin, on panel 1 with
// panels 1 and 2 marked: which panels the command changed (courses, layers,
// status) and where the selection went.
TEST_F(DesignControllerTest, EveryCodeFromEveryOriginActsOnTheRightPanels) {
    // CopiedLeft/Right: the neighbour and the current panel (PanelChanged).
    enum TActs { None, CurrentOnly, Selected, CrossNarrows, CurrentAtMost, CopiedLeft, CopiedRight };
    // acts is checked against the panels whose snapshot changed. handled is what Key must return,
    // and check runs after every origin.
    struct TRow {
        int code;
        TActs acts;
        bool handled;
        std::function<void()> check; // after the command, on any origin
    };
    // F8 and F9 are counted on from F1 in the key table.
    const int F8 = vk::F1 + 7, F9 = vk::F1 + 8;
    // These build closures checked after each command: currentIs tests the current panel, and
    // asked tests that a text was among the shown messages.
    const auto currentIs = [this](int i) { return [this, i] { EXPECT_EQ(C->Panel(), Pn(i)); }; };
    const auto asked = [this](const char* text) {
        return [this, text] { EXPECT_NE(std::find(Shown.begin(), Shown.end(), text), Shown.end()) << text; };
    };
    // The courses are sorted, since a move can leave layers out of course order.
    const auto sorted = [this](int i) {
        std::vector<int> c = Courses(i);
        std::sort(c.begin(), c.end());
        return c;
    };
    const std::vector<TRow> rows = {
        {kCtrlFlag | vk::Left, None, true, currentIs(0)},
        {kCtrlFlag | vk::Right, None, true, currentIs(2)},
        {F8, CrossNarrows, true, asked(kReplaceDesignText)},
        {F9, None, false, {}},
        {kCtrlFlag | F9, None, false, {}},
        {kCtrlFlag | 'R', None, false, {}},
        {kCtrlFlag | 'G', None, true, asked(kAutoGroupText)},
        {kCtrlFlag | kShiftFlag | 'G', None, true,
         [this] {
             for (int i = 0; i < N(); ++i) EXPECT_EQ(Pn(i)->GeoGroup(), 0) << i;
         }},
        {kCtrlFlag | 'I', None, false, {}},
        {kShiftFlag | vk::Delete, CrossNarrows, true, {}},
        {kCtrlFlag | 'U', CrossNarrows, true,
         [this] {
             EXPECT_EQ(Courses(1), (std::vector<int>{3, 5}));
         }},
        {kCtrlFlag | 'D', CrossNarrows, true,
         [this] {
             EXPECT_EQ(Courses(1), (std::vector<int>{1, 3}));
         }},
        {kCtrlFlag | kShiftFlag | 'L', CrossNarrows, true, {}},
        // Ctrl+L is the File menu's Load Project From.
        {kCtrlFlag | 'L', None, false, {}},
        // From every origin on the marked panels, from the selected course.
        {8414, Selected, true, [this] { EXPECT_EQ(C->StartAt(), 0); }},
        {kShiftFlag | vk::Left, None, true, currentIs(0)},
        {kShiftFlag | vk::Right, None, true, currentIs(2)},
        {kCtrlFlag | vk::Insert, Selected, true, {}},
        {kCtrlFlag | vk::Delete, Selected, true, {}},
        {kCtrlFlag | kShiftFlag | vk::Insert, Selected, true, {}},
        {kCtrlFlag | kShiftFlag | vk::Delete, Selected, true, {}},
        {kAltFlag | vk::Left, CopiedLeft, true, currentIs(0)},
        {kAltFlag | vk::Right, CopiedRight, true,
         [this] {
             EXPECT_EQ(C->Panel(), Pn(2));
             EXPECT_EQ(Courses(2), Courses(1)) << "panel 1's design copied to the right";
         }},
        {kShiftFlag | vk::Up, None, true,
         [this] {
             EXPECT_EQ(C->CourseRow(), 2);
             EXPECT_EQ(C->Course(), 1) << "the current course stays";
         }},
        {kShiftFlag | vk::Down, None, true,
         [this] {
             EXPECT_EQ(C->CourseRow(), 0);
             EXPECT_EQ(C->Course(), 1);
         }},
        {kCtrlFlag | 'T', CurrentAtMost, true, {}},
        {kCtrlFlag | kShiftFlag | 'S', CurrentAtMost, true, {}},
        {kCtrlFlag | kShiftFlag | 'M', CurrentAtMost, true, {}},
        {kCtrlFlag | vk::Up, CurrentOnly, true,
         [sorted] {
             EXPECT_EQ(sorted(1), (std::vector<int>{3, 4}));
         }},
        {kCtrlFlag | vk::Down, CurrentOnly, true,
         [sorted] {
             EXPECT_EQ(sorted(1), (std::vector<int>{1, 4}));
         }},
        {kCtrlFlag | vk::Add, CurrentOnly, true, [this] { EXPECT_NEAR(Pn(1)->Layers()[0]->Width(), 2.3, 1e-9); }},
        {kCtrlFlag | vk::Subtract, CurrentOnly, true, [this] { EXPECT_NEAR(Pn(1)->Layers()[0]->Width(), 1.9, 1e-9); }},
        {kDesignCtrlA, None, true,
         [this] { EXPECT_EQ(C->Panels().Flags(), std::vector<bool>(static_cast<std::size_t>(N()), true)); }},
        {kDesignCtrlC, None, true, [this] { EXPECT_EQ(C->CopyPanel(), Pn(1)); }},
        {kDesignCtrlV, CrossNarrows, true, {}},
    };
    // Every design shortcut must appear in exactly one row, so a new code without a row fails
    // here.
    ASSERT_EQ(rows.size(), 35u);
    for (const int code : DesignShortcuts())
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [code](const TRow& r) { return r.code == code; }), 1) << code;

    // A panel's state is compared by course count, status, and each layer's course and width.
    struct TSnapshot {
        int courses;
        std::string status;
        std::vector<std::pair<int, double>> layers;
        bool operator==(const TSnapshot&) const = default;
    };
    const auto snapshot = [this] {
        std::vector<TSnapshot> out;
        for (int i = 0; i < N(); ++i) {
            TSnapshot s{Pn(i)->TotalCourses(), Pn(i)->Status(), {}};
            for (const auto& l : Pn(i)->Layers()) s.layers.emplace_back(l->Course(), l->Width());
            out.push_back(s);
        }
        return out;
    };
    for (const TRow& row : rows) {
        for (TDesignSender sender :
             {TDesignSender::Key, TDesignSender::ElevationMenu, TDesignSender::CrossMenu, TDesignSender::EditMenu}) {
            SCOPED_TRACE("code " + std::to_string(row.code) + " sender " + std::to_string(static_cast<int>(sender)));
            // Panel 0 copied, every panel with layers at courses 2 and 4 of
            // its own width; panel 1 current at course 2 with its first grid
            // selected; panels 1 and 2 marked.
            for (int i = 0; i < N(); ++i) {
                Pn(i)->ClearLayers();
                // Panel i's layers get width 2.0 + 0.1 × i. Panel 1's 2.1 becomes 2.3 under
                // Ctrl+Add and 1.9 under Ctrl+Subtract, at the 0.2 m step.
                Lay(i, {2, 4}, 2.0 + 0.1 * i);
            }
            // Groups are cleared and panel 0 is given group 1, so the group-clearing row sees
            // every group back at 0.
            Wall->ClearGridGroups();
            Pn(0)->SetGeoGroup(1);
            Current(0);
            C->Copy();
            Current(1);
            Mark({1, 2});
            // TotalCourses() + 1 selects panel 1's first layer, on course 2, so the current row is
            // 1.
            ASSERT_TRUE(C->CrossItemSelect(Pn(1)->TotalCourses() + 1, {}));
            ASSERT_EQ(C->Course(), 1);
            Shown.clear();
            // Eight yes answers cover every question any row's command asks.
            Answers = std::vector<int>(8, mbYes);
            const auto before = snapshot();

            bool handled = true;
            try {
                handled = C->Key(row.code, sender, 2, false, false);
            } catch (const TKeltoWarning&) {
                // A course already made short refuses the split: still the
                // current panel's own command.
                EXPECT_EQ(row.acts, CurrentAtMost);
            }
            EXPECT_EQ(handled, row.handled);

            const auto after = snapshot();
            std::vector<int> changed;
            // The loop stops at both sizes, since a split or merge can change the number of
            // panels.
            for (int i = 0; i < N() && i < static_cast<int>(before.size()); ++i)
                if (!(before[i] == after[i])) changed.push_back(i);
            switch (row.acts) {
            case None: EXPECT_TRUE(changed.empty()); break;
            case CurrentOnly: EXPECT_EQ(changed, (std::vector<int>{1})); break;
            case Selected: EXPECT_EQ(changed, (std::vector<int>{1, 2})); break;
            case CrossNarrows:
                // From the cross-section menu these commands narrow to the current panel. From the
                // other origins they act on marked panels 1 and 2.
                EXPECT_EQ(changed, (sender == TDesignSender::CrossMenu ? std::vector<int>{1} : std::vector<int>{1, 2}));
                break;
            case CurrentAtMost: EXPECT_TRUE(changed.empty() || changed == std::vector<int>{1}); break;
            case CopiedLeft: EXPECT_EQ(changed, (std::vector<int>{0, 1})); break;
            case CopiedRight: EXPECT_EQ(changed, (std::vector<int>{1, 2})); break;
            }
            if (row.check) row.check();
        }
    }
}

TEST_F(DesignControllerTest, LengthStepsStopAtTwiceTheHeightAndAtTheRoundedMinimum) {
    // The layer starts 0.1 short of twice the panel height.
    Lay(0, {2}, 2 * Pn(0)->Height() - 0.1);
    const int total = Pn(0)->TotalCourses();
    ASSERT_TRUE(C->CrossItemSelect(total + 1, {}));
    // One step of 0.2 takes it to twice the height plus 0.1. Since it is now past twice the
    // height, the next step leaves it unchanged.
    C->StepGridLength(+1);
    const double once = Pn(0)->Layers()[0]->Width();
    EXPECT_NEAR(once, 2 * Pn(0)->Height() + 0.1, 1e-9);
    C->StepGridLength(+1);
    EXPECT_DOUBLE_EQ(Pn(0)->Layers()[0]->Width(), once);
    // Forty steps of 0.2 are far more than the width, so the length ends at the floor.
    for (int i = 0; i < 40; ++i) C->StepGridLength(-1);
    EXPECT_NEAR(Pn(0)->Layers()[0]->Width(), 1.15, 1e-9) << "minonly 1.13 rounded to 1.15";
}

TEST_F(DesignControllerTest, PanelAndCourseMergesRefuseWideSelections) {
    Mark({0, 1});
    const int n = N();
    // With two panels marked, the merge refuses with its text and the panel count stays the same.
    C->MergePanel();
    EXPECT_EQ(Shown, (std::vector<std::string>{kMergeOneText}));
    EXPECT_EQ(N(), n);

    const int courses = Pn(0)->TotalCourses();
    MarkCourses({0, 1, 2});
    // Three marked course rows make the course merge throw, and the course count is unchanged.
    EXPECT_THROW(C->MergeCourses(), TKeltoWarning);
    EXPECT_EQ(Pn(0)->TotalCourses(), courses);
}

// Ctrl+L once rewrote the marked panels' lengths unasked, while the File
// menu showed it for Load Project From.
TEST_F(DesignControllerTest, MinimizeFromItsKeyAsksFirstAndOnNoStoresNothing) {
    Layout.Slope = 0.5;
    Lay(0, {1, 3}, 5.0);
    Lay(1, {2}, 5.0);
    Mark({0, 1});
    // The test checks that Ctrl+Shift+L is a design shortcut once and that plain Ctrl+L is not
    // one.
    const int key = kCtrlFlag | kShiftFlag | 'L';
    ASSERT_EQ(std::count(DesignShortcuts().begin(), DesignShortcuts().end(), key), 1);
    EXPECT_EQ(std::count(DesignShortcuts().begin(), DesignShortcuts().end(), kCtrlFlag | 'L'), 0);

    // No is the default answer.
    EXPECT_TRUE(C->Key(key, TDesignSender::Key, 2, false, false));
    EXPECT_EQ(Shown, (std::vector<std::string>{kMinimizeText}));
    EXPECT_DOUBLE_EQ(Pn(0)->Layers()[0]->Width(), 5.0);
    ExpectStored({});

    Shown.clear();
    Answers = {mbYes};
    C->Key(key, TDesignSender::Key, 2, false, false);
    EXPECT_EQ(Shown, (std::vector<std::string>{kMinimizeText}));
    // On Yes, panel 0's course 3 layer gets 1.23 + 0.5 × 3 = 2.73, and panel 1's course 2 layer
    // gets 2.23.
    EXPECT_NEAR(Pn(0)->Layers()[1]->Width(), 2.73, 1e-9);
    EXPECT_NEAR(Pn(1)->Layers()[0]->Width(), 2.23, 1e-9);
    ExpectStored({0, 1});

    // The button and the menu items are no slip: they ask nothing.
    Shown.clear();
    for (TDesignSender sender :
         {TDesignSender::Button, TDesignSender::ElevationMenu, TDesignSender::CrossMenu, TDesignSender::EditMenu})
        C->MinimizeLengths(sender, false);
    EXPECT_TRUE(Shown.empty());
}

TEST_F(DesignControllerTest, MinimizeSetsFullLengthsAndTheUniformBoxTakesEachPanelsLongest) {
    // Full lengths of the stub: 1.23 + 0.5 per course number.
    Layout.Slope = 0.5;
    Lay(0, {1, 3}, 5.0);
    Lay(1, {2}, 5.0);
    Lay(2, {2}, 5.0);
    Mark({0, 1});
    // The uniform flag is set first, so the call with false is seen to clear it.
    Engine.SetUniformReinforcement(true);
    C->MinimizeLengths(TDesignSender::Button, false);
    // With the flag off, each layer gets its own course's length: course 1 gives 1.73 and course 3
    // gives 2.73.
    EXPECT_NEAR(Pn(0)->Layers()[0]->Width(), 1.73, 1e-9);
    EXPECT_NEAR(Pn(0)->Layers()[1]->Width(), 2.73, 1e-9);
    EXPECT_NEAR(Pn(1)->Layers()[0]->Width(), 2.23, 1e-9);
    EXPECT_DOUBLE_EQ(Pn(2)->Layers()[0]->Width(), 5.0) << "not selected";
    EXPECT_FALSE(Engine.UniformReinforcement());
    ExpectStored({0, 1});

    // With the flag on, every layer of a panel takes that panel's longest. Panel 0's 1.73 rises to
    // 2.73, and panel 1 keeps its 2.23.
    C->MinimizeLengths(TDesignSender::Button, true);
    EXPECT_NEAR(Pn(0)->Layers()[0]->Width(), 2.73, 1e-9);
    EXPECT_NEAR(Pn(0)->Layers()[1]->Width(), 2.73, 1e-9);
    EXPECT_NEAR(Pn(1)->Layers()[0]->Width(), 2.23, 1e-9) << "each panel its own longest";
    EXPECT_TRUE(Engine.UniformReinforcement());
    ExpectStored({0, 1});

    // No current panel: nothing changes.
    Lay(0, {5}, 5.0);
    Lay(1, {5}, 5.0);
    // With no current panel, Minimize changes no width and stores nothing.
    C->SetPanelIndex(-1);
    C->MinimizeLengths(TDesignSender::Button, false);
    EXPECT_DOUBLE_EQ(Pn(0)->Layers()[2]->Width(), 5.0);
    ExpectStored({});
}

TEST_F(DesignControllerTest, GenerateShowsTheEngineLogAlsoWhenAWarningEndsTheLoop) {
    Mark({0, 1});
    // The log lines appear in one box, joined by \r\n, after a run that needed no question.
    Engine.ReinforceLog() = {"Panel 1: grid lengthened", "Panel 1: layer added"};
    C->Generate(TDesignSender::Button, 2);
    EXPECT_EQ(Shown, (std::vector<std::string>{"Panel 1: grid lengthened\r\nPanel 1: layer added"}));

    Shown.clear();
    Engine.ReinforceLog().clear();
    // The first run left layers, so the question appears. With the log now empty, no log box
    // follows it.
    C->Generate(TDesignSender::Button, 2);
    EXPECT_EQ(Shown, (std::vector<std::string>{kReplaceDesignText})) << "no box for an empty log";

    Shown.clear();
    Answers = {mbYes};
    // The first panel throws. The summary and the log share one box, the log after the summary.
    Layout.ThrowAfter = 1;
    Engine.ReinforceLog() = {"stopped at course 3"};
    C->Generate(TDesignSender::Button, 2);
    EXPECT_EQ(Shown, (std::vector<std::string>{
                         kReplaceDesignText,
                         "Generate could not lay out panel 1. It laid out panel 2.\r\n\r\nPanel 1: layout "
                         "stopped\r\n\r\nMend what is named above, then Generate again.\r\nstopped at course 3"}))
        << "one box: what was not laid out, then the log";
}

TEST_F(DesignControllerTest, CopyAndExtendAskFirstAndDoNothingPastTheWallsEnds) {
    const int last = N() - 1;
    // Copy From Left on the first panel: the question, then nothing.
    Lay(0, {2});
    Lay(1, {4});
    Current(0);
    Answers = {mbYes};
    C->CopyFrom(true);
    EXPECT_EQ(Shown, (std::vector<std::string>{kReplaceDesignText}));
    EXPECT_EQ(Courses(0), (std::vector<int>{2}));
    ExpectStored({});

    // Copy From Right into an empty panel asks nothing.
    Shown.clear();
    // Copy From Right into empty panel 2 asks nothing. Panel 2 is still stored as PEND.
    Current(2);
    C->CopyFrom(false);
    EXPECT_TRUE(Shown.empty());
    ExpectStored({2});

    // Extend Right from the last panel: the question (others have layers),
    // nothing copied, the current panel still stored by PanelChanged.
    Shown.clear();
    Current(last);
    Answers = {mbYes};
    C->Extend(false);
    EXPECT_EQ(Shown, (std::vector<std::string>{kExtendText}));
    EXPECT_EQ(Courses(0), (std::vector<int>{2}));
    EXPECT_EQ(Courses(1), (std::vector<int>{4}));
    ExpectStored({2, last});

    // Extend Left answered No changes nothing; Yes copies outwards.
    Shown.clear();
    // The last panel gets a layer on course 1 for Extend Left to spread.
    Lay(last, {1});
    Answers = {mbNo};
    C->Extend(true);
    EXPECT_EQ(Courses(0), (std::vector<int>{2}));
    Answers = {mbYes};
    // Yes copies the last panel's course 1 layer to every panel left of it.
    C->Extend(true);
    for (int i = 0; i < last; ++i) EXPECT_EQ(Courses(i), (std::vector<int>{1})) << i;
}

TEST_F(DesignControllerTest, PasteToSelectedAsksOnlyForACopiedDesignAndSkipsTheCopiedPanel) {
    // An empty copied panel: no question, the selected panels are cleared.
    // The current panel, outside the selection, is stored by the refresh.
    ASSERT_GE(N(), 4);
    Lay(1, {2});
    Lay(2, {2});
    Current(0);
    // Panel 0 is copied while it has no layers, so pasting it asks nothing.
    C->Copy();
    Current(3);
    Mark({0, 1, 2});
    // The paste skips the copied panel 0 and clears marked panels 1 and 2. Panel 3, current but
    // unmarked, is also stored as PEND.
    C->Paste(TDesignSender::Key);
    EXPECT_TRUE(Shown.empty());
    EXPECT_TRUE(Pn(1)->Layers().empty());
    EXPECT_TRUE(Pn(2)->Layers().empty());
    ExpectStored({1, 2, 3});

    // A copied design: the question; No changes nothing, Yes pastes.
    for (int i : {0, 1, 2, 3}) Lay(i, i == 0 ? std::vector<int>{2, 4} : std::vector<int>{});
    Answers = {mbNo};
    C->Paste(TDesignSender::EditMenu);
    EXPECT_EQ(Shown, (std::vector<std::string>{kPasteText}));
    EXPECT_TRUE(Pn(1)->Layers().empty());
    Answers = {mbYes};
    // A paste from the button takes the same path as a paste from the menu: asked and answered
    // Yes, it lays courses 2 and 4 on panels 1 and 2.
    C->Paste(TDesignSender::Button);
    EXPECT_EQ(Courses(1), (std::vector<int>{2, 4}));
    EXPECT_EQ(Courses(2), (std::vector<int>{2, 4}));
    EXPECT_EQ(Pn(0)->Status(), "PASS") << "the copied panel is skipped";
    ExpectStored({1, 2, 3});
}

// A paste whose store failed at the second panel (the disk filled) raised
// "Unexpected error ... Please contact support" and left the unstored
// layers on that panel. The paste is one store: none of it is kept.
TEST_F(DesignControllerTest, ACommandWhoseStoreFailsPartWayIsToldOnceAndShowsWhatIsStored) {
    Lay(0, {2, 4});
    Current(0);
    C->Copy();
    Current(3);
    Mark({1, 2});
    Answers = {mbYes};
    bool done = true;
    {
        // While this object lives, the database behaves as a full disk. It goes out of scope
        // before the reads that check what was stored.
        const TFullDisk disk(Mgr->Handle());
        // Command catches the failed store and returns false rather than letting it escape.
        EXPECT_NO_THROW(done = C->Command([this] { C->Paste(TDesignSender::Key); }));
    }
    EXPECT_FALSE(done);
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown[0], kPasteText);
    EXPECT_EQ(Shown[1].rfind("The change to the reinforcement layers was not saved: ", 0), 0u) << Shown[1];
    // The marked panels show no layers, matching the database: none of the paste was kept.
    EXPECT_TRUE(Courses(1).empty());
    EXPECT_TRUE(Courses(2).empty());
    ExpectStored({});
}

TEST_F(DesignControllerTest, BlockCommandsOnSeveralPanelsStoreEachAndShowOneBox) {
    const int courses = Pn(0)->TotalCourses();
    const double top = Pn(0)->Top();
    Mark({0, 1, 2});
    // Adding a top course to three marked panels asks nothing and stores each panel's course count
    // and top.
    C->Block(TBlockEdit::AddTop);
    EXPECT_TRUE(Shown.empty());
    {
        const TWallPanelList stored = Reloaded();
        for (int i : {0, 1, 2}) {
            EXPECT_EQ(stored[i]->TotalCourses(), Pn(i)->TotalCourses()) << i;
            EXPECT_DOUBLE_EQ(stored[i]->Top(), Pn(i)->Top()) << i;
        }
        // Panel 0 gains one course, and its top rises by 0.1.
        EXPECT_EQ(Pn(0)->TotalCourses(), courses + 1);
        EXPECT_NEAR(Pn(0)->Top(), top + 0.1, 1e-9) << "one short course";
    }

    // Panels 0-2 give their extra course back; panel 3 already ends at the
    // grade and refuses. One box however many refuse.
    ASSERT_GE(N(), 4);
    Mark({0, 1, 2, 3});
    // The first call takes the extra course back from panels 0 to 2, and panel 3 refuses. In the
    // second call the panels refuse again. Each call shows a single box.
    C->Block(TBlockEdit::DeleteTop);
    C->Block(TBlockEdit::DeleteTop);
    EXPECT_EQ(Shown, (std::vector<std::string>(2, "Adjust Top: panel must cover top grade")));
    EXPECT_EQ(Pn(0)->TotalCourses(), courses);
    const TWallPanelList stored = Reloaded();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(stored[i]->TotalCourses(), Pn(i)->TotalCourses()) << i;
        EXPECT_DOUBLE_EQ(stored[i]->Top(), Pn(i)->Top()) << i;
    }
}

TEST_F(DesignControllerTest, SplitAndMergeStoreThePanelsAndDropACopiedPanelMergedAway) {
    // Split from the last selected panel to the first; a one-half-unit
    // panel refuses with the panelizer's text, the others still split.
    const int n = N();
    // Panel 1 is stored one half-unit wide, so the split must refuse it.
    Pn(1)->SetHalfUnitWidth(1);
    Pn(1)->Save();
    Mark({0, 1, 2});
    // Two of the three marked panels split, so the wall gains two panels. The refusal is shown
    // once, with the panelizer's text.
    C->SplitPanel();
    EXPECT_EQ(Shown, (std::vector<std::string>{"Panelize: Cannot split, panel width already a single 1/2 unit"}));
    EXPECT_EQ(N(), n + 2);
    {
        const TWallPanelList stored = Reloaded();
        ASSERT_EQ(static_cast<int>(stored.size()), N());
        for (int i = 0; i < N(); ++i) EXPECT_EQ(stored[i]->HalfUnitWidth(), Pn(i)->HalfUnitWidth()) << i;
    }

    // Merge on the last panel merges nothing but stores the wall's panels.
    Shown.clear();
    Current(N() - 1);
    // The description is set only in memory. Reading it back from the database shows that the
    // merge stored the wall's panels.
    Pn(0)->SetGroupDesc("kept by the merge");
    C->MergePanel();
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(N(), n + 2);
    EXPECT_EQ(Reloaded()[0]->GroupDesc(), "kept by the merge");

    // Merging away the copied panel drops it: a later paste finds nothing
    // to copy and asks nothing.
    Lay(2, {2});
    Current(2);
    C->Copy();
    Current(1);
    // Merging the current panel takes away the copied one. The wall loses a panel and CopyPanel
    // reads null.
    C->MergePanel();
    EXPECT_EQ(N(), n + 1);
    EXPECT_EQ(static_cast<int>(Reloaded().size()), n + 1);
    EXPECT_EQ(C->CopyPanel(), nullptr);
    Mark({0});
    // With nothing copied, the paste asks nothing.
    C->Paste(TDesignSender::Key);
    EXPECT_TRUE(Shown.empty());
}

TEST_F(DesignControllerTest, WithoutAPanelizerThePanelCommandsDoNothing) {
    Lay(0, {2});
    Lay(1, {4});
    TDesignServices s;
    s.Show = [this](const TMessage& m) {
        Shown.push_back(m.Text);
        return mbYes;
    };
    s.Beep = [this](TBeep) { ++Beeps; };
    // The controller has no panelizer and an empty view. Every panel command must then change no
    // panel, show nothing and beep nothing.
    TDesignController none(*Wall, nullptr, s, {});
    none.Panels().Reset(N(), 1);
    none.SetPanelIndex(1);
    // All panels are marked with panel 1 current, so any command that did act would have targets.
    none.Panels().ListClick(1, std::vector<bool>(N(), true));
    none.Copy();
    const int n = N();
    const int courses = Pn(1)->TotalCourses();
    const std::function<void()> commands[] = {
        [&] { none.CopyFrom(true); },
        [&] { none.CopyFrom(false); },
        [&] { none.Extend(false); },
        [&] { EXPECT_FALSE(none.CopyTo(true)); },
        [&] { none.Paste(TDesignSender::Key); },
        [&] { none.Paste(TDesignSender::CrossMenu); },
        [&] { none.Block(TBlockEdit::AddTop); },
        [&] { none.Block(TBlockEdit::DeleteBottom); },
        [&] { none.SplitPanel(); },
        [&] { none.MergePanel(); },
        [&] { none.ToggleCourseHeight(); },
        [&] { none.SplitCourse(); },
        [&] { none.MergeCourses(); },
    };
    // After every command, the panel count, panel 1's courses and the stored state must be
    // unchanged.
    for (const auto& command : commands) command();
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(Beeps, 0);
    EXPECT_EQ(N(), n);
    EXPECT_EQ(Pn(1)->TotalCourses(), courses);
    EXPECT_EQ(Courses(0), (std::vector<int>{2}));
    ExpectStored({});
}

TEST_F(DesignControllerTest, GroupsAssignByLetterAndLayoutEditsClearAutomaticGroups) {
    std::vector<bool> none(N(), false);
    // With no panel marked and no current row, assigning a group refuses with its text.
    C->Panels().ListClick(-1, none);
    C->AssignGroup();
    EXPECT_EQ(Shown, (std::vector<std::string>{kSelectPanelsText}));
    Current(0);
    Mark({0, 1});
    // An empty letter from the prompt leaves the group at 0.
    Letter = "";
    C->AssignGroup();
    EXPECT_EQ(Pn(0)->GeoGroup(), 0);
    // Letter C gives group 3 to both marked panels, and the view refreshes once.
    Letter = "C";
    C->AssignGroup();
    EXPECT_EQ(Pn(0)->GeoGroup(), 3);
    EXPECT_EQ(Pn(1)->GeoGroup(), 3);
    EXPECT_EQ(Displayed, 1);

    Lay(0, {2});
    Lay(1, {2});
    Answers = {mbYes};
    // The automatic grouping is asked, answered Yes, and gives panel 0 a group.
    C->AutoGroup();
    ASSERT_TRUE(Wall->AutoGroup());
    ASSERT_NE(Pn(0)->GeoGroup(), 0);
    // A layout edit clears the automatic groups on every panel, not just the edited ones.
    C->RemoveReinforcement();
    for (int i = 0; i < N(); ++i) EXPECT_EQ(Pn(i)->GeoGroup(), 0) << i;
}

TEST(GridGroupReportText, NamesLettersLayersAndLengths) {
    // An empty list gives the no-groups text.
    EXPECT_EQ(TGridGroupReport::Text({}, false), kNoGridGroupsText);
    const bool imperial = ImperialUnits;
    // Metric units are forced so the expected text reads in metres. The saved setting is restored
    // at the end.
    ImperialUnits = false;
    std::vector<TGridGroupItem> items = {{1, 0, 3, 2.5, ""}, {2, 3, 3, 1234.5, ""}, {2, 1, 3, 1.0, ""}};
    // Groups 1 and 2 print as A and B. Lengths have two decimals and a thousands separator, so
    // 1234.5 prints as "1,234.50 m".
    EXPECT_EQ(TGridGroupReport::Text(items, true),
              "\r\nA:  Layer: All  Length: 2.50 m\r\nB:  Layer: Lower  Length: 1,234.50 m"
              "\r\nB:  Layer: 1  Length: 1.00 m");
    // With the flag off, a line carries the group's description instead of its layer and length.
    EXPECT_EQ(TGridGroupReport::Text({{3, 0, 1, 2.0, "North run"}}, false), "\r\nC:  North run");
    ImperialUnits = imperial;
}

} // namespace design_controller_test
} // namespace kelto::test
