#pragma once
// A dialog of fixed size: it takes its layout's size and offers the window
// manager no minimise or maximise button.

class QDialog;

namespace kelto::ui {

// Call once the dialog's layout is built.
void MakeFixedDialog(QDialog& dialog, bool closeButton = true);

} // namespace kelto::ui
