// What Generate says at its end: the panels it could not lay out, those it
// laid out that still fail, each with the checks no layout met, and the
// panels it laid out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/project/wall_srw_unit.h"
#include "tests/analysis/as4678/as4678_fixture.h"
#include "ui/logic/design/generate_summary.h"

namespace kelto::test {
namespace generate_summary_test {

class GenerateSummaryTest : public TAS4678Fixture {};

// A facing that carries no shear (capacity 0, angle 0) gives the bulging
// check (tan 0 x weight + 0) x phi / Pah = 0 whatever the layers: the text
// names the check, its value and the two inputs that made it 0. The top
// layer is long enough to hold in pullout, so that the failures stay few
// enough to be named one by one.
TEST_F(GenerateSummaryTest, ABulgingCheckAtZeroNamesTheFacingsShearValues) {
    Wall->WallSRWUnit()->SetShearCapacity(0.0);
    Wall->WallSRWUnit()->SetShearAngle(0);
    Panel->Layers()[3]->SetWidth(3.6);
    ASSERT_TRUE(Engine->AnalyzePanel(*Panel));
    const std::string text = ui::FailedChecksText(*Panel, Engine->Glossary());
    EXPECT_NE(text.find("Internal Bulging (CDRbulg) 0.00 at layer 1, course 1, required >= 1.00 (facing unit shear "
                        "capacity 0.00 kN/m, shear angle 0 deg)"),
              std::string::npos)
        << text;
}

TEST(GenerateSummaryText, NamesThePanelsNotLaidOutWithTheirReasonsAndThoseLaidOut) {
    using enum ui::TGenerateResult;
    const std::string advice = "\r\n\r\nFull Output lists every check of a panel. Change the inputs behind the checks "
                               "named, then Generate again.";
    struct TCase {
        std::vector<ui::TGenerateOutcome> Outcomes;
        std::string Expected;
    };
    const TCase cases[] = {
        {{{1, LaidOut, ""}, {2, LaidOut, ""}}, ""},
        {{{1, NotLaidOut, "A 0.50", true}}, "Generate could not lay out panel 1.\r\n\r\nPanel 1: A 0.50" + advice},
        // Panels that failed alike share a line, in the order they came.
        {{{1, NotLaidOut, "B", true},
          {2, LaidOut, ""},
          {3, NotLaidOut, "A", true},
          {4, LaidOut, ""},
          {5, NotLaidOut, "B", true},
          {6, LaidOut, ""}},
         "Generate could not lay out panels 1, 3 and 5. It laid out panels 2, 4 and 6.\r\n\r\nPanels 1 and 5: "
         "B\r\nPanel 3: A" +
             advice},
        // A refusal alone says what to mend; there are no checks to look up.
        {{{1, NotLaidOut, "Needs 1001 layers", false}, {2, LaidOut, ""}},
         "Generate could not lay out panel 1. It laid out panel 2.\r\n\r\nPanel 1: Needs 1001 layers\r\n\r\nMend what "
         "is named above, then Generate again."},
        // The box said "could not lay out" of panels that kept the failing
        // layout the engine left: those are laid out, and still fail.
        {{{1, StillFails, "A 0.50", true}, {2, StillFails, "A 0.50", true}},
         "Generate laid out panels 1 and 2, but they still fail.\r\n\r\nPanels 1 and 2: A 0.50" + advice},
        {{{1, StillFails, "A 0.50", true}, {2, LaidOut, ""}},
         "Generate laid out panel 1, but it still fails. Panel 2 passes.\r\n\r\nPanel 1: A 0.50" + advice},
        // Both kinds in one box: each line says which it is, a reason
        // shared across the kinds on a line of each.
        {{{1, LaidOut, ""},
          {2, NotLaidOut, "Needs 1001 layers", false},
          {3, StillFails, "A 0.50", true},
          {4, StillFails, "A 0.50", true},
          {5, NotLaidOut, "A 0.50", true},
          {6, LaidOut, ""}},
         "Generate could not lay out panels 2 and 5. It laid out panels 3 and 4, but they still fail. Panels 1 and 6 "
         "pass.\r\n\r\nPanel 2, not laid out: Needs 1001 layers\r\nPanels 3 and 4, laid out but failing: A "
         "0.50\r\nPanel 5, not laid out: A 0.50" +
             advice},
    };
    for (const TCase& c : cases) EXPECT_EQ(ui::GenerateSummaryText(c.Outcomes), c.Expected);

    // 84 panels, each failing with its own value: the box names them in
    // ranges and lists four reasons, the rest by number only, so it fits
    // the screen.
    std::vector<ui::TGenerateOutcome> wall;
    for (int n = 1; n <= 84; ++n)
        wall.push_back({n, n == 5 ? LaidOut : NotLaidOut, "check at " + std::to_string(n), true});
    const std::string text = ui::GenerateSummaryText(wall);
    EXPECT_EQ(text.substr(0, text.find("\r\n")),
              "Generate could not lay out panels 1-4 and 6-84. It laid out panel 5.");
    EXPECT_NE(text.find("\r\nPanel 4: check at 4\r\nPanels 6-84: not listed here.\r\n"), std::string::npos) << text;
}

TEST(GenerateSummaryText, NumbersRunInRangesOfThreeOrMore) {
    EXPECT_EQ(ui::PanelNumbersText({2}), "panel 2");
    EXPECT_EQ(ui::PanelNumbersText({1, 2}), "panels 1 and 2");
    EXPECT_EQ(ui::PanelNumbersText({1, 2, 3, 5, 7, 8}), "panels 1-3, 5, 7 and 8");
}

} // namespace generate_summary_test
} // namespace kelto::test
