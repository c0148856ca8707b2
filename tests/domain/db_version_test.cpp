/*
 * Tests the database version check against a freshly created database. The check is
 * TVersionMgr::CheckVersion, and a fresh database must hold every persisted table and exactly one
 * version row. Each VersionCheckTest builds a database for program number 6021, then rewrites the
 * stored number or some rows before calling Check, which collects splash messages and passes an
 * option source. Snapshot renders the schema and every row as text, so a test can compare the
 * database before and after a check. OptionSeedingTest drops the Option table and stores 6001, so
 * the upgrade step that creates that table runs on the next check.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <map>

#include "domain/db_version.h"
#include "domain/logging/user_folders.h"
#include "domain/persistence/persisted_classes.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/persistence/version.h"
#include "domain/support/srw_const.h"
#include "tests/support/temp_home.h"

namespace kelto::test {
namespace db_version_test {

class FreshDatabaseTest : public TKeltoTest {};

TEST_F(FreshDatabaseTest, HoldsEveryTableAndOneVersionRow) {
    const std::string path = TempHome.Root() + "/seed.db";
    CreateFreshDatabase(path, 6021);
    TSqliteMgr mgr;
    mgr.ConnectFile(path);
    ASSERT_TRUE(mgr.Connected());
    // Every persisted class must have its table; the name is turned into a std::string for
    // TableExists.
    for (const TTableDef* table : PersistedClasses()) EXPECT_TRUE(mgr.TableExists(std::string(table->TableName())));
    auto version = mgr.QueryOne<TVersion>(TSqlCondition());
    ASSERT_TRUE(version);
    EXPECT_EQ(version->VersionNum(), 6021);
    EXPECT_TRUE(IsCanonicalGuid(version->OID()));
    // A positive VersionDate shows that the creation wrote a time stamp and did not leave it at
    // zero.
    EXPECT_GT(version->VersionDate(), 0.0);
    // count(*) comes back as the int64 alternative of the value variant; std::get throws if it
    // held any other type.
    EXPECT_EQ(std::get<std::int64_t>(mgr.FirstValue("SELECT count(*) FROM \"Version\"")), 1);
}

// Renders one value for a snapshot line: NULL, a quoted string, true or false, or a number.
std::string Text(const TIOValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                return "NULL";
            else if constexpr (std::is_same_v<V, std::string>)
                return "'" + v + "'";
            else if constexpr (std::is_same_v<V, bool>)
                return v ? "true" : "false";
            else {
                char buffer[32];
                // to_chars writes no terminator, so the string runs from the buffer start to the
                // returned end pointer; 32 bytes holds any integer or shortest-form double.
                return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
            }
        },
        value);
}

// The schema, and every row of every table; the version's time stamp only
// when asked for.
std::map<std::string, std::vector<std::string>> Snapshot(TSqliteMgr& db, bool withSchemaOnly = false) {
    std::map<std::string, std::vector<std::string>> out;
    // Ordering by name keeps the schema lines in a fixed order, so two snapshots compare equal
    // when nothing changed.
    for (const auto& row : db.Rows("SELECT type, name, sql FROM sqlite_schema ORDER BY name"))
        out["schema"].push_back(Text(row[0]) + Text(row[1]) + Text(row[2]));
    // The schema-only form is used where rows may change but tables and indexes must not.
    if (withSchemaOnly) return out;
    for (const std::string& table : db.TableNames()) {
        // For Version only oid and VersionNum are read, so a date rewritten by a check never makes
        // two snapshots differ.
        const std::string sql = table == "Version" ? "SELECT oid, VersionNum FROM \"Version\" ORDER BY rowid"
                                                   : "SELECT * FROM \"" + table + "\" ORDER BY rowid";
        for (const auto& row : db.Rows(sql)) {
            std::string line;
            // Each value ends with "|", so a row becomes one line of text.
            for (const TIOValue& value : row) line += Text(value) + "|";
            out[table].push_back(line);
        }
    }
    return out;
}

class VersionCheckTest : public TKeltoTest {
protected:
    void SetUp() override {
        const std::string path = TempHome.Root() + "/kelto.db";
        CreateFreshDatabase(path, 6021);
        Db.ConnectFile(path);
        ASSERT_TRUE(Db.Connected());
    }

    void SetStoredVersion(int number) {
        // There is no WHERE clause, so every version row gets the number; the int32 makes it bind
        // as an integer.
        Db.Execute("UPDATE \"Version\" SET \"VersionNum\" = ?", {std::int32_t{number}});
    }
    std::int64_t Count(const std::string& sql, const std::vector<TIOValue>& values = {}) {
        // The first column of the first row must be an integer; std::get throws otherwise.
        return std::get<std::int64_t>(Db.FirstValue(sql, values));
    }
    std::int64_t StoredVersion() { return Count("SELECT \"VersionNum\" FROM \"Version\""); }

    // Always checks against program number 6021 and appends each progress text to Messages.
    TUpgradeTrail Check(const TOptionSource& options = {}) {
        return TVersionMgr::CheckVersion(
            Db, 6021, [this](const std::string& text) { Messages.push_back(text); }, options);
    }

    TSqliteMgr Db;
    std::vector<std::string> Messages;
};

TEST_F(VersionCheckTest, FreshDatabaseRunsNoStepAndSettlesAfterTheFirstStart) {
    const auto schema = Snapshot(Db, true);
    bool optionsRead = false;
    // Records whether the check asked for any setting, and answers with the default.
    const TOptionSource options = [&](const std::string&, const std::string& def) {
        optionsRead = true;
        return def;
    };

    const TUpgradeTrail first = Check(options);
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.front(), "Updating database...");
    EXPECT_TRUE(first.Steps.empty());
    EXPECT_EQ(first.Versions, std::vector<int>{6021});
    EXPECT_EQ(Snapshot(Db, true), schema);
    // Settings are only read to fill a new Option table, which a fresh database already has.
    EXPECT_FALSE(optionsRead);
    // A depth of zero shows that the check left no transaction open.
    EXPECT_EQ(Db.TransactionDepth(), 0);

    const auto afterFirst = Snapshot(Db);
    // The second check must change no row; the snapshot leaves out the version date.
    Check(options);
    EXPECT_EQ(Snapshot(Db), afterFirst);
    EXPECT_EQ(StoredVersion(), 6021);
}

TEST_F(VersionCheckTest, NumbersWithoutAStepJumpToTheProgramNumber) {
    // Both numbers lie below every upgrade step, so the trail reports the stored number, runs no
    // step, and the number is stamped to 6021.
    for (const int stored : {0, 5000}) {
        SCOPED_TRACE(stored);
        SetStoredVersion(stored);
        const TUpgradeTrail trail = Check();
        EXPECT_EQ(trail.StoredVersion, stored);
        EXPECT_TRUE(trail.Steps.empty());
        EXPECT_EQ(StoredVersion(), 6021);
    }
}

// Stamping a later program's database down to this number would make that
// program run its upgrade steps again on data they already changed.
TEST_F(VersionCheckTest, NewerDatabaseIsRefusedAndNothingIsWritten) {
    // Both numbers are above the program's 6021.
    for (const int stored : {6022, 7000}) {
        SCOPED_TRACE(stored);
        SetStoredVersion(stored);
        // The fix-ups would change these rows if they ran.
        Db.Execute("DELETE FROM \"Criteria\"");
        const auto before = Snapshot(Db);
        // Snapshot leaves out VersionDate, so it is read here to prove the refusal did not restamp
        // it.
        const TIOValue stamp = Db.FirstValue("SELECT \"VersionDate\" FROM \"Version\"");
        try {
            // The check must throw; reaching the next line means the newer database was accepted.
            Check();
            ADD_FAILURE() << "a newer database was accepted";
        } catch (const TKeltoException& e) {
            EXPECT_STREQ(e.what(), ("This database was made by a newer version of Kelto (" + std::to_string(stored) +
                                    "). Install that version or later to open it.")
                                       .c_str());
        }
        EXPECT_EQ(Snapshot(Db), before);
        EXPECT_EQ(Db.FirstValue("SELECT \"VersionDate\" FROM \"Version\""), stamp);
        EXPECT_EQ(Db.TransactionDepth(), 0);
    }
}

TEST_F(VersionCheckTest, DatabaseWithoutVersionRowStaysWithoutOne) {
    // With no version row, the check must not insert one.
    Db.Execute("DELETE FROM \"Version\"");
    Check();
    EXPECT_EQ(Count("SELECT count(*) FROM \"Version\""), 0);
}

// The Option table is created by an upgrade step only; a database from
// before that step gets it with the values of the settings file.
class OptionSeedingTest : public VersionCheckTest {
protected:
    void SetUp() override {
        VersionCheckTest::SetUp();
        // Dropping the table and storing 6001 makes the step that creates Option run on the next
        // check.
        Db.Execute("DROP TABLE \"Option\"");
        SetStoredVersion(6001);
    }
    std::vector<std::pair<std::string, std::string>> Options() {
        std::vector<std::pair<std::string, std::string>> out;
        // Reading by rowid returns insertion order, so the expected list also fixes the order in
        // which the step inserts keys.
        for (const auto& row : Db.Rows("SELECT \"Key\", \"Value\" FROM \"Option\" ORDER BY rowid"))
            out.emplace_back(std::get<std::string>(row[0]), std::get<std::string>(row[1]));
        return out;
    }
};

TEST_F(OptionSeedingTest, WithoutSettingsTheDefaultsGoIn) {
    Check();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"verticalforces", "0"}, {"wedges", "20"}, {"entrypoints", "20"}, {"projectroot", DocumentsFolder()}};
    EXPECT_EQ(Options(), expected);
    EXPECT_EQ(StoredVersion(), 6021);
    // The float widening step still names every table on the splash window.
    EXPECT_NE(std::find(Messages.begin(), Messages.end(), "Updating database - Criteria"), Messages.end());
}

TEST_F(OptionSeedingTest, SettingsTextsGoInUnchangedAndOnlyOnce) {
    // Quotes, non-ASCII letters and SQL text in the value must be stored verbatim; the Wall table
    // still existing afterwards shows that the text was never run as SQL.
    const std::string root = "/home/o'brien/Projets d'été/Ünïcode'); DROP TABLE Wall; --";
    std::vector<std::string> asked;
    const TOptionSource settings = [&](const std::string& key, const std::string& def) {
        asked.push_back(key);
        if (key == "wedges") return std::string("25");
        if (key == "projectroot") return root;
        return def;
    };
    Check(settings);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"verticalforces", "0"}, {"wedges", "25"}, {"entrypoints", "20"}, {"projectroot", root}};
    EXPECT_EQ(Options(), expected);
    // Each key is asked exactly once, in this order.
    EXPECT_EQ(asked, (std::vector<std::string>{"verticalforces", "wedges", "entrypoints", "projectroot"}));
    EXPECT_TRUE(Db.TableExists("Wall"));

    asked.clear();
    // The Option table now exists, so a second check asks for no setting and leaves the rows as
    // they were.
    Check(settings);
    EXPECT_EQ(Options(), expected);
    EXPECT_TRUE(asked.empty());
}

TEST_F(VersionCheckTest, DuplicateCriteriaKeepTheFirstStored) {
    const std::string standard = "{411D2138-4E11-47A9-94F7-9302D493E484}";
    const auto insert = [&](const std::string& category, const std::string& term, int analysisType, double value) {
        // NEWGUID() gives each row its own oid; DefaultValue and UsedValue get the same number,
        // which tells the rows apart afterwards.
        Db.Execute("INSERT INTO \"Criteria\" (\"oid\", \"Category\", \"Term\", \"AnalysisType\", \"DefaultValue\", "
                   "\"UsedValue\", \"StandardRef\") VALUES (NEWGUID(), ?, ?, ?, ?, ?, ?)",
                   {category, term, std::int32_t{analysisType}, value, value, standard});
    };
    // Rows 1.1, 2.2 and 4.4 share category, term and analysis type, so only the first stored, 1.1,
    // may survive step 6020.
    insert("Internal", "FSsl", 1, 1.1);
    insert("Internal", "FSsl", 1, 2.2);
    insert("External", "FSsl", 1, 3.3); // other category
    insert("Internal", "FSsl", 1, 4.4);
    insert("Internal", "FSsl", 0, 5.5); // other analysis type
    insert("Internal", "FSbc", 1, 6.6); // other term
    // Storing 6020 makes exactly step 6020 run.
    SetStoredVersion(6020);

    const TUpgradeTrail trail = Check();
    EXPECT_EQ(trail.Steps, std::vector<int>{6020});
    // Ordering by value makes the comparison independent of which rows the step removed.
    const auto rows = Db.Rows("SELECT \"DefaultValue\" FROM \"Criteria\" WHERE \"Term\" IN ('FSsl', 'FSbc') "
                              "ORDER BY \"DefaultValue\"");
    std::vector<double> kept;
    for (const auto& row : rows) kept.push_back(std::get<double>(row[0]));
    EXPECT_EQ(kept, (std::vector<double>{1.1, 3.3, 5.5, 6.6}));
}

} // namespace db_version_test
} // namespace kelto::test
