#pragma once
// Names the main window and the project page check or build: wall names,
// the proposed project-file names and the project folder test.

#include <string>
#include <string_view>

#include "domain/support/date_time.h"

namespace kelto::ui {

// A character that may stand in a file name and in a path: none of
// " * / : < > ? \ | and no control character.
bool ValidNameChar(char c);
// Not empty and every character valid.
bool ValidWallName(std::string_view name);
// The warning for a rejected wall name.
std::string InvalidWallNameText();

// "<client>_<name>_Rev<n>_<yyyymmddhhMM>.klt", the parts made safe for a path.
std::string SaveAsFileName(const std::string& client, const std::string& name, int revision, TDateTime modified);
// "<client>_<name>_Rev<n>.klt", the parts made safe for a path.
std::string BackupFileName(const std::string& client, const std::string& name, int revision);

// A folder exists only when its text is not empty and names a directory.
bool FolderExists(const std::string& folder);

} // namespace kelto::ui

namespace kelto::ui {

// The save dialog's filter for project files.
inline constexpr const char* kProjectSaveFilter = "Kelto Files (*.klt)";
// The open dialog's filters: project files, the three edition types by
// their patterns, and Vorn files.
inline constexpr const char* kProjectOpenFilters =
    "Kelto Files (*.klt);;*.klr (*.klr);;*.kll (*.kll);;*.klq (*.klq);;Vorn Files (*.vorn)";

} // namespace kelto::ui
