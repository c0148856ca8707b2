#include "ui/services/open_saved_file.h"

#include <filesystem>
#include <system_error>

#include "ui/services/message_service.h"
#include "ui/services/prompt_service.h"

namespace kelto::ui {

std::string NoViewerText(const std::string& path, TOpened what)
{
    if (what == TOpened::Folder)
        return "No program is set to open folders on this computer, so the folder was not opened.\r\n"
               "It is:\r\n" + path + "\r\nInstall a file manager, or open the folder from one.";
    std::string kind = std::filesystem::path(path).extension().string();
    if (!kind.empty())
        kind.erase(0, 1);
    for (char& c : kind)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    const std::string files = kind.empty() ? std::string("such files") : kind + " files";
    return "No program is set to open " + files + " on this computer, so the file was not opened.\r\n" +
           (what == TOpened::SavedFile ? "It is saved as:\r\n" : "It is:\r\n") + path + "\r\nInstall a program for " +
           files + ", or open the file from its folder.";
}

void OpenWithDesktop(const std::string& path, TOpened what)
{
    TMessage box;
    box.Kind = TMsgKind::Information;
    box.Beep = TBeep::Information;
    std::error_code ec;
    if (what == TOpened::File && !std::filesystem::exists(path, ec)) {
        // No program could open it: the box must not blame the desktop.
        box.Text = "The file " + path + " is missing.\r\nInstall the program again to restore it.";
        ShowMessage(box);
        return;
    }
    if (Desktop().OpenPath(path))
        return;
    box.Text = NoViewerText(path, what);
    ShowMessage(box);
}

} // namespace kelto::ui
