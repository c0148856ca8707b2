/*
 * Builds paths under the program folder and loads the pictures kept there.
 */
#include "ui/support/pictures.h"

#include <stdexcept>

#include "domain/logging/user_folders.h"

namespace kelto::ui {

std::string ProgramFile(const std::string& relativePath) { return ProgramFolder() + "/" + relativePath; }

QPixmap LoadProgramPicture(const std::string& relativePath) {
    const std::string path = ProgramFile(relativePath);
    QPixmap picture;
    // The thrown message carries the full path, so the report shows which file beside the program
    // failed.
    if (!picture.load(QString::fromStdString(path))) throw std::runtime_error("Cannot open file \"" + path + "\"");
    return picture;
}

} // namespace kelto::ui
