// A verdict made under other Options than those in force shows as not
// analysed, with words naming each Option it depends on, and only those: the
// vertical forces under NCMA, the search's counts where the wall includes it.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "analysis/shown_status.h"
#include "domain/analysis_options.h"
#include "domain/support/srw_const.h"
#include "tests/analysis/ncma/ncma3_fixture.h"

namespace kelto::test {
namespace shown_status_test {

struct TCase {
    const char* Name;
    const char* Standard;
    bool IncludeICS;
    const char* Status;
    // The Options in force, from those the panel's verdict was made under.
    std::function<void(TAnalysisOptions&)> Now;
    // What the note names; none when the panel shows its stored status.
    const char* Changed;
};

using ShownStatusTest = NCMA3Fixture;

TEST_F(ShownStatusTest, AVerdictMadeUnderOtherOptionsShowsAsNotAnalysedWithWhatChanged) {
    const TAnalysisOptions made{true, 10, 20};
    const TCase cases[] = {
        {"NCMA counts the vertical forces", "NCMA3", false, PanelPass, [](auto& o) { o.VerticalForces = false; },
         "Include Vertical Forces on, now off"},
        {"another standard reads no vertical forces", "AASHTO", false, PanelPass,
         [](auto& o) { o.VerticalForces = false; }, nullptr},
        {"entry points of a search the wall leaves out", "NCMA3", false, PanelPass, [](auto& o) { o.EntryPoints = 20; },
         nullptr},
        {"entry points of the search", "NCMA3", true, PanelFail, [](auto& o) { o.EntryPoints = 20; },
         "Entry Points 10, now 20"},
        {"wedges of the search", "AASHTO", true, PanelPass, [](auto& o) { o.Wedges = 30; }, "Wedges 20, now 30"},
        {"every Option", "NCMA3", true, PanelPass,
         [](auto& o) {
             o.VerticalForces = false;
             o.EntryPoints = 20;
             o.Wedges = 7;
         },
         "Include Vertical Forces on, now off; Entry Points 10, now 20; Wedges 20, now 7"},
        {"a pending panel has no verdict", "NCMA3", true, PanelPending, [](auto& o) { o.EntryPoints = 20; }, nullptr},
        {"as made", "NCMA3", true, PanelPass, [](auto&) {}, nullptr},
    };
    TWallPanel& panel = ReinforcedPanel(0.0);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Std->SetCode(c.Standard);
        Wall->SetIncludeICS(c.IncludeICS);
        panel.SetStatus(c.Status);
        TakeAnalysisOptions(panel, made);
        TAnalysisOptions now = made;
        c.Now(now);
        Scope.Data.SetVerticalForcesOption(now.VerticalForces);
        Scope.Data.SetICSEntryPoints(now.EntryPoints);
        Scope.Data.SetICSWedges(now.Wedges);
        ASSERT_EQ(StoredPanelRefusal(panel), std::nullopt);

        const std::optional<std::string> note = NotAnalyzedNote(panel);
        if (!c.Changed) {
            EXPECT_EQ(ShownPanelStatus(panel), c.Status);
            EXPECT_EQ(note, std::nullopt);
            continue;
        }
        EXPECT_EQ(ShownPanelStatus(panel), PanelPending);
        EXPECT_EQ(note, "Not analyzed: The results were made under other Options (" + std::string(c.Changed) +
                            "): analyze the panel to judge it under the Options in force");
        // Once the run has taken them, the verdict is the panel's own again.
        TakeOptionsInForce(panel);
        EXPECT_EQ(ShownPanelStatus(panel), c.Status);
    }
}

} // namespace shown_status_test
} // namespace kelto::test
