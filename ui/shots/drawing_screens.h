#pragma once
// The drawings, and the panels and loadings pages that show them.

#include <vector>

#include "ui/shots/shot_support.h"

namespace kelto::shots {

void AddDrawingScreens(std::vector<TScreen>& screens);

} // namespace kelto::shots
