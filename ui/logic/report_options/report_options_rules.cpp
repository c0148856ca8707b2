/*
 * Holds the report dialog's rules: which checked options remain when no panel is chosen, which
 * folder and file name a report gets, and what stops a save.
 */
#include "ui/logic/report_options/report_options_rules.h"

namespace kelto::ui {

namespace {
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}
} // namespace

// Options from rsCrossDetail through rsSeismicICS, both ends included, need panels.
bool NeedsPanels(report::TReportOption o) { return o >= report::rsCrossDetail && o <= report::rsSeismicICS; }

report::TReportOptions CollectReportOptions(const TReportChecks& checks, bool anyPanel) {
    report::TReportOptions options;
    for (int i = 0; i < report::ReportOptionCount; ++i) {
        const auto o = static_cast<report::TReportOption>(i);
        if (checks[static_cast<std::size_t>(i)] && (anyPanel || !NeedsPanels(o))) options.Include(o);
    }
    return options;
}

std::string ReportFolder(const std::string& projectFolder, const std::string& defaultFolder,
                         const std::string& documentsFolder) {
    // The first folder that is non-empty after trimming and dropping trailing slashes wins, e.g. "
    // /home/a//  " gives "/home/a"; "/" alone is skipped, and if all three fail the documents
    // folder is returned as given.
    for (const std::string* f : {&projectFolder, &defaultFolder, &documentsFolder}) {
        std::string folder = Trim(*f);
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        if (!folder.empty() && folder != "/") return folder;
    }
    return documentsFolder;
}

std::string ReportFileName(const std::string& title) {
    std::string name = title;
    // Slashes, backslashes and control characters become '_', e.g. "A/B" gives "A_B"; an empty
    // name, "." or ".." becomes "Report".
    for (char& c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '_';
    if (name.empty() || name == "." || name == "..") return "Report";
    return name;
}

std::string ReportPath(const std::string& folder, const std::string& title) {
    return folder + "/" + ReportFileName(title) + ".pdf";
}

std::string SaveReportRefusal(const std::string& path, bool anyPanel, bool panelSummary) {
    if (Trim(path).empty()) return "Please select a path to save the PDF report";
    if (!anyPanel && panelSummary) return "Please select one or more Panels";
    return {};
}

} // namespace kelto::ui
