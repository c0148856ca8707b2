#pragma once
// Once a stored input of a wall changes, the panel results judged on the
// old value no longer hold: the panels lose them and go back to pending.
// Every page's edit of a panel's geometry, embedment, height, loads, soils,
// unit, reinforcement or standard ends here, so no path can keep a status
// that no longer belongs to its inputs. An edit that fails to store leaves
// memory as the database holds it, so the screen never shows a status or a
// value that is not stored; where the database could not even be read
// (another program holds it), the edit stays on screen to be stored later,
// and the panels it makes stale stay pending with it, to be stored pending
// in the same transaction as the edit, whatever stores it.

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

// Runs store, the store of an edit of the wall's inputs (its row, unit,
// soils, criteria, reinforcements or stations) that clears the panels
// affected accepts (every panel when none is given). Should it fail and
// leave the edit on screen unstored, those panels are kept pending with it.
void StoreStalingEdit(TWall& wall, const std::function<void()>& store,
                      const std::function<bool(const TWallPanel&)>& affected = {});

// A panel whose verdict a failed store leaves on screen although the values
// it was judged on are not those shown: it loses its results and is kept
// pending, and whatever stores the values kept on screen next (the next
// change, a retry, the close) stores it pending in the same transaction. A
// panel pending without results, or never stored, is left as it is.
void KeepPending(TWallPanel& panel);

} // namespace kelto::ui
