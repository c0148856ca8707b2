#pragma once
// Opening a file the program has just written with the desktop's program
// for its kind, and saying so when the desktop has none.

#include <string>
#include <vector>

namespace kelto::ui {

// The box's text when no program opens path: the kind of file, where it
// was saved, and what to do.
std::string NoViewerText(const std::string& path);
// The same for several files of one export, each path on its line.
std::string NoViewerText(const std::vector<std::string>& paths);

// Opens path through the desktop service; when that fails, an information
// box with NoViewerText. The file itself is left as it is.
void OpenSavedFile(const std::string& path);

// Opens each of paths, written by one export; one box names all the files
// no program opened.
void OpenSavedFiles(const std::vector<std::string>& paths);

} // namespace kelto::ui
