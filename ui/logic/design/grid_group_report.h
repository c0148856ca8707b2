#pragma once
// The text of "View Groups": one line per grid-group row, by letter with
// the description for groups the user assigned, or by letter, layer and
// length for groups found automatically.

#include <string>
#include <vector>

#include "domain/project/wall.h"

namespace kelto::ui {

inline constexpr const char* kNoGridGroupsText = "There are no Grid Groups defined";

class TGridGroupReport {
public:
    // Lengths in display units with the user's separators.
    static std::string Text(const std::vector<TGridGroupItem>& items, bool autoGroup);
};

} // namespace kelto::ui
