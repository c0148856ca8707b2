/*
 * Asks for a .bdf path through the file dialog service, imports it with the hourglass showing,
 * then reports success; a cancelled dialog returns before anything is imported.
 */
#include "ui/dialogs/bdf_import/bdf_import_action.h"

#include "exchange/xml/bdf_import.h"
#include "ui/support/hourglass.h"
#include "ui/logic/message.h"
#include "ui/services/file_dialog_service.h"
#include "ui/services/message_service.h"

namespace kelto::ui {

void ExecuteBDFImport() {
    TOpenFileRequest request;
    request.Title = "Import Block Definition File";
    request.Filters = "Block Definition Files (*.bdf)";
    const std::optional<std::string> path = FileDialogs().OpenFile(request);
    if (!path) return;
    {
        // The hourglass lives only for the import, so it is gone before the message box appears.
        THourglass hourglass;
        TBDFImport().Import(*path);
    }
    TMessage done;
    done.Kind = TMsgKind::Information;
    done.Beep = TBeep::Information;
    done.Text = "Import Successfully completed";
    ShowMessage(done);
}

} // namespace kelto::ui
