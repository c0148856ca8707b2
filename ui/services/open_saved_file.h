#pragma once
// Opening a file or folder with the desktop's program for it, and saying so
// when the desktop has none.

#include <string>

namespace kelto::ui {

// What is opened: a file the program has just written, a file that ships
// beside the program (the help), or a folder.
enum class TOpened { SavedFile, File, Folder };

// The box's text when no program opens path: the kind of file (or the
// folder), where it is, and what to do.
std::string NoViewerText(const std::string& path, TOpened what = TOpened::SavedFile);

// Opens path through the desktop service; when that fails, an information
// box with NoViewerText (for a file that is not there, a box that says so).
// What is opened is left as it is.
void OpenWithDesktop(const std::string& path, TOpened what);
inline void OpenSavedFile(const std::string& path) { OpenWithDesktop(path, TOpened::SavedFile); }

} // namespace kelto::ui
