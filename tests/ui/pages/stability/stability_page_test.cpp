// The stability page on a stored wall: the panel list, refusals that write
// nothing, edits stored at once, and nothing rewritten by showing or saving.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>

#include <memory>

#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/pages/stability/stability_page.h"

namespace kelto::test {
namespace {

using namespace kelto::ui;

class StabilityPageTest : public TMainWindowTest {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        TProject& project = NewProject("NCMA3", {"North"});
        Wall = project.ActiveRevision()->Walls()[0];
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetHeight(0.2);
        unit->SetDepth(0.3);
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
        p->SetICSEntryPoints(15);  // neither 10 nor 20
        p->SetWedges(20);
        p->SetSearchLimit(9);
        p->SetGSEntryPoints(5);
        p->SetGSSpacing(1.2192);
        p->SetGSEntryStart(1.23456);
        p->SetGSExitStart(0.98765);
        p->Save();
        return p;
    }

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
    } cases[] = {{"0", "Entry/Exits must be at least 1"}, {"x", "Please enter a valid number for Entry/Exits"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Messages.Shown.clear();
        Type(Page->GSExitsEdit(), c.text);
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, c.box);
        EXPECT_FALSE(Page->Save(Wall));
        EXPECT_EQ(p->GSEntryPoints(), 5);
        EXPECT_EQ(p->GSSpacing(), 1.2192);
        const auto stored = Stored();
        ASSERT_EQ(stored->size(), 1u);
        EXPECT_EQ((*stored)[0]->GSEntryPoints(), 5);
        EXPECT_EQ((*stored)[0]->GSSpacing(), 1.2192);
    }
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
    EXPECT_EQ((*stored)[0]->GSEntryStart(), 1.23456);  // untouched fields keep their digits
}

}  // namespace
}  // namespace kelto::test
