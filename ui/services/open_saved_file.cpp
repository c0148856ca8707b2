/*
 * Opens files and folders through the desktop service. When that fails, it shows an information
 * box naming the kind of file that has no program and where the file is. FilesOfKind turns the
 * extension into an upper-case label, and NoViewerText builds the text for one path or a list.
 * OpenWithDesktop and OpenSavedFiles try the desktop first and fall back to the box.
 */
#include "ui/services/open_saved_file.h"

#include <filesystem>
#include <system_error>

#include "ui/services/message_service.h"
#include "ui/services/prompt_service.h"

namespace kelto::ui {

namespace {

// "DXF files" from the path's extension; "such files" without one.
std::string FilesOfKind(const std::string& path) {
    // For example, "plan.dxf" gives ".dxf"; the dot is erased next and a-z upper-cased, giving
    // "DXF files". Letters outside ASCII a-z are left as they are.
    std::string kind = std::filesystem::path(path).extension().string();
    if (!kind.empty()) kind.erase(0, 1);
    for (char& c : kind)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return kind.empty() ? std::string("such files") : kind + " files";
}

void ShowNoViewer(const std::string& text) {
    TMessage box;
    box.Kind = TMsgKind::Information;
    box.Text = text;
    box.Beep = TBeep::Information;
    ShowMessage(box);
}

} // namespace

std::string NoViewerText(const std::string& path, TOpened what) {
    if (what == TOpened::Folder)
        return "No program is set to open folders on this computer, so the folder was not opened.\r\n"
               "It is:\r\n" +
               path + "\r\nInstall a file manager, or open the folder from one.";
    const std::string files = FilesOfKind(path);
    return "No program is set to open " + files + " on this computer, so the file was not opened.\r\n" +
           (what == TOpened::SavedFile ? "It is saved as:\r\n" : "It is:\r\n") + path + "\r\nInstall a program for " +
           files + ", or open the file from its folder.";
}

std::string NoViewerText(const std::vector<std::string>& paths) {
    // One path reuses the single-file wording. An empty list still builds the several-files text,
    // with "such files" and no paths listed.
    if (paths.size() == 1) return NoViewerText(paths.front());
    const std::string files = FilesOfKind(paths.empty() ? std::string() : paths.front());
    std::string text = "No program is set to open " + files +
                       " on this computer, so the files were not opened.\r\n"
                       "They are saved as:\r\n";
    for (const std::string& path : paths) text += path + "\r\n";
    return text + "Install a program for " + files + ", or open the files from their folder.";
}

void OpenWithDesktop(const std::string& path, TOpened what) {
    std::error_code ec;
    // Only files that ship with the program are checked for existence. With the error_code
    // overload, a filesystem error returns false instead of throwing, so it is reported as
    // missing.
    if (what == TOpened::File && !std::filesystem::exists(path, ec)) {
        // No program could open it: the box must not blame the desktop.
        ShowNoViewer("The file " + path + " is missing.\r\nInstall the program again to restore it.");
        return;
    }
    if (!Desktop().OpenPath(path)) ShowNoViewer(NoViewerText(path, what));
}

// Every path is tried before any box appears, so several failures produce one combined box rather
// than one box per file.
void OpenSavedFiles(const std::vector<std::string>& paths) {
    std::vector<std::string> unopened;
    for (const std::string& path : paths)
        if (!Desktop().OpenPath(path)) unopened.push_back(path);
    if (!unopened.empty()) ShowNoViewer(NoViewerText(unopened));
}

} // namespace kelto::ui
