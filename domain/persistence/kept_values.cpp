#include "domain/persistence/kept_values.h"

#include <algorithm>

namespace kelto::kept {

namespace {

struct TKept {
    const TIOMgr* Mgr;
    const TTableDef* Table;
    std::string OID;
    // The object that shows the values, or null once it ended; Values then
    // holds them (columns after "oid").
    TLmDomain* Shown;
    std::vector<TIOValue> Values;
};

// Held through a pointer that exists only while something is kept, so that
// an object freed after the thread's statics are gone never touches it.
thread_local std::vector<TKept>* tKept = nullptr;
thread_local bool tKeptSinceStore = false;
// What the boxes of the failures that kept values called the changes, for
// the question at the close; held while anything is kept, as tKept is.
thread_local std::vector<std::string>* tNames = nullptr;

bool SameRow(const TKept& k, const TTableDef& table, const std::string& oid) {
    return k.Table == &table && k.OID == oid;
}

TKept* Find(const TIOMgr* mgr, const TTableDef& table, const std::string& oid) {
    if (!tKept || oid.empty()) return nullptr;
    const auto found = std::find_if(tKept->begin(), tKept->end(),
                                    [&](const TKept& k) { return k.Mgr == mgr && SameRow(k, table, oid); });
    return found == tKept->end() ? nullptr : &*found;
}

void DropWhere(const auto& match) {
    if (!tKept) return;
    std::erase_if(*tKept, match);
    if (tKept->empty()) {
        delete tKept;
        tKept = nullptr;
        delete tNames;
        tNames = nullptr;
    }
}

std::vector<TIOValue> ValuesOf(const TLmDomain& obj) {
    std::vector<TIOValue> values;
    values.reserve(obj.FieldCount() - 1);
    for (std::size_t i = 1; i < obj.FieldCount(); ++i) values.push_back(obj.Field(i).Value());
    return values;
}

void Apply(TLmDomain& obj, const std::vector<TIOValue>& values) {
    for (std::size_t i = 1; i < obj.FieldCount() && i - 1 < values.size(); ++i) obj.Field(i).SetValue(values[i - 1]);
}

} // namespace

void Keep(const TIOMgr* mgr, TLmDomain& obj) {
    tKeptSinceStore = true;
    if (TKept* k = Find(mgr, obj.Table(), obj.OID())) {
        k->Shown = &obj;
        k->Values.clear();
        return;
    }
    if (obj.OID().empty()) return;
    if (!tKept) tKept = new std::vector<TKept>();
    tKept->push_back({mgr, &obj.Table(), obj.OID(), &obj, {}});
}

bool Holds(const TIOMgr* mgr, const TLmDomain* obj) {
    if (!tKept) return false;
    if (!obj) return std::any_of(tKept->begin(), tKept->end(), [mgr](const TKept& k) { return k.Mgr == mgr; });
    return Find(mgr, obj->Table(), obj->OID()) != nullptr;
}

void Drop(const TIOMgr* mgr, const TLmDomain* obj) {
    DropWhere([&](const TKept& k) { return (!mgr || k.Mgr == mgr) && (!obj || SameRow(k, obj->Table(), obj->OID())); });
}

void Release(const TLmDomain& obj) noexcept {
    if (!tKept) return;
    try {
        for (TKept& k : *tKept)
            if (k.Shown == &obj) {
                k.Values = ValuesOf(obj);
                k.Shown = nullptr;
            }
    } catch (...) {
        // Out of memory while an object ends: what it showed is lost with
        // it, and the kept row drops rather than dangle.
        DropWhere([&obj](const TKept& k) { return k.Shown == &obj; });
    }
}

void TakeOver(const TIOMgr* mgr, TLmDomain& obj) {
    TKept* k = Find(mgr, obj.Table(), obj.OID());
    if (!k || k->Shown == &obj) return;
    if (k->Shown) {
        // Another object shows them already: this one shows the same.
        Apply(obj, ValuesOf(*k->Shown));
    } else {
        Apply(obj, k->Values);
        k->Values.clear();
        k->Shown = &obj;
    }
    obj.SetModified(true);
}

std::vector<TKeptRow> Rows(const TIOMgr* mgr) {
    std::vector<TKeptRow> rows;
    if (!tKept) return rows;
    for (const TKept& k : *tKept) {
        if (k.Mgr != mgr) continue;
        TKeptRow row{k.Table, k.OID, k.Shown, nullptr};
        if (!k.Shown) {
            row.Copy = k.Table->Create();
            row.Copy->SetOID(k.OID);
            Apply(*row.Copy, k.Values);
            row.Copy->SetInDB(true);
            row.Copy->SetModified(true);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void Stored(const TIOMgr* mgr, const std::vector<std::pair<const TTableDef*, std::string>>& rows) {
    DropWhere([&](const TKept& k) {
        return k.Mgr == mgr && std::any_of(rows.begin(), rows.end(),
                                           [&k](const auto& row) { return SameRow(k, *row.first, row.second); });
    });
}

void Name(const std::string& what) {
    if (!tKept || what.empty()) return;
    if (!tNames) tNames = new std::vector<std::string>();
    if (std::find(tNames->begin(), tNames->end(), what) == tNames->end()) tNames->push_back(what);
}

std::vector<std::string> Names() { return tNames ? *tNames : std::vector<std::string>{}; }

void StoreBegins() { tKeptSinceStore = false; }

bool KeptSinceStore() { return tKeptSinceStore; }

} // namespace kelto::kept
