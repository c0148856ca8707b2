#include "domain/persistence/store_or_reload.h"

#include "domain/persistence/busy_wait.h"

namespace kelto {

namespace {

void RunUnit(TIOMgr& mgr, const std::function<void()>& work, TStoreUnit unit) {
    if (unit == TStoreUnit::OwnTransactions) {
        work();
        return;
    }
    TTransaction transaction(mgr);
    if (unit == TStoreUnit::AllOrNothing) {
        work();
    } else {
        try {
            work();
        } catch (...) {
            try {
                transaction.Commit();
            } catch (...) {
                // The run's own failure is the one to report.
            }
            throw;
        }
    }
    transaction.Commit();
}

} // namespace

void StoreOrReload(TIOMgr& mgr, const std::function<void()>& work, const std::function<void()>& reload,
                   TStoreUnit unit) {
    const TBusyAction action;
    try {
        RunUnit(mgr, work, unit);
    } catch (...) {
        if (!TTransaction::Open(mgr)) {
            try {
                reload();
            } catch (...) {
                // The store's own failure is the one to report.
            }
        }
        throw;
    }
}

} // namespace kelto
