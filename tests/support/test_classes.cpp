/*
 * Defines the column lists and table definitions of the three test classes and routes their saves
 * through the process-wide IOMgr. A parent's children are loaded in Sequence order and pointed
 * back at the parent, saved as one list, and cleared through the shared child-list helpers.
 */
#include "tests/support/test_classes.h"

#include "domain/persistence/child_lists.h"
#include "domain/persistence/sqlite_io_mgr.h"

namespace kelto::test {

namespace {

// One column of each kind; Ratio defaults to 2.5 and Active to true. The order of entries matches
// the col enumeration in the header, which starts at 1.
const TColumnDef kThingColumns[] = {
    {"Name", ioString},          {"Count", ioInteger}, {"Big", ioInt64},
    {"Ratio", ioFloat, 2.5},     {"Made", ioDate},     {"Stamp", ioTimeStamp},
    {"Active", ioBoolean, true}, {"Notes", ioMemo},    {"Picture", ioBlob},
    {"ParentRef", ioGUID},
};

// A new parent's Name defaults to "unnamed".
const TColumnDef kParentColumns[] = {
    {"Name", ioString, "unnamed"},
};

// The fourth field ties the child's ParentRef to the parent table by name; the thing's ParentRef
// carries no such link.
const TColumnDef kChildColumns[] = {
    {"Name", ioString},
    {"Sequence", ioInteger},
    {"ParentRef", ioGUID, {}, "TestParent"},
};

} // namespace

const TTableDef TBaseTestThing::TableDef{"TTestThing", kThingColumns, &CreateObject<TTestThing>};
const TTableDef TBaseTestParent::TableDef{"TTestParent", kParentColumns, &CreateObject<TTestParent>};
const TTableDef TBaseTestChild::TableDef{"TTestChild", kChildColumns, &CreateObject<TTestChild>};

void TBaseTestThing::SetParent(TTestParent* v) { AssignReference(FParent, v, colParentRef); }

void TTestThing::Save() { IOMgr->Save(*this); }

void TTestParent::Save() { IOMgr->Save(*this); }

TTestChild* TTestParent::AddChild() { return Children().Add(std::make_unique<TTestChild>(this)); }

void TTestParent::LoadChildren() {
    // The order clause is quoted because it goes into SQL as written. The callback gives each
    // loaded child its in-memory parent, which loading alone does not set.
    LoadChildList<TTestChild>("ParentRef", *this, "\"Sequence\"", Children(),
                              [this](TTestChild& child) { child.SetParent(this); });
}

void TTestParent::SaveChildren() { IOMgr->Save(Children()); }

void TTestParent::ClearChildren() { ClearChildList<TTestChild>("ParentRef", *this, Children()); }

void TTestChild::Save() { IOMgr->Save(*this); }

// The array is static, so the span still points at live storage after the function returns.
std::span<const TTableDef* const> TestClasses() {
    static const TTableDef* const classes[] = {&TBaseTestThing::TableDef, &TBaseTestParent::TableDef,
                                               &TBaseTestChild::TableDef};
    return classes;
}

} // namespace kelto::test
