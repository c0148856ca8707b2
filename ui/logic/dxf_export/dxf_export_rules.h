#pragma once
// The decisions of the DXF export dialog, free of widgets: the scale lists,
// the default text size and the checks before the files are written.

#include <string>
#include <vector>

#include "domain/support/srw_const.h"

namespace kelto::ui {

// The drawing scales offered for the project's unit system.
std::vector<std::string> DxfScaleItems(bool imperial);
// The text print size shown: inches in imperial projects, millimetres else.
std::string DefaultDxfTextSize(bool imperial);

// Said when the chosen wall has nothing to draw yet (also by the slope
// file exports).
inline constexpr const char* kWallWithoutPanelsText =
    "The wall has no panels.\r\nGenerate its panels on the Panels page, then export it.";

// The refusal text, or "" when the export may go: no wall, a wall without
// panels, sections asked without a panel, a folder that is empty or no
// existing directory.
std::string DxfExportRefusal(bool hasWall, bool hasPanels, bool sections, bool anyPanel, const std::string& folder);

// Selected list rows as a panel selection; rows above 255 are left out.
TPanelSelection DxfPanelSelection(const std::vector<int>& rows);

} // namespace kelto::ui
