// The library dialogs' editing machine over every state, list, selection
// and member kind.

#include <gtest/gtest.h>

#include "ui/logic/catalogue/catalogue_machine.h"

namespace kelto::ui {
namespace catalogue_machine_test {

// One row of the table: the state, the member kind, the three list facts passed together, whether
// the panel was enabled before, and the buttons expected.
struct TCase {
    TEditState State;
    TCatalogueMember Member;
    bool ListEmpty;
    bool HasSelection;
    bool ReadOnly;
    bool PanelBefore;
    TCatalogueButtons Expected; // New, Save, Cancel, Delete, Panel
};

// Calls CatalogueButtons directly, so the earlier panel state is passed in rather than remembered.
// In these rows New is on only in Browse, while Save and Cancel are on only outside it. With
// AllEditable a read-only row still gets Delete and the panel; with ReadOnlyRows a read-only row
// gets neither, and in Edited the panel repeats the state it had before.
TEST(CatalogueMachine, EnablesButtonsAndPanelByStateListSelectionAndMember) {
    using S = TEditState;
    constexpr auto A = TCatalogueMember::AllEditable;
    constexpr auto R = TCatalogueMember::ReadOnlyRows;
    const TCase cases[] = {
        // browse: New only, Delete and panel by list and selection
        {S::Browse, A, false, true, false, false, {true, false, false, true, true}},
        {S::Browse, A, true, false, false, true, {true, false, false, false, false}},
        {S::Browse, A, false, true, true, false, {true, false, false, true, true}},
        {S::Browse, R, false, true, false, false, {true, false, false, true, true}},
        {S::Browse, R, false, true, true, true, {true, false, false, false, false}},
        {S::Browse, R, false, false, false, true, {true, false, false, false, false}},
        {S::Browse, R, true, false, false, true, {true, false, false, false, false}},
        // new: everything for entering, whatever the list
        {S::New, A, true, false, false, false, {false, true, true, false, true}},
        {S::New, R, false, true, true, false, {false, true, true, false, true}},
        // edited: the panel stays as it was
        {S::Edited, A, false, true, false, true, {false, true, true, false, true}},
        {S::Edited, R, false, true, true, false, {false, true, true, false, false}},
        {S::Edited, R, true, false, false, true, {false, true, true, false, true}},
    };
    for (const TCase& c : cases) {
        // Packs state, member and read-only into hundreds, tens and units, so a failing row can be
        // told apart in the output.
        SCOPED_TRACE(static_cast<int>(c.State) * 100 + static_cast<int>(c.Member) * 10 + c.ReadOnly);
        EXPECT_EQ(CatalogueButtons(c.State, c.Member, {c.ListEmpty, c.HasSelection, c.ReadOnly}, c.PanelBefore),
                  c.Expected);
    }
}

TEST(CatalogueMachine, EditedKeepsThePanelTheBrowseStateGave) {
    // The machine remembers the panel from its last Browse: after a read-only row Edited gives no
    // panel, and after an editable row it gives one.
    TCatalogueMachine machine(TCatalogueMember::ReadOnlyRows);
    machine.Enter(TEditState::Browse, {false, true, true});
    EXPECT_FALSE(machine.Enter(TEditState::Edited, {false, true, true}).Panel);
    machine.Enter(TEditState::Browse, {false, true, false});
    EXPECT_TRUE(machine.Enter(TEditState::Edited, {false, true, false}).Panel);
    EXPECT_EQ(machine.State(), TEditState::Edited);
}

} // namespace catalogue_machine_test
} // namespace kelto::ui
