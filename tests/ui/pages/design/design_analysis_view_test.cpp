// The design page's analysis controls driven as the user drives them: the
// buttons, the page keys, the "Include ICS" box, the code boxes, and the
// lists they refill.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include "tests/ui/logic/design/design_analysis_fixture.h"
#include "tests/ui/support/fake_services.h"
#include "ui/dialogs/analysis_results/analysis_results_form.h"
#include "ui/logic/key_codes.h"
#include "ui/pages/design/design_analysis_view.h"

namespace kelto::test {
namespace design_analysis_view_test {

// Records each panel the detailed results service is asked to show, so a test can check which
// panel Full Output opened.
class TRecordedDetails : public ui::IDetailedResultsService {
public:
    void ShowPanel(TWallPanel& panel, QWidget*) override { Shown.push_back(&panel); }
    std::vector<TWallPanel*> Shown;
};

// Each test swaps in the fixture's engine manager and the fake message, progress and detailed
// results services. After the view is destroyed, the saved ones are put back in reverse order.
class DesignAnalysisViewTest : public DesignAnalysisFixture {
protected:
    void SetUp() override {
        DesignAnalysisFixture::SetUp();
        FManager = GEngineManager;
        GEngineManager = Manager.get();
        FMessages = ui::SetMessageService(&Messages);
        FProgress = ui::SetProgressService(&Progress);
        FDetails = ui::SetDetailedResultsService(&Details);
        // The view is built after the services are swapped, and TearDown resets it before they are
        // restored, so it only ever sees the fakes.
        View = std::make_unique<ui::TDesignAnalysisView>(nullptr);
        View->AnalysisDone = [this] { ++Done; };
        // The page keys act on the panels this source returns, so reassigning Selected changes
        // their targets; it starts as panel index 1.
        View->SetSelectionSource([this] { return Selected; });
    }
    void TearDown() override {
        View.reset();
        ui::SetDetailedResultsService(FDetails);
        ui::SetProgressService(FProgress);
        ui::SetMessageService(FMessages);
        GEngineManager = FManager;
        DesignAnalysisFixture::TearDown();
    }
    // Looks up a child widget by object name; when none is found, it records a failure without
    // stopping the test.
    template <class T>
    T* Find(const char* name) {
        T* w = View->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Sets the wall, then shows the panel at the given zero-based index; index 1 is the one
    // captioned Panel 2.
    void Show(int panel) {
        View->SetWall(Wall);
        View->ShowPanel(&Panel(panel));
    }

    std::unique_ptr<ui::TDesignAnalysisView> View;
    TFakeMessages Messages;
    TRecordedDetails Details;
    std::vector<int> Selected{1};
    int Done = 0;

private:
    TAnalysisEngineManager* FManager = nullptr;
    ui::IMessageService* FMessages = nullptr;
    ui::IProgressService* FProgress = nullptr;
    ui::IDetailedResultsService* FDetails = nullptr;
};

TEST_F(DesignAnalysisViewTest, AnalyzeAllFromTheButtonSwitchesIcsOffAndShowsTheCurrentPanel) {
    Wall->SetIncludeICS(true);
    Wall->Save();
    Show(1);
    auto* box = Find<QCheckBox>("ICSCheck");
    EXPECT_TRUE(box->isChecked());
    bool icsShown = true;
    View->IncludeICSChanged = [&](bool on) { icsShown = on; };

    // Analyze All clears the ICS box, stores that on the wall and passes it to IncludeICSChanged.
    // It analyses all three panels under one progress run and refills the quick lists for the
    // shown panel.
    QTest::mouseClick(Find<QPushButton>("AnalyzeAllButton"), Qt::LeftButton);

    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(StoredIncludeICS());
    EXPECT_FALSE(icsShown);
    EXPECT_EQ(Done, 1);
    EXPECT_EQ(Engine->Analysed.size(), 3u);
    EXPECT_EQ(Find<QLabel>("FSCaption")->text(), "Panel 2 Quick Results");
    EXPECT_GT(Find<QTreeWidget>("FSListView")->topLevelItemCount(), 0);
    EXPECT_EQ(Find<QTreeWidget>("ICSListview")->topLevelItemCount(), 0);
    EXPECT_EQ(Progress.Calls.front(), "begin Analyzing 3");
    EXPECT_EQ(Progress.Calls.back(), "end");
    EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(DesignAnalysisViewTest, PageKeysRunTheirCommandsOnTheFlaggedPanels) {
    Show(1);
    Selected = {0, 2};
    // F1 + 8 is F9, which analyses only the flagged panels, 0 and 2, in that order.
    EXPECT_TRUE(View->HandleKey(ui::vk::F1 + 8)); // F9
    EXPECT_EQ(Engine->Analysed, (std::vector<TWallPanel*>{&Panel(0), &Panel(2)}));

    EXPECT_TRUE(View->HandleKey(ui::kCtrlFlag | 'I'));
    EXPECT_TRUE(Find<QCheckBox>("ICSCheck")->isChecked());
    EXPECT_TRUE(StoredIncludeICS());

    // Full Output analyses the flagged panels and shows the current one,
    // which is not among them.
    Engine->Analysed.clear();
    EXPECT_TRUE(View->HandleKey(ui::kCtrlFlag | 'R'));
    EXPECT_EQ(Engine->Analysed, (std::vector<TWallPanel*>{&Panel(0), &Panel(2)}));
    EXPECT_EQ(Details.Shown, std::vector<TWallPanel*>{&Panel(1)});
    // The ICS results of the search show in the quick list.
    View->ShowPanel(&Panel(0));
    EXPECT_GT(Find<QTreeWidget>("ICSListview")->topLevelItemCount(), 0);

    // Ctrl+Q is not a page key, so HandleKey reports it as unhandled.
    EXPECT_FALSE(View->HandleKey(ui::kCtrlFlag | 'Q'));
    // Both runs, and the ICS box, which left the panels pending.
    EXPECT_EQ(Done, 3);
}

TEST_F(DesignAnalysisViewTest, AnEngineExceptionIsReportedAndTheEarlierPanelsKeepTheirResults) {
    Show(0);
    // Makes the fake engine fail on panel index 2 only, so panels 0 and 1 are analysed before the
    // failure.
    Engine->Raise = [this](TWallPanel& p) { return &p == &Panel(2); };
    View->Analyze(ui::TAnalyzeOrigin::ElevationAnalyzeAll);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_NE(Messages.Shown[0].Text.find("engine failed"), std::string::npos);
    EXPECT_EQ(Done, 1);
    // One message and one AnalysisDone follow the failure. Panel 1 keeps its PASS, panel 2 stays
    // pending, and the progress run still ends.
    EXPECT_EQ(StoredStatus(Panel(1)), "PASS");
    EXPECT_EQ(StoredStatus(Panel(2)), "PEND");
    EXPECT_EQ(Progress.Calls.back(), "end");
    EXPECT_GT(Find<QTreeWidget>("FSListView")->topLevelItemCount(), 0);
}

TEST_F(DesignAnalysisViewTest, TheCodeBoxesFollowTheStandardAndStoreARealChange) {
    Show(0);
    // Under the fixture's starting standard, neither code box is shown.
    EXPECT_FALSE(Find<QGroupBox>("AashtoBox")->isVisibleTo(View.get()));
    EXPECT_FALSE(Find<QGroupBox>("AS4678Box")->isVisibleTo(View.get()));

    // Start rebuilds the fixture for the AASHTO standard, so the engine manager global is pointed
    // at Manager again before the view reads it.
    Start("AASHTO");
    GEngineManager = Manager.get();
    Show(0);
    EXPECT_TRUE(Find<QGroupBox>("AashtoBox")->isVisibleTo(View.get()));
    Controller().AnalyzePanels(true, {});
    ASSERT_EQ(StoredStatus(Panel(0)), "PASS");
    auto* shear = Find<QSpinBox>("ShearPercentEdit");
    EXPECT_EQ(shear->value(), Panel(0).ShearPercent());
    // Picks a value different from the current one, 60 when it is 50 and 50 otherwise, so the
    // change is real and gets stored.
    shear->setValue(shear->value() == 50 ? 60 : 50);
    EXPECT_EQ(Panel(0).ShearPercent(), shear->value());
    // Only the changed panel returns to pending, panel 1 keeps its PASS, and AnalysisDone has been
    // called once.
    EXPECT_EQ(StoredStatus(Panel(0)), "PEND");
    EXPECT_EQ(StoredStatus(Panel(1)), "PASS");
    EXPECT_EQ(Done, 1);
    // Showing another panel sets the box without storing anything.
    View->ShowPanel(&Panel(1));
    EXPECT_EQ(StoredStatus(Panel(1)), "PASS");
}

} // namespace design_analysis_view_test
} // namespace kelto::test
