/*
 * Keeps one program-wide list of preview paths in a function-local static and deletes those files
 * in a single pass, ignoring any removal errors.
 */
#include "ui/logic/report_options/preview_files.h"

#include <filesystem>
#include <system_error>

namespace kelto::ui {

namespace {

std::vector<std::string>& Kept() {
    static std::vector<std::string> kept;
    return kept;
}

} // namespace

void KeepPreviewFile(const std::string& path) { Kept().push_back(path); }

std::vector<std::string> PreviewFiles() { return Kept(); }

void RemovePreviewFiles() {
    for (const std::string& path : Kept()) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    Kept().clear();
}

} // namespace kelto::ui
