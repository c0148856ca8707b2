// The design page in the main window: the panel list and courses of a
// panelized block wall, the keys of the page, and the length field keeping
// its editing keys.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <string>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_engine_manager.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/layer.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "report/drawing/virtual_image.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/drawing/image_frame.h"
#include "ui/logic/design/analysis_controller.h"
#include "ui/logic/key_codes.h"
#include "ui/pages/design/design_frame.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::test {
namespace design_frame_test {

using namespace kelto::ui;

class DesignFrameTest : public TMainWindowTest {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        Main->FirstDisplay();
        Main->show();
        TProject& project = NewProject(Code, {"North"});
        Wall = project.ActiveRevision()->Walls()[0];
        StoreBlockWall(*Wall);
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

    std::string Code = "NCMA3";
    TWall* Wall = nullptr;
    TDesignFrame* Page = nullptr;
};

class DesignFrameFitTest : public DesignFrameTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        Code = GetParam();
        DesignFrameTest::SetUp();
    }
};

// The page fits a 1366x768 screen (about 700 pixels under the title bar
// and the desktop's panel) with each standard's box, and on a 1024-pixel
// window the drawings keep more width than the analysis pane.
TEST_P(DesignFrameFitTest, FitsA768PixelScreenAndLeavesTheDrawingsTheirWidth) {
    EXPECT_LE(Main->minimumSizeHint().height(), 700);
    EXPECT_LE(Main->minimumSizeHint().width(), 1024);
    Main->resize(1024, 700);
    Pump();
    const QWidget* pane = Page->findChild<QWidget*>("AnalysisHost");
    const QWidget* elevation = Page->findChild<QWidget*>("WallImageFrame");
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(elevation, nullptr);
    // The elevation spans the section and the result lists below it.
    EXPECT_GT(elevation->width(), pane->width() + Page->findChild<QWidget*>("CrossImageFrame")->width());
    EXPECT_EQ(Page->findChild<QWidget*>("AashtoBox")->isVisible(), std::string(GetParam()) == "AASHTO");
    EXPECT_EQ(Page->findChild<QWidget*>("AS4678Box")->isVisible(), std::string(GetParam()) == "AS4678");
}

INSTANTIATE_TEST_SUITE_P(Standards, DesignFrameFitTest, testing::Values("NCMA3", "AASHTO", "AS4678"));

// In the narrow section view of a 1024-pixel window the whole section, its
// layers' labels included, stays inside the view; in a wide one the height
// still decides the scale.
TEST_F(DesignFrameTest, TheSectionFitsItsViewAtEitherWindowWidth) {
    TWallReinforcement* rein = Wall->AddReinforcement();
    rein->SetName("Geogrid HDPE 60");
    Wall->SaveReinforcements();
    TWallPanel* panel = Wall->WallPanels()[0];
    TLayer* layer = panel->AddLayer();
    layer->SetWallReinforcement(rein);
    layer->SetCourse(2);
    layer->SetElevation(0.4);
    layer->SetWidth(1.5);
    panel->Save();
    auto* view = Page->findChild<TVImageFrame*>("CrossImageFrame");
    ASSERT_NE(view, nullptr);
    for (const int width : {1024, 3200}) {
        SCOPED_TRACE(width);
        Main->resize(width, 700);
        Pump();
        Show(6);
        Show(8);
        const report::TVirtualImage& image = *view->Image();
        EXPECT_LE(image.ScaledWidth(), image.LWinWidth());
        EXPECT_LE(image.ScaledHeight(), image.LWinHeight());
        EXPECT_EQ(image.VirtualFit(), width == 1024 ? report::TVirtualFit::fitWidth : report::TVirtualFit::fitHeight);
    }
}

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

// An AASHTO project once left the engine laying out uniform lengths while
// the next wall's page showed the box unticked.
TEST_F(DesignFrameTest, TheEngineFollowsTheUniformBoxTheUserSees) {
    TAnalysisEngine* engine = GEngineManager->Engine(Code);
    ASSERT_NE(engine, nullptr);
    auto* box = Page->findChild<QCheckBox*>("UniformCheck");
    ASSERT_NE(box, nullptr);
    for (const bool shown : {false, true}) {
        {
            const QSignalBlocker quiet(box);
            box->setChecked(shown);
        }
        engine->SetUniformReinforcement(!shown);
        Show(6);
        ASSERT_EQ(Show(8), Page);
        EXPECT_TRUE(box->isEnabled());
        EXPECT_EQ(box->isChecked(), shown);
        EXPECT_EQ(engine->UniformReinforcement(), shown);
    }
}

// Two products of one name once matched by name: a layer of the newer one
// showed the older, and an edit then moved the layer to it.
TEST_F(DesignFrameTest, ALayerShowsItsOwnProductAmongTwoOfOneName) {
    TWallReinforcement* older = Wall->AddReinforcement();
    older->SetName("Twin Grid");
    older->SetVersionDate(40000);
    TWallReinforcement* newer = Wall->AddReinforcement();
    newer->SetName("Twin Grid");
    newer->SetVersionDate(45000);
    Wall->SaveReinforcements();
    TWallPanel* panel = Wall->WallPanels()[0];
    TLayer* layer = panel->AddLayer();
    layer->SetCourse(2);
    layer->SetWidth(1.5);
    layer->SetWallReinforcement(newer);
    panel->Save();
    Show(6);
    ASSERT_EQ(Show(8), Page);
    Page->CourseCombo()->setCurrentIndex(1);
    emit Page->CourseCombo()->activated(1);
    Pump();
    auto* combo = Page->findChild<QComboBox*>("ReinCombo");
    ASSERT_NE(combo, nullptr);
    const int shown = combo->currentIndex();
    ASSERT_GE(shown, 0);
    EXPECT_EQ(combo->itemData(shown).value<quintptr>(), reinterpret_cast<quintptr>(newer));
    EXPECT_NE(combo->itemText(shown),
              combo->itemText(combo->findData(QVariant::fromValue(reinterpret_cast<quintptr>(older)))))
        << "the two are told apart in the list";
}

// Showing a panel once switched its concrete facing off and leaving the
// page stored it so, while the panel kept its PASS of the concrete section.
TEST_F(DesignFrameTest, ShowingPanelsAndLeavingStoresNoInputOfTheirs) {
    for (const auto& p : Wall->WallPanels()) {
        p->SetUseConcreteRein(true);
        p->SetConcreteDepth(0.3);
        p->SetStatus("PASS");
        p->Save();
    }
    Show(6);
    ASSERT_EQ(Show(8), Page);
    const int n = static_cast<int>(Wall->WallPanels().size());
    for (int i = 0; i < n; ++i) Page->ShortcutCommand(kCtrlFlag | vk::Right, nullptr);
    // Leaving by the tab, as the user does, stores the page.
    TVetoTabBar* tabs = Main->WallsFrame()->TabControl();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(6).center());
    Pump();
    ASSERT_EQ(tabs->currentIndex(), 6);
    for (const auto& p : Wall->WallPanels()) {
        const std::unique_ptr<TWallPanel> stored = IOMgr->QueryGuid<TWallPanel>(p->OID());
        ASSERT_TRUE(stored);
        EXPECT_TRUE(stored->UseConcreteRein());
        EXPECT_DOUBLE_EQ(stored->ConcreteDepth(), 0.3);
        EXPECT_EQ(stored->Status(), "PASS");
    }
}

TEST_F(DesignFrameTest, TheTotalsFollowABlockAddedAtTheTop) {
    auto* face = Page->findChild<QLabel*>("FaceLabel");
    ASSERT_NE(face, nullptr);
    double area = 0;
    for (const auto& p : Wall->WallPanels()) area += p->Area();
    const QString before = face->text();
    Page->ShortcutCommand(kCtrlFlag | vk::Insert, nullptr);
    double grown = 0;
    for (const auto& p : Wall->WallPanels()) grown += p->Area();
    ASSERT_GT(grown, area + 0.01);
    EXPECT_NE(face->text(), before);
    EXPECT_EQ(face->text().toStdString(), WallTotals(*Wall).Face);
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

// A mistyped length ("0..15") was taken as 0: Add laid a layer at the
// minimum length without a word.
TEST_F(DesignFrameTest, AMistypedLengthIsRefusedAndLaysNoLayer) {
    Wall->AddReinforcement()->SetName("Grid");
    Wall->SaveReinforcements();
    Show(6);
    ASSERT_EQ(Show(8), Page);
    Page->CourseCombo()->setCurrentIndex(1);
    emit Page->CourseCombo()->activated(1);
    Pump();
    const TWallPanel* panel = Page->Panel();
    ASSERT_NE(panel, nullptr);
    Page->WidthEdit()->setText("0..15");
    Messages.Shown.clear();
    Page->findChild<QPushButton*>("AddReinButton")->click();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Please enter a valid number for Reinforce. Length");
    EXPECT_TRUE(panel->Layers().empty());
    EXPECT_EQ(std::get<std::int64_t>(static_cast<TSqliteMgr*>(IOMgr)->FirstValue(
                  "SELECT count(*) FROM Layer WHERE WallPanelRef = ?", {panel->OID()})),
              0);
    // Mended, the same click lays it.
    Page->WidthEdit()->setText("2.5");
    Messages.Shown.clear();
    Page->findChild<QPushButton*>("AddReinButton")->click();
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(panel->Layers().size(), 1u);
}

} // namespace design_frame_test
} // namespace kelto::test
