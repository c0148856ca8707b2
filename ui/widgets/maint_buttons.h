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

struct TEditButtons {
    QPushButton* New = nullptr;
    QPushButton* Save = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* Delete = nullptr;
};

// New, Save, Cancel and Delete, made in that order (their tab order).
inline TEditButtons MakeEditButtons(QWidget* parent) {
    TEditButtons b;
    b.New = MaintButton(parent, "New", "NewButton");
    b.Save = MaintButton(parent, "Save", "SaveButton");
    b.Cancel = MaintButton(parent, "Cancel", "CancelButton");
    b.Save->setDefault(true);
    b.Delete = MaintButton(parent, "Delete", "DeleteButton");
    return b;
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
