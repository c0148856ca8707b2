// The design page in the main window: the panel list and courses of a
// panelized block wall, the keys of the page, and the length field keeping
// its editing keys.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/logic/key_codes.h"
#include "ui/pages/design/design_frame.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::test {
namespace {

using namespace kelto::ui;

class DesignFrameTest : public TMainWindowTest {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        Main->FirstDisplay();
        Main->show();
        TProject& project = NewProject("NCMA3", {"North"});
        Wall = project.ActiveRevision()->Walls()[0];
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetName("Block");
        unit->SetUnitType(0);
        unit->SetHeight(0.2);
        unit->SetWidth(0.45);
        unit->SetDepth(0.3);
        Wall->SetWallSRWUnit(std::move(unit));
        const double rows[][3] = {{0, 1.2, 0}, {6, 2.0, 0}, {12, 1.6, 0.2}};
        for (const auto& r : rows) {
            TStation* s = Wall->AddStation();
            s->SetOrigin(r[0]);
            s->SetTop(r[1]);
            s->SetBottom(r[2]);
        }
        Wall->Save();
        Wall->SaveStations();
        SelectContentTab(1);
        Show(6);
        ASSERT_GE(Wall->WallPanels().size(), 3u);
        Page = dynamic_cast<TDesignFrame*>(Show(8));
        ASSERT_NE(Page, nullptr);
    }

    TWallPage* Show(int tab) {
        TWallsFrame* frame = Main->WallsFrame();
        frame->TabControl()->SelectQuietly(tab);
        frame->TabControlChange();
        Pump();
        return frame->CurrentFrame();
    }

    TWall* Wall = nullptr;
    TDesignFrame* Page = nullptr;
};

TEST_F(DesignFrameTest, ShowsPanelsAndCoursesAndStepsWithTheKeys) {
    const int n = static_cast<int>(Wall->WallPanels().size());
    EXPECT_EQ(Page->PanelListBox()->count(), n);
    ASSERT_NE(Page->Panel(), nullptr);
    EXPECT_EQ(Page->CourseCombo()->count(), Page->Panel()->TotalCourses());
    EXPECT_EQ(Page->CourseCombo()->currentIndex(), 0);
    EXPECT_EQ(Page->CrossDrawing().Panel(), Page->Panel());
    EXPECT_NE(Page->findChild<QWidget*>("AnalysisHost"), nullptr);

    TShortcutArray keys;
    Page->DefineShortcuts(keys);
    EXPECT_EQ(keys.size(), 31u);
    Page->ShortcutCommand(kCtrlFlag | vk::Left, nullptr);
    EXPECT_EQ(Page->Panel(), Wall->WallPanels()[n - 1]);
    EXPECT_EQ(Page->PanelListBox()->currentRow(), n - 1);
    EXPECT_EQ(SRWGlobalData().PanelIndex(), n - 1);
    EXPECT_EQ(Page->CrossDrawing().Panel(), Page->Panel());

    int analysed = 0;
    Page->AnalysisKey = [&analysed](int) {
        ++analysed;
        return true;
    };
    Page->ShortcutCommand(kCtrlFlag | (vk::F1 + 8), nullptr);
    EXPECT_EQ(analysed, 1);
}

TEST_F(DesignFrameTest, EditingKeysTypedInTheLengthFieldChangeNoPanel) {
    std::vector<int> courses;
    for (const auto& p : Wall->WallPanels()) courses.push_back(p->TotalCourses());
    Page->WidthEdit()->setText("1.25");
    Page->WidthEdit()->setFocus();
    QTest::keyClick(Page->WidthEdit(), Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(Page->WidthEdit(), Qt::Key_Delete, Qt::ControlModifier);
    QTest::keyClick(Page->WidthEdit(), Qt::Key_Delete, Qt::ShiftModifier);
    Pump();
    for (std::size_t i = 0; i < courses.size(); ++i) {
        EXPECT_EQ(Wall->WallPanels()[i]->TotalCourses(), courses[i]) << "no block deleted";
        EXPECT_TRUE(Wall->WallPanels()[i]->Layers().empty());
    }
    EXPECT_NE(Page->WidthEdit()->text(), "1.25") << "the field took the keys";
}

}  // namespace
}  // namespace kelto::test
