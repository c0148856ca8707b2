#pragma once
// Pictures that ship beside the program.

#include <QPixmap>

#include <string>

namespace kelto::ui {

// ProgramFolder() + "/" + relativePath.
std::string ProgramFile(const std::string& relativePath);

// Loads a picture beside the program; raises "Cannot open file "<path>""
// when it is missing or unreadable (Qt's loaders only return null).
QPixmap LoadProgramPicture(const std::string& relativePath);

} // namespace kelto::ui
