/*
 * Turns a dialog's editing state into the buttons it enables; only Browse looks at the list and
 * its selection.
 */
#include "ui/logic/catalogue/catalogue_machine.h"

namespace kelto::ui {

TCatalogueButtons CatalogueButtons(TEditState state, TCatalogueMember member, const TCatalogueView& view,
                                   bool panelBefore) {
    switch (state) {
    case TEditState::New: return {false, true, true, false, true};
    // Editing leaves the panel as the last Enter set it, passed in as panelBefore.
    case TEditState::Edited: return {false, true, true, false, panelBefore};
    case TEditState::Browse: break;
    }
    bool editable = !view.ListEmpty;
    if (member == TCatalogueMember::ReadOnlyRows) editable = editable && view.HasSelection && !view.SelectedReadOnly;
    return {true, false, false, editable, editable};
}

} // namespace kelto::ui
