// Analysing a wall's panels from the design page: which panels each command
// analyses, when the ICS search runs or the stability results are cleared,
// what is stored, the boxes, progress, and the rows the page shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "analysis/shown_status.h"
#include "domain/catalogue/criteria.h"
#include "domain/project/analysis_result.h"
#include "domain/project/wall_criteria.h"
#include "engines/stability/ics.h"
#include "tests/support/commit_counter.h"
#include "tests/ui/support/full_disk.h"
#include "tests/ui/logic/design/design_analysis_fixture.h"
#include "ui/logic/exception_report.h"
#include "ui/logic/wall_pages/user_messages.h"

namespace kelto::test {
namespace analysis_controller_test {

using ui::TAnalyzeOrigin;

struct TOriginCase {
    const char* Name;
    TAnalyzeOrigin Origin;
    bool All;
    bool ICSStaysOn;
};

class AnalyzeOriginTest : public DesignAnalysisFixture, public ::testing::WithParamInterface<TOriginCase> {};

// Panel 2 alone is flagged and the wall includes ICS. Only the "Analyze All"
// button and its key switch ICS off; the menus' "Analyze All" items, the
// Edit-menu copy included, analyse every panel and keep ICS on. The search
// slices each circle and takes its entry points as Options say (once only
// the hidden stability page's counts reached it), and each panel keeps the
// Options it was run under, the vertical forces among them, with its status.
TEST_P(AnalyzeOriginTest, AnalysesThePanelsOfItsOriginAndStoresThem) {
    const TOriginCase& c = GetParam();
    Wall->SetIncludeICS(true);
    Wall->Save();
    for (int i = 0; i < 3; ++i) AddStaleStability(Panel(i));
    Scope.Data.SetICSWedges(4);
    Scope.Data.SetICSEntryPoints(5);
    Scope.Data.SetVerticalForcesOption(!Panel(0).IncludeVerticalForces());

    Controller().Analyze(c.Origin, {1});

    std::vector<TWallPanel*> expected = {&Panel(1)};
    if (c.All) expected = {&Panel(0), &Panel(1), &Panel(2)};
    EXPECT_EQ(Engine->Analysed, expected);
    EXPECT_EQ(Wall->IncludeICS(), c.ICSStaysOn);
    EXPECT_EQ(StoredIncludeICS(), c.ICSStaysOn);
    EXPECT_EQ(Wall->ICSEntryPoints(), 5);
    const auto storedCopy = [this](const char* column, const TWallPanel& p) {
        return std::get<std::int64_t>(
            Mgr->FirstValue("SELECT \"" + std::string(column) + "\" FROM \"WallPanel\" WHERE \"oid\" = ?", {p.OID()}));
    };
    for (TWallPanel* p : expected) {
        SCOPED_TRACE(p->OID());
        // Stored with the status the analysis and the search left on it.
        EXPECT_NE(p->Status(), "PEND");
        if (!c.ICSStaysOn) {
            EXPECT_EQ(p->Status(), "PASS");
        }
        EXPECT_EQ(StoredStatus(*p), p->Status());
        bool stale = false;
        for (const auto& s : p->StabilityResults()) stale = stale || s->TestResult() == 77.0;
        EXPECT_FALSE(stale);
        // The search leaves one critical circle per course; off, none.
        EXPECT_EQ(p->StabilityResults().empty(), !c.ICSStaysOn);
        EXPECT_EQ(storedCopy("Wedges", *p), 4);
        EXPECT_EQ(storedCopy("ICSEntryPoints", *p), 5);
        EXPECT_EQ(storedCopy("IncludeVerticalForces", *p) != 0, Scope.Data.VerticalForcesOption());
        EXPECT_EQ(ShownPanelStatus(*p), p->Status());
    }
    if (c.ICSStaysOn) {
        EXPECT_EQ(Manager->ICS()->WedgeCount(), 4);
        EXPECT_EQ(Manager->ICS()->EntryPoints(), 5);
    }
    if (!c.All) {
        EXPECT_EQ(Panel(0).StabilityResults().size(), 1u);
    }
    EXPECT_TRUE(Shown.empty());
}

const TOriginCase kOrigins[] = {
    {"PanelButton", TAnalyzeOrigin::PanelButton, false, true},
    {"AllButton", TAnalyzeOrigin::AllButton, true, false},
    {"F9", TAnalyzeOrigin::PageKeyAnalyze, false, true},
    {"CtrlF9", TAnalyzeOrigin::PageKeyAnalyzeAll, true, false},
    {"ElevationAnalyze", TAnalyzeOrigin::ElevationAnalyze, false, true},
    {"ElevationAnalyzeAll", TAnalyzeOrigin::ElevationAnalyzeAll, true, true},
    {"EditMenuAnalyze", TAnalyzeOrigin::EditMenuAnalyze, false, true},
    // Guards the Edit-menu copy, which once analysed only the selected panels.
    {"EditMenuAnalyzeAll", TAnalyzeOrigin::EditMenuAnalyzeAll, true, true},
};

INSTANTIATE_TEST_SUITE_P(Origins, AnalyzeOriginTest, ::testing::ValuesIn(kOrigins),
                         [](const auto& info) { return std::string(info.param.Name); });

using AnalysisControllerTest = DesignAnalysisFixture;

// The search once read the panel's count (10 unless the hidden stability
// page set it) while Options showed 20: changing the Options set every panel
// pending, and the run gave the same factors both ways. On a wall where 10
// and 20 entry points give different factors, the run's factors are those
// of a search with the Options' count, whatever the panel held before.
TEST_F(AnalysisControllerTest, TheOptionsEntryPointsReachTheSearch) {
    Wall->SetIncludeICS(true);
    Wall->Save();
    TWallPanel& panel = Panel(0);
    TICS& ics = *Manager->ICS();
    const auto factors = [&panel] {
        std::vector<double> out;
        for (const auto& s : panel.StabilityResults()) out.push_back(s->TestResult());
        return out;
    };
    std::map<int, std::vector<double>> searched;
    for (const int count : {10, 20}) {
        panel.SetICSEntryPoints(count);
        ics.ExecuteICS(panel);
        searched[count] = factors();
    }
    ASSERT_NE(searched[10], searched[20]) << "the wall does not tell the counts apart";
    for (const int count : {10, 20}) {
        SCOPED_TRACE(count);
        Scope.Data.SetICSEntryPoints(count);
        panel.SetICSEntryPoints(30 - count);
        panel.Save();
        Controller().Analyze(TAnalyzeOrigin::PanelButton, {0});
        EXPECT_EQ(ics.EntryPoints(), count);
        EXPECT_EQ(factors(), searched[count]);
        EXPECT_EQ(std::get<std::int64_t>(
                      Mgr->FirstValue("SELECT \"ICSEntryPoints\" FROM \"WallPanel\" WHERE \"oid\" = ?", {panel.OID()})),
                  count);
    }
}

TEST_F(AnalysisControllerTest, ThreeFlaggedPanelsAreAnalysedInIndexOrderWithOneProgressStepEach) {
    Controller().Analyze(TAnalyzeOrigin::PageKeyAnalyze, {2, 0, 1, 7, -1});
    EXPECT_EQ(Engine->Analysed, (std::vector<TWallPanel*>{&Panel(0), &Panel(1), &Panel(2)}));
    EXPECT_EQ(Progress.Calls,
              (std::vector<std::string>{"begin Analyzing 3", "step 1 1", "step 2 2", "step 3 3", "end"}));
}

TEST_F(AnalysisControllerTest, AnExceptionStopsTheLoopAndTheEarlierPanelsKeepTheirResults) {
    Engine->Raise = [this](TWallPanel& p) { return &p == &Panel(1); };
    EXPECT_THROW(Controller().Analyze(TAnalyzeOrigin::AllButton, {}), TKeltoException);
    EXPECT_EQ(Engine->Analysed, (std::vector<TWallPanel*>{&Panel(0), &Panel(1)}));
    EXPECT_EQ(StoredStatus(Panel(0)), "PASS");
    EXPECT_FALSE(Panel(0).AnalysisResults().empty());
    EXPECT_EQ(StoredStatus(Panel(2)), "PEND");
    // What the failed analysis left on its panel went with it.
    EXPECT_EQ(Panel(1).Status(), StoredStatus(Panel(1)));
    EXPECT_TRUE(Panel(1).AnalysisResults().empty());
    // The run ends on every exit path.
    EXPECT_EQ(Progress.Calls, (std::vector<std::string>{"begin Analyzing 3", "step 1 1", "step 2 2", "end"}));
}

// Guards an engine's refusal of a panel told as "The change to the analysis
// results was not saved: The live load is negative": nothing had failed to
// store, and on an AASHTO wall the user had typed Heq, not a live load. The
// box names the panel and the field; a store that fails is still told as one.
TEST_F(AnalysisControllerTest, AnEngineRefusalNamesThePanelAndIsNotToldAsAFailedStore) {
    const auto failure = [this] {
        try {
            Controller().Analyze(TAnalyzeOrigin::AllButton, {});
        } catch (...) {
            return std::current_exception();
        }
        return std::exception_ptr();
    };
    Engine->Raise = [this](TWallPanel& p) { return &p == &Panel(1); };
    Engine->RaiseRefusal = true;
    Engine->RaiseText = "The equivalent traffic surcharge (Heq) is negative";
    const ui::TMessage refused = ui::NotSavedBox("the analysis results", failure());
    EXPECT_EQ(refused.Text, "Panel 2 cannot be analyzed: the equivalent traffic surcharge (Heq) is negative.\r\n\r\n"
                            "Mend it, then Analyze again.");
    EXPECT_EQ(refused.Kind, ui::TMsgKind::Information);
    EXPECT_EQ(Engine->Analysed, (std::vector<TWallPanel*>{&Panel(0), &Panel(1), &Panel(2)}));
    EXPECT_EQ(StoredStatus(Panel(0)), "PASS");

    Engine->Raise = nullptr;
    Mgr->Execute("CREATE TEMP TRIGGER refuse_panel BEFORE UPDATE ON \"WallPanel\" WHEN NEW.oid = '" + Panel(2).OID() +
                 "' BEGIN SELECT RAISE(ABORT, 'panel refused'); END");
    const ui::TMessage failed = ui::NotSavedBox("the analysis results", failure());
    EXPECT_EQ(failed.Text.rfind("The change to the analysis results was not saved: ", 0), 0u) << failed.Text;
    EXPECT_EQ(failed.Kind, ui::TMsgKind::Error);

    // The engine stores the panel it analysed: a row another program
    // deleted meanwhile fails that store, which was told as "Panel 3 cannot
    // be analyzed: the wall panel no longer exists".
    Mgr->Execute("DROP TRIGGER refuse_panel");
    Mgr->Execute("DELETE FROM \"WallPanel\" WHERE \"oid\" = ?", {Panel(2).OID()});
    const ui::TMessage gone = ui::NotSavedBox("the analysis results", failure());
    EXPECT_EQ(gone.Text.rfind("The change to the analysis results was not saved: ", 0), 0u) << gone.Text;
    EXPECT_NE(gone.Text.find("no longer exists"), std::string::npos) << gone.Text;
    EXPECT_EQ(gone.Kind, ui::TMsgKind::Error);
}

// Every command that runs the engine from the design page hands a refusal on
// as the panel's: the page's box and, should it escape to the application's
// handler, the handler's box both inform, offer only OK and name the panel.
TEST_F(AnalysisControllerTest, ARefusalOnEveryAnalysingPathIsToldAsThePanelsToMend) {
    struct TPath {
        const char* Name;
        std::function<void(ui::TAnalysisController&)> Run;
    };
    const TPath paths[] = {
        {"Analyze Panel", [](ui::TAnalysisController& c) { c.Analyze(TAnalyzeOrigin::PanelButton, {1}); }},
        {"Analyze All", [](ui::TAnalysisController& c) { c.Analyze(TAnalyzeOrigin::AllButton, {}); }},
        {"elevation Analyze All",
         [](ui::TAnalysisController& c) { c.Analyze(TAnalyzeOrigin::ElevationAnalyzeAll, {}); }},
        {"Edit-menu Analyze", [](ui::TAnalysisController& c) { c.Analyze(TAnalyzeOrigin::EditMenuAnalyze, {1}); }},
        {"Full Output", [](ui::TAnalysisController& c) { c.FullOutput({1}); }},
    };
    Engine->Raise = [this](TWallPanel& p) { return &p == &Panel(1); };
    Engine->RaiseRefusal = true;
    Engine->RaiseText = "Unable to find criteria Hemb";
    const std::string told = "Panel 2 cannot be analyzed: unable to find criteria Hemb.\r\n\r\n"
                             "Mend it, then Analyze again.";
    for (const TPath& path : paths) {
        SCOPED_TRACE(path.Name);
        std::exception_ptr error;
        try {
            ui::TAnalysisController controller = Controller();
            path.Run(controller);
        } catch (...) {
            error = std::current_exception();
        }
        ASSERT_TRUE(error);
        const ui::TMessage page = ui::NotSavedBox("the analysis results", error);
        const ui::TMessage handler = ui::DescribeException(error).Box();
        for (const ui::TMessage* box : {&page, &handler}) {
            EXPECT_EQ(box->Text, told);
            EXPECT_EQ(box->Kind, ui::TMsgKind::Information);
            EXPECT_EQ(box->Buttons, ui::mbOK);
        }
        EXPECT_EQ(StoredStatus(Panel(1)), "PEND");
    }
}

// Guards a project whose panels were stored as passing keeping them green,
// with no results, after Analyze All refused their inputs.
TEST_F(AnalysisControllerTest, ARefusedPanelLosesTheVerdictItHadAndIsStoredPending) {
    Controller().Analyze(TAnalyzeOrigin::AllButton, {});
    ASSERT_EQ(StoredStatus(Panel(1)), "PASS");
    ASSERT_FALSE(Panel(1).AnalysisResults().empty());
    Engine->Raise = [this](TWallPanel& p) { return &p == &Panel(1); };
    Engine->RaiseRefusal = true;
    Engine->RaiseText =
        "The Dead Load Offset is -2: enter a Dead Load Offset 0 or above on the Loading Conditions page";
    EXPECT_THROW(Controller().Analyze(TAnalyzeOrigin::AllButton, {}), TKeltoException);
    EXPECT_EQ(Panel(1).Status(), "PEND");
    EXPECT_TRUE(Panel(1).AnalysisResults().empty());
    EXPECT_EQ(StoredStatus(Panel(1)), "PEND");
    // The run went on past it; the panels around it keep their new verdict.
    EXPECT_EQ(StoredStatus(Panel(0)), "PASS");
    EXPECT_EQ(StoredStatus(Panel(2)), "PASS");
    EXPECT_EQ(Engine->Analysed.back(), &Panel(2));
}

// A project whose product was refused on every panel stored panel 1 pending
// and left panels 2 onwards passing, stored and green: Analyze All stopped
// at the first refusal. Every refused panel now goes back to pending, the
// others are analysed, and one box names them all.
TEST_F(AnalysisControllerTest, AnalyzeAllGoesOnPastRefusedPanelsAndTellsThemAllInOneBox) {
    struct TCase {
        const char* Name;
        std::vector<int> Refused;
        std::string Told;
    };
    const TCase cases[] = {
        {"every panel",
         {0, 1, 2},
         "Panel 1 cannot be analyzed: the RFcr is 0.\r\nPanel 2 cannot be analyzed: the RFcr is 0.\r\n"
         "Panel 3 cannot be analyzed: the RFcr is 0.\r\n\r\nMend them, then Analyze again."},
        {"the first and the last",
         {0, 2},
         "Panel 1 cannot be analyzed: the RFcr is 0.\r\nPanel 3 cannot be analyzed: the RFcr is 0.\r\n\r\n"
         "Mend them, then Analyze again."},
        {"the middle one", {1}, "Panel 2 cannot be analyzed: the RFcr is 0.\r\n\r\nMend it, then Analyze again."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine->Raise = nullptr;
        Controller().Analyze(TAnalyzeOrigin::AllButton, {});
        for (int i = 0; i < 3; ++i) ASSERT_EQ(StoredStatus(Panel(i)), "PASS");
        Engine->Analysed.clear();
        Engine->Raise = [this, &c](TWallPanel& p) {
            for (int i : c.Refused)
                if (&p == &Panel(i)) return true;
            return false;
        };
        Engine->RaiseRefusal = true;
        Engine->RaiseText = "The RFcr is 0";
        const std::exception_ptr error = AnalyzeAllCaught();
        ASSERT_TRUE(error);
        const ui::TMessage box = ui::NotSavedBox("the panels' status", error);
        EXPECT_EQ(box.Text, c.Told);
        EXPECT_EQ(box.Kind, ui::TMsgKind::Information);
        EXPECT_EQ(Engine->Analysed.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const bool refused = std::find(c.Refused.begin(), c.Refused.end(), i) != c.Refused.end();
            EXPECT_EQ(StoredStatus(Panel(i)), refused ? "PEND" : "PASS");
            EXPECT_EQ(Panel(i).Status(), StoredStatus(Panel(i)));
            EXPECT_EQ(Panel(i).AnalysisResults().empty(), refused);
        }
        EXPECT_EQ(Mgr->TransactionDepth(), 0);
    }
}

// On a full disk a refused panel's pending status could not be stored: the
// one box said only that the status was not saved, the refusal was never
// told, and the panel stayed passing, green. Both are told in one box, and
// the panel shows pending, kept for the next store.
TEST_F(AnalysisControllerTest, ARefusalAndAFailedStoreInOneRunAreBothToldAndThePanelShowsPending) {
    Controller().Analyze(TAnalyzeOrigin::AllButton, {});
    ASSERT_EQ(StoredStatus(Panel(1)), "PASS");
    Engine->Raise = [this](TWallPanel& p) { return &p == &Panel(1); };
    Engine->RaiseRefusal = true;
    Engine->RaiseText = "The RFcr is 0";
    std::exception_ptr error;
    {
        const TFullDisk disk(Mgr->Handle());
        error = AnalyzeAllCaught();
    }
    ASSERT_TRUE(error);
    const ui::TMessage box = ui::NotSavedBox("the panels' status", error);
    EXPECT_EQ(box.Kind, ui::TMsgKind::Error);
    EXPECT_EQ(box.Text.rfind("The change to the panels' status was not saved: ", 0), 0u) << box.Text;
    EXPECT_NE(box.Text.find(ui::kKeptForNextStore), std::string::npos) << box.Text;
    EXPECT_TRUE(box.Text.ends_with("\r\n\r\nPanel 2 cannot be analyzed: the RFcr is 0.\r\n\r\nMend it, then "
                                   "Analyze again."))
        << box.Text;
    EXPECT_EQ(Panel(1).Status(), "PEND");
    EXPECT_TRUE(Panel(1).AnalysisResults().empty());
    EXPECT_EQ(StoredStatus(Panel(1)), "PASS");
    // The others read back what is stored.
    EXPECT_EQ(Panel(0).Status(), StoredStatus(Panel(0)));
    EXPECT_TRUE(Mgr->HoldsUnstored());
    // The next store writes it.
    Mgr->StoreUnstored();
    EXPECT_EQ(StoredStatus(Panel(1)), "PEND");
    EXPECT_FALSE(Mgr->HoldsUnstored());
}

// A panel whose row fails to store once kept its new status and results in
// memory, and on screen, beside the status the database held.
TEST_F(AnalysisControllerTest, APanelThatFailsToStoreIsShownAsStoredAndTheEarlierOnesKeepTheirResults) {
    Mgr->Execute("CREATE TEMP TRIGGER refuse_panel BEFORE UPDATE ON \"WallPanel\" WHEN NEW.oid = '" + Panel(1).OID() +
                 "' BEGIN SELECT RAISE(ABORT, 'panel refused'); END");
    EXPECT_THROW(Controller().Analyze(TAnalyzeOrigin::AllButton, {}), std::exception);
    EXPECT_EQ(StoredStatus(Panel(0)), "PASS");
    EXPECT_EQ(Panel(0).Status(), "PASS");
    EXPECT_FALSE(Panel(0).AnalysisResults().empty());
    EXPECT_EQ(StoredStatus(Panel(1)), "PEND");
    EXPECT_EQ(Panel(1).Status(), "PEND");
    EXPECT_TRUE(Panel(1).AnalysisResults().empty());
    EXPECT_FALSE(Panel(1).Modified());
    EXPECT_EQ(Panel(2).Status(), StoredStatus(Panel(2)));
    EXPECT_EQ(Mgr->TransactionDepth(), 0);
}

// Analyze All once stored panel by panel, a disk sync each, and kept the
// window busy after the screen had settled.
TEST_F(AnalysisControllerTest, AnalyzeAllStoresTheWallAndEveryPanelInOneCommit) {
    {
        const TCommitCounter counter(*Mgr);
        Controller().Analyze(TAnalyzeOrigin::AllButton, {});
        EXPECT_EQ(counter.Commits(), 1);
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(StoredStatus(Panel(i)), "PASS") << i;
    EXPECT_EQ(Mgr->TransactionDepth(), 0);
}

TEST_F(AnalysisControllerTest, ARefusedPanelIsNotStoredAndTheBoxNamesTheStandard) {
    for (const char* code : {"NCMA3", "AS4678"}) {
        SCOPED_TRACE(code);
        Start(code);
        Shown.clear();
        Engine->Refuse = [this](TWallPanel& p) { return &p == &Panel(1); };
        Controller().Analyze(TAnalyzeOrigin::ElevationAnalyzeAll, {});
        ASSERT_EQ(Shown.size(), 1u);
        EXPECT_EQ(Shown[0].Text, std::string(code) == "AS4678"
                                     ? "One or more panels have no reinforcement and cannot be analyzed"
                                     : "One or more panels could not be analyzed");
        EXPECT_EQ(Shown[0].Kind, ui::TMsgKind::Information);
        EXPECT_EQ(Shown[0].Beep, ui::TBeep::Information);
        EXPECT_EQ(StoredStatus(Panel(1)), "PEND");
        EXPECT_EQ(StoredStatus(Panel(2)), "PASS");
    }
}

TEST_F(AnalysisControllerTest, TheSlopeNoteFollowsTheRunWhenTheEngineReportsIt) {
    Engine->Extra = [](TFakeAnalysisEngine& e, TWallPanel&) { e.SetSlopeAngleExceeded(true); };
    auto c = Controller();
    c.SlopeNote();
    EXPECT_TRUE(Shown.empty());
    c.Analyze(TAnalyzeOrigin::PanelButton, {0});
    c.SlopeNote();
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Text, ui::kSlopeAngleNote);
}

TEST_F(AnalysisControllerTest, FullOutputRecordsCalculationDetailsForTheSelectedPanelsOnly) {
    Controller().FullOutput({2});
    EXPECT_TRUE(Engine->IncludeDetailedCalcs());
    EXPECT_EQ(Engine->Analysed, std::vector<TWallPanel*>{&Panel(2)});
    // The next Analyze records none again.
    Controller().Analyze(TAnalyzeOrigin::PanelButton, {0});
    EXPECT_FALSE(Engine->IncludeDetailedCalcs());
}

TEST_F(AnalysisControllerTest, IncludeICSOnAashtoShowsItsNoteOnlyWhenChecking) {
    Start("AASHTO");
    Controller().SetIncludeICS(true);
    EXPECT_TRUE(StoredIncludeICS());
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Title, "Information");
    EXPECT_EQ(Shown[0].Text, ui::kICSAashtoNote);
    EXPECT_TRUE(Shown[0].StayOnTop);
    Controller().SetIncludeICS(false);
    EXPECT_FALSE(StoredIncludeICS());
    EXPECT_EQ(Shown.size(), 1u);
}

TEST_F(AnalysisControllerTest, ShearPercentAndStructureClassStoreARealChangeAndClearResults) {
    auto c = Controller();
    c.Analyze(TAnalyzeOrigin::AllButton, {});
    ASSERT_EQ(StoredStatus(Panel(0)), "PASS");
    const int before = Panel(0).ShearPercent();
    EXPECT_FALSE(c.SetShearPercent(Panel(0), before));
    EXPECT_EQ(StoredStatus(Panel(0)), "PASS");
    EXPECT_TRUE(c.SetShearPercent(Panel(0), before == 40 ? 41 : 40));
    EXPECT_EQ(StoredStatus(Panel(0)), "PEND");
    EXPECT_EQ(StoredStatus(Panel(1)), "PASS");

    EXPECT_FALSE(c.SetStructureClass(3));
    EXPECT_TRUE(c.SetStructureClass(2));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(StoredStatus(Panel(i)), "PEND");
    EXPECT_EQ(std::get<std::int64_t>(
                  Mgr->FirstValue("SELECT \"AusStructureClass\" FROM \"Wall\" WHERE \"oid\" = ?", {Wall->OID()})),
              2);
}

// --- Rows ---------------------------------------------------------------

class ResultRowsTest : public DesignAnalysisFixture {
protected:
    TAnalysisResult& Add(TWallPanel& p, const char* cat, const char* term, double value, int layer, int course,
                         EAnalysisType type = atReinforced) {
        auto r = std::make_unique<TAnalysisResult>(&p, TAnalysisEngine::FindFactor(*Wall, type, cat, term), false);
        r->SetTestResult(value);
        r->SetLayerNumber(layer);
        r->SetCourseNumber(course);
        r->SetSeismic(r->WallCriteria()->Criteria()->Seismic());
        TAnalysisResult& ref = *r;
        p.AnalysisResults().Add(std::move(r));
        return ref;
    }
    void SetUp() override {
        DesignAnalysisFixture::SetUp();
        NumberFormat.DecimalSeparator = ",";
        NumberFormat.ThousandSeparator = ".";
    }
    void TearDown() override {
        NumberFormat = {};
        ImperialUnits = false;
        DesignAnalysisFixture::TearDown();
    }
};

TEST_F(ResultRowsTest, QuickRowsKeepTheLowestOfEachCriterionUnderCategoryHeadings) {
    TWallPanel& p = Panel(0);
    Add(p, "Internal", "FSpo", 3.0, 2, 6);
    Add(p, "Internal", "FSpo", 1.23456, 1, 0);    // the lowest pullout; fails (1.5)
    Add(p, "External", "FSsl", 1234.5, 0, 0);     // thousands separator
    Add(p, "Internal", "FSposeismic", 1.0, 1, 2); // seismic only
    Add(p, "", "L", 2.5, 0, 0);                   // empirical, metres

    const auto rows = ui::QuickResultRows(p, false);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_TRUE(rows[0].Heading);
    EXPECT_EQ(rows[0].Caption, "External");
    EXPECT_EQ(rows[1].Caption, "Base Sliding");
    EXPECT_EQ(rows[1].Layer, " ");
    EXPECT_EQ(rows[1].Course, " ");
    EXPECT_EQ(rows[1].Value, "1.234,50 ");
    EXPECT_TRUE(rows[2].Heading);
    EXPECT_EQ(rows[2].Caption, "Internal");
    EXPECT_EQ(rows[3].Caption, "Pullout");
    EXPECT_EQ(rows[3].Layer, "1");
    EXPECT_EQ(rows[3].Course, " ");
    // 1.23456 - 0.00005 = 1.23451 at two decimals.
    EXPECT_EQ(rows[3].Value, "1,23 ");
    EXPECT_FALSE(rows[3].Pass);
    // Empirical results go last, under the empty category's heading.
    EXPECT_TRUE(rows[4].Heading);
    EXPECT_EQ(rows[4].Caption, "");
    EXPECT_EQ(rows[5].Caption, "Min. Reinforcement Length");
    EXPECT_EQ(rows[5].Value, "2,5000 m");

    const auto seismic = ui::QuickResultRows(p, true);
    ASSERT_EQ(seismic.size(), 2u);
    EXPECT_EQ(seismic[1].Course, "2");
    EXPECT_EQ(seismic[1].Value, "1,00 ");
}

TEST_F(ResultRowsTest, AFailedValueIsLoweredBeforeRounding) {
    TWallPanel& p = Panel(0);
    TAnalysisResult& r = Add(p, "Internal", "FSpo", 1.49996, 1, 0);
    const_cast<TCriteria&>(*r.WallCriteria()->Criteria()).SetDecimals(4);
    // Passed (within the 0.0001 allowance of 1.5): 1.49996 rounds to 1.5000;
    // failed: 1.49991 rounds to 1.4999.
    r.WallCriteria()->SetTestValue(1.4);
    EXPECT_TRUE(r.Pass());
    EXPECT_EQ(ui::CheckValueText(r), "1,5000 ");
    r.WallCriteria()->SetTestValue(1.6);
    EXPECT_FALSE(r.Pass());
    EXPECT_EQ(ui::CheckValueText(r), "1,4999 ");
    // Not a number fails and shows as text.
    r.SetTestResult(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(r.Pass());
    EXPECT_EQ(ui::CheckValueText(r), "NaN ");
}

// Guards a check without demand listed as "INF" and a ratio too wide for
// the list's column listed in full: the quick results and the detailed
// results print a word and a bound.
TEST_F(ResultRowsTest, ANoDemandCheckListsNoLoadAndAWideRatioABound) {
    TWallPanel& p = Panel(0);
    TAnalysisResult& none = Add(p, "Internal", "FSpo", std::numeric_limits<double>::infinity(), 1, 0);
    EXPECT_TRUE(none.Pass());
    EXPECT_EQ(ui::CheckValueText(none), "no load ");
    TAnalysisResult& wide = Add(p, "Internal", "FSpo", 12345.6, 2, 0);
    EXPECT_EQ(ui::CheckValueText(wide), "> 9.999 ");
    const auto rows = ui::QuickResultRows(p, false);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].Value, "> 9.999 ");
}

TEST_F(ResultRowsTest, IcsQuickRowsAreLowestFirstAndSeismicOnlyWithSeismicLoading) {
    TWallPanel& p = Panel(0);
    auto add = [&](const char* term, double fs, int rp, int ep, int crs) {
        auto s = std::make_unique<TStabilityResult>(
            &p, TAnalysisEngine::FindFactor(*Wall, atReinforced, "Stability", term), false);
        s->SetTestResult(fs);
        s->SetRadiusPoint(rp);
        s->SetEntryPoint(ep);
        s->SetExitPoint(crs);
        p.StabilityResults().Add(std::move(s));
    };
    add("FSics", 2.0, 1, 2, 3);
    add("FSics", 1.22502, 2, 3, 4); // fails 1.3: shown from 1.22497, not 1.23
    add("FSicsseismic", 1.5, 1, 1, 1);
    const auto rows = ui::QuickICSRows(p, false);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Radius, "2");
    EXPECT_EQ(rows[0].Entry, "3");
    EXPECT_EQ(rows[0].Exit, "4");
    EXPECT_EQ(rows[0].FS, "1,22");
    EXPECT_FALSE(rows[0].Pass);
    EXPECT_EQ(rows[1].FS, "2,00");
    Wall->SetIncludeSeismic(false);
    EXPECT_TRUE(ui::QuickICSRows(p, true).empty());
    Wall->SetIncludeSeismic(true);
    ASSERT_EQ(ui::QuickICSRows(p, true).size(), 1u);
}

// Guards a course none of whose circles came below the search's bound: its
// row listed the points "0 0 0" and the bound as a factor of safety, and
// asking the search for that circle stopped the report. It passes, and says
// it has no circle.
TEST_F(ResultRowsTest, ACourseWithoutACircleBelowTheBoundListsNoCircle) {
    TWallPanel& p = Panel(0);
    for (const char* term : {"FSics", "FSicsseismic"}) {
        auto s = std::make_unique<TStabilityResult>(
            &p, TAnalysisEngine::FindFactor(*Wall, atReinforced, "Stability", term), false);
        s->SetTestResult(999.0);
        p.StabilityResults().Add(std::move(s));
    }
    Wall->SetIncludeSeismic(true);
    for (bool seismic : {false, true}) {
        for (bool units : {false, true}) {
            const auto rows = ui::StabilityRows(p, seismic, units);
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].Radius, "-");
            EXPECT_EQ(rows[0].Entry, "-");
            EXPECT_EQ(rows[0].Exit, "-");
            EXPECT_EQ(rows[0].FS, "no circle");
            EXPECT_TRUE(rows[0].Pass);
            EXPECT_FALSE(rows[0].Result->HasCircle());
        }
    }
}

TEST_F(ResultRowsTest, TotalsSumEveryPanelInDisplayUnitsWithTheTrailingBlank) {
    // Three panels of the worked example: 0 m wide here, so widen them.
    for (int i = 0; i < 3; ++i) {
        Panel(i).SetLeftSide(10.0 * i);
        Panel(i).SetRightSide(10.0 * i + 400.0);
    }
    // 3 panels of 400 m x 3 m = 3600 m².
    const ui::TWallTotals t = ui::WallTotals(*Wall);
    EXPECT_EQ(t.Face, "3.600,00 " + MeasureUnitLabel(mcsqm, false));
    EXPECT_EQ(t.Infill.back(), ' ');
    ImperialUnits = true;
    // 3600 m² at the program's 10.7639 ft² per m² = 38750.04 ft².
    EXPECT_EQ(ui::WallTotals(*Wall).Face, "38.750,04 " + MeasureUnitLabel(mcsqm, false));
}

TEST_F(ResultRowsTest, AWallWithoutFacingUnitTotalsItsFaceAndNothingElse) {
    for (int i = 0; i < 3; ++i) {
        Panel(i).SetLeftSide(10.0 * i);
        Panel(i).SetRightSide(10.0 * i + 400.0);
    }
    Wall->SetWallSRWUnit(nullptr);
    const ui::TWallTotals t = ui::WallTotals(*Wall);
    EXPECT_EQ(t.Face, "3.600,00 " + MeasureUnitLabel(mcsqm, false));
    EXPECT_EQ(t.ReinforcementArea, "0,00 " + MeasureUnitLabel(mcsqmy, false));
    EXPECT_EQ(t.Infill, "0,00 " + MeasureUnitLabel(mccumy, false) + " ");
}

TEST_F(ResultRowsTest, TheCaptionNumbersTheListRowFromOne) {
    EXPECT_EQ(ui::QuickResultsCaption(0), "Panel 1 Quick Results");
    EXPECT_EQ(ui::QuickResultsCaption(-1), "Panel 0 Quick Results");
}

} // namespace analysis_controller_test
} // namespace kelto::test
