#pragma once
// The decisions of the report options dialog, free of widgets: where the
// report goes, which sections a set of check boxes asks for, and the checks
// before a report is written.

#include <array>
#include <string>

#include "report/sections/report_options.h"

namespace kelto::ui {

// The check boxes in option order: checks[o] is the box of option o.
using TReportChecks = std::array<bool, report::ReportOptionCount>;

// The "Panel Results" options a panel must be chosen for; unchecked when
// the last panel is unchecked ("Factors of Safety Summary" is not one).
bool NeedsPanels(report::TReportOption o);

// The options of the checked boxes; those needing panels only while a
// panel is checked.
report::TReportOptions CollectReportOptions(const TReportChecks& checks, bool anyPanel);

// The output folder: the project's folder, else its default folder, else
// documentsFolder; blanks trimmed. Never the filesystem root.
std::string ReportFolder(const std::string& projectFolder, const std::string& defaultFolder,
                         const std::string& documentsFolder);

// The wall title as one file name: "/", "\" and control characters become
// "_"; an empty name, "." or ".." becomes "Report".
std::string ReportFileName(const std::string& title);

// "<folder>/<file name>.pdf".
std::string ReportPath(const std::string& folder, const std::string& title);

// Why the report cannot be written, or "" when it can.
std::string SaveReportRefusal(const std::string& path, bool anyPanel, bool panelSummary);

inline constexpr const char* FoSSummaryNotice =
    "This option requires all panels to be analyzed\r\nwhich may take some time.";

} // namespace kelto::ui
