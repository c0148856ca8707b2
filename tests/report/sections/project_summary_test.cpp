// The project summary on the hand-worked two-wall fixture: panel overview,
// geogroups, quantities with their notes, panel types and the tallest panel.
// Every expected figure is worked out in the comments from the fixture.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/report/sections/two_wall_fixture.h"

namespace kelto::report::testing {
namespace project_summary_test {

using Doc = TRecordingPdfDoc;
using Cells = std::vector<std::string>;

class ProjectSummaryTest : public TwoWallFixture {};

std::vector<Doc::TImageItem> BodyImages(const Doc& doc) {
    std::vector<Doc::TImageItem> out;
    for (const auto& i : doc.images)
        if (i.band == TPdfBand::Body) out.push_back(i);
    return out;
}

TEST_F(ProjectSummaryTest, OverviewAndQuantitiesOfTheNorthWall) {
    North->WallPanels()[0]->SetGeoGroup(1);
    const Doc& doc = Run(*North, {rsQuantities});

    // Area 2x1 + 3x1.5 = 6.5; embedded 2x0.25 + 3x0.25 = 1.25; the tops
    // differ, so the overlapped coping is 5 + 0.5/2 = 5.25 long.
    EXPECT_EQ(Row(doc, "Total Panels"), (Cells{"Total Panels", "2"}));
    EXPECT_EQ(Row(doc, "Total Wall Area"), (Cells{"Total Wall Area", "6.50 m²"}));
    EXPECT_EQ(Row(doc, "Tallest Panel (2):"), (Cells{"Tallest Panel (2):", "1.50 m"}));
    EXPECT_EQ(Row(doc, "Total Wall Length"), (Cells{"Total Wall Length", "5.00 m"}));
    EXPECT_EQ(Row(doc, "Coping Area"), (Cells{"Coping Area", "0.66 m²"})); // 0.125 x 5.25
    EXPECT_EQ(Row(doc, "Facing Area"), (Cells{"Facing Area", "5.88 m²"})); // 6.5 - 0.125 x 5
    EXPECT_EQ(Row(doc, "Exposed Area"), (Cells{"Exposed Area", "5.25 m²"}));
    EXPECT_EQ(Row(doc, "Embedded Area"), (Cells{"Embedded Area", "1.25 m²"}));

    // Geogroup A from panel 1: the top layer (1.5) then the lower (1.25).
    EXPECT_EQ(Row(doc, "Length (m)"), (Cells{"Geogroup", "Layer", "Length (m)"}));
    EXPECT_EQ(Row(doc, "A"), (Cells{"A", "2", "1.50"}));
    EXPECT_EQ(Row(doc, "Lower"), (Cells{"Lower", "1.25"}));

    // Facing: one width, ratio 1: ceil(5.875 / (0.5 x 0.25)) = 47.
    EXPECT_EQ(Row(doc, "Facing Units †"), (Cells{"Facing Units †", "47"}));
    EXPECT_EQ(Row(doc, "Coping Length"), (Cells{"Coping Length", "5.25 m "}));
    // 0.125 x (2 x 0.5 + 0.25) x 5 = 0.78125.
    EXPECT_EQ(Row(doc, "Base soil volume"), (Cells{"Base soil volume", "0.78 m³"}));
    // Panel 1: mean layer 1.125 x 2 x (1 - 0.125) less the face drain
    // 0.25 x 2 x (0.875 - 0.25 - 0.25): 1.96875 - 0.1875 = 1.78125.
    EXPECT_EQ(Row(doc, "Infill soil volume ‡"), (Cells{"Infill soil volume ‡", "1.78 m³"}));
    // tan 30 x (2 x 1 x 1 + 3 x 1.5 x 1.5) / 2 = 2.5259.
    EXPECT_EQ(Row(doc, "Retained soil volume §"), (Cells{"Retained soil volume §", "2.53 m³"}));
    // Panel 1 only (panel 2 is concrete): 0.25 x 2 x (1 - 0.25 - 0.25).
    EXPECT_EQ(Row(doc, "Face Drain"), (Cells{"Face Drain", "0.25 m³"}));
    // 0.125 x 2 x (1.5 - 0.25) - 2 x 0.25 x 0.125 - 2 x 0.25 x 0.125 = 0.1875.
    EXPECT_EQ(Row(doc, "Blanket Drain"), (Cells{"Blanket Drain", "0.19 m³"}));
    // 2 x 0.25 x min(1 - 0.3048, 1.0 - 0) = 0.3476 (a 1 m clearance gave 0).
    EXPECT_EQ(Row(doc, "Chimney Drain"), (Cells{"Chimney Drain", "0.35 m³"}));
    // 50 % of 0.25 x (2 - 2 x 0.125) and of 0.25 x (4.5 - 3 x 0.125).
    EXPECT_EQ(Row(doc, "Drainage stone within block"), (Cells{"Drainage stone within block", "0.22 m³"}));
    EXPECT_EQ(Row(doc, "Concrete fill within block"), (Cells{"Concrete fill within block", "0.52 m³"}));
    // Layers 1.25 x 2 + 1.5 x 2; concrete 0.25 x 3 x 1.5; fabric panel 1
    // 2 + 2 layers x 2 x 0.25 x 2, panel 2 3 x (0.25 + 0.25): 5.5.
    EXPECT_EQ(Row(doc, "G1 - Grid One"), (Cells{"G1 - Grid One", "5.50 m²"}));
    EXPECT_EQ(Row(doc, "Concrete fill"), (Cells{"Concrete fill", "1.13 m³"}));
    EXPECT_EQ(Row(doc, "Filter Fabric ¶"), (Cells{"Filter Fabric ¶", "5.50 m²"}));
    for (const char* note : {"Note †:", "Note ‡:", "Note Δ:", "Note §:", "Note ¶:"})
        EXPECT_NE(doc.Find(note), nullptr) << note;
    EXPECT_EQ(doc.Find("Panel Types"), nullptr); // a unit without panel types

    // Outline: the section with its four children, each at its title.
    std::vector<std::string> titles;
    for (const auto& o : doc.outlines) titles.push_back(o.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Project Summary", "Panel Overview", "Geogroups", "Quantities",
                                                "Tallest Panel"}));
    for (std::size_t i = 1; i < doc.outlines.size(); ++i) {
        EXPECT_EQ(doc.outlines[i].parent, 0);
        const Doc::TTextItem* title = nullptr;
        for (const auto& t : doc.texts)
            if (t.text == doc.outlines[i].title && t.font.size == 10) title = &t;
        ASSERT_NE(title, nullptr) << doc.outlines[i].title;
        EXPECT_EQ(title->page, doc.outlines[i].page);
        EXPECT_DOUBLE_EQ(title->y, doc.outlines[i].y);
    }
    // The tallest panel: a 7.5 x 3 in picture at 96 ppi.
    const auto body = BodyImages(doc);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_DOUBLE_EQ(body[0].rect.w, 7.5);
    EXPECT_DOUBLE_EQ(body[0].rect.h, 3.0);
}

TEST_F(ProjectSummaryTest, ImperialDisplayInCubicAndSquareYards) {
    ImperialUnits = true;
    const Doc& doc = Run(*North, {rsQuantities});
    EXPECT_EQ(Row(doc, "Total Wall Area"), (Cells{"Total Wall Area", "69.97 ft²"}));  // 6.5 x 10.7639
    EXPECT_EQ(Row(doc, "Base soil volume"), (Cells{"Base soil volume", "1.02 yd³"})); // 0.78125 x 35.3147/27
    EXPECT_EQ(Row(doc, "G1 - Grid One"), (Cells{"G1 - Grid One", "6.58 yd²"}));       // 5.5 x 10.7639/9
    // The same 0.3476 m³ as in metric: the clearance is no display unit.
    EXPECT_EQ(Row(doc, "Chimney Drain"), (Cells{"Chimney Drain", "0.45 yd³"}));
}

TEST_F(ProjectSummaryTest, FacingCountsOfSeveralWidthsAndAFullWidthBase) {
    TWallSRWUnit& unit = *North->WallSRWUnit();
    unit.SetWidth2(0.25);
    unit.SetWidthRatio(2);
    unit.SetWidth2Ratio(1);
    unit.SetFullWidthOnBase(true);
    // Mix 0.5 x 0.25 x 2 + 0.25 x 0.25 x 1 = 0.3125; face 5.875 - 5 x 0.25
    // = 4.625; first count ceil(5 / 0.5) + ceil(2 x 4.625 / 0.3125) = 10 +
    // 30; second ceil(4.625 / 0.3125) = ceil(14.8) = 15.
    const Doc& doc = Run(*North, {rsQuantities});
    EXPECT_EQ(Row(doc, "Facing Units †"), (Cells{"Facing Units †", "40, 15"}));
}

TEST_F(ProjectSummaryTest, ShortUnitsAreCountedCourseByCourseWithPanelTypes) {
    // South: courses 0.25 (course 1: foundation), 0.5, 0.5 (full), 0.25
    // (short), each 4 / 1.0 units; lockbar 4 x 1 layer.
    const Doc& doc = Run(*South, {rsQuantities});
    EXPECT_EQ(Row(doc, "Facing Full Units"), (Cells{"Facing Full Units", "8"}));
    EXPECT_EQ(Row(doc, "Facing Short Units"), (Cells{"Facing Short Units", "4"}));
    EXPECT_EQ(Row(doc, "Facing Foundation Units"), (Cells{"Facing Foundation Units", "4"}));
    EXPECT_EQ(Row(doc, "Lockbar"), (Cells{"Lockbar", "4 m"}));
    EXPECT_EQ(Row(doc, "T1"), (Cells{"T1", "3"}));
    EXPECT_EQ(Row(doc, "T2"), (Cells{"T2", "1"}));
    // No cut angle and no fabric: neither note nor row.
    EXPECT_EQ(doc.Find("Note §:"), nullptr);
    EXPECT_EQ(doc.Find("Note ¶:"), nullptr);
    EXPECT_EQ(doc.Find("Retained soil volume §"), nullptr);
    // Layers of "Grid One" (second in the wall's list): 2.0 x 4.
    EXPECT_EQ(Row(doc, "G1b - Grid One"), (Cells{"G1b - Grid One", "8.00 m²"}));
    EXPECT_EQ(Row(doc, "G2 - Grid Two"), (Cells{"G2 - Grid Two", "0.00 m²"}));
}

TEST_F(ProjectSummaryTest, OnlyTheDrawingStillWritesOverviewButNoQuantities) {
    const Doc& doc = Run(*North, {rsTallestPanel});
    EXPECT_NE(doc.Find("Total Panels"), nullptr);
    EXPECT_EQ(doc.Find("Quantities"), nullptr);
    EXPECT_EQ(BodyImages(doc).size(), 1u);
    EXPECT_EQ(Run(*North, {rsProjectInfo}).Find("Project Summary"), nullptr);
}

// Guards one facing unit too many: panels 1.2, 2.4 and 0.6 high on a
// bottom at elevation 100 leave a face area of 36.00000000000003 in
// doubles, and a plain ceiling counted a 401st mix unit.
TEST_F(ProjectSummaryTest, FacingUnitCountAllowsForRoundingInTheAreas) {
    TWall& west = AddWall("West");
    auto unit = std::make_unique<TWallSRWUnit>();
    unit->SetName("Terrace 200");
    unit->SetHeight(0.2);
    unit->SetWidth(0.45);
    unit->SetWidthRatio(1);
    unit->SetDepth(0.3);
    unit->SetFullWidthOnBase(true);
    west.SetWallSRWUnit(std::move(unit));
    const double heights[3] = {1.2, 2.4, 0.6};
    for (int i = 0; i < 3; ++i) {
        TWallPanel& p = AddPanel(west, 10.0 * i, 10.0 * i + 10, 100 + heights[i], 100, 100);
        p.SetBottom(100);
    }
    // Bottom course: ceil(30 / 0.45) = 67 full units. The rest of the face,
    // 10 x (1.2 + 2.4 + 0.6) - 30 x 0.2 = 36 m², takes 36 / (0.45 x 0.2) =
    // 400 units exactly: 467 in all.
    const Doc& doc = Run(west, {rsQuantities});
    EXPECT_EQ(Row(doc, "Facing Units †"), (Cells{"Facing Units †", "467"}));
    South->WallSRWUnit()->SetShortHeight(0); // the materials summary counts by area then
    const Doc& summary = Run(west, {rsProjectSummaryReport});
    const Cells row = Row(summary, "West");
    ASSERT_GE(row.size(), 4u);
    EXPECT_EQ(row[3], "467; 0");
}

TEST_F(ProjectSummaryTest, CourseOfAnUnknownPanelTypeEndsTheReportWithoutAFile) {
    South->WallPanels()[0]->Courses()[2]->SetPanelType("t2"); // types compare exactly
    try {
        Run(*South, {rsQuantities});
        FAIL();
    } catch (const TKeltoException& e) {
        EXPECT_NE(std::string(e.what()).find("\"t2\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Panel 1"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(TempHome.Root() + "/r.pdf"));

    auto twin = std::make_unique<TWallSRWPanel>(South->WallSRWUnit());
    twin->SetPanelType("T1");
    South->WallSRWUnit()->WallSRWPanels().push_back(std::move(twin));
    EXPECT_THROW(Run(*South, {rsQuantities}), TKeltoException);
}

} // namespace project_summary_test
} // namespace kelto::report::testing
