/*
 * Each test class is split like the domain classes. A base class holds the table definition, the
 * column indices and typed accessors over the TLmDomain column store. A derived class adds Save
 * and, for the parent, the child-list operations defined in the source file. Thing and child keep
 * a non-owning parent pointer next to the parent GUID column and change both through
 * AssignReference. The parent owns its children in an object list.
 */
#pragma once
// Small persisted classes that exercise every column kind and an owner with
// children, written in the same pattern as the domain classes.

#include <memory>
#include <span>
#include <string>

#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"

namespace kelto::test {

// Only pointers to the parent are needed before its definition.
class TTestParent;

class TBaseTestThing : public TLmDomain {
public:
    // The indices must follow the order of kThingColumns in the source file; inserting a column in
    // one place without the other shifts every later accessor.
    enum : int {
        colName = 1,
        colCount,
        colBig,
        colRatio,
        colMade,
        colStamp,
        colActive,
        colNotes,
        colPicture,
        colParentRef
    };
    // The constructor passes this one shared definition, so every instance uses the same table
    // name, columns and factory.
    static const TTableDef TableDef;
    TBaseTestThing() : TLmDomain(TableDef) {}

    const std::string& Name() const { return GetString(colName); }
    void SetName(std::string_view v) { SetString(colName, v); }
    std::int32_t Count() const { return GetInteger(colCount); }
    void SetCount(std::int32_t v) { SetInteger(colCount, v); }
    std::int64_t Big() const { return GetInt64(colBig); }
    void SetBig(std::int64_t v) { SetInt64(colBig, v); }
    double Ratio() const { return GetFloat(colRatio); }
    void SetRatio(double v) { SetFloat(colRatio, v); }
    TDateTime Made() const { return GetDateTime(colMade); }
    void SetMade(TDateTime v) { SetDateTime(colMade, v); }
    TDateTime Stamp() const { return GetDateTime(colStamp); }
    void SetStamp(TDateTime v) { SetDateTime(colStamp, v); }
    bool Active() const { return GetBoolean(colActive); }
    void SetActive(bool v) { SetBoolean(colActive, v); }
    const std::string& Notes() const { return GetString(colNotes); }
    void SetNotes(std::string_view v) { SetString(colNotes, v); }
    // The stored GUID, which can be read even when no parent object is linked in memory.
    const std::string& ParentRef() const { return GetGuid(colParentRef); }
    TTestParent* Parent() const { return FParent; }
    // Defined in the source file, which calls AssignReference with colParentRef.
    void SetParent(TTestParent* v);

private:
    // Not owned; it points at a parent that lives elsewhere.
    TTestParent* FParent = nullptr;
};

class TTestThing : public TBaseTestThing {
public:
    void Save() override;
};

class TTestChild;

class TBaseTestParent : public TLmDomain {
public:
    enum : int { colName = 1 };
    static const TTableDef TableDef;
    TBaseTestParent() : TLmDomain(TableDef) {}

    const std::string& Name() const { return GetString(colName); }
    void SetName(std::string_view v) { SetString(colName, v); }
    // Returns the list itself, so callers can add to or clear the parent's children.
    TObjectList<TTestChild>& Children() { return FChildren; }

private:
    // Owns the children; AddChild, LoadChildren and ClearChildren all work on this list.
    TObjectList<TTestChild> FChildren;
};

class TTestParent : public TBaseTestParent {
public:
    void Save() override;
    TTestChild* AddChild();
    void LoadChildren();
    void SaveChildren();
    void ClearChildren();
};

class TBaseTestChild : public TLmDomain {
public:
    // Indices follow kChildColumns: Name, Sequence, then the reference to the parent.
    enum : int { colName = 1, colSequence, colParentRef };
    static const TTableDef TableDef;
    TBaseTestChild() : TLmDomain(TableDef) {}

    const std::string& Name() const { return GetString(colName); }
    void SetName(std::string_view v) { SetString(colName, v); }
    std::int32_t Sequence() const { return GetInteger(colSequence); }
    void SetSequence(std::int32_t v) { SetInteger(colSequence, v); }
    const std::string& ParentRef() const { return GetGuid(colParentRef); }
    TTestParent* Parent() const { return FParent; }
    // Sets both the pointer and the ParentRef column through the same helper the thing uses.
    void SetParent(TTestParent* v) { AssignReference(FParent, v, colParentRef); }

private:
    TTestParent* FParent = nullptr;
};

class TTestChild : public TBaseTestChild {
public:
    TTestChild() = default;
    // AddChild uses this form, so a new child already refers to its owner before it is saved.
    explicit TTestChild(TTestParent* owner) { SetParent(owner); }
    void Save() override;
};

// The tables of the test classes, for a test database.
std::span<const TTableDef* const> TestClasses();

} // namespace kelto::test
