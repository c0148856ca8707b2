/*
 * Tests TPanelSelectionState, which holds the drawing's marks for a wall's panels (Flags), an
 * anchor, a current panel and the list's marks. Each case runs a series of Reset, DrawingClick,
 * ListClick, Step and SelectAll calls on a fresh state and then compares all four results. Flags
 * and ListMarks can differ: a shift step widens the drawing's range but leaves the list marks
 * alone.
 */
#include "ui/logic/panels/panel_selection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kelto::ui {
namespace panel_selection_test {

// Renders marks as x for set and . for clear; an empty vector gives an empty string, which the
// no-panels case relies on.
std::string Bits(const std::vector<bool>& v) {
    std::string s;
    for (bool b : v) s += b ? 'x' : '.';
    return s;
}

// The inverse of Bits: any character other than 'x' reads as unmarked.
std::vector<bool> FromBits(const std::string& s) {
    std::vector<bool> v;
    for (char c : s) v.push_back(c == 'x');
    return v;
}

// Builds the click input from the shift and ctrl flags, with the third field set to true in every
// click these cases make.
report::TSelectInput Click(bool shift = false, bool ctrl = false) { return {shift, ctrl, true}; }

// Anchor and current are panel indexes, and -1 in both stands for no panel.
struct TCase {
    const char* name;
    std::function<void(TPanelSelectionState&)> events;
    const char* flags;
    int anchor;
    int current;
    const char* marks;
};

TEST(PanelSelection, EventsGiveFlagsAnchorCurrentAndListMarks) {
    const std::vector<TCase> cases = {
        {"reset marks the remembered panel", [](TPanelSelectionState& s) { s.Reset(5, 2); }, "..x..", 2, 2, "..x.."},
        {"reset out of range falls to the first", [](TPanelSelectionState& s) { s.Reset(5, 7); }, "x....", 0, 0,
         "x...."},
        {"shift click ranges to the anchor and keeps it",
         [](TPanelSelectionState& s) {
             s.Reset(8, 5);
             // From anchor 5, a shift click on 2 marks 2 through 5, makes 2 current and keeps the
             // anchor at 5.
             s.DrawingClick(2, Click(true));
         },
         "..xxxx..", 5, 2, "..xxxx.."},
        {"ctrl click on the anchor changes nothing",
         [](TPanelSelectionState& s) {
             s.Reset(8, 5);
             s.DrawingClick(5, Click(false, true));
         },
         ".....x..", 5, 5, ".....x.."},
        {"ctrl click clears a marked panel and still makes it current",
         [](TPanelSelectionState& s) {
             s.Reset(8, 5);
             s.DrawingClick(2, Click(true));
             // Ctrl on 3, inside the marked range 2 to 5, clears only that panel yet still makes
             // it current; the anchor stays 5.
             s.DrawingClick(3, Click(false, true));
         },
         "..x.xx..", 5, 3, "..x.xx.."},
        {"ctrl click adds an unmarked panel",
         [](TPanelSelectionState& s) {
             s.Reset(5, 0);
             s.DrawingClick(3, Click(false, true));
         },
         "x..x.", 0, 3, "x..x."},
        {"plain click marks one and anchors it",
         [](TPanelSelectionState& s) {
             s.Reset(5, 0);
             s.DrawingClick(2, Click(true));
             s.DrawingClick(4, Click());
         },
         "....x", 4, 4, "....x"},
        {"a click past the panels is a marker and changes nothing",
         [](TPanelSelectionState& s) {
             s.Reset(5, 1);
             // Index 5 equals the panel count, so the click falls past the last panel;
             // DrawingClick returns false and the state is left as Reset set it.
             EXPECT_FALSE(s.DrawingClick(5, Click()));
         },
         ".x...", 1, 1, ".x..."},
        {"list click takes the list's marks",
         [](TPanelSelectionState& s) {
             s.Reset(5, 0);
             // The list's marks are taken whole and the clicked index becomes both anchor and
             // current.
             s.ListClick(3, FromBits(".x.x."));
         },
         ".x.x.", 3, 3, ".x.x."},
        {"ctrl right wraps from the last to the first",
         [](TPanelSelectionState& s) {
             s.Reset(5, 4);
             // The second argument set means a ctrl step: from the last of five panels +1 wraps to
             // 0, marks only it and returns true.
             EXPECT_TRUE(s.Step(+1, true, false));
         },
         "x....", 0, 0, "x...."},
        {"ctrl left wraps from the first to the last",
         [](TPanelSelectionState& s) {
             s.Reset(5, 0);
             s.Step(-1, true, false);
         },
         "....x", 4, 4, "....x"},
        {"shift right widens the drawing's range, not the list's marks",
         [](TPanelSelectionState& s) {
             s.Reset(5, 1);
             // Without ctrl the step extends from the anchor: from 1 to 2 the drawing marks 1 and
             // 2, while the list keeps only 1.
             s.Step(+1, false, false);
         },
         ".xx..", 1, 2, ".x..."},
        {"shift left from the first wraps and ranges over the wall",
         [](TPanelSelectionState& s) {
             s.Reset(5, 0);
             // Stepping left from 0 wraps to 4, so the range from anchor 0 to current 4 covers
             // every panel.
             s.Step(-1, false, false);
         },
         "xxxxx", 0, 4, "x...."},
        {"a focused list keeps the key",
         [](TPanelSelectionState& s) {
             s.Reset(5, 2);
             // With the third argument set the step is refused with false and nothing changes.
             EXPECT_FALSE(s.Step(+1, true, true));
         },
         "..x..", 2, 2, "..x.."},
        {"one panel steps onto itself",
         [](TPanelSelectionState& s) {
             s.Reset(1, 0);
             s.Step(+1, true, false);
             s.Step(-1, true, false);
         },
         "x", 0, 0, "x"},
        {"no panels: nothing to step to",
         [](TPanelSelectionState& s) {
             // With no panels the remembered index 3 cannot be used, so anchor and current become
             // -1 and a step returns false.
             s.Reset(0, 3);
             EXPECT_FALSE(s.Step(+1, true, false));
         },
         "", -1, -1, ""},
        {"select all marks every panel and keeps the current one",
         [](TPanelSelectionState& s) {
             s.Reset(3, 1);
             s.SelectAll();
         },
         "xxx", 1, 1, "xxx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPanelSelectionState s;
        c.events(s);
        EXPECT_EQ(Bits(s.Flags()), c.flags);
        EXPECT_EQ(s.Anchor(), c.anchor);
        EXPECT_EQ(s.Current(), c.current);
        EXPECT_EQ(Bits(s.ListMarks()), c.marks);
    }
}

} // namespace panel_selection_test
} // namespace kelto::ui
