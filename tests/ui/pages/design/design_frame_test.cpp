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
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
#include "report/drawing/cross_section_drawing.h"
#include "report/drawing/draw_colors.h"
#include "report/drawing/recording_canvas.h"
#include "report/drawing/virtual_image.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/drawing/image_frame.h"
#include "ui/logic/design/analysis_controller.h"
#include "ui/logic/key_codes.h"
#include "ui/pages/design/design_frame.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/refusal_guard.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::test {
namespace design_frame_test {

using namespace kelto::ui;

// A main window whose wall pages the tests bring up by their tab.
class WallTabsTest : public TMainWindowTest {
protected:
    TWallPage* Show(int tab) {
        TWallsFrame* frame = Main->WallsFrame();
        frame->TabControl()->SelectQuietly(tab);
        frame->TabControlChange();
        Pump();
        return frame->CurrentFrame();
    }
};

class DesignFrameTest : public WallTabsTest {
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

// A layer longer than any wall's, from a file, was refused by every
// analysis naming the Design page, which showed it like any other. The
// length shows marked in the words of its row on the layer's course, and
// not on a course whose layer is sound.
TEST_F(DesignFrameTest, ALayerLengthTheAnalysisRefusesIsMarked) {
    TWallReinforcement& grid = AddPassingGrid(*Wall);
    Wall->SaveReinforcements();
    TWallPanel* panel = Wall->WallPanels()[0];
    for (const auto& [course, width] : {std::pair{2, 150.0}, {5, 1.5}}) {
        TLayer* layer = panel->AddLayer();
        layer->SetCourse(course);
        layer->SetWidth(width);
        layer->SetWallReinforcement(&grid);
    }
    panel->Save();
    Show(6);
    ASSERT_EQ(Show(8), Page);
    auto* width = Page->findChild<QLineEdit*>("WidthEdit");
    ASSERT_NE(width, nullptr);
    for (const auto& [row, marked] : {std::pair{1, true}, {4, false}}) {
        SCOPED_TRACE(row);
        Page->CourseCombo()->setCurrentIndex(row);
        emit Page->CourseCombo()->activated(row);
        Pump();
        EXPECT_EQ(MarkedOutOfRange(width), marked);
        if (marked) {
            EXPECT_TRUE(width->toolTip().startsWith("Please enter a Length from 0 to 100 m"))
                << width->toolTip().toStdString();
        }
    }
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

// A block panel 12.5 m high with 33 layers on the design page of a window
// on a 1024 x 768 screen.
class DesignSectionTest : public WallTabsTest {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        QScreen* small = SmallScreen();
        ASSERT_NE(small, nullptr);
        Main->setScreen(small);
        Main->FirstDisplay();
        Main->show();
        TProject& project = NewProject("NCMA3", {"North"});
        Wall = project.ActiveRevision()->Walls()[0];
        StoreBlockWall(*Wall);
        for (const auto& s : Wall->Stations()) {
            s->SetTop(12.5);
            s->SetBottom(0);
        }
        Wall->SaveStations();
        for (const char* name : {"Geogrid PET 110", "Geogrid HDPE 60"}) Wall->AddReinforcement()->SetName(name);
        Wall->SaveReinforcements();
        SelectContentTab(1);
        Show(6);
        ASSERT_FALSE(Wall->WallPanels().empty());
        Panel = Wall->WallPanels()[0];
        Panel->ClearLayers();
        const int courses = Panel->TotalCourses();
        ASSERT_GE(courses, 60);
        for (int j = 0; j < kLayers; ++j) {
            TLayer* layer = Panel->AddLayer();
            layer->SetCourse((j + 1) * courses / (kLayers + 1));
            layer->SetElevation(Panel->ElevationAt(layer->Course()));
            // Each label its own text.
            layer->SetWidth(8.75 + 0.01 * j);
            layer->SetWallReinforcement(Wall->WallReinforcements()[static_cast<std::size_t>(j % 2)]);
        }
        Panel->Save();
        SRWGlobalData().SetPanelIndex(0);
        Page = dynamic_cast<TDesignFrame*>(Show(8));
        ASSERT_NE(Page, nullptr);
    }

    static constexpr int kLayers = 33;
    TWall* Wall = nullptr;
    TWallPanel* Panel = nullptr;
    TDesignFrame* Page = nullptr;
};

// Guards the section view at 1024 x 768 drawing a 12.5 m panel's 33 labels
// far below the wall's base, their leaders merged into a band and the
// lowest under the legend: the page's section, drawn again at the view's
// size and resolution, shows the labels of every other layer (or every
// fourth), each inside the view, clear of the legend and within two lines
// of text of its layer's line.
TEST_F(DesignSectionTest, ManyLayersShowFewerLabelsEachInsideTheViewAndBesideItsLayer) {
    const report::TCrossSectionDrawing& shown = Page->CrossDrawing();
    ASSERT_EQ(shown.Panel(), Panel);
    ASSERT_TRUE(shown.ThinLabels);
    const auto* view = Page->findChild<TVImageFrame*>("CrossImageFrame");
    ASSERT_NE(view, nullptr);
    const QSize px = view->PaintBox()->size();
    ASSERT_GT(shown.LWinWidth(), 0);
    report::TRecordingCanvas canvas(254.0 * px.width() / shown.LWinWidth());
    report::TCrossSectionDrawing drawing;
    drawing.ThinLabels = shown.ThinLabels;
    drawing.IncludeLegend = shown.IncludeLegend;
    drawing.SetCanvas(&canvas);
    drawing.SetPanel(Panel);
    drawing.SetFit(shown.VirtualFit(), px.width(), px.height());
    drawing.Draw();

    const int h = canvas.TextHeight("X");
    const int pitch = h + 2;
    const int right = drawing.LWinWidth(), bottom = -drawing.LWinHeight();
    std::vector<report::TDrawRecord> lines;
    for (const auto& r : canvas.Of(report::TDrawOp::Line))
        if (r.pen.width == 1 && (r.pen.style == report::TPenStyle::Dash || r.pen.style == report::TPenStyle::DashDot))
            lines.push_back(r);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLayers));
    report::TDrawRecord legend{};
    for (const auto& r : canvas.Of(report::TDrawOp::Rectangle))
        if (r.brush.color == report::clWindow) legend = r;
    ASSERT_EQ(legend.pts.size(), 2u) << "the legend is drawn";

    std::vector<int> labelled;
    const auto texts = canvas.Of(report::TDrawOp::Text);
    for (int j = 0; j < kLayers; ++j) {
        const auto& wr = Wall->WallReinforcements()[static_cast<std::size_t>(j % 2)];
        char width[16];
        std::snprintf(width, sizeof width, "%.2f", 8.75 + 0.01 * j);
        const std::string text = "{" + wr->Name() + "} " + width + " m";
        const auto label =
            std::find_if(texts.begin(), texts.end(), [&](const report::TDrawRecord& r) { return r.text == text; });
        if (label == texts.end()) continue;
        labelled.push_back(j);
        SCOPED_TRACE(text);
        canvas.SetFont(label->font);
        const int left = label->pts[0].X, top = label->pts[0].Y, end = left + canvas.TextWidth(text);
        EXPECT_GE(left, 0);
        EXPECT_LE(end, right);
        EXPECT_LE(top, 0);
        EXPECT_GE(top - h, bottom);
        const bool overLegend = left < legend.pts[1].X && end > legend.pts[0].X && top - h < legend.pts[0].Y;
        EXPECT_FALSE(overLegend) << "at " << left << ", " << top;
        EXPECT_LE(std::abs(top - h / 2 - lines[static_cast<std::size_t>(j)].pts[0].Y), 2 * pitch + 1);
    }
    // Every other layer's label, or every fourth's, counted from the lowest.
    ASSERT_GT(labelled.size(), 1u);
    const int stride = labelled[1] - labelled[0];
    EXPECT_TRUE(stride == 2 || stride == 4) << stride;
    for (std::size_t k = 0; k < labelled.size(); ++k) EXPECT_EQ(labelled[k], static_cast<int>(k) * stride);
    EXPECT_EQ(labelled.size(), static_cast<std::size_t>((kLayers - 1) / stride + 1)) << "none left out between";
}

} // namespace design_frame_test
} // namespace kelto::test
