#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <filesystem>

#include "domain/persistence/busy_wait.h"
#include "domain/persistence/persisted_classes.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/persistence/store_or_reload.h"
#include "domain/support/srw_const.h"
#include "tests/support/database_test.h"
#include "tests/support/statement_trace.h"
#include "tests/support/test_classes.h"

namespace kelto::test {
namespace persistence_test {

const char* const kGuidA = "{0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3}";
const char* const kGuidB = "{11111111-2222-4333-8444-555555555555}";

class PersistenceTest : public TDatabaseTest {
protected:
    std::unique_ptr<TTestThing> StoredThing(const std::string& name) {
        auto thing = std::make_unique<TTestThing>();
        thing->SetName(name);
        thing->Save();
        return thing;
    }

    // From here on a save that names a thing "refused" fails in the database.
    void RefuseTheNameRefused() {
        Mgr->Execute("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.\"TestThing\" WHEN NEW.\"Name\" = "
                     "'refused' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }

    // Another program's connection to the database, and a statement it runs.
    struct TOtherProgram {
        std::unique_ptr<sqlite3, int (*)(sqlite3*)> Db{nullptr, &sqlite3_close};
        void Run(const char* sql) {
            ASSERT_EQ(sqlite3_exec(Db.get(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        }
    };
    TOtherProgram OtherProgram() {
        sqlite3* other = nullptr;
        EXPECT_EQ(sqlite3_open(Mgr->FileName().c_str(), &other), SQLITE_OK);
        TOtherProgram program;
        program.Db.reset(other);
        return program;
    }

    std::vector<std::string> StoredNames() {
        std::vector<std::string> names;
        for (const auto& row : Mgr->Rows("SELECT \"Name\" FROM \"TestThing\" ORDER BY \"Name\""))
            names.push_back(std::get<std::string>(row[0]));
        return names;
    }
};

TEST_F(PersistenceTest, EveryColumnKindRoundTripsUnchanged) {
    TTestThing thing;
    EXPECT_DOUBLE_EQ(thing.Ratio(), 2.5); // explicit defaults need no setter
    EXPECT_TRUE(thing.Active());
    EXPECT_FALSE(thing.Modified());

    thing.SetName("O'Neil \"Blocks\" Ærø – ü");
    thing.SetCount(-2147483647);
    thing.SetBig(1LL << 53);
    thing.SetRatio(0.1);
    thing.SetMade(EncodeDateTime(2024, 2, 29));
    thing.SetStamp(Now());
    thing.SetActive(false);
    thing.SetNotes(std::string("line one\r\nline 'two'\n") + std::string(5000, 'x'));
    thing.Save();
    ASSERT_TRUE(IsCanonicalGuid(thing.OID()));

    auto loaded = Mgr->QueryGuid<TTestThing>(thing.OID());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Name(), thing.Name());
    EXPECT_EQ(loaded->Count(), thing.Count());
    EXPECT_EQ(loaded->Big(), thing.Big());
    EXPECT_EQ(loaded->Ratio(), 0.1);
    EXPECT_EQ(loaded->Made(), thing.Made());
    EXPECT_EQ(loaded->Stamp(), thing.Stamp()); // the time stamp survives to the last bit
    EXPECT_FALSE(loaded->Active());
    EXPECT_EQ(loaded->Notes(), thing.Notes());
    EXPECT_EQ(loaded->ParentRef(), "");
    EXPECT_TRUE(loaded->InDB());
    EXPECT_FALSE(loaded->Modified());
    EXPECT_FALSE(loaded->Deleted());

    // Empty GUIDs and date 0 are NULL in the row, dates are ISO text.
    const auto row = Mgr->Rows("SELECT \"ParentRef\" IS NULL, \"Made\", typeof(\"Active\") FROM \"TestThing\"");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(std::get<std::int64_t>(row[0][0]), 1);
    EXPECT_EQ(std::get<std::string>(row[0][1]), "2024-02-29");
    EXPECT_EQ(std::get<std::string>(row[0][2]), "integer");

    thing.SetMade(0);
    thing.Save();
    EXPECT_EQ(std::get<std::int64_t>(Mgr->FirstValue("SELECT \"Made\" IS NULL FROM \"TestThing\"")), 1);
    EXPECT_EQ(Mgr->QueryGuid<TTestThing>(thing.OID())->Made(), 0.0);
}

TEST_F(PersistenceTest, InsertAssignsCanonicalGuidOnlyWhenOidIsBlank) {
    TTestThing blank;
    blank.SetOID("   "); // blanks are trimmed away
    EXPECT_EQ(blank.OID(), "");
    blank.Save();
    EXPECT_TRUE(IsCanonicalGuid(blank.OID()));

    TTestThing rawBlank; // blanks that bypass the setter count as blank too
    rawBlank.Field(0).SetText("  ");
    rawBlank.Save();
    EXPECT_TRUE(IsCanonicalGuid(rawBlank.OID()));

    TTestThing preset;
    preset.SetOID(" 0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3 ");
    EXPECT_EQ(preset.OID(), kGuidA);
    preset.Save();
    EXPECT_EQ(preset.OID(), kGuidA);
    EXPECT_TRUE(preset.InDB());
    EXPECT_FALSE(preset.Modified());
    EXPECT_EQ(RowCount("TestThing"), 3);

    EXPECT_THROW(preset.SetOID("not a guid"), TKeltoException);
    EXPECT_NE(NewID(), NewID());
}

TEST_F(PersistenceTest, ListSaveRunsDeletesThenUpdatesThenInserts) {
    auto gone1 = StoredThing("gone1");
    auto kept = StoredThing("kept");
    auto changed = StoredThing("changed");
    auto gone2 = StoredThing("gone2");

    TObjectList<TTestThing> list;
    auto add = [&](std::unique_ptr<TTestThing> t) { return list.Add(std::move(t)); };
    TTestThing* fresh1 = add(std::make_unique<TTestThing>());
    fresh1->SetName("fresh1");
    TTestThing* g1 = add(Mgr->QueryGuid<TTestThing>(gone1->OID()));
    g1->SetDeleted(true);
    TTestThing* c = add(Mgr->QueryGuid<TTestThing>(changed->OID()));
    c->SetName("changed!");
    add(Mgr->QueryGuid<TTestThing>(kept->OID())); // stored, unmodified
    TTestThing* neverStored = add(std::make_unique<TTestThing>());
    neverStored->SetName("never");
    neverStored->SetDeleted(true);
    TTestThing* fresh2 = add(std::make_unique<TTestThing>());
    fresh2->SetName("fresh2");
    TTestThing* g2 = add(Mgr->QueryGuid<TTestThing>(gone2->OID()));
    g2->SetDeleted(true);

    TStatementTrace trace(Mgr->Handle());
    Mgr->Save(list);
    const auto changes = trace.Changes();
    ASSERT_EQ(changes.size(), 5u);
    EXPECT_EQ(changes[0].rfind("DELETE", 0), 0u);
    EXPECT_NE(changes[0].find(gone1->OID()), std::string::npos);
    EXPECT_NE(changes[1].find(gone2->OID()), std::string::npos);
    EXPECT_EQ(changes[2].rfind("UPDATE", 0), 0u);
    EXPECT_NE(changes[2].find("changed!"), std::string::npos);
    EXPECT_EQ(changes[3].rfind("INSERT", 0), 0u);
    EXPECT_NE(changes[3].find("fresh1"), std::string::npos);
    EXPECT_NE(changes[4].find("fresh2"), std::string::npos);
    // One transaction for the whole list.
    EXPECT_EQ(std::count(trace.Statements().begin(), trace.Statements().end(), "SAVEPOINT kelto"), 1);

    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"changed!", "fresh1", "fresh2", "kept"}));
    EXPECT_TRUE(g1->InDB()); // a delete leaves the flags as they were
    EXPECT_TRUE(g1->Deleted());
    EXPECT_FALSE(neverStored->InDB());
    EXPECT_FALSE(c->Modified());
    EXPECT_TRUE(fresh1->InDB());

    trace.Clear();
    g1->Save(); // deleting again finds no row and is harmless
    EXPECT_EQ(trace.Changes().size(), 1u);
    EXPECT_EQ(RowCount("TestThing"), 4);
}

TEST_F(PersistenceTest, SavesThatHaveNothingToDoRunNoStatement) {
    auto stored = StoredThing("stored");
    TTestThing neverStored;
    neverStored.SetDeleted(true);

    TStatementTrace trace(Mgr->Handle());
    stored->Save();
    neverStored.Save();
    EXPECT_TRUE(trace.Changes().empty());
    EXPECT_TRUE(neverStored.Deleted());
    EXPECT_FALSE(neverStored.InDB());

    trace.Clear();
    TObjectList<TTestThing> empty;
    Mgr->Save(empty);
    std::vector<TTestThing*> nothing;
    Mgr->Save(nothing);
    EXPECT_TRUE(trace.Statements().empty()); // not even a transaction
}

TEST_F(PersistenceTest, FailedListSaveLeavesNoRowAndRestoresFlags) {
    auto existing = StoredThing("existing");
    auto stored = StoredThing("stored");

    auto changed = Mgr->QueryGuid<TTestThing>(stored->OID());
    changed->SetName("renamed");
    auto first = std::make_unique<TTestThing>();
    first->SetName("first");
    auto clash = std::make_unique<TTestThing>();
    clash->SetName("clash");
    clash->SetOID(existing->OID());
    auto last = std::make_unique<TTestThing>();
    last->SetName("last");
    std::vector<TTestThing*> list{changed.get(), first.get(), clash.get(), last.get()};

    EXPECT_THROW(Mgr->Save(list), EDatabaseError);
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"existing", "stored"}));
    EXPECT_EQ(Mgr->TransactionDepth(), 0);
    // The stored object reads its row back; the new ones have none and keep
    // their flags, to be inserted by the next save.
    EXPECT_EQ(changed->Name(), "stored");
    EXPECT_FALSE(changed->Modified());
    EXPECT_TRUE(changed->InDB());
    for (TTestThing* t : {first.get(), clash.get(), last.get()}) {
        EXPECT_FALSE(t->InDB()) << t->Name();
        EXPECT_TRUE(t->Modified()) << t->Name();
    }

    clash->SetOID(NewID());
    Mgr->Save(list);
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"clash", "existing", "first", "last", "stored"}));
    for (TTestThing* t : list) EXPECT_FALSE(t->Modified());
}

TEST_F(PersistenceTest, OuterTransactionRollsBackInnerSaves) {
    auto a = std::make_unique<TTestThing>();
    a->SetName("a");
    {
        TTransaction outer(*Mgr);
        a->Save();
        auto b = StoredThing("b");
        EXPECT_EQ(RowCount("TestThing"), 2);
    } // left without Commit
    EXPECT_EQ(RowCount("TestThing"), 0);
    EXPECT_EQ(Mgr->TransactionDepth(), 0);
}

TEST_F(PersistenceTest, FailingInnerSaveRollsBackOnlyItself) {
    auto existing = StoredThing("existing");
    TTransaction outer(*Mgr);
    auto inner = StoredThing("inner");
    TTestThing clash;
    clash.SetName("clash");
    clash.SetOID(existing->OID());
    EXPECT_THROW(clash.Save(), EDatabaseError);
    EXPECT_FALSE(clash.InDB());
    outer.Commit();
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"existing", "inner"}));
}

// Inside a Whole transaction the parts take no savepoint, so a part's
// failure cannot be undone alone: caught or not, nothing of it may commit.
TEST_F(PersistenceTest, AWholeTransactionJoinsItsPartsAndNeverCommitsAFailedOne) {
    auto existing = StoredThing("existing");
    auto unchanged = Mgr->QueryGuid<TTestThing>(existing->OID());
    TStatementTrace trace(Mgr->Handle());
    {
        TTransaction whole(*Mgr, TTransaction::Whole);
        TTransaction part(*Mgr);
        unchanged->Save(); // nothing to write: no statement at all
        auto inner = StoredThing("inner");
        part.Commit();
        whole.Commit();
    }
    EXPECT_EQ(std::count(trace.Statements().begin(), trace.Statements().end(), "SAVEPOINT kelto"), 1);
    EXPECT_EQ(trace.Changes().size(), 1u);
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"existing", "inner"}));

    auto kept = std::make_unique<TTestThing>();
    kept->SetName("kept");
    TTestThing clash;
    clash.SetName("clash");
    clash.SetOID(existing->OID());
    TTransaction whole(*Mgr, TTransaction::Whole);
    kept->Save();
    EXPECT_THROW(clash.Save(), EDatabaseError);
    EXPECT_THROW(whole.Commit(), std::logic_error);
    EXPECT_EQ(Mgr->TransactionDepth(), 0);
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"existing", "inner"}));
    EXPECT_FALSE(kept->InDB());
    EXPECT_FALSE(clash.InDB());
}

// A commit the database refused (a full disk at its last step) left the
// edits in memory, unmarked, while the rows kept the old values: memory
// must follow the database whether a statement or the commit failed.
TEST_F(PersistenceTest, AUnitThatEndsWithoutItsCommitReadsBackWhatItWrote) {
    auto a = StoredThing("a");
    auto b = StoredThing("b");
    auto existing = StoredThing("existing");
    const double ratio = a->Ratio();
    auto fresh = std::make_unique<TTestThing>();
    fresh->SetName("fresh");
    const auto refuseCommits = [this](bool on) {
        sqlite3_commit_hook(Mgr->Handle(), on ? +[](void*) { return 1; } : nullptr, nullptr);
    };
    struct TCase {
        const char* Name;
        std::function<void()> Store;
    };
    const TCase cases[] = {
        {"one save, its commit refused",
         [&] {
             a->SetRatio(17.5);
             refuseCommits(true);
             a->Save();
         }},
        {"a transaction, its commit refused",
         [&] {
             TTransaction transaction(*Mgr);
             a->SetRatio(17.5);
             a->Save();
             {
                 TTransaction inner(*Mgr);
                 b->SetName("b2");
                 b->Save();
                 fresh->Save();
                 inner.Commit();
             }
             refuseCommits(true);
             transaction.Commit();
         }},
        {"a transaction whose later statement failed",
         [&] {
             TTransaction transaction(*Mgr);
             a->SetRatio(17.5);
             a->Save();
             b->SetDeleted(true);
             b->Save();
             TTestThing clash;
             clash.SetOID(existing->OID());
             clash.Save();
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_ANY_THROW(c.Store());
        refuseCommits(false);
        EXPECT_EQ(Mgr->TransactionDepth(), 0);
        EXPECT_EQ(StoredNames(), (std::vector<std::string>{"a", "b", "existing"}));
        EXPECT_EQ(a->Ratio(), ratio);
        EXPECT_EQ(b->Name(), "b");
        for (TTestThing* t : {a.get(), b.get()}) {
            EXPECT_FALSE(t->Modified());
            EXPECT_FALSE(t->Deleted());
            EXPECT_TRUE(t->InDB());
        }
        EXPECT_FALSE(fresh->InDB());
    }
    // Nothing of it is lost for good: the next save stores what is typed.
    a->SetRatio(17.5);
    a->Save();
    EXPECT_EQ(Mgr->QueryGuid<TTestThing>(a->OID())->Ratio(), 17.5);
}

// Only the outermost level read back: an inner one that failed and was
// caught, its enclosing one committed, left memory at 17.5 while the row
// held 2.5 (the default), unmarked once a later save cleared the flag.
TEST_F(PersistenceTest, AnInnerLevelThatEndsWithoutItsCommitReadsBackWhatItWrote) {
    auto a = StoredThing("a");
    auto b = StoredThing("b");
    RefuseTheNameRefused();
    struct TCase {
        const char* Name;
        std::function<void()> Store;
    };
    const TCase cases[] = {
        {"an inner transaction whose later save failed",
         [&] {
             TTransaction inner(*Mgr);
             a->SetRatio(17.5);
             a->Save();
             b->SetName("refused");
             b->Save();
             inner.Commit();
         }},
        {"an inner save that failed",
         [&] {
             a->SetRatio(17.5);
             a->SetName("refused");
             a->Save();
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        {
            TTransaction outer(*Mgr);
            EXPECT_ANY_THROW(c.Store());
            outer.Commit();
        }
        EXPECT_EQ(StoredNames(), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(Mgr->QueryGuid<TTestThing>(a->OID())->Ratio(), 2.5);
        EXPECT_EQ(a->Ratio(), 2.5);
        EXPECT_EQ(a->Name(), "a");
        EXPECT_EQ(b->Name(), "b");
        for (TTestThing* t : {a.get(), b.get()}) EXPECT_FALSE(t->Modified());
    }
}

// Every read took the write lock, so another program's write transaction
// (a database browser, a backup) froze each read for the busy time-out and
// then failed it, the read back after a failed store too, which left the
// unstored value on screen for good.
TEST_F(PersistenceTest, ReadsGoOnWhileAnotherProgramWritesAndWhatCannotBeReadBackIsStoredNext) {
    auto a = StoredThing("a");
    auto b = StoredThing("b");
    Mgr->SetBusyTimeout(std::chrono::milliseconds(20));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Mgr->FileName().c_str(), &other), SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closer(other, &sqlite3_close);
    const auto run = [other](const char* sql) {
        ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    };

    // A write transaction of another program: reads go on, stores fail and
    // memory reads the row back.
    run("BEGIN IMMEDIATE; UPDATE \"TestThing\" SET \"Count\" = 7 WHERE \"Name\" = 'b'");
    auto read = Mgr->QueryGuid<TTestThing>(a->OID());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Name(), "a");
    a->SetRatio(17.5);
    EXPECT_THROW(a->Save(), EDatabaseError);
    EXPECT_EQ(a->Ratio(), 2.5);
    EXPECT_FALSE(a->Modified());
    EXPECT_FALSE(Mgr->HoldsUnstored());
    // A store with nothing to write asks the database for nothing: it
    // neither waits for the lock nor fails, alone or in a unit of several.
    EXPECT_NO_THROW(a->Save());
    {
        TTransaction unit(*Mgr);
        Mgr->Save(*a);
        Mgr->Save(*b);
        EXPECT_NO_THROW(unit.Commit());
    }
    EXPECT_EQ(Mgr->TransactionDepth(), 0);
    run("ROLLBACK");

    // A lock that keeps readers out too: the value cannot be read back, so
    // it stays, marked changed, and the next store of anything writes it.
    TObjectList<TTestThing> listed;
    Mgr->Query<TTestThing>(TSqlCondition(), "\"Name\"", listed);
    ASSERT_EQ(listed.size(), 2u);
    run("BEGIN EXCLUSIVE");
    // A list read again keeps what it held when the read is refused.
    EXPECT_THROW(Mgr->Query<TTestThing>(TSqlCondition(), "\"Name\"", listed), EDatabaseError);
    EXPECT_EQ(listed.size(), 2u);
    a->SetRatio(17.5);
    EXPECT_THROW(a->Save(), EDatabaseError);
    EXPECT_EQ(a->Ratio(), 17.5);
    EXPECT_TRUE(a->Modified());
    EXPECT_TRUE(Mgr->Unstored(*a));
    b->SetName("b2");
    EXPECT_THROW(b->Save(), EDatabaseError);
    EXPECT_TRUE(Mgr->Unstored(*a));
    run("ROLLBACK");
    b->SetName("b2");
    b->Save();
    EXPECT_EQ(Mgr->QueryGuid<TTestThing>(a->OID())->Ratio(), 17.5);
    EXPECT_EQ(Mgr->QueryGuid<TTestThing>(b->OID())->Name(), "b2");
    EXPECT_FALSE(a->Modified());
    EXPECT_FALSE(Mgr->HoldsUnstored());
}

// What the window is told while a statement waits for another program.
class TCountedWait : public TLockWaitDisplay {
public:
    TCountedWait() { SetLockWaitDisplay(this); }
    ~TCountedWait() override { SetLockWaitDisplay(nullptr); }
    void WaitBegins(const std::string& what) override {
        ++Begins;
        What = what;
    }
    void StillWaiting() override { ++Polls; }
    void WaitEnds() override { ++Ends; }
    int Begins = 0, Polls = 0, Ends = 0;
    std::string What;
};

// Each statement waited the whole busy time-out on its own, so a store
// refused under another program's lock, with its read back of every object
// it touched, waited once per object, with nothing on screen meanwhile.
TEST_F(PersistenceTest, AStoreAndItsReadBackWaitForAnotherProgramOnceAndSaySo) {
    auto a = StoredThing("a");
    auto b = StoredThing("b");
    Mgr->SetBusyTimeout(std::chrono::milliseconds(60));
    TOtherProgram other = OtherProgram();
    TCountedWait shown;
    other.Run("BEGIN EXCLUSIVE");

    // Each store is an action of its own, its read back with it.
    a->SetRatio(17.5);
    EXPECT_THROW(a->Save(), EDatabaseError);
    b->SetCount(4);
    EXPECT_THROW(b->Save(), EDatabaseError);
    EXPECT_EQ(shown.Begins, 2);
    EXPECT_EQ(shown.Ends, 2);

    // One store with its read back is one action: one wait, told and ended,
    // and what it could not read back stays kept.
    shown = {};
    SetLockWaitDisplay(&shown);
    int reloads = 0;
    a->SetRatio(18.5);
    b->SetCount(5);
    const auto work = [&] {
        a->Save();
        b->Save();
    };
    const auto reload = [&] {
        ++reloads;
        Mgr->ReadBack(*a);
        Mgr->ReadBack(*b);
        TObjectList<TTestThing> listed;
        Mgr->Query<TTestThing>(TSqlCondition(), "\"Name\"", listed);
    };
    EXPECT_THROW(StoreOrReload(*Mgr, work, reload), EDatabaseError);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(shown.Begins, 1);
    EXPECT_EQ(shown.Ends, 1);
    EXPECT_GT(shown.Polls, 0);
    EXPECT_EQ(shown.What, "the change can be saved");
    EXPECT_TRUE(Mgr->Unstored(*a));
    EXPECT_TRUE(Mgr->Unstored(*b));
    EXPECT_EQ(a->Ratio(), 18.5);

    // Once the other program lets go, the next action waits for nothing and
    // stores what was kept.
    other.Run("ROLLBACK");
    shown = {};
    SetLockWaitDisplay(&shown);
    StoreOrReload(
        *Mgr, [] {}, reload);
    EXPECT_EQ(shown.Begins, 0);
    EXPECT_FALSE(Mgr->HoldsUnstored());
    EXPECT_EQ(Mgr->QueryGuid<TTestThing>(a->OID())->Ratio(), 18.5);
    EXPECT_EQ(Mgr->QueryGuid<TTestThing>(b->OID())->Count(), 5);
}

// A kept value lived only as a pointer to the object that showed it: a
// re-read of its list freed the object and the value with it, and nothing
// was said. Kept by its row, it comes back with the list, and a project
// that closes stores it or says that it cannot.
TEST_F(PersistenceTest, AKeptValueOutlastsItsObjectAndIsStoredWhenAsked) {
    StoredThing("a");
    StoredThing("b");
    Mgr->SetBusyTimeout(std::chrono::milliseconds(20));
    TOtherProgram other = OtherProgram();
    TObjectList<TTestThing> listed;
    Mgr->Query<TTestThing>(TSqlCondition(), "\"Name\"", listed);
    ASSERT_EQ(listed.size(), 2u);
    const std::string oid = listed[0]->OID();

    other.Run("BEGIN EXCLUSIVE");
    listed[0]->SetRatio(17.5);
    EXPECT_THROW(StoreOrReload(
                     *Mgr, [&] { listed[0]->Save(); }, [&] { Mgr->ReadBack(*listed[0]); }),
                 EDatabaseError);
    EXPECT_TRUE(Mgr->KeptByLastStore());
    other.Run("ROLLBACK");

    // A failure that keeps nothing says so, whatever is kept from before.
    RefuseTheNameRefused();
    listed[1]->SetName("refused");
    EXPECT_THROW(StoreOrReload(
                     *Mgr, [&] { listed[1]->Save(); }, [&] { Mgr->ReadBack(*listed[1]); }),
                 EDatabaseError);
    EXPECT_EQ(listed[1]->Name(), "b");
    EXPECT_FALSE(Mgr->KeptByLastStore());
    EXPECT_TRUE(Mgr->HoldsUnstored());

    // The list read again: the new object shows the kept value, changed;
    // a read of the row itself keeps it too.
    Mgr->Query<TTestThing>(TSqlCondition(), "\"Name\"", listed);
    ASSERT_EQ(listed[0]->OID(), oid);
    EXPECT_EQ(listed[0]->Ratio(), 17.5);
    EXPECT_TRUE(listed[0]->Modified());
    EXPECT_TRUE(Mgr->Unstored(*listed[0]));
    EXPECT_TRUE(Mgr->Reload(*listed[0]));
    EXPECT_EQ(listed[0]->Ratio(), 17.5);

    // No object shows it any more: the close of the project stores it all
    // the same, or fails and keeps it.
    listed.clear();
    ASSERT_TRUE(Mgr->HoldsUnstored());
    other.Run("BEGIN EXCLUSIVE");
    EXPECT_THROW(Mgr->StoreUnstored(), EDatabaseError);
    EXPECT_TRUE(Mgr->HoldsUnstored());
    other.Run("ROLLBACK");
    Mgr->StoreUnstored();
    EXPECT_FALSE(Mgr->HoldsUnstored());
    EXPECT_EQ(Mgr->QueryGuid<TTestThing>(oid)->Ratio(), 17.5);
}

// A command of several stores and a run that keeps what it stored read
// back only once nothing is left to settle, and a refusal reads back too.
TEST_F(PersistenceTest, ACommandOrRunThatFailsReadsBackOnceWhenSettled) {
    auto a = StoredThing("a");
    auto b = StoredThing("b");
    RefuseTheNameRefused();
    int reloads = 0;
    const auto reload = [&] {
        ++reloads;
        IOMgr->ReadBack(*b);
    };
    // b changes in memory and its store fails; a stored before it.
    const auto work = [&] {
        a->SetRatio(7.5);
        a->Save();
        b->SetCount(9);
        b->SetName("refused");
        b->Save();
    };

    EXPECT_ANY_THROW(StoreOrReload(*Mgr, work, reload, TStoreUnit::KeepDone));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(Mgr->QueryGuid<TTestThing>(a->OID())->Ratio(), 7.5);
    EXPECT_EQ(a->Ratio(), 7.5);
    EXPECT_EQ(b->Name(), "b");

    reloads = 0;
    EXPECT_ANY_THROW(StoreOrReload(*Mgr, work, reload, TStoreUnit::OwnTransactions));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(b->Name(), "b");

    // Inside an enclosing transaction the enclosing level settles it.
    reloads = 0;
    {
        TTransaction outer(*Mgr);
        EXPECT_ANY_THROW(StoreOrReload(*Mgr, work, reload, TStoreUnit::KeepDone));
        EXPECT_ANY_THROW(StoreOrReload(*Mgr, work, reload, TStoreUnit::OwnTransactions));
    }
    EXPECT_EQ(reloads, 0);

    // A refusal of the input is a failure like any other: what it may have
    // changed reads back, in every unit.
    for (const TStoreUnit unit : {TStoreUnit::AllOrNothing, TStoreUnit::KeepDone, TStoreUnit::OwnTransactions}) {
        reloads = 0;
        b->SetName("typed");
        EXPECT_THROW(StoreOrReload(
                         *Mgr, [] { throw TKeltoWarning("refused input"); }, reload, unit),
                     TKeltoWarning);
        EXPECT_EQ(reloads, 1);
        EXPECT_EQ(b->Name(), "b");
    }
}

TEST_F(PersistenceTest, GuidConditionsBindAndRefuseAnythingElse) {
    auto thing = std::make_unique<TTestThing>();
    thing->SetOID(kGuidA);
    thing->SetName("target");
    thing->Save();
    StoredThing("other");

    TStatementTrace trace(Mgr->Handle());
    EXPECT_THROW(Mgr->Delete<TTestThing>(GuidParam("oid", "x' or '1'='1")), TKeltoException);
    EXPECT_THROW(GuidParam("oid\" or 1=1 --", kGuidA), TKeltoException);
    EXPECT_TRUE(trace.Statements().empty());
    try {
        GuidParam("WallRef", "1' or '1'='1");
        FAIL();
    } catch (const TKeltoException& e) {
        EXPECT_NE(std::string(e.what()).find("WallRef"), std::string::npos);
    }

    Mgr->Delete<TTestThing>(GuidParam("oid", "")); // an empty GUID matches nothing
    EXPECT_EQ(RowCount("TestThing"), 2);
    EXPECT_FALSE(Mgr->QueryOne<TTestThing>(GuidParam("ParentRef", "")));

    for (const char* spelling : {"0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3", "{0a1b2c3d-4e5f-4a6b-8c7d-8E9FA0B1C2D3}"}) {
        auto found = Mgr->QueryGuid<TTestThing>(spelling);
        ASSERT_TRUE(found) << spelling;
        EXPECT_EQ(found->Name(), "target");
    }
    const auto both = GuidParam("oid", kGuidA) && TSqlCondition("\"Name\" = ?", {std::string("target")});
    EXPECT_TRUE(Mgr->QueryOne<TTestThing>(both));
    const auto none = GuidParam("oid", kGuidA) && TSqlCondition("\"Name\" = ?", {std::string("other")});
    EXPECT_FALSE(Mgr->QueryOne<TTestThing>(none));
}

TEST(GuidText, CanonicalFormAcceptsOnlyGuids) {
    struct TCase {
        const char* Text;
        const char* Canonical; // nullptr: refused
    };
    const TCase cases[] = {
        {"{0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3}", "{0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3}"},
        {"0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3", "{0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3}"},
        {"  {0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3} ", "{0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3}"},
        {"{0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3", nullptr},
        {"0A1B2C3D4E5F4A6B8C7D8E9FA0B1C2D3", nullptr},
        {"{0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2DG}", nullptr},
        {"x' or '1'='1", nullptr},
        {"", nullptr},
    };
    for (const TCase& c : cases) {
        const auto result = CanonicalGuid(c.Text);
        if (c.Canonical) {
            ASSERT_TRUE(result) << c.Text;
            EXPECT_EQ(*result, c.Canonical);
        } else {
            EXPECT_FALSE(result) << c.Text;
        }
    }
    const std::string id = NewID();
    EXPECT_TRUE(IsCanonicalGuid(id));
    EXPECT_EQ(id[15], '4');                                         // version 4
    EXPECT_NE(std::string("89AB").find(id[20]), std::string::npos); // RFC variant
}

TEST_F(PersistenceTest, QueriesOnEmptyResultsAndDeleteAll) {
    EXPECT_FALSE(Mgr->QueryOne<TTestThing>(TSqlCondition()));
    TObjectList<TTestThing> list;
    list.Add(std::make_unique<TTestThing>());
    Mgr->Query<TTestThing>(TSqlCondition(), "", list);
    EXPECT_TRUE(list.empty());

    TStatementTrace trace(Mgr->Handle());
    EXPECT_FALSE(Mgr->QueryGuid<TTestThing>(""));
    EXPECT_TRUE(trace.Statements().empty());

    StoredThing("b");
    StoredThing("a");
    StoredThing("C");
    Mgr->Query<TTestThing>(TSqlCondition(), "\"Name\"", list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->Name(), "C"); // byte order: capitals first
    EXPECT_EQ(list[1]->Name(), "a");

    std::vector<std::shared_ptr<TTestThing>> shared;
    Mgr->Query<TTestThing>(TSqlCondition("\"Name\" <> ?", {std::string("a")}), "\"Name\" DESC", shared);
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_EQ(shared[0]->Name(), "b");

    Mgr->Delete<TTestThing>(TSqlCondition());
    EXPECT_EQ(RowCount("TestThing"), 0);
    EXPECT_EQ(Mgr->TransactionDepth(), 0);
}

TEST_F(PersistenceTest, ErrorsNameTheTableAndEndTheTransaction) {
    TObjectList<TTestThing> list;
    try {
        Mgr->Query<TTestThing>(TSqlCondition("\"NoSuchColumn\" = ?", {std::int32_t{1}}), "", list);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Table(), "TestThing");
        EXPECT_NE(e.Message().find("NoSuchColumn"), std::string::npos);
    }
    EXPECT_EQ(Mgr->TransactionDepth(), 0);
    EXPECT_THROW(Mgr->Delete<TTestThing>(TSqlCondition("\"Nope\" = 1")), EDatabaseError);
    EXPECT_EQ(Mgr->TransactionDepth(), 0);
}

TEST_F(PersistenceTest, MissingDatabaseIsNeverCreated) {
    const std::string folder = TempHome.Root() + "/elsewhere";
    std::filesystem::create_directories(folder);
    TSqliteMgr mgr;
    mgr.Connect(folder); // never raises
    EXPECT_FALSE(mgr.Connected());
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + kDatabaseFileName));
    try {
        mgr.Save(*std::make_unique<TTestThing>());
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("unable to open database file"), std::string::npos) << e.what();
    }
    EXPECT_THROW(mgr.TableNames(), EDatabaseError);
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + kDatabaseFileName));
}

TEST_F(PersistenceTest, ConnectionIsConfigured) {
    EXPECT_EQ(std::get<std::int64_t>(Mgr->FirstValue("PRAGMA foreign_keys")), 1);
    EXPECT_EQ(Mgr->BusyTimeout(), std::chrono::milliseconds(300000));
    // A misspelt quoted column must be an error, not a string literal.
    EXPECT_THROW(Mgr->FirstValue("SELECT \"Nmae\" FROM \"TestThing\""), EDatabaseError);
    const TIOValue guid = Mgr->FirstValue("SELECT NEWGUID()");
    EXPECT_TRUE(IsCanonicalGuid(std::get<std::string>(guid)));
    EXPECT_TRUE(Mgr->TableExists("testthing"));
    EXPECT_FALSE(Mgr->TableExists("Nothing"));
}

TEST_F(PersistenceTest, SchemaFollowsTheColumnTables) {
    std::vector<const TTableDef*> tables(PersistedClasses().begin(), PersistedClasses().end());
    tables.insert(tables.end(), TestClasses().begin(), TestClasses().end());
    for (const TTableDef* table : tables) {
        const std::string name(table->TableName());
        SCOPED_TRACE(name);
        auto object = table->Create();
        TFieldList fields;
        object->GetFieldList(fields);
        const auto info =
            Mgr->Rows("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid", {name});
        ASSERT_EQ(info.size(), fields.size());
        ASSERT_EQ(std::string(fields.front()->Name()), "oid");
        for (std::size_t i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(std::get<std::string>(info[i][0]), fields[i]->Name());
            EXPECT_EQ(std::get<std::string>(info[i][1]), SqlColumnType(fields[i]->IOType()));
            EXPECT_EQ(std::get<std::int64_t>(info[i][3]), i == 0 ? 1 : 0);
        }
        EXPECT_EQ(std::get<std::int64_t>(info[0][2]), 1); // "oid" NOT NULL

        // Every owner reference is indexed, so child loads stay fast.
        for (const TColumnDef& col : table->Columns) {
            const std::string column = col.Name;
            if (col.IOType != ioGUID || column.size() < 3 || column.substr(column.size() - 3) != "Ref") continue;
            const TIOValue indexed = Mgr->FirstValue(
                "SELECT count(*) FROM pragma_index_list(?1) AS l, pragma_index_info(l.name) AS i WHERE i.name = ?2",
                {name, column});
            EXPECT_EQ(std::get<std::int64_t>(indexed), 1) << column;
        }

        std::size_t declared = 0;
        for (const TColumnDef& col : table->Columns) declared += col.CascadeParent ? 1 : 0;
        const auto keys = Mgr->Rows("SELECT \"table\", \"from\", on_delete FROM pragma_foreign_key_list(?)", {name});
        EXPECT_EQ(keys.size(), declared);
        for (const auto& key : keys) {
            EXPECT_EQ(std::get<std::string>(key[2]), "CASCADE");
            bool found = false;
            for (const TColumnDef& col : table->Columns)
                found |= col.CascadeParent && std::get<std::string>(key[0]) == col.CascadeParent &&
                         std::get<std::string>(key[1]) == col.Name;
            EXPECT_TRUE(found);
        }
    }
}

TEST_F(PersistenceTest, DeletingAnOwnerRowDeletesItsCascadingChildren) {
    TTestParent parent;
    parent.Save();
    parent.AddChild()->SetName("one");
    parent.AddChild()->SetName("two");
    parent.SaveChildren();
    TTestThing unrelated; // a reference without a foreign key
    unrelated.SetParent(&parent);
    unrelated.Save();
    EXPECT_EQ(RowCount("TestChild"), 2);

    parent.SetDeleted(true);
    parent.Save();
    EXPECT_EQ(RowCount("TestChild"), 0);
    EXPECT_EQ(RowCount("TestThing"), 1);
}

TEST(DateTimeText, EncodesAndReadsBack) {
    EXPECT_EQ(DateTimeToText(0), "");
    EXPECT_EQ(DateTimeToText(1), "1899-12-31");
    EXPECT_EQ(DateTimeToText(EncodeDateTime(2024, 2, 29)), "2024-02-29");
    EXPECT_EQ(DateTimeToText(EncodeDateTime(2024, 2, 29, 13, 5, 9, 123)), "2024-02-29 13:05:09.123");
    EXPECT_EQ(DateTimeToText(-1.25), "1899-12-29 06:00:00.000");
    EXPECT_EQ(DateTimeToText(2.5), "1900-01-01 12:00:00.000");
    // 2000-01-01 is 36526 days after 1899-12-30.
    EXPECT_EQ(EncodeDateTime(2000, 1, 1), 36526.0);
    EXPECT_EQ(EncodeDateTime(2000, 1, 1, 18), 36526.75);

    EXPECT_EQ(TextToDateTime("2000-01-01"), 36526.0);
    EXPECT_EQ(TextToDateTime("2000-01-01T18:00"), 36526.75);
    EXPECT_EQ(TextToDateTime("2000-01-01 18:00:00.5"), EncodeDateTime(2000, 1, 1, 18, 0, 0, 500));
    EXPECT_EQ(TextToDateTime("1899-12-29 06:00:00.000"), -1.25);
    for (const char* bad : {"", "2000-13-01", "2000-01-01 25:00", "yesterday", "2000-01-01 10:00:00.1234"})
        EXPECT_FALSE(TextToDateTime(bad)) << bad;

    const TDateTime now = Now();
    EXPECT_EQ(TextToDateTime(DateTimeToText(now)), now);
    const TDateTime today = Date();
    EXPECT_EQ(today, std::floor(today)); // midnight
    EXPECT_LE(std::fabs(today - std::floor(now)), 1.0);
}

} // namespace persistence_test
} // namespace kelto::test
