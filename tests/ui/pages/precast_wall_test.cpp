// A precast panel wall on a seeded panel unit designed through the window
// as a block wall is: stations, the panels page's cut into staggered
// pieces, the design page's layout and Analyze All with compound
// stability, the detailed results, the report and the exports. Each stage
// is read back from the database.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QListWidget>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/analysis_engine_manager.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/stability_result.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "exchange/dxf/vorn_dxf.h"
#include "exchange/slope/gslope.h"
#include "exchange/slope/ressa.h"
#include "report/writer/pdf_report.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/dialogs/analysis_results/analysis_results_form.h"
#include "ui/logic/design/analysis_controller.h"
#include "ui/logic/key_codes.h"
#include "ui/pages/design/design_analysis_view.h"
#include "ui/pages/design/design_frame.h"
#include "ui/pages/panels/panels_frame.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/result_list.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::test {
namespace precast_wall_test {

using namespace kelto::ui;

namespace fs = std::filesystem;

class PrecastWallTest : public TMainWindowTest {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        Main->FirstDisplay();
        Main->show();
    }

    void Start(const std::string& code) {
        TProject& project = NewProject(code, {"Precast"});
        project.SetFolder(TempHome.Root() + "/projects");
        Wall = project.ActiveRevision()->Walls()[0];
    }

    // The seeded unit and two seeded products; a flat top at 3.0 m over a
    // bottom at 0 from 0 to 8.7 m, the length at which the last piece ends
    // at the last station.
    void StorePrecastWall() {
        const TSRWUnit* unit = SRWGlobalData().SRWByName("Generic Panel 1500 x 140");
        ASSERT_NE(unit, nullptr);
        auto copy = std::make_unique<TWallSRWUnit>();
        copy->CopyFrom(*unit);
        Wall->SetWallSRWUnit(std::move(copy));
        for (const double origin : {0.0, 8.7}) {
            TStation* s = Wall->AddStation();
            s->SetOrigin(origin);
            s->SetTop(3.0);
            s->SetBottom(0.0);
        }
        Wall->SetIncludeICS(true);
        Wall->Save();
        Wall->SaveStations();
        for (const auto& rein : SRWGlobalData().Reinforcements())
            if (rein->Name() == "Geogrid PET 55" || rein->Name() == "Geogrid PET 110") {
                auto wr = std::make_unique<TWallReinforcement>(Wall);
                wr->CopyFrom(*rein);
                wr->CopyFromForSoil(0, *rein);
                Wall->WallReinforcements().Add(std::move(wr));
            }
        ASSERT_EQ(Wall->WallReinforcements().size(), 2u);
        Wall->SaveReinforcements();
    }

    TWallPage* Show(int tab) {
        TWallsFrame* frame = Main->WallsFrame();
        frame->TabControl()->SelectQuietly(tab);
        frame->TabControlChange();
        Pump();
        Pump();
        return frame->CurrentFrame();
    }

    // The stored panels, with their courses and layers.
    TWallPanelList StoredPanels() {
        TWallPanelList list;
        TWallPanel::LoadList(Wall, list);
        for (const auto& p : list) {
            TCourse::LoadList(p.get(), p->Courses());
            TLayer::LoadList(p.get(), p->Layers());
        }
        return list;
    }

    std::vector<std::string> StoredStatuses() {
        std::vector<std::string> out;
        for (const auto& p : StoredPanels()) out.push_back(p->Status());
        return out;
    }

    // Answers a box by triggering the menu item of that caption.
    static void Trigger(QMenu* menu, const QString& caption) {
        for (QAction* a : menu->actions())
            if (a->text().section('\t', 0, 0) == caption) return a->trigger();
        ADD_FAILURE() << "no menu item " << caption.toStdString();
    }

    std::vector<std::string> TakeMessages() {
        std::vector<std::string> out;
        for (const auto& m : Messages.Shown) out.push_back(m.Text);
        Messages.Shown.clear();
        return out;
    }

    TWall* Wall = nullptr;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string PdfText(const std::string& path) {
    const std::string out = path + ".txt";
    if (std::system(("pdftotext -layout '" + path + "' '" + out + "' 2>/dev/null").c_str()) != 0) return {};
    return ReadFile(out);
}

// The staggered cut of the flat wall, worked by hand from the seeded pieces
// (fillers F2 1.5 m; base pieces 0.75 m; top pieces D1A 0.5625 m up to F3C
// 1.875 m in steps of 0.1875 m; middle pieces 1.5 m wide, end pieces 0.75 m,
// neighbours overlapping by 0.05 m). NCMA3: Hemb 0.1, MinHemb 0.1524 m.
// First panel [0, 0.75]: equal end tops, so t = 3.0 - 0.05 = 2.95; depth
//   d = max(0.1524, 0.1 x 2.95) = 0.295; r = 2.95 + 0.295 - 0.75 (B1L) =
//   2.495, less one whole F2L: 0.995; the first right top piece at least
//   0.994 high is T2R (1.125, pos 3): bottom 1.825; the phase stays true.
// Middle panels 1.45 m apart from 0.70, each fitting (2.95 is within 0.05
//   below and 0.25 below the top grade), so pos stays 3 and the phase
//   alternates: true F3C (1.875) on the previous bottom - 0.75 = 1.075,
//   false T2 (1.125) on 1.825; tops all 2.95. After [6.50, 8.00] the span
//   end 8.00 is past 8.70 - 0.75: the last panel [7.95, 8.70], phase false:
//   T2L on 1.825.
// Fillers while the bottom is above 0 - 0.295 + 0.75 + 0.001 = 0.456: one
//   each (F2R, F2, ..., F2L): bottoms 0.325 and -0.425 (embedded 1).
// Base pieces: B1R under the first (-0.425); B1 under the middle panels at
//   0.325 whose neighbours are level (-0.425); B1L under the last, above
//   its neighbour. Every bottom ends at -0.425, every top at 2.95.
TEST_F(PrecastWallTest, FromStationsToReportThroughTheWindow) {
    Start("NCMA3");
    StorePrecastWall();
    SelectContentTab(1);
    auto* panelsPage = dynamic_cast<TPanelsFrame*>(Show(6));
    ASSERT_NE(panelsPage, nullptr);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});

    struct TExpect {
        double Left, Right;
        std::vector<std::string> Pieces;
        int Embedded;
    };
    const TExpect cut[] = {
        {0.00, 0.75, {"B1R", "F2R", "T2R"}, 0}, {0.70, 2.20, {"F2", "F3C"}, 1},
        {2.15, 3.65, {"B1", "F2", "T2"}, 0},    {3.60, 5.10, {"F2", "F3C"}, 1},
        {5.05, 6.55, {"B1", "F2", "T2"}, 0},    {6.50, 8.00, {"F2", "F3C"}, 1},
        {7.95, 8.70, {"B1L", "F2L", "T2L"}, 0},
    };
    {
        const TWallPanelList stored = StoredPanels();
        ASSERT_EQ(stored.size(), std::size(cut));
        for (std::size_t i = 0; i < stored.size(); ++i) {
            SCOPED_TRACE("panel " + std::to_string(i + 1));
            const TWallPanel& p = *stored[i];
            EXPECT_NEAR(p.LeftSide(), cut[i].Left, 1e-9);
            EXPECT_NEAR(p.RightSide(), cut[i].Right, 1e-9);
            EXPECT_NEAR(p.Top(), 2.95, 1e-9);
            EXPECT_NEAR(p.Bottom(), -0.425, 1e-9);
            std::vector<std::string> pieces;
            for (const auto& c : p.Courses()) pieces.push_back(c->PanelType());
            EXPECT_EQ(pieces, cut[i].Pieces);
            EXPECT_EQ(p.TotalCourses(), static_cast<int>(cut[i].Pieces.size()));
            EXPECT_EQ(p.EmbeddedCourses(), cut[i].Embedded);
        }
    }

    // The pieces cannot be edited: each edit says so and stores nothing.
    const std::vector<std::string> statusesBefore = StoredStatuses();
    panelsPage->ShortcutCommand(kCtrlFlag | vk::Insert, nullptr);
    Trigger(panelsPage->PopupMenu(), "&Split Panel");
    Trigger(panelsPage->PopupMenu(), "&Merge Panel");
    Pump();
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Panels cannot be split", "Panels cannot be merged",
                                                        "Panel heights cannot be changed"}));
    EXPECT_EQ(StoredPanels().size(), std::size(cut));
    EXPECT_EQ(StoredStatuses(), statusesBefore);

    // Layout: one layer at every attach point of each piece below the top
    // grade (3.0 m, 3.425 m above the bottom). B1 pieces 375 mm; F2 pieces
    // 375 and 1125; T2 280 and 845; F3C 310, 940 and 1560.
    auto* design = dynamic_cast<TDesignFrame*>(Show(8));
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    design->ShortcutCommand(kCtrlFlag | 'A', nullptr);
    design->GenerateButtonClick();
    Pump();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    const std::vector<double> onB1 = {0.375, 1.125, 1.875, 2.25 + 0.28, 2.25 + 0.845};
    const std::vector<double> onF2 = {0.375, 1.125, 1.5 + 0.31, 1.5 + 0.94, 1.5 + 1.56};
    {
        const TWallPanelList stored = StoredPanels();
        ASSERT_EQ(stored.size(), std::size(cut));
        for (std::size_t i = 0; i < stored.size(); ++i) {
            SCOPED_TRACE("panel " + std::to_string(i + 1));
            const TWallPanel& p = *stored[i];
            std::vector<double> elevations;
            for (const auto& l : p.Layers()) {
                elevations.push_back(l->Elevation());
                EXPECT_NE(l->WallReinforcement(), nullptr);
                EXPECT_GT(l->Width(), 0.0);
            }
            std::sort(elevations.begin(), elevations.end());
            const std::vector<double>& expected = i % 2 == 0 ? onB1 : onF2;
            ASSERT_EQ(elevations.size(), expected.size());
            for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(elevations[k], expected[k], 1e-9);
        }
    }

    // Analyze All from the elevation's menu keeps compound stability on.
    design->AnalysisView()->Analyze(TAnalyzeOrigin::ElevationAnalyzeAll);
    Pump();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    ASSERT_TRUE(Wall->IncludeICS());
    for (const auto& status : StoredStatuses()) EXPECT_TRUE(status == "PASS" || status == "FAIL") << status;
    for (const auto& p : Wall->WallPanels()) {
        EXPECT_FALSE(p->AnalysisResults().empty());
        EXPECT_FALSE(p->StabilityResults().empty());
    }
    {
        TAnalysisResultsForm form(Main.get());
        form.DisplayPanel(*Wall->WallPanels()[1], *GEngineManager);
        EXPECT_GT(form.ResultsList()->topLevelItemCount(), 0);
        EXPECT_GT(form.ICSList()->topLevelItemCount(), 0);
    }

    // Reinforcement is not copied between precast panels: the refusal
    // keeps every result.
    const std::vector<std::string> analysed = StoredStatuses();
    Trigger(design->ElevationPopupMenu(), "Extend Right");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Reinforcement cannot be copied between precast panels: "
                                                       "generate each panel's layout instead"});
    EXPECT_EQ(StoredStatuses(), analysed);

    // The report with its elevation and cross-sections, and the exports.
    const std::string folder = TempHome.Root() + "/out";
    fs::create_directories(folder);
    report::TPDFReport writer(GEngineManager);
    writer.SetReportOptions(report::TReportOptions{(1u << report::ReportOptionCount) - 1});
    writer.Execute(*Wall, folder + "/Precast.pdf", {1, 2, 3, 4, 5, 6, 7});
    const std::string pdf = PdfText(folder + "/Precast.pdf");
    EXPECT_NE(pdf.find("Generic Panel 1500 x 140"), std::string::npos);
    EXPECT_NE(pdf.find("#7 at Station 7.95"), std::string::npos);

    TVornDXF dxf;
    TPanelSelection all;
    for (std::size_t i = 0; i < std::size(cut); ++i) all.set(i);
    dxf.SetPanels(Wall, all);
    dxf.SetTextHeight(2.5);
    dxf.SetElevationScale(true, 100, 100, 0);
    dxf.SetSectionScale(true, 0);
    dxf.Execute(folder, false);
    EXPECT_NE(ReadFile(folder + "/Precast-Elevation.dxf").find("P. 7"), std::string::npos);
    EXPECT_NE(ReadFile(folder + "/Precast-Sections.dxf").find("Panel 7 : Station 7.95 - 8.70"), std::string::npos);

    TGSlope().Execute(*Wall->WallPanels()[1], folder + "/Precast_Panel2.gsl");
    EXPECT_NE(ReadFile(folder + "/Precast_Panel2.gsl").find("5 reinforcement layers"), std::string::npos);
    TRessa().Execute(*Wall->WallPanels()[1], folder + "/Precast_Panel2.rsa");
    EXPECT_FALSE(ReadFile(folder + "/Precast_Panel2.rsa").empty());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
}

// Every standard lays out and analyses the same wall. Under AS 4678 the
// facing's bulging check once found no shear in the seeded panel units, so
// no layout could pass and Generate failed on every panel.
class PrecastWallByStandardTest : public PrecastWallTest, public testing::WithParamInterface<const char*> {};

TEST_P(PrecastWallByStandardTest, GenerateAndAnalyzeAllEndWithoutARefusal) {
    Start(GetParam());
    StorePrecastWall();
    SelectContentTab(1);
    Show(6);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    auto* design = dynamic_cast<TDesignFrame*>(Show(8));
    ASSERT_NE(design, nullptr);
    design->ShortcutCommand(kCtrlFlag | 'A', nullptr);
    design->GenerateButtonClick();
    design->AnalysisView()->Analyze(TAnalyzeOrigin::ElevationAnalyzeAll);
    Pump();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    const TWallPanelList stored = StoredPanels();
    ASSERT_FALSE(stored.empty());
    for (const auto& p : stored) {
        EXPECT_FALSE(p->Layers().empty());
        EXPECT_EQ(p->Status(), "PASS");
    }
}

INSTANTIATE_TEST_SUITE_P(Standards, PrecastWallByStandardTest, testing::Values("AASHTO", "BS8006", "AS4678"));

} // namespace precast_wall_test
} // namespace kelto::test
