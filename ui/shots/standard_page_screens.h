#pragma once
// The wall pages that differ by standard.

#include <vector>

#include "ui/shots/shot_support.h"

namespace kelto::shots {

void AddStandardPageScreens(std::vector<TScreen>& screens);

} // namespace kelto::shots
