/*
 * Supplies the export dialog's texts and checks for GSlope and ReSSA files. Two static kinds hold
 * each format's captions and refusal. ProposedFileName builds the default path from StartFolder,
 * the cleaned title and the panel number. FolderOf and FileNameOf split a path only at '/'.
 * ExportRefusal checks the panel, the folder and, for ReSSA, the number of distinct products.
 */
#include "ui/logic/slope_export/slope_export_rules.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "domain/project/layer.h"
#include "domain/project/project.h"
#include "domain/project/wall_panel.h"
#include "domain/support/path_names.h"

namespace kelto::ui {

const TSlopeExportKind& GSlopeExportKind() {
    // The GSlope list allows one panel, but its refusal has always said
    // "one or more".
    static const TSlopeExportKind kind{
        false, "GSlope Export", "gsl", "Save GSlope file", "GSlope Files (*.gsl)", "Please select one or more panels"};
    return kind;
}

const TSlopeExportKind& RessaExportKind() {
    static const TSlopeExportKind kind{
        true, "ReSSA Export", "rsa", "Save ReSSA file", "ReSSA files (*.rsa)", "Please select a panel"};
    return kind;
}

std::string SafeFileNameComponent(const std::string& title) {
    // An empty or dots-only title would name no file, or climb a folder.
    std::string safe = SafePathPart(title);
    // "_" replaces a part that UsableFolderPart rejects.
    return UsableFolderPart(safe) ? safe : std::string("_");
}

std::string StartFolder(const TProject& project) {
    return project.Folder().empty() ? project.DefaultFolderPath() : project.Folder();
}

std::string ProposedFileName(const std::string& folder, const std::string& title, int panelNumber,
                             const std::string& extension) {
    std::string name = SafeFileNameComponent(title) + "_Panel" + std::to_string(panelNumber) + "." + extension;
    if (folder.empty()) return name;
    // Example: folder "C:/walls", title "North", panel 3, extension "gsl" gives
    // "C:/walls/North_Panel3.gsl". Folder "/" gives "/North_Panel3.gsl", with no doubled slash.
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    // "/a.gsl" gives "/", "a.gsl" gives "", and "x/y/a.gsl" gives "x/y". A backslash is not
    // treated as a separator.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExportRefusal(const TSlopeExportKind& kind, const TWallPanel* panel, const std::string& path) {
    if (!panel) return kind.NoPanelText;
    const std::string folder = FolderOf(path);
    std::error_code ec;
    // The error_code overload makes a failed query count as no folder instead of throwing.
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return "Please select a valid folder";
    if (kind.IsRessa) {
        std::vector<const TWallReinforcement*> types;
        // Products are told apart by pointer, and layers without one are skipped. Example:
        // products A, B, A, C, D, E, F make six distinct ones, which is more than 5, so the export
        // is refused.
        for (const auto& layer : panel->Layers())
            if (layer->WallReinforcement() &&
                std::find(types.begin(), types.end(), layer->WallReinforcement()) == types.end())
                types.push_back(layer->WallReinforcement());
        if (static_cast<int>(types.size()) > kRessaMaxTypes)
            return "This panel has more than 5 reinforcement types. ReSSA can accept only 5";
    }
    return {};
}

} // namespace kelto::ui
