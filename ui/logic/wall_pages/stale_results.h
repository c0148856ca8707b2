#pragma once
// Once a stored input of a wall changes, the panel results judged on the
// old value no longer hold: the panels lose them and go back to pending.

#include <functional>

namespace kelto {
class TWall;
class TWallPanel;
} // namespace kelto

namespace kelto::ui {

// Clears the analysis and stability results of every panel of wall that
// affected accepts (every panel when none is given) and stores the panel
// pending. A panel already pending without results is left as it is.
void ClearStaleResults(TWall& wall, const std::function<bool(const TWallPanel&)>& affected = {});

} // namespace kelto::ui
