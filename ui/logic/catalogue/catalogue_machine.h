#pragma once
// The editing machine the material library dialogs share: which of New,
// Save, Cancel, Delete and the edit panel are enabled in each state.

#include <exception>

namespace kelto::ui {

// Stores a catalogue entry. When the store fails, an entry that was stored
// before has been read back by the store, and one that never was leaves the
// catalogue again (entry becomes null), so the list shows what is stored.
// Returns the failure, or null when the entry was stored.
template <class TList, class TEntry>
std::exception_ptr StoreOrDropNew(TList& list, TEntry*& entry) {
    try {
        entry->Save();
        return nullptr;
    } catch (...) {
        if (!entry->InDB()) {
            list.Remove(entry);
            entry = nullptr;
        }
        return std::current_exception();
    }
}

// Deletes a catalogue entry. When the delete fails, its row is still there:
// the entry stays in the catalogue, unmarked, as stored. Returns the
// failure, or null when the row is gone (the caller drops the entry).
template <class TEntry>
std::exception_ptr DeleteOrKeep(TEntry& entry) {
    entry.SetDeleted(true);
    try {
        entry.Save();
        return nullptr;
    } catch (...) {
        entry.SetDeleted(false);
        return std::current_exception();
    }
}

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
