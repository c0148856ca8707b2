#pragma once
// The buttons the catalogue maintenance dialogs share. None takes Enter for
// its own but Save, so that Enter saves the entry being edited.

#include <QDialog>
#include <QPushButton>

namespace kelto::ui {

inline QPushButton* MaintButton(QWidget* parent, const char* text, const char* name) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// New, Save, Cancel and Delete, made in that order (their tab order).
inline void MakeEditButtons(QWidget* parent, QPushButton*& newButton, QPushButton*& save, QPushButton*& cancel,
                            QPushButton*& remove) {
    newButton = MaintButton(parent, "New", "NewButton");
    save = MaintButton(parent, "Save", "SaveButton");
    cancel = MaintButton(parent, "Cancel", "CancelButton");
    save->setDefault(true);
    remove = MaintButton(parent, "Delete", "DeleteButton");
}

// Esc does what Cancel does while an entry is being edited, and closes the
// dialog while browsing.
inline void CancelOrClose(QDialog& dialog, QPushButton* cancel) {
    if (cancel->isEnabled())
        cancel->click();
    else
        dialog.QDialog::reject();
}

} // namespace kelto::ui
