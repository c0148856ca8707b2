/*
 * Holds the widget-free rules of the DXF export dialog: the scales and default text size for each
 * unit system, the refusal checks run before writing, and the mapping of selected rows to a panel
 * selection.
 */
#include "ui/logic/dxf_export/dxf_export_rules.h"

#include <filesystem>
#include <system_error>

namespace kelto::ui {

std::vector<std::string> DxfScaleItems(bool imperial) {
    if (imperial)
        return {"1\":1\"",  "3\":1'", "1.5\":1'",  "1\":1'",   "3/4\":1'",  "1/2\":1'", "3/8\":1'",
                "1/4\":1'", "1\":5'", "3/16\":1'", "1/8\":1'", "1/16\":1'", "1/32\":1'"};
    return {"1:1m", "1:5m", "1:10m", "1:20m", "1:50m", "1:100m", "1:200m", "1:500m"};
}

std::string DefaultDxfTextSize(bool imperial) { return imperial ? "0.07" : "2.0"; }

std::string DxfExportRefusal(bool hasWall, bool hasPanels, bool sections, bool anyPanel, const std::string& folder) {
    // The checks run in a fixed order and the first one that fails is returned, so a missing wall
    // is reported before a bad folder.
    if (!hasWall) return "Please select a wall";
    // The writer draws nothing for such a wall, and silence would read as
    // success.
    if (!hasPanels) return kWallWithoutPanelsText;
    if (sections && !anyPanel) return "Please select one or more panels";
    // An empty path would mean the current directory.
    std::error_code ec;
    // The error_code overload keeps is_directory from throwing; a query that fails counts as no
    // directory.
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return "Please select a valid folder";
    return {};
}

TPanelSelection DxfPanelSelection(const std::vector<int>& rows) {
    TPanelSelection selection;
    // Rows below 0, or at or past the selection's size, are skipped without a word.
    for (int row : rows)
        if (row >= 0 && row < static_cast<int>(selection.size())) selection.set(static_cast<std::size_t>(row));
    return selection;
}

} // namespace kelto::ui
