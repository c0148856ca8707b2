/*
 * Tests the domain object pattern: setters that flag Modified only on a real change, reference
 * setters that store the target's GUID, the field list that exposes the columns, and child lists
 * that load, save and clear through the database fixture. Later tests rely on the earlier rules,
 * since relinking a child writes its reference only when the pointer changes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "domain/support/srw_const.h"
#include "tests/support/database_test.h"
#include "tests/support/statement_trace.h"
#include "tests/support/test_classes.h"

namespace kelto::test {
namespace domain_pattern_test {

// Setting each field to its default value counts as no change, so a fresh object stays unmodified.
TEST(DomainSetters, MarkModifiedOnlyOnChange) {
    TTestThing thing;
    thing.SetName("");
    thing.SetRatio(2.5); // the default
    thing.SetActive(true);
    thing.SetCount(0);
    EXPECT_FALSE(thing.Modified());

    thing.SetRatio(std::nextafter(2.5, 3.0)); // one bit apart is a change
    EXPECT_TRUE(thing.Modified());

    TTestThing named;
    named.SetName("Wall");
    named.SetModified(false);
    named.SetName("Wall");
    EXPECT_FALSE(named.Modified());
    named.SetName("WALL"); // texts compare case-sensitively
    EXPECT_TRUE(named.Modified());
    EXPECT_EQ(named.Name(), "WALL");
}

// A reference compares the object pointer, not the GUID: a twin with the same OID still counts as
// a change, and null to null does not.
TEST(DomainSetters, ReferencesComparePointersAndWriteTheGuid) {
    TTestParent first;
    first.SetOID("{11111111-2222-4333-8444-555555555555}");
    TTestParent twin; // another object with the same GUID
    twin.SetOID(first.OID());

    TTestThing thing;
    thing.SetParent(nullptr);
    EXPECT_FALSE(thing.Modified());

    thing.SetParent(&first);
    EXPECT_TRUE(thing.Modified());
    EXPECT_EQ(thing.ParentRef(), first.OID());
    thing.SetModified(false);
    thing.SetParent(&first);
    EXPECT_FALSE(thing.Modified());
    thing.SetParent(&twin);
    EXPECT_TRUE(thing.Modified());
    EXPECT_EQ(thing.Parent(), &twin);

    thing.SetModified(false);
    thing.SetParent(nullptr);
    EXPECT_TRUE(thing.Modified());
    EXPECT_EQ(thing.ParentRef(), "");
    thing.SetModified(false);
    thing.SetParent(nullptr);
    EXPECT_FALSE(thing.Modified());
}

// The list holds live fields of the object: four for TTestChild, oid first and ParentRef last, and
// writing through one changes what the getter returns.
TEST(DomainSetters, FieldListStartsWithOidAndEndsWithReferences) {
    TTestChild child;
    TFieldList fields;
    child.GetFieldList(fields);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_STREQ(fields.front()->Name(), "oid");
    EXPECT_STREQ(fields.back()->Name(), "ParentRef");
    fields[1]->SetText("written through the list");
    EXPECT_EQ(child.Name(), "written through the list");
}

class ChildListTest : public TDatabaseTest {};

TEST_F(ChildListTest, ChildOfUnsavedOwnerGetsOwnerGuidWhenReassigned) {
    TTestParent parent;
    TTestChild* child = parent.AddChild();
    EXPECT_TRUE(child->Modified());
    EXPECT_EQ(child->ParentRef(), ""); // the owner has no OID yet

    parent.Save();
    EXPECT_EQ(child->ParentRef(), "");
    // Setting the same pointer again would be no change, so the child is unlinked first to make
    // the setter copy the now-assigned OID.
    child->SetParent(nullptr);
    child->SetParent(&parent);
    EXPECT_EQ(child->ParentRef(), parent.OID());
}

TEST_F(ChildListTest, LoadSaveAndClearChildren) {
    TTestParent parent;
    parent.Save();
    for (int i : {3, 1, 2}) {
        TTestChild* child = parent.AddChild();
        child->SetSequence(i);
        child->SetName("child " + std::to_string(i));
    }
    TTestChild* ghost = parent.AddChild(); // deleted before it was ever stored
    ghost->SetDeleted(true);
    TStatementTrace trace(Mgr->Handle());
    parent.SaveChildren();
    // Three inserts only: the deleted child that was never stored needs no statement.
    EXPECT_EQ(trace.Changes().size(), 3u);
    EXPECT_EQ(RowCount("TestChild"), 3);

    auto loaded = Mgr->QueryGuid<TTestParent>(parent.OID());
    ASSERT_TRUE(loaded);
    loaded->Children().Add(std::make_unique<TTestChild>()); // freed by the load
    loaded->LoadChildren();
    ASSERT_EQ(loaded->Children().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const TTestChild* child = loaded->Children()[i];
        // Stored in the order 3, 1, 2, the children come back as 1, 2, 3.
        EXPECT_EQ(child->Sequence(), i + 1); // the class's load order
        EXPECT_EQ(child->Parent(), loaded.get());
        EXPECT_TRUE(child->InDB());
        EXPECT_TRUE(child->Modified()); // linked through the reference setter
    }

    // Clearing removes the rows too, not only the list entries.
    loaded->ClearChildren();
    EXPECT_TRUE(loaded->Children().empty());
    EXPECT_EQ(RowCount("TestChild"), 0);

    TTestParent lonely;
    lonely.AddChild();
    lonely.LoadChildren(); // never saved: no children, and nothing stale kept
    EXPECT_TRUE(lonely.Children().empty());
    // Even after the owner is saved, a load drops the unsaved child rather than keeping it.
    lonely.Save();
    lonely.AddChild();
    lonely.LoadChildren();
    EXPECT_TRUE(lonely.Children().empty());
}

} // namespace domain_pattern_test
} // namespace kelto::test
