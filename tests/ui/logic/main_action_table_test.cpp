// The main window's commands: captions, shortcuts, visibility, enabling
// rules, the caption with a project and the standard's panel colour.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/logic/main_action_table.h"

namespace kelto::test {
namespace main_action_table_test {

using namespace kelto::ui;

// The size check alone would pass with a name listed twice; collecting the names into a set and
// finding 26 distinct ones proves every command is there once.
TEST(MainActionTable, HoldsTheTwentySixCommandsWithTheirCaptionsAndShortcuts) {
    EXPECT_EQ(MainActionTable().size(), 26u);
    std::set<std::string> names;
    for (const TActionSpec& spec : MainActionTable()) names.insert(spec.Name);
    EXPECT_EQ(names.size(), 26u);

    // Each row gives a command's expected caption and shortcut; an empty Shortcut means no key is
    // bound, and Hidden marks the commands the table holds but does not show.
    struct TCase {
        const char* Name;
        const char* Caption;
        const char* Shortcut;
        bool Hidden;
    };
    // The captions put & before the access key, so the one caption with a literal ampersand writes
    // it as &&.
    const TCase cases[] = {
        {"aNewProject", "&New Project", "Ctrl+N", false},
        {"aOpenProject", "&Open Project ...", "Ctrl+O", false},
        {"aSaveAs", "&Save As ...", "Ctrl+S", false},
        {"aLoadFrom", "&Load Project From ...", "Ctrl+L", false},
        {"aReport", "&PDF Report ...", "Ctrl+P", false},
        {"aHelpAction", "Help Contents", "F1", false},
        {"aExit", "E&xit", "", false},
        {"aEditStones", "SRW &Units", "", false},
        {"aTerms", "Terms && Conditions ...", "", true},
        {"aSaveTemplate", "Save Template", "", true},
        {"aCopyWall", "Copy SRW, Reinforcements, and Site Conditions from First wall", "", false},
    };
    // SCOPED_TRACE names the command in any failure, and ASSERT_NE ends the test before a null
    // spec would be dereferenced when a name is not in the table.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TActionSpec* spec = FindMainAction(c.Name);
        ASSERT_NE(spec, nullptr);
        EXPECT_STREQ(spec->Caption, c.Caption);
        EXPECT_STREQ(spec->Shortcut, c.Shortcut);
        EXPECT_EQ(spec->Hidden, c.Hidden);
    }
}

// TActionState is built from three flags in order; by the expected columns, the first must be set
// for NeedsProject, the second for WallCurrent and the third for RevisionHasWall.
TEST(MainActionTable, AnActionIsEnabledOnlyWithAHandlerAndWhileItsRuleHolds) {
    const TActionState none{};
    const TActionState project{true, false, false};
    const TActionState projectWithWalls{true, false, true};
    const TActionState wallTab{true, true, true};
    struct TCase {
        TActionRule Rule;
        bool Expected[4]; // none, project without walls, project with walls, wall tab
    };
    const TCase cases[] = {
        {TActionRule::Always, {true, true, true, true}},
        {TActionRule::NeedsProject, {false, true, true, true}},
        {TActionRule::WallCurrent, {false, false, false, true}},
        {TActionRule::RevisionHasWall, {false, false, true, true}},
    };
    // The states follow the same order as each case's Expected columns, so states[i] pairs with
    // Expected[i].
    const TActionState states[] = {none, project, projectWithWalls, wallTab};
    for (const TCase& c : cases)
        for (int i = 0; i < 4; ++i) {
            // The trace number joins the rule and the state index, e.g. rule 2 at state 3 reads
            // 23, which works because the index stays below 10.
            SCOPED_TRACE(static_cast<int>(c.Rule) * 10 + i);
            EXPECT_EQ(ActionEnabled(c.Rule, true, states[i]), c.Expected[i]);
            // Without a handler the action is disabled under every rule and in every state, even
            // where the rule holds.
            EXPECT_FALSE(ActionEnabled(c.Rule, false, states[i]));
        }
}

// MainTitle itself starts with a blank and the caption joins it with " - ", so two blanks stand
// before Kelto; an empty project name leaves one blank between the colon and "[Rev.".
TEST(MainActionTable, CaptionWithAProjectHasTwoBlanksBeforeKelto) {
    EXPECT_STREQ(MainTitle, " Kelto Wall Designer");
    EXPECT_EQ(ProjectCaption(12, "Dam", 3), "Project 12: Dam [Rev. 3] -  Kelto Wall Designer");
    // A new project's caption once had two blanks where its empty name stood.
    EXPECT_EQ(ProjectCaption(0, "", 1), "Project 0: [Rev. 1] -  Kelto Wall Designer");
}

TEST(MainActionTable, StandardPanelColoursAreTheOriginalColorRefsWithRedAndBlueSwapped) {
    // COLORREF 0x00BBGGRR decoded by hand: $C0DCC0 is R C0 G DC B C0.
    EXPECT_EQ(StandardPanelColour("AASHTO"), 0xC0DCC0);
    EXPECT_EQ(StandardPanelColour("NCMA3"), 0xA6CAF0);
    EXPECT_EQ(StandardPanelColour("BS8006"), 0xF5DEB3);
    EXPECT_EQ(StandardPanelColour("AS4678"), 0xFFE4E1);
    // A standard with no panel colour, and an empty name, both give -1.
    EXPECT_EQ(StandardPanelColour("EC7"), -1);
    EXPECT_EQ(StandardPanelColour(""), -1);
}

} // namespace main_action_table_test
} // namespace kelto::test
