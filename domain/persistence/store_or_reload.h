#pragma once
// The one way a store fails: whatever the store left ahead of the database
// reads back, so that the screen shows what is stored, and the failure
// passes on for the page's box. A store and its read back are one action:
// they wait for another program at most once between them.

#include <functional>

#include "domain/persistence/lm_io_mgr.h"

namespace kelto {

// How the work of a store meets its transactions.
enum class TStoreUnit {
    // One transaction round all of it: nothing is stored unless all is.
    AllOrNothing,
    // One transaction that keeps what is done (a run over the panels):
    // should work fail, what it stored so far is committed all the same.
    KeepDone,
    // Work opens the transactions it needs itself (a command of several
    // stores).
    OwnTransactions,
};

// Runs work as unit says. Should it fail, any failure, a refusal of the
// input (TKeltoWarning) among them, reload reads back what did not reach
// the database once no transaction of mgr is left open to settle it (inside
// an enclosing one the failure passes on alone, for the enclosing level);
// reload's own failure is not reported over the store's.
void StoreOrReload(TIOMgr& mgr, const std::function<void()>& work, const std::function<void()>& reload,
                   TStoreUnit unit = TStoreUnit::AllOrNothing);

// The same for work on one object tree (a project, a revision, a wall, a
// panel, the global data): the read back is the root's own ReloadUnstored.
template <class TRoot>
requires requires(TRoot& root) { root.ReloadUnstored(); }
void StoreOrReload(TIOMgr& mgr, const std::function<void()>& work, TRoot& root,
                   TStoreUnit unit = TStoreUnit::AllOrNothing) {
    StoreOrReload(
        mgr, work, [&root] { root.ReloadUnstored(); }, unit);
}

} // namespace kelto
