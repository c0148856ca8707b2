#include "ui/widgets/fixed_dialog.h"

#include <QDialog>
#include <QLayout>

namespace kelto::ui {

void MakeFixedDialog(QDialog& dialog, bool closeButton) {
    // Without the customise hint the window manager decorates as it likes.
    Qt::WindowFlags flags =
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    if (closeButton) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    dialog.setWindowFlags(flags);
    if (dialog.layout()) dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace kelto::ui
