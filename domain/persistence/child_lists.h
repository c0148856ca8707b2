#pragma once
// The shapes every owner of child lists repeats: load the children of an
// owner, and delete them all.

#include <string_view>
#include <vector>

#include "domain/persistence/object_list.h"
#include "domain/persistence/sqlite_io_mgr.h"

namespace kelto {

namespace detail {
inline thread_local int tReadBacks = 0;
} // namespace detail

// While one lives on this thread, the child lists loaded read back what is
// stored after a failed store: what they read is not a change.
class TReadBackScope {
public:
    TReadBackScope() { ++detail::tReadBacks; }
    ~TReadBackScope() { --detail::tReadBacks; }
    TReadBackScope(const TReadBackScope&) = delete;
    TReadBackScope& operator=(const TReadBackScope&) = delete;
};

// The values of obj's columns after its OID, as they would be stored.
inline std::vector<TIOValue> FieldValues(const TLmDomain& obj) {
    std::vector<TIOValue> values;
    values.reserve(obj.FieldCount());
    for (std::size_t i = 1; i < obj.FieldCount(); ++i) values.push_back(obj.Field(i).Value());
    return values;
}

// Replaces list by the rows whose ownerRefColumn holds owner's OID, in the
// class's order, each handed to link first (which sets its owner, through
// the reference setter or directly, as the class wants, and may load the
// child's own lists). An owner that was never saved has no children. Should
// a read fail, list is left as it was.
template <class TChild, class List, class Link>
void LoadChildList(std::string_view ownerRefColumn, const TLmDomain& owner, std::string_view order, List& list,
                   Link link) {
    List loaded;
    IOMgr->Query<TChild>(GuidParam(ownerRefColumn, owner.OID()), order, loaded);
    const bool readBack = detail::tReadBacks > 0;
    for (auto& child : loaded) {
        if (!readBack) {
            link(*child);
            continue;
        }
        // In a read back, linking a child read from its row to its owner
        // writes the owner's OID over the same OID: a child whose values are
        // still its row's is not changed, or every read back would leave
        // each child of the lists it read for the next store to write (and
        // on a full disk fail). A value the link mended, or one kept for the
        // row, leaves it marked.
        const bool marked = child->Modified();
        const std::vector<TIOValue> read = FieldValues(*child);
        link(*child);
        if (!marked && child->Modified() && FieldValues(*child) == read) child->SetModified(false);
    }
    list = std::move(loaded);
}

// Deletes every stored child of owner with one statement, then frees the list.
template <class TChild, class List>
void ClearChildList(std::string_view ownerRefColumn, const TLmDomain& owner, List& list) {
    IOMgr->Delete<TChild>(GuidParam(ownerRefColumn, owner.OID()));
    list.clear();
}

// Deletes owner's row and every stored child (each with everything under
// it) in one transaction. The stored children, not the loaded ones: a child
// not loaded here would otherwise stay behind with no owner. Owner keeps its
// Deleted flag when anything fails.
template <class TChild, class TOwner>
void DeleteWithStoredChildren(TOwner& owner) {
    if (owner.OID().empty()) return;
    const bool wasDeleted = owner.Deleted();
    try {
        TTransaction transaction(*IOMgr);
        TObjectList<TChild> children;
        TChild::LoadList(&owner, children);
        for (const auto& child : children) child->DeleteWithChildren();
        owner.SetDeleted(true);
        IOMgr->Save(static_cast<TLmDomain&>(owner));
        transaction.Commit();
    } catch (...) {
        owner.SetDeleted(wasDeleted);
        throw;
    }
}

} // namespace kelto
