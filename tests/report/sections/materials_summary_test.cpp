// The project materials summary on the hand-worked two-wall fixture: the
// facing, volumes and reinforcement tables of every wall, with totals, the
// conditional notes and columns, and the stored panels left as they were.
// Every expected figure is worked out in the comments from the fixture.

#include <gtest/gtest.h>

#include "tests/report/sections/two_wall_fixture.h"

namespace kelto::report::testing {
namespace materials_summary_test {

using Doc = TRecordingPdfDoc;
using Cells = std::vector<std::string>;

class MaterialsSummaryTest : public TwoWallFixture {};

TEST_F(MaterialsSummaryTest, ThreeTablesWithTotalsAndStoredDepthsUnchanged) {
    AddWall("Empty"); // no facing unit, no panels: no row
    const Doc& doc = Run(*North, {rsProjectSummaryReport});

    // A short-height unit in the project: eight columns for every wall.
    // North: 4 courses x 2/0.5 + 6 x 3/0.5 full units; area 6.5 -> "7".
    // South: course 1 of 0.25 foundation, two of 0.5 full, one of 0.25
    // short, each 4 / 1.0.
    EXPECT_EQ(Row(doc, "North", 0), (Cells{"North", "Stone 8", "5", "52", "0", "0", "7"}));
    EXPECT_EQ(Row(doc, "South", 0), (Cells{"South", "Block B", "4", "8", "4", "4", "6"}));
    EXPECT_EQ(Row(doc, "Totals:", 0), (Cells{"Totals:", "9", "60", "4", "4", "13"}));
    EXPECT_NE(doc.Find("Foundation"), nullptr);
    EXPECT_NE(doc.Find("Cap [m²]"), nullptr);

    // North: base 0.125 x 5 x (2 x 0.5 + 0.25) = 0.78125; infill 1.78125;
    // drainage: face 0.25 + blanket 0.1875 + chimney 2 x 0.25 x (1 -
    // 0.3048) = 0.7851; stone 50 % of 0.4375; block concrete 50 % of
    // 1.03125; concrete 0.25 x 3 x 1.5; retained tan 30 x 4.375.
    // South: base 0.25 x 4 x (1 + 0.5) = 1.5; infill (2 - 0.5) x 4 x 1.5.
    EXPECT_EQ(Row(doc, "North", 1), (Cells{"North", "0.78", "1.78", "0.79", "0.22", "0.52", "1.13", "2.53"}));
    EXPECT_EQ(Row(doc, "South", 1), (Cells{"South", "1.50", "9.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(Row(doc, "Totals:", 1), (Cells{"Totals:", "2.28", "10.78", "0.79", "0.22", "0.52", "1.13", "2.53"}));
    EXPECT_NE(doc.Find("Retained"), nullptr);

    // Products by name: "Grid One" (G1, also South's G1b) and "Grid Two".
    // North: 1.25 x 2 + 1.5 x 2 of Grid One; fabric 2 + 2 x 2 x 2 x 0.25
    // + 3 x (0.25 + 0.25). South: 2.0 x 4 of Grid One, no fabric.
    EXPECT_NE(doc.Find("G1"), nullptr);
    EXPECT_EQ(doc.Find("G1b"), nullptr);
    EXPECT_EQ(Row(doc, "North", 2), (Cells{"North", "5.50", "0.00", "5.50"}));
    EXPECT_EQ(Row(doc, "South", 2), (Cells{"South", "8.00", "0.00", "0.00"}));
    EXPECT_EQ(Row(doc, "Totals:", 2), (Cells{"Totals:", "13.50", "0.00", "5.50"}));
    EXPECT_EQ(doc.Find("Empty"), nullptr);

    for (const char* note : {"Note †:", "Note ‡:", "Note Δ:", "Note §:", "Note ¶:"})
        EXPECT_NE(doc.Find(note), nullptr) << note;
    EXPECT_DOUBLE_EQ(doc.Find("Designer")->x, 4);

    // The report reads an effective depth; what is stored stays.
    EXPECT_DOUBLE_EQ(South->WallPanels()[0]->ConcreteDepth(), 0.4);
    EXPECT_DOUBLE_EQ(North->WallPanels()[1]->ConcreteDepth(), 0.25);
}

TEST_F(MaterialsSummaryTest, FiveColumnFacingWithTheFurtherWidthCounts) {
    South->WallSRWUnit()->SetShortHeight(0);
    // North: bottom ceil(5 / 0.5) = 10, mixes ceil((6.5 - 0.625 - 1.25) /
    // 0.125) = 37; one size, so its further count is 0.
    // South: bottom 4, mixes ceil((6 - 2) / (0.5 + 0.25)) = 6.
    const Doc& doc = Run(*North, {rsProjectSummaryReport});
    EXPECT_EQ(Row(doc, "North", 0), (Cells{"North", "Stone 8", "5", "47; 0", "7"}));
    EXPECT_EQ(Row(doc, "South", 0), (Cells{"South", "Block B", "4", "10; 6", "6"}));
    EXPECT_EQ(Row(doc, "Totals:", 0), (Cells{"Totals:", "9", "57; 6", "13"}));
    EXPECT_EQ(doc.Find("Foundation"), nullptr);

    // A third width anywhere adds the third count to every row and the
    // totals: South mixes ceil(4 / 0.875) = 5.
    South->WallSRWUnit()->SetWidth3(0.25);
    const Doc& three = Run(*North, {rsProjectSummaryReport});
    EXPECT_EQ(Row(three, "North", 0), (Cells{"North", "Stone 8", "5", "47; 0; 0", "7"}));
    EXPECT_EQ(Row(three, "South", 0), (Cells{"South", "Block B", "4", "9; 5; 5", "6"}));
    EXPECT_EQ(Row(three, "Totals:", 0), (Cells{"Totals:", "9", "56; 5; 5", "13"}));
}

TEST_F(MaterialsSummaryTest, NotesFollowTheReportedWallAndColumnsAnyWall) {
    const Doc& doc = Run(*South, {rsProjectSummaryReport});
    EXPECT_EQ(doc.Find("Note §:"), nullptr);
    EXPECT_EQ(doc.Find("Note ¶:"), nullptr);
    EXPECT_NE(doc.Find("Retained"), nullptr); // North has a cut angle
    EXPECT_NE(doc.Find("Filter"), nullptr);

    North->SetCutAngle(0);
    North->SetUseFilterFabric(false);
    North->WallPanels()[1]->SetUseConcreteRein(false);
    const Doc& plain = Run(*North, {rsProjectSummaryReport});
    EXPECT_EQ(plain.Find("Retained"), nullptr);
    EXPECT_EQ(plain.Find("Filter"), nullptr);
    EXPECT_EQ(plain.Find("Block"), nullptr);
    EXPECT_EQ(Row(plain, "Totals:", 1).size(), 5u);
}

TEST_F(MaterialsSummaryTest, ImperialVolumesAndAreasInYards) {
    ImperialUnits = true;
    const Doc& doc = Run(*North, {rsProjectSummaryReport});
    // 0.78125 and 0.7851 m³ x 35.3147/27; 5.5 m² x 10.7639/9.
    const Cells volumes = Row(doc, "North", 1);
    ASSERT_GE(volumes.size(), 4u);
    EXPECT_EQ(volumes[1], "1.02");
    EXPECT_EQ(volumes[3], "1.03");
    EXPECT_EQ(Row(doc, "North", 2), (Cells{"North", "6.58", "0.00", "6.58"}));
    EXPECT_NE(doc.Find("[yd³]"), nullptr);
}

} // namespace materials_summary_test
} // namespace kelto::report::testing
