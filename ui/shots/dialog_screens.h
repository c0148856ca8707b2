#pragma once
// The catalogue, options and analysis dialogs.

#include <vector>

#include "ui/shots/shot_support.h"

namespace kelto::shots {

void AddDialogScreens(std::vector<TScreen>& screens);

} // namespace kelto::shots
