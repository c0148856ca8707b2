#pragma once
// The decisions of the GSlope and ReSSA export dialog, free of widgets: its
// texts for each file, the proposed file name and the checks before a file
// is written.

#include <string>

namespace kelto {
class TProject;
class TWallPanel;
} // namespace kelto

namespace kelto::ui {

struct TSlopeExportKind {
    bool IsRessa = false;
    std::string Caption;
    std::string Extension; // without the dot
    std::string SaveTitle;
    std::string Filter; // Qt's form
    std::string NoPanelText;
};

const TSlopeExportKind& GSlopeExportKind();
const TSlopeExportKind& RessaExportKind();

// ReSSA reads at most this many reinforcement products per file.
inline constexpr int kRessaMaxTypes = 5;

// A wall title as one file-name component: "\ / : * ? " < > |" and control
// characters become "_"; a title that is empty or only dots becomes "_".
std::string SafeFileNameComponent(const std::string& title);

// The folder the dialog starts in: the project's folder, else its default
// folder.
std::string StartFolder(const TProject& project);

// "<folder>/<title>_Panel<n>.<ext>", the title made safe.
std::string ProposedFileName(const std::string& folder, const std::string& title, int panelNumber,
                             const std::string& extension);

// The folder part of a file name ("" when it has none).
std::string FolderOf(const std::string& path);
// The file-name part of a path.
std::string FileNameOf(const std::string& path);

// The refusal text for exporting this panel to path, or "" when it may go:
// no panel, a folder that is empty or not an existing directory, and for
// ReSSA more than kRessaMaxTypes distinct products among the layers.
std::string ExportRefusal(const TSlopeExportKind& kind, const TWallPanel* panel, const std::string& path);

} // namespace kelto::ui
