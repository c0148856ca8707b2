#pragma once
// The values a failed store could neither write nor read back (another
// program holds the database): the screen keeps them, and the next store of
// their manager, or the close of the project, writes them. They are kept by
// table and OID with a copy of the values, so that a re-read of their list
// or the end of the object that showed them loses nothing: the object that
// loads the row next takes them over.

#include <cstddef>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "domain/persistence/lm_io_mgr.h"

namespace kelto::kept {

// Keeps obj's values for mgr until they are written or read back.
void Keep(const TIOMgr* mgr, TLmDomain& obj);
// True while mgr keeps obj's row (any row of mgr when obj is null).
bool Holds(const TIOMgr* mgr, const TLmDomain* obj);
// Drops what mgr keeps of obj's row (every row when obj is null; every
// manager's when mgr is null too).
void Drop(const TIOMgr* mgr, const TLmDomain* obj);
// obj ends: its values stay kept, with no object to show them.
void Release(const TLmDomain& obj) noexcept;
// obj was loaded from its row by mgr: should mgr keep values for that row,
// obj takes them, marked changed, and shows them from now on.
void TakeOver(const TIOMgr* mgr, TLmDomain& obj);

// One row mgr keeps, to write: the object that shows its values, or one
// made from the kept values when none does.
struct TKeptRow {
    const TTableDef* Table = nullptr;
    std::string OID;
    TLmDomain* Shown = nullptr;
    std::unique_ptr<TLmDomain> Copy;
    TLmDomain& Row() const { return Shown ? *Shown : *Copy; }
};
std::vector<TKeptRow> Rows(const TIOMgr* mgr);
// The rows were committed: mgr keeps them no more.
void Stored(const TIOMgr* mgr, const std::vector<std::pair<const TTableDef*, std::string>>& rows);

// The change a failure kept values of, as its box named it ("Tult"); the
// names last while anything is kept, for the question at the close.
void Name(const std::string& what);
std::vector<std::string> Names();

// An outermost store begins: from here on KeptSinceStore says whether its
// failure kept a value, so that a box reports a kept value only when the
// failure it reports kept one.
void StoreBegins();
bool KeptSinceStore();

} // namespace kelto::kept
