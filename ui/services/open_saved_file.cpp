#include "ui/services/open_saved_file.h"

#include <filesystem>

#include "ui/services/message_service.h"
#include "ui/services/prompt_service.h"

namespace kelto::ui {

std::string NoViewerText(const std::string& path)
{
    std::string kind = std::filesystem::path(path).extension().string();
    if (!kind.empty())
        kind.erase(0, 1);
    for (char& c : kind)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    const std::string files = kind.empty() ? std::string("such files") : kind + " files";
    return "No program is set to open " + files + " on this computer, so the file was not opened.\r\n"
           "It is saved as:\r\n" + path + "\r\nInstall a program for " + files + ", or open the file from its folder.";
}

void OpenSavedFile(const std::string& path)
{
    if (Desktop().OpenPath(path))
        return;
    TMessage box;
    box.Kind = TMsgKind::Information;
    box.Text = NoViewerText(path);
    box.Beep = TBeep::Information;
    ShowMessage(box);
}

} // namespace kelto::ui
