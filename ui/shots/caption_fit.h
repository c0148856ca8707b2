#pragma once
// Finds captions a screen cuts: a label, button, group title, list header,
// list cell, drop-down list or edit whose text needs more width than its
// widget has and that carries no tooltip to show it whole. Wrapped text
// counts by its longest word; a text already ending in an ellipsis is cut.

#include <string>
#include <vector>

class QWidget;

namespace kelto::ui {

struct TCutCaption {
    std::string Widget; // object name, else class name, with its window's title
    std::string Text;
    int Needed = 0;
    int Available = 0;
};

// Every cut caption among the visible widgets of root's window and of
// root itself when it is a window of its own.
std::vector<TCutCaption> CutCaptions(QWidget* root);

std::string Describe(const TCutCaption& cut);

} // namespace kelto::ui
