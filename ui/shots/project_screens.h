#pragma once
// The splash, the main window, the project page and its dialogs, and the wall
// editor's tabs.

#include <vector>

#include "ui/shots/shot_support.h"

namespace kelto::shots {

void AddProjectScreens(std::vector<TScreen>& screens);

} // namespace kelto::shots
