// The stability page on a stored wall: the panel list, refusals that write
// nothing, edits stored at once, and nothing rewritten by showing or saving.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <memory>

#include "domain/catalogue/reinforcement.h"
#include "domain/project/layer.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/stability_result.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/pages/stability/stability_page.h"

namespace kelto::test {
namespace stability_page_test {

using namespace kelto::ui;

class StabilityPageTest : public TMainWindowTest {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        TProject& project = NewProject("NCMA3", {"North"});
        Wall = project.ActiveRevision()->Walls()[0];
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetHeight(0.2);
        unit->SetWidth(0.45);
        unit->SetDepth(0.3);
        unit->SetMass(59.4);
        Wall->SetWallSRWUnit(std::move(unit));
        Page = std::make_unique<TStabilityFrame>();
        Page->resize(1000, 700);
        Page->show();
    }
    void TearDown() override {
        Page.reset();
        TMainWindowTest::TearDown();
    }

    TWallPanel* AddPanel(double left) {
        TWallPanel* p = Wall->AddPanel();
        p->SetLeftSide(left);
        p->SetRightSide(left + 2);
        p->SetTop(1.2);
        p->SetTotalCourses(6);
        p->SetICSEntryPoints(15); // neither 10 nor 20
        p->SetWedges(20);
        p->SetSearchLimit(9);
        p->SetGSEntryPoints(5);
        p->SetGSSpacing(1.2192);
        p->SetGSEntryStart(1.23456);
        p->SetGSExitStart(0.98765);
        p->Save();
        return p;
    }

    // A plumb 3 m panel on level ground with three layers of a catalogue
    // grid, small enough searches to run in a test.
    TWallPanel* RunnablePanel() {
        Wall->WallSRWUnit()->SetBatter(0.0);
        for (const auto& rein : SRWGlobalData().Reinforcements()) {
            auto copy = std::make_unique<TWallReinforcement>(Wall);
            copy->CopyFrom(*rein);
            copy->CopyFromForSoil(0, *rein);
            Wall->WallReinforcements().Add(std::move(copy));
            break;
        }
        Wall->SaveReinforcements();
        Wall->Save();
        TWallPanel* p = Wall->AddPanel();
        p->SetLeftSide(0);
        p->SetRightSide(2);
        p->SetBottom(0);
        p->SetTop(3);
        p->SetTotalCourses(15);
        p->SetBottomLeftBase(0.4);
        p->SetBottomRightBase(0.4);
        p->SetBottomGrade(0.4);
        p->SetTopGrade(3);
        p->SetICSEntryPoints(10);
        p->SetWedges(5);
        p->SetSearchLimit(9);
        p->SetGSEntryPoints(2);
        p->SetGSSpacing(1);
        p->SetGSEntryStart(2);
        p->SetGSExitStart(-1);
        for (int l = 1; l <= 3; ++l) {
            auto layer = std::make_unique<TLayer>(p);
            layer->SetCourse(4 * l);
            layer->SetElevation(0.8 * l);
            layer->SetWidth(2.2);
            layer->SetWallReinforcement(Wall->WallReinforcements()[0]);
            p->Layers().push_back(std::move(layer));
        }
        p->Save();
        return p;
    }

    static int Rows(QTreeWidget* list) { return list->topLevelItemCount(); }

    void Show() {
        Page->InitDisplay(Wall);
        Pump();
    }

    // The panel as stored.
    std::unique_ptr<TWallPanelList> Stored() {
        auto list = std::make_unique<TWallPanelList>();
        TWallPanel::LoadList(Wall, *list);
        return list;
    }

    void Type(QLineEdit* edit, const QString& text) {
        edit->setText(text);
        emit edit->editingFinished();
    }

    TWall* Wall = nullptr;
    std::unique_ptr<TStabilityFrame> Page;
};

TEST_F(StabilityPageTest, AWallWithoutPanelsGivesAnEmptyListAndSaves) {
    Show();
    EXPECT_EQ(Page->PanelListBox()->count(), 0);
    EXPECT_EQ(Page->Panel(), nullptr);
    EXPECT_TRUE(Page->Save(Wall));
    Page->SeismicRadio()->setChecked(true);
    EXPECT_EQ(Page->ICSListView()->topLevelItemCount(), 0);
    EXPECT_EQ(Page->GSListView()->topLevelItemCount(), 0);
}

TEST_F(StabilityPageTest, ShowingAndSavingRewritesNothing) {
    TWallPanel* p = AddPanel(0);
    Show();
    ASSERT_EQ(Page->PanelListBox()->count(), 1);
    EXPECT_EQ(Page->GSEntryStartEdit()->text(), "1.23");
    EXPECT_FALSE(Page->EP10Button()->isChecked());
    EXPECT_FALSE(Page->EP20Button()->isChecked());
    EXPECT_TRUE(Page->Save(Wall));
    EXPECT_EQ(p->GSEntryStart(), 1.23456);
    EXPECT_EQ(p->GSExitStart(), 0.98765);
    EXPECT_EQ(p->GSSpacing(), 1.2192);
    EXPECT_EQ(p->ICSEntryPoints(), 15);
    EXPECT_FALSE(p->Modified());
}

TEST_F(StabilityPageTest, RefusedCountsWriteNothing) {
    TWallPanel* p = AddPanel(0);
    Show();
    const struct {
        const char* text;
        const char* box;
    } cases[] = {{"0", "Please enter a number of Entry/Exits from 1 to 1000"},
                 {"x", "Please enter a whole number from 1 to 1000 for Entry/Exits"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Messages.Shown.clear();
        Type(Page->GSExitsEdit(), c.text);
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, c.box);
        // The field shows the stored value again, and the page can be left.
        EXPECT_EQ(Page->GSExitsEdit()->text(), "5");
        EXPECT_TRUE(Page->Save(Wall));
        EXPECT_EQ(p->GSEntryPoints(), 5);
        EXPECT_EQ(p->GSSpacing(), 1.2192);
        const auto stored = Stored();
        ASSERT_EQ(stored->size(), 1u);
        EXPECT_EQ((*stored)[0]->GSEntryPoints(), 5);
        EXPECT_EQ((*stored)[0]->GSSpacing(), 1.2192);
    }
}

// A count outside its row stored by an older database is shown as stored
// and never locks the page: leaving it keeps the value (the searches refuse
// it), and a sound one typed over it is stored.
TEST_F(StabilityPageTest, AStoredCountOutsideItsRowLeavesThePageFree) {
    TWallPanel* p = AddPanel(0);
    p->SetWedges(0);
    p->Save();
    Show();
    Messages.Shown.clear();
    EXPECT_EQ(Page->WedgesEdit()->text(), "0");
    EXPECT_TRUE(Page->Save(Wall));
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ((*Stored())[0]->Wedges(), 0);
    Type(Page->WedgesEdit(), "25");
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ((*Stored())[0]->Wedges(), 25);
}

TEST_F(StabilityPageTest, AnEditIsStoredAtOnceAndSurvivesAPanelSwitch) {
    TWallPanel* first = AddPanel(0);
    AddPanel(2);
    Show();
    ASSERT_EQ(Page->PanelListBox()->count(), 2);
    Type(Page->WedgesEdit(), "7");
    // Four entry/exits over the stored extent (not the rounded one shown).
    Type(Page->GSExitsEdit(), "4");
    Page->PanelListBox()->setCurrentRow(1);
    EXPECT_EQ(Page->Panel(), Wall->WallPanels()[1]);
    EXPECT_EQ(first->Wedges(), 7);
    const auto stored = Stored();
    EXPECT_EQ((*stored)[0]->Wedges(), 7);
    EXPECT_EQ((*stored)[0]->GSEntryPoints(), 4);
    EXPECT_DOUBLE_EQ((*stored)[0]->GSSpacing(), 1.2192 * 5 / 4);
    EXPECT_EQ((*stored)[0]->GSEntryStart(), 1.23456); // untouched fields keep their digits
}

// Global stability replaces the panel's compound-stability results too, so
// the compound list must not keep rows the panel no longer holds.
TEST_F(StabilityPageTest, GlobalSearchEmptiesTheCompoundList) {
    TWallPanel* p = RunnablePanel();
    Show();
    ASSERT_EQ(Page->Panel(), p);

    Page->AnalyzeICSButton()->click();
    ASSERT_TRUE(Messages.Shown.empty()) << Messages.Shown[0].Text;
    EXPECT_GT(Rows(Page->ICSListView()), 0);
    EXPECT_EQ(Rows(Page->GSListView()), 0);
    EXPECT_TRUE(Page->AnalyzeICSButton()->isEnabled());
    // The wall has no seismic loading: "Seismic" shows nothing in either list.
    Page->SeismicRadio()->click();
    EXPECT_EQ(Rows(Page->ICSListView()), 0);
    EXPECT_EQ(Rows(Page->GSListView()), 0);
    Page->StaticRadio()->click();
    EXPECT_GT(Rows(Page->ICSListView()), 0);

    Page->AnalyzeGSButton()->click();
    ASSERT_TRUE(Messages.Shown.empty()) << Messages.Shown[0].Text;
    EXPECT_EQ(Rows(Page->ICSListView()), 0);
    EXPECT_GT(Rows(Page->GSListView()), 0);
    EXPECT_EQ(Rows(Page->GSListView()), static_cast<int>(p->StabilityResults().size()));
    EXPECT_TRUE(Page->AnalyzeGSButton()->isEnabled());
    for (const auto& r : p->StabilityResults()) EXPECT_EQ(r->WallCriteria()->Criteria()->Term(), "FSGlobal");
}

// A weightless unit refused by the search was told as "Unexpected error
// encountered ... Press Yes to continue, No to exit", as if the program had
// failed: the panel's refusal is told as one the user mends.
TEST_F(StabilityPageTest, ARefusedPanelIsToldAsOneToMendAndOffersNoExit) {
    TWallPanel* p = RunnablePanel();
    Wall->WallSRWUnit()->SetMass(0);
    Wall->Save();
    Show();
    ASSERT_EQ(Page->Panel(), p);
    for (QPushButton* analyze : {Page->AnalyzeICSButton(), Page->AnalyzeGSButton()}) {
        Messages.Shown.clear();
        analyze->click();
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Kind, ui::TMsgKind::Information);
        EXPECT_EQ(Messages.Shown[0].Text.rfind("Panel 1 cannot be analyzed: ", 0), 0u) << Messages.Shown[0].Text;
        EXPECT_EQ(Rows(Page->ICSListView()), 0);
        EXPECT_EQ(Rows(Page->GSListView()), 0);
    }
}

} // namespace stability_page_test
} // namespace kelto::test
