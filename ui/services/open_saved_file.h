#pragma once
// Opening a file or folder with the desktop's program for it, and saying so
// when the desktop has none.

#include <string>
#include <vector>

namespace kelto::ui {

// What is opened: a file the program has just written, a file that ships
// beside the program (the help), or a folder.
enum class TOpened { SavedFile, File, Folder };

// The box's text when no program opens path: the kind of file (or the
// folder), where it is, and what to do.
std::string NoViewerText(const std::string& path, TOpened what = TOpened::SavedFile);
// The same for several files of one export, each path on its line.
std::string NoViewerText(const std::vector<std::string>& paths);

// Opens path through the desktop service; when that fails, an information
// box with NoViewerText (for a file that is not there, a box that says so).
// What is opened is left as it is.
void OpenWithDesktop(const std::string& path, TOpened what);
inline void OpenSavedFile(const std::string& path) { OpenWithDesktop(path, TOpened::SavedFile); }

// Opens each of paths, written by one export; one box names all the files
// no program opened.
void OpenSavedFiles(const std::vector<std::string>& paths);

} // namespace kelto::ui
