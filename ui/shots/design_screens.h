#pragma once
// The design page under each standard and facing, the stations and the
// exports and report reached from them.

#include <vector>

#include "ui/shots/shot_support.h"

namespace kelto::shots {

void AddDesignScreens(std::vector<TScreen>& screens);

} // namespace kelto::shots
