#pragma once
// Once a stored input of a wall changes, the panel results judged on the
// old value no longer hold: the panels lose them and go back to pending.
// Every page's edit of a panel's geometry, embedment, height, loads, soils,
// unit, reinforcement or standard ends here, so no path can keep a status
// that no longer belongs to its inputs. An edit that fails to store leaves
// memory as the database holds it, so the screen never shows a status or a
// value that is not stored.

#include <functional>

namespace kelto {
class TProject;
class TWall;
class TWallPanel;
} // namespace kelto

namespace kelto::ui {

// Clears both result lists of panel, marks it pending and stores the row
// with the edit it holds, in one transaction.
void ClearStaleResults(TWallPanel& panel);

// Clears the analysis and stability results of every panel of wall that
// affected accepts (every panel when none is given) and stores the panel
// pending, all in one transaction. A row that did not change is not written.
void ClearStaleResults(TWall& wall, const std::function<bool(const TWallPanel&)>& affected = {});

// Every panel of every wall of the project's active revision, the panels
// loaded first where a wall holds none, in one transaction.
void ClearStaleResults(TProject& project);

// An edit of the wall's own inputs: the wall row and the stale panels are
// stored in one transaction.
void StoreWallEdit(TWall& wall, const std::function<bool(const TWallPanel&)>& affected = {});

} // namespace kelto::ui
