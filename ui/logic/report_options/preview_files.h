#pragma once
// Report previews are files of the program's own in the temporary folder.
// The viewer that shows one opens it after the preview is written and may
// keep it open as long as it likes, so a preview cannot go when its dialog
// closes: the program removes its previews as it ends.

#include <string>
#include <vector>

namespace kelto::ui {

// Keeps path for removal when the program ends.
void KeepPreviewFile(const std::string& path);
// The previews kept so far, oldest first.
std::vector<std::string> PreviewFiles();
// Removes every kept preview and forgets them; one already gone, or one
// that cannot be removed, is passed over.
void RemovePreviewFiles();

} // namespace kelto::ui
