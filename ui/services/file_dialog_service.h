#pragma once
// File and folder choosers behind a replaceable service.

#include <optional>
#include <string>

namespace kelto::ui {

struct TOpenFileRequest {
    std::string Title;
    // Qt filter text: "Kelto Files (*.klt);;Vorn Files (*.vorn)".
    std::string Filters;
    std::string Folder;
    std::string FileName;
};

struct TSaveFileRequest {
    std::string Title;
    std::string Filters;
    std::string Folder;
    std::string FileName;
    // Appended when the chosen name has none ("klt").
    std::string DefaultSuffix;
    // Asks before an existing file is replaced.
    bool PromptOverwrite = true;
};

class IFileDialogService {
public:
    virtual ~IFileDialogService() = default;
    // The chosen file, or nothing when cancelled.
    virtual std::optional<std::string> OpenFile(const TOpenFileRequest& request) = 0;
    virtual std::optional<std::string> SaveFile(const TSaveFileRequest& request) = 0;
    virtual std::optional<std::string> ChooseFolder(const std::string& title, const std::string& folder) = 0;
};

IFileDialogService& FileDialogs();
IFileDialogService* SetFileDialogService(IFileDialogService* service);

} // namespace kelto::ui
