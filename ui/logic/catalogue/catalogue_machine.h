#pragma once
// The editing machine the material library dialogs share: which of New,
// Save, Cancel, Delete and the edit panel are enabled in each state.

namespace kelto::ui {

enum class TEditState { Browse = 0, New = 1, Edited = 2 };

// Soils: every row may be edited. Facing units and reinforcements: supplier
// rows may be read-only, and then neither edited nor deleted.
enum class TCatalogueMember { AllEditable, ReadOnlyRows };

struct TCatalogueView {
    bool ListEmpty = true;
    // A row is selected and its object is read-only.
    bool HasSelection = false;
    bool SelectedReadOnly = false;
};

struct TCatalogueButtons {
    bool New = false;
    bool Save = false;
    bool Cancel = false;
    bool Delete = false;
    bool Panel = false;

    bool operator==(const TCatalogueButtons&) const = default;
};

// panelBefore: the edit panel as it is now, which the edited state keeps.
TCatalogueButtons CatalogueButtons(TEditState state, TCatalogueMember member, const TCatalogueView& view,
                                   bool panelBefore);

// One dialog's state and whether a new object is being entered.
class TCatalogueMachine {
public:
    explicit TCatalogueMachine(TCatalogueMember member) : FMember(member) {}

    // Enters state and returns what is enabled in it.
    TCatalogueButtons Enter(TEditState state, const TCatalogueView& view) {
        FState = state;
        FButtons = CatalogueButtons(state, FMember, view, FButtons.Panel);
        return FButtons;
    }
    TEditState State() const { return FState; }
    const TCatalogueButtons& Buttons() const { return FButtons; }
    bool IsNew = false;

private:
    TCatalogueMember FMember;
    TEditState FState = TEditState::Browse;
    TCatalogueButtons FButtons;
};

} // namespace kelto::ui
