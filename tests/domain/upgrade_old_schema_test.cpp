// Old databases, built from the history of the schema: every table as its
// class defines it, less the columns and tables that later steps and the
// start-up fix-ups add, plus the old names they rename or drop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <set>

#include "domain/db_version.h"
#include "domain/persistence/persisted_classes.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "tests/support/column_values.h"
#include "tests/support/temp_home.h"

namespace kelto::test {
namespace upgrade_old_schema_test {

// kFixups sits after the last upgrade step (27), so no old schema built here counts a fix-up
// change as done. Columns the fix-ups add are absent and columns they remove are still present.
// kKept marks a column no step removes.
constexpr int kFixups = 28; // added or removed by the start-up fix-ups
constexpr int kKept = 99;   // never removed

// kNcma and kAashto are seeded as standard rows and referenced from criteria rows; kWall is the
// one wall, referenced by the wall reinforcement row through wallref.
const std::string kNcma = "{411D2138-4E11-47A9-94F7-9302D493E484}";
const std::string kAashto = "{411D2138-4E11-47A9-94F8-9302D493E485}";
const std::string kWall = "{6A3C1F0E-1111-4A2B-9C3D-000000000001}";

// A column that appears with step Added (1…27 in the order of the old
// releases, 0 for the oldest schema) and disappears with step Removed.
struct THistory {
    std::string Table;
    std::string Column;
    TIOType Type;
    int Added;
    // ExpectFinalSchema requires every entry left at kKept to exist after the upgrade, and every
    // entry with another Removed value to be gone.
    int Removed = kKept;
};

// History, kCreated and the class definitions use different letter case for the same names (e.g.
// "Wall" against the key "wall"), so every comparison goes through Lower. The cast to unsigned
// char keeps std::tolower defined for bytes above 127.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

const std::vector<THistory>& History() {
    // Built on first call and kept for the rest of the run. The list gives single columns, and the
    // each calls below add one entry per table and column pair.
    static const std::vector<THistory> history = [] {
        std::vector<THistory> h = {
            {"Wall", "UseOmegaInWa", ioBoolean, 1},
            {"Wall", "IncludeLiveLoad", ioBoolean, 1},
            {"Version", "oid", ioGUID, 2},
            {"WallPanel", "MinEmbedCourses", ioFloat, 0},
            {"WallPanel", "EmbeddedCourses", ioFloat, 0},
            {"WallPanel", "IncludeHeq", ioBoolean, 5},
            {"WallPanel", "Heq", ioFloat, 5},
            {"Wall", "UseStationCrestInput", ioBoolean, 6},
            {"Wall", "UseStationToeInput", ioBoolean, 6},
            {"Wall", "BlocksFromTop", ioInteger, 6},
            {"Wall", "CutAngle", ioFloat, 6},
            {"WallPanel", "ToeElev", ioFloat, 6},
            {"WallPanel", "ToeOfs", ioFloat, 6},
            {"WallPanel", "ToeAngle", ioFloat, 6},
            {"WallPanel", "GeoGroup", ioInteger, 6},
            {"Wall", "OverlapCoping", ioBoolean, 9},
            {"WallPanel", "GroupDesc", ioString, 11},
            {"Wall", "AutoGroup", ioBoolean, 11},
            {"Wall", "ChimneyElevIsPC", ioBoolean, 12},
            {"Wall", "BenchWidth", ioFloat, 12},
            {"Soil", "BSCohesion", ioFloat, 15},
            {"WallSoil", "BSCohesion", ioFloat, 15},
            {"WallReinforcement", "BSUseAtBase", ioBoolean, 15},
            {"WallPanel", "BSAbutment", ioBoolean, 15},
            {"WallPanel", "BSAbutmentWidth", ioFloat, 15},
            {"WallPanel", "BSAbutmentOffset", ioFloat, 15},
            {"WallPanel", "BSStripLoad", ioFloat, 15},
            {"WallPanel", "BSHorzShear", ioFloat, 15},
            {"Wall", "BSShortTerm", ioBoolean, 15},
            {"WallPanel", "UseConcreteRein", ioBoolean, 17},
            {"WallPanel", "ConcreteUnitWeight", ioFloat, 17},
            {"WallPanel", "ConcreteDepth", ioFloat, 17},
            {"WallPanel", "IncludeVerticalForces", ioBoolean, 19},
            {"WallPanel", "EntryPoints", ioInteger, 19, 25},
            {"WallPanel", "Wedges", ioInteger, 19},
            {"WallPanel", "ExitPoints", ioInteger, 19, 25},
            {"WallPanel", "ExitSpacing", ioFloat, 19, 25},
            {"WallPanel", "SearchLimit", ioInteger, 19},
            {"WallPanel", "ICSEntryPoints", ioInteger, 25},
            {"WallPanel", "GSEntryPoints", ioInteger, 25},
            {"WallPanel", "GSSpacing", ioFloat, 25},
            {"WallPanel", "GSEntryStart", ioFloat, 25},
            {"WallPanel", "GSExitStart", ioFloat, 25},
            {"WallPanel", "SecondaryGridLength", ioFloat, 26},
            {"Wall", "GridCoverageRatio", ioFloat, 26, kFixups},
            {"Wall", "UseFilterFabric", ioBoolean, 27},
            {"Wall", "FilterFabricLapWidth", ioFloat, 27},
            {"Wall", "GridLayoutWidth", ioFloat, 0, kFixups},
            {"Wall", "CoverageRatio", ioFloat, 0, kFixups},
            {"WallSoil", "AusClass", ioInteger, kFixups},
            {"Station", "StationType", ioInteger, kFixups},
            {"Reinforcement", "uncertainty", ioFloat, 0, kFixups},
            {"Reinforcement", "auphiri", ioFloat, 27, kFixups},
            {"WallReinforcement", "RFDuration", ioInteger, 23, kFixups},
            {"WallReinforcement", "RFTemperature", ioInteger, 23, kFixups},
        };
        // Cross product of tables and columns: each({"SRWUnit", "WallSRWUnit"}, {"Width2",
        // "Width3"}, ioFloat, 13) adds four entries, all added at step 13 and never removed.
        const auto each = [&](std::initializer_list<std::string> tables, std::initializer_list<std::string> columns,
                              TIOType type, int added, int removed = kKept) {
            for (const std::string& table : tables)
                for (const std::string& column : columns) h.push_back({table, column, type, added, removed});
        };
        each({"Station"}, {"CrestElev", "CrestOfs", "ToeElev", "ToeOfs"}, ioFloat, 6);
        each({"SRWUnit", "WallSRWUnit"}, {"HollowCorePercent"}, ioFloat, 9);
        each({"SRWUnit", "WallSRWUnit"}, {"Width2", "Width3"}, ioFloat, 13);
        each({"SRWUnit", "WallSRWUnit"}, {"ShortHeight"}, ioFloat, 16);
        each({"SRWUnit", "WallSRWUnit"}, {"PolyShort"}, ioMemo, 16);
        each({"SRWUnit", "WallSRWUnit"}, {"WidthRatio", "Width2Ratio", "Width3Ratio"}, ioInteger, 20);
        each({"SRWUnit", "WallSRWUnit"}, {"FullWidthOnBase"}, ioBoolean, 20);
        each({"SRWUnit", "WallSRWUnit"}, {"UnitType"}, ioInteger, 23);
        // BSfm columns exist from step 15 until the fix-ups, so old schemas built at 15 or later
        // carry them and the final schema must not.
        each({"Reinforcement", "WallReinforcement"}, {"BSfm11", "BSfm12", "BSfm21", "BSfm22"}, ioFloat, 15, kFixups);
        each({"Reinforcement", "WallReinforcement"}, {"UseMultiRFcrd"}, ioBoolean, 23);
        each({"Reinforcement", "WallReinforcement"},
             {"RFcr60Y20C", "RFcr60Y30C", "RFcr120Y20C", "RFcr120Y30C", "RFd60Y", "RFd120Y"}, ioFloat, 23);
        each({"Reinforcement", "WallReinforcement"},
             {"auphiup", "auphirc", "auphiue", "auphirt", "auphirs", "auphirst", "auphiud", "auphislide", "auphiupull1",
              "auphiupull2", "auphiuconn"},
             ioFloat, 27);
        // Unlike Reinforcement's auphiri, which the fix-ups remove, this entry keeps Removed at
        // kKept, so the final WallReinforcement table must still have it.
        each({"WallReinforcement"}, {"auphiri"}, ioFloat, 27); // left behind, unmapped
        // Wall columns with Added kFixups: no old schema built here has them, and the final schema
        // must.
        each({"Wall"},
             {"QFactor", "GridLayout", "AusStructureClass", "AusSeismicCategory", "RFDuration", "RFTemperature",
              "PouredCoping", "MinCopingDepth", "MaxCopingDepth"},
             ioFloat, kFixups);
        // The reinforcement factors before there was one set per design code.
        each({"Reinforcement"},
             {"tensilestrength", "creep", "durability", "installdamage1", "installdamage2", "installdamage3",
              "installdamage4", "slidingcoeff1", "slidingcoeff2", "slidingcoeff3", "slidingcoeff4", "pulloutcoeff1",
              "pulloutcoeff2", "pulloutcoeff3", "pulloutcoeff4", "tlot", "alphacorrection"},
             ioFloat, 0, kFixups);
        // The old single-set wall reinforcement factors, present in the oldest schema and removed
        // by the fix-ups; Build seeds tensilestrength, tlot, alphacorrection and creepreduction to
        // check what replaces them.
        each({"WallReinforcement"}, {"tensilestrength", "tlot", "alphacorrection", "creepreduction"}, ioFloat, 0,
             kFixups);
        // Per-code replacements, all added by the fix-ups: nc, aa, bs and au each get a Tult, only
        // nc and aa get RFcr and RFd, and only nc, aa and bs get Cds and Ci for 1 to 4.
        for (const std::string prefix : {"nc", "aa", "bs", "au"})
            each({"Reinforcement"}, {prefix + "Tult"}, ioFloat, kFixups);
        for (const std::string prefix : {"nc", "aa"})
            each({"Reinforcement"}, {prefix + "RFcr", prefix + "RFd"}, ioFloat, kFixups);
        for (const std::string prefix : {"nc", "aa", "bs"})
            for (const char* n : {"1", "2", "3", "4"})
                each({"Reinforcement"}, {prefix + "Cds" + n, prefix + "Ci" + n}, ioFloat, kFixups);
        // For n from 1 to 4 this adds one installation-damage column per code (ncRFid, aaRFid,
        // bsRFid, auphiri) plus the au sliding and pull-out columns;
        // ExpectReinforcementFactorsCarriedOver checks that aaRFid1 took installdamage1's 1.2.
        for (const std::string n : {"1", "2", "3", "4"}) {
            each({"Reinforcement"}, {"ncRFid" + n, "aaRFid" + n, "bsRFid" + n, "auphiri" + n}, ioFloat, kFixups);
            each({"Reinforcement"}, {"aukslide" + n, "aukpull" + n}, ioFloat, kFixups);
        }
        each({"Reinforcement"}, {"aaTlot", "aaAlphaCorrection", "bsRFw", "bsRFch", "bsRFcr", "bsfs"}, ioFloat, kFixups);
        each({"WallReinforcement"},
             {"Tult", "aaTlot", "aaAlphaCorrection", "aaCreepReduction", "bsRFw", "bsfs", "aaTlotReduction"}, ioFloat,
             kFixups);
        return h;
    }();
    return history;
}

// Tables that an upgrade step or fix-up creates, with that step.
const std::map<std::string, int> kCreated = {
    {"option", 10},       {"course", 16},         {"stabilityresult", 19},      {"srwpanel", 21},
    {"wallsrwpanel", 21}, {"soillayer", kFixups}, {"projecttemplate", kFixups},
};

// The CREATE TABLE statements of the schema after stepsDone steps.
std::vector<std::string> OldSchema(int stepsDone, const std::set<std::string>& leaveOut = {}) {
    std::vector<std::string> out;
    bool haveCourse = false;
    // One CREATE TABLE per persisted class, unless leaveOut names it or kCreated gives a creating
    // step above stepsDone. With stepsDone 8, for example, option (10), course (16),
    // stabilityresult (19), the panel tables (21) and the fix-up tables are skipped.
    for (const TTableDef* def : PersistedClasses()) {
        const std::string table(def->TableName());
        const std::string key = Lower(table);
        // leaveOut is matched against the name as TableName returns it, without Lower, so callers
        // pass the class's own spelling such as "WallPanel".
        if (leaveOut.contains(table)) continue;
        if (auto created = kCreated.find(key); created != kCreated.end() && created->second > stepsDone) continue;
        // Set only for a class that was not skipped, so the hand-written course table below is
        // added only when no persisted class builds it.
        haveCourse = haveCourse || key == "course";
        // A column belongs to a later schema when the history lists it for this table with Added
        // above stepsDone; such columns are left out of the class's list.
        const auto later = [&](std::string_view column) {
            return std::ranges::any_of(History(), [&](const THistory& h) {
                return Lower(h.Table) == key && Lower(h.Column) == Lower(column) && h.Added > stepsDone;
            });
        };
        std::vector<std::string> columns;
        // oid is checked against the history too: Version gets it only at step 2, so schemas
        // before that build the version table without oid, and Build inserts its version row
        // without one.
        if (!later("oid")) columns.push_back("oid TEXT PRIMARY KEY");
        // present collects every column the class defines, even one left out as too new. The
        // history loop below then adds only columns the class no longer defines, which are the
        // renamed or dropped ones.
        std::set<std::string> present{"oid"};
        for (const TColumnDef& col : def->Columns) {
            present.insert(Lower(col.Name));
            if (!later(col.Name)) columns.push_back(std::string(col.Name) + " " + SqlColumnType(col.IOType));
        }
        // Adds old columns alive at stepsDone, added at or before it and removed after it.
        // Wall.GridCoverageRatio (26, kFixups) appears for stepsDone 26 because 26 <= 26 and 26 <
        // 28, but not for 25.
        for (const THistory& h : History())
            if (Lower(h.Table) == key && h.Added <= stepsDone && stepsDone < h.Removed &&
                !present.contains(Lower(h.Column)))
                columns.push_back(h.Column + " " + SqlColumnType(h.Type));
        std::string sql = "CREATE TABLE " + table + " (";
        // The separator is skipped only for i == 0, so the list has no leading comma.
        for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + columns[i];
        out.push_back(sql + ")");
    }
    // Hand-written course table from step 16 on, when no class builds it: blockdepth replaces
    // quarrimeshdepth from 17 and paneltype joins from 21. These are the columns ExpectFinalSchema
    // checks after the upgrade.
    if (!haveCourse && stepsDone >= 16)
        out.push_back(std::string("CREATE TABLE course (oid TEXT PRIMARY KEY, course INTEGER, height REAL, ") +
                      (stepsDone >= 17 ? "blockdepth REAL" : "quarrimeshdepth REAL") +
                      (stepsDone >= 21 ? ", paneltype TEXT" : "") + ", wallpanelref TEXT)");
    return out;
}

// Renders a value so that different kinds stay distinct in a snapshot: NULL bare, strings in
// single quotes, bools as true or false, numbers through std::to_chars. As a result, 1.5 and '1.5'
// compare unequal.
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
                // 32 bytes hold the shortest round-trip form of an integer or double; to_chars
                // writes no terminator, so the string ends at the returned ptr.
                char buffer[32];
                return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
            }
        },
        value);
}

// Captures the whole database. It lists every sqlite_schema entry's type, name and SQL, then each
// table's rows in rowid order, values joined by '|' and keyed by table name. Two snapshots are
// equal only if schema and data both match.
std::map<std::string, std::vector<std::string>> Snapshot(TSqliteMgr& db) {
    std::map<std::string, std::vector<std::string>> out;
    for (const auto& row : db.Rows("SELECT type, name, sql FROM sqlite_schema ORDER BY name"))
        out["schema"].push_back(Text(row[0]) + Text(row[1]) + Text(row[2]));
    for (const std::string& table : db.TableNames())
        for (const auto& row : db.Rows("SELECT * FROM \"" + table + "\" ORDER BY rowid")) {
            std::string line;
            for (const TIOValue& value : row) line += Text(value) + "|";
            out[table].push_back(line);
        }
    return out;
}

// Each test builds one old database in Db, runs the upgrade to 6021 and checks schema, trail and
// rows.
class OldSchemaTest : public TKeltoTest {
protected:
    // A database at storedVersion whose schema is that after stepsDone steps,
    // with a few rows in the tables the upgrade reworks.
    void Build(int storedVersion, int stepsDone, const std::set<std::string>& leaveOut = {}) {
        // Every test reuses the same file name under TempHome.Root, so each test needs its own
        // temporary home.
        const std::string path = TempHome.Root() + "/old.db";
        {
            // Starts from the file CreateDatabase makes, then drops the persisted classes' tables
            // and any table still listed. This way only what OldSchema creates remains. init goes
            // out of scope before Db connects to the same file.
            TSqliteMgr::CreateDatabase(path, {});
            TSqliteMgr init;
            init.ConnectFile(path);
            for (const TTableDef* def : PersistedClasses())
                init.Execute("DROP TABLE \"" + std::string(def->TableName()) + "\"");
            for (const std::string& table : init.TableNames()) init.Execute("DROP TABLE \"" + table + "\"");
        }
        Db.ConnectFile(path);
        ASSERT_TRUE(Db.Connected());
        for (const std::string& sql : OldSchema(stepsDone, leaveOut)) Db.Execute(sql);
        const std::string date = "2009-05-04";
        // From step 2 the version table has an oid column (see History), so that row gets a
        // NEWGUID; before step 2 it is inserted without one.
        if (stepsDone >= 2)
            Db.Execute("INSERT INTO version (oid, versionnum, versiondate) VALUES (NEWGUID(), ?, ?)",
                       {std::int32_t{storedVersion}, date});
        else
            Db.Execute("INSERT INTO version (versionnum, versiondate) VALUES (?, ?)",
                       {std::int32_t{storedVersion}, date});
        // Seed rows for tables the upgrade reworks: two standards, one analysis type and two
        // criteria on them, a wall criteria row, an analysis result, and a wall.
        Db.Execute("INSERT INTO standard (oid, code, description) VALUES (?, 'NCMA', 'NCMA'), (?, 'AASHTO', 'AASHTO')",
                   {kNcma, kAashto});
        Db.Execute("INSERT INTO analysistype (oid, code, description, standardref) VALUES "
                   "('{6A3C1F0E-1111-4A2B-9C3D-0000000000A1}', 1, 'Reinforced', ?)",
                   {kNcma});
        Db.Execute("INSERT INTO criteria (oid, term, analysistype, defaultvalue, usedvalue, standardref) VALUES "
                   "('{6A3C1F0E-1111-4A2B-9C3D-0000000000C1}', 'FSsl', 1, 1.5, 1.5, ?), "
                   "('{6A3C1F0E-1111-4A2B-9C3D-0000000000C2}', 'Hemb', 1, 0.5, 0.5, ?)",
                   {kNcma, kAashto});
        Db.Execute("INSERT INTO wallcriteria (oid) VALUES ('{6A3C1F0E-1111-4A2B-9C3D-0000000000D1}')");
        Db.Execute("INSERT INTO analysisresult (oid) VALUES ('{6A3C1F0E-1111-4A2B-9C3D-0000000000E1}')");
        Db.Execute("INSERT INTO wall (oid, title) VALUES (?, 'North wall')", {kWall});
        // Old single-set factors with distinct values, so each per-code column shows which one it
        // took. Tensilestrength 50 must reach all four Tult columns, and creep 1.6 must reach
        // aaRFcr.
        Db.Execute("INSERT INTO reinforcement (oid, code, tensilestrength, creep, durability, installdamage1, "
                   "slidingcoeff1, pulloutcoeff1, tlot, alphacorrection, uncertainty) VALUES "
                   "('{6A3C1F0E-1111-4A2B-9C3D-0000000000F1}', 'G1', 50, 1.6, 1.1, 1.2, 0.8, 0.7, 0.3, 0.6, 1)");
        Db.Execute("INSERT INTO wallreinforcement (oid, code, tensilestrength, tlot, alphacorrection, creepreduction, "
                   "wallref) VALUES ('{6A3C1F0E-1111-4A2B-9C3D-0000000000F2}', 'G1', 40, 0.2, 0.5, 0.9, ?)",
                   {kWall});
        // Two of the shipped units whose hollow core a step sets.
        Db.Execute("INSERT INTO srwunit (oid, name) VALUES ('{56331506-3EB2-4180-92CD-37E6A18564A8}', 'A'), "
                   "('{915804B8-31D7-47FB-A7EE-CD765B7A67B3}', 'B'), ('{6A3C1F0E-1111-4A2B-9C3D-0000000000B1}', 'C')");
        // MH has cohesion 10, so the fix-up zeroes MH and CL, and the sum
        // ExpectReinforcementFactorsCarriedOver checks is SW's 3.
        Db.Execute("INSERT INTO soil (oid, code, cohesion) VALUES "
                   "(NEWGUID(), 'MH', 10), (NEWGUID(), 'CL', 5), (NEWGUID(), 'SW', 3)");
    }

    // The trail's Steps lists the upgrade steps run and Versions the version numbers passed on the
    // way to 6021.
    TUpgradeTrail Upgrade() { return TVersionMgr::CheckVersion(Db, 6021); }

    // Reads the first value of a query as a double. An integer result is converted, and any other
    // value records a test failure and gives -1.
    double Number(const std::string& sql, const std::vector<TIOValue>& values = {}) {
        const TIOValue value = Db.FirstValue(sql, values);
        if (const auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
        if (const auto* d = std::get_if<double>(&value)) return *d;
        ADD_FAILURE() << sql << " gives no number";
        return -1;
    }

    // Compared through Lower, because the history and class definitions do not match SQLite's
    // column names in letter case.
    bool HasColumn(const std::string& table, const std::string& column) {
        const auto columns = Db.Columns(table);
        return std::ranges::any_of(columns, [&](const TColumnInfo& c) { return Lower(c.Name) == Lower(column); });
    }

    // Every class's columns are there, the renamed and dropped ones are gone,
    // and each class stores and reads back a row with a value in every column.
    void ExpectFinalSchema() {
        EXPECT_EQ(Number("SELECT versionnum FROM version"), 6021);
        for (const TTableDef* def : PersistedClasses()) {
            const std::string table(def->TableName());
            SCOPED_TRACE(table);
            ASSERT_TRUE(Db.TableExists(table));
            EXPECT_TRUE(HasColumn(table, "oid"));
            for (const TColumnDef& col : def->Columns) EXPECT_TRUE(HasColumn(table, col.Name)) << col.Name;
            ExpectLoadsAndSaves(*def);
        }
        // Columns the history keeps must survive, and all other history entries must be gone. An
        // entry with Added kFixups and Removed kKept is therefore one the fix-ups must add.
        for (const THistory& h : History()) {
            if (h.Removed == kKept)
                EXPECT_TRUE(HasColumn(h.Table, h.Column)) << h.Table << "." << h.Column;
            else
                EXPECT_FALSE(HasColumn(h.Table, h.Column)) << h.Table << "." << h.Column;
        }
        // Course and SoilLayer are also checked by name, along with Course's renamed depth column
        // and added panel type, which the hand-written old course table lacked.
        for (const char* table : {"Course", "SoilLayer"}) EXPECT_TRUE(Db.TableExists(table)) << table;
        EXPECT_TRUE(HasColumn("Course", "BlockDepth"));
        EXPECT_TRUE(HasColumn("Course", "PanelType"));
        EXPECT_FALSE(HasColumn("Course", "QuarrimeshDepth"));
    }

    // Rolled back afterwards, so that the checks of the upgraded rows see
    // only those.
    void ExpectLoadsAndSaves(const TTableDef& def) {
        TTransaction transaction(Db);
        std::unique_ptr<TLmDomain> stored = def.Create();
        // FillDistinctValues gives each field a different value, so a column that reads back
        // another field's value is caught; the select by oid must return exactly one row.
        FillDistinctValues(*stored);
        Db.Save(*stored);
        std::unique_ptr<TLmDomain> loaded = def.Create();
        {
            std::unique_ptr<TQuery> query = Db.NewQuery();
            Db.PrepareSelect(*query, def, GuidParam("oid", stored->OID()), "");
            ASSERT_TRUE(Db.Next(*query));
            TFieldList fields;
            loaded->GetFieldList(fields);
            Db.FillFields(*query, fields);
            EXPECT_FALSE(Db.Next(*query));
        }
        // Compared in field order; a failure names the loaded field.
        for (std::size_t i = 0; i < stored->FieldCount(); ++i)
            EXPECT_EQ(loaded->Field(i).Value(), stored->Field(i).Value()) << loaded->Field(i).Name();
    }

    // Values the per-code factor columns take from the single set they replace.
    void ExpectReinforcementFactorsCarriedOver() {
        // Each per-code column must hold the seeded old value it replaces, e.g. aaTlot 0.3 from
        // tlot and aaCi1 0.7 from pulloutcoeff1.
        const std::string r = " FROM reinforcement WHERE code = 'G1'";
        for (const char* column : {"ncTult", "aaTult", "bsTult", "auTult"})
            EXPECT_EQ(Number(std::string("SELECT ") + column + r), 50) << column;
        EXPECT_EQ(Number("SELECT aaRFcr" + r), 1.6);
        EXPECT_EQ(Number("SELECT aaRFd" + r), 1.1);
        EXPECT_EQ(Number("SELECT aaRFid1" + r), 1.2);
        EXPECT_EQ(Number("SELECT bsCds1" + r), 0.8);
        EXPECT_EQ(Number("SELECT aaCi1" + r), 0.7);
        EXPECT_EQ(Number("SELECT aaTlot" + r), 0.3);
        EXPECT_EQ(Number("SELECT aaAlphaCorrection" + r), 0.6);
        EXPECT_EQ(Number("SELECT bsfs" + r), 1.0);
        // 0.85 and 0.75 match none of the seeded values, so auphiri1 and auphiuconn take values
        // the upgrade supplies itself.
        EXPECT_EQ(Number("SELECT auphiri1" + r), 0.85);
        const std::string w = " FROM wallreinforcement WHERE code = 'G1'";
        EXPECT_EQ(Number("SELECT Tult" + w), 40);
        EXPECT_EQ(Number("SELECT aaTlot" + w), 0.2);
        EXPECT_EQ(Number("SELECT aaAlphaCorrection" + w), 0.5);
        EXPECT_EQ(Number("SELECT aaCreepReduction" + w), 0.9);
        // aaTlotReduction, bsRFw and the wall's QFactor had no seeded source and must read 1.0
        // after the upgrade.
        EXPECT_EQ(Number("SELECT aaTlotReduction" + w), 1.0);
        EXPECT_EQ(Number("SELECT bsRFw" + w), 1.0);
        EXPECT_EQ(Number("SELECT auphiuconn" + w), 0.75);
        EXPECT_EQ(Number("SELECT QFactor FROM wall"), 1.0);
        EXPECT_EQ(Number("SELECT sum(cohesion) FROM soil"), 3); // MH and CL to 0, SW kept
    }

    // Inclusive at both ends: Range(1008, 1026) holds 19 numbers.
    std::vector<int> Range(int from, int to) {
        std::vector<int> out;
        for (int n = from; n <= to; ++n) out.push_back(n);
        return out;
    }

    // One connection per test, used by Build, Upgrade and every check.
    TSqliteMgr Db;
};

// Oldest schema (no steps done) stored as 1000: the steps 1000 to 1026 all run.
TEST_F(OldSchemaTest, From1000TheStandardsAreStoredAgainByTheEngines) {
    Build(1000, 0);
    const TUpgradeTrail trail = Upgrade();
    EXPECT_EQ(trail.Steps, Range(1000, 1026));
    ExpectFinalSchema();
    ExpectReinforcementFactorsCarriedOver();
    // The seeded wall row sets only oid and title, so these two values are written by the upgrade.
    EXPECT_EQ(Number("SELECT MinEmbedCourses FROM wall"), 0.1523999);
    EXPECT_EQ(Number("SELECT AutoGroup FROM wall"), 1);

    // The seeded standards, wall criteria and analysis results are gone, and so are the criteria
    // and analysis types whose oids share the seeded GLOB prefix.
    EXPECT_EQ(Number("SELECT count(*) FROM standard"), 0);
    EXPECT_EQ(Number("SELECT count(*) FROM wallcriteria"), 0);
    EXPECT_EQ(Number("SELECT count(*) FROM analysisresult"), 0);
    EXPECT_EQ(Number("SELECT count(*) FROM criteria WHERE oid GLOB '{6A3C1F0E-*'"), 0);
    EXPECT_EQ(Number("SELECT count(*) FROM analysistype WHERE oid GLOB '{6A3C1F0E-*'"), 0);
    // What the later steps put back: the embedment and spacing limits, the
    // global stability factors (none for BS 8006, whose engine has stored no
    // analysis type) and the common analysis type.
    std::vector<std::string> criteria;
    // Lists criteria sorted by term, standard and analysis type. A standard equal to kNcma is
    // named NCMA and any other AASHTO; Text keeps strings quoted and numbers bare.
    for (const auto& row : Db.Rows("SELECT term, standardref, analysistype, usedvalue, seismic, category "
                                   "FROM criteria ORDER BY term, standardref, analysistype"))
        criteria.push_back(Text(row[0]) + " " + (Text(row[1]) == "'" + kNcma + "'" ? "NCMA" : "AASHTO") + " " +
                           Text(row[2]) + " " + Text(row[3]) + " " + Text(row[4]) + " " + Text(row[5]));
    const std::vector<std::string> expected = {
        "'FSGlobal' NCMA 0 1.5 0 'Stability'",
        "'FSGlobal' NCMA 1 1.3 0 'Stability'",
        "'FSGlobal' AASHTO 0 1.5 0 'Stability'",
        "'FSGlobal' AASHTO 1 1.3 0 'Stability'",
        "'FSGlobalSeismic' NCMA 0 1.5 1 'Stability'",
        "'FSGlobalSeismic' NCMA 1 1.3 1 'Stability'",
        "'FSGlobalSeismic' AASHTO 0 1.5 1 'Stability'",
        "'FSGlobalSeismic' AASHTO 1 1.3 1 'Stability'",
        "'Hemb2' NCMA 2 0.1428 0 ''",
        "'MinHemb' NCMA 2 0.152399 0 ''",
        "'RsBottom' NCMA 1 2.5 0 ''",
        "'RsTop' NCMA 1 2.5 0 ''",
    };
    EXPECT_EQ(criteria, expected);
    // One common analysis type, code 2, for each of the two standards.
    EXPECT_EQ(Number("SELECT count(*) FROM analysistype WHERE code = 2 AND description = 'Common Criteria' "
                     "AND standardref IN (?, ?)",
                     {kNcma, kAashto}),
              2);
}

TEST_F(OldSchemaTest, From1008EveryStepOfTheFirstSeriesRunsThenTheNumberJumps) {
    // Stored as 1008 with the schema after eight steps.
    Build(1008, 8);
    const TUpgradeTrail trail = Upgrade();
    EXPECT_EQ(trail.Steps, Range(1008, 1026));
    std::vector<int> versions = Range(1008, 1026);
    versions.push_back(1028);
    versions.push_back(6021);
    // Versions follows Steps to 1026, then passes 1028 and 6021; 1027 is never recorded, which is
    // the jump the test name refers to.
    EXPECT_EQ(trail.Versions, versions);
    ExpectFinalSchema();
    ExpectReinforcementFactorsCarriedOver();
    // Standards survive from here on; AASHTO's old "Hemb" became its minimum
    // embedment, beside a new percentage row.
    EXPECT_EQ(Number("SELECT count(*) FROM standard"), 2);
    // The seeded FSsl survives once. Together with AASHTO's MinHemb and Hemb, four spacing rows
    // and eight global stability rows, it makes the 15 counted below.
    EXPECT_EQ(Number("SELECT count(*) FROM criteria WHERE term = 'FSsl'"), 1);
    const std::string aashto = " FROM criteria WHERE standardref = ? AND term = ";
    EXPECT_EQ(Number("SELECT usedvalue" + aashto + "'MinHemb' AND analysistype = 2", {kAashto}), 0.5);
    EXPECT_EQ(Number("SELECT usedvalue" + aashto + "'Hemb' AND analysistype = 2", {kAashto}), 0.1);
    // Spacing limits for both standards, now 2.5; global stability for both.
    EXPECT_EQ(Number("SELECT count(*) FROM criteria WHERE term GLOB 'Rs*' AND usedvalue = 2.5"), 4);
    EXPECT_EQ(Number("SELECT count(*) FROM criteria WHERE term GLOB 'FSGlobal*'"), 8);
    EXPECT_EQ(Number("SELECT count(*) FROM criteria"), 15);
    // Only the two seeded shipped oids get a hollow core percentage (35 and 34); unit C keeps
    // NULL, which compares equal to an empty TIOValue.
    EXPECT_EQ(Number("SELECT HollowCorePercent FROM srwunit WHERE name = 'A'"), 35);
    EXPECT_EQ(Number("SELECT HollowCorePercent FROM srwunit WHERE name = 'B'"), 34);
    EXPECT_EQ(Db.FirstValue("SELECT HollowCorePercent FROM srwunit WHERE name = 'C'"), TIOValue{});
}

TEST_F(OldSchemaTest, From6000TheSharedStepsRunWithTheirOwnNumbers) {
    // Stored as 6000 with the step-8 schema, so the steps numbered from 6000 run instead of the
    // 1000 series.
    Build(6000, 8);
    const TUpgradeTrail trail = Upgrade();
    // 6003 leads past 6004, and 6019 straight to 6021.
    std::vector<int> steps = Range(6000, 6003);
    // 6000 to 6003 and 6005 to 6019 make 4 + 15 = 19 steps, the same count as 1008 to 1026.
    for (int n : Range(6005, 6019)) steps.push_back(n);
    EXPECT_EQ(trail.Steps, steps);
    EXPECT_EQ(trail.Versions.back(), 6021);
    ExpectFinalSchema();
    ExpectReinforcementFactorsCarriedOver();
}

TEST_F(OldSchemaTest, From1027OnlyTheLastStepRuns) {
    // Schema after 26 steps, so only step 1027 remains, and Versions goes straight from 1027 to
    // 6021.
    Build(1027, 26);
    const TUpgradeTrail trail = Upgrade();
    EXPECT_EQ(trail.Steps, std::vector<int>{1027});
    EXPECT_EQ(trail.Versions, (std::vector<int>{1027, 6021}));
    ExpectFinalSchema();
    ExpectReinforcementFactorsCarriedOver();
}

TEST_F(OldSchemaTest, AFailingStepLeavesTheDatabaseAsItWas) {
    // Step 1004 alters the panel table, after earlier steps have already
    // deleted rows and added columns.
    Build(1000, 0, {"WallPanel"});
    // Taken after Build and before the upgrade; it must equal the one taken after the failure,
    // which shows that rows deleted and columns added by earlier steps were restored.
    const auto before = Snapshot(Db);
    try {
        Upgrade();
        // Reached only when Upgrade returns without throwing.
        FAIL() << "the upgrade should fail";
    } catch (const EDatabaseError& error) {
        // The error must name the missing table, matched in lower case.
        EXPECT_NE(Lower(error.what()).find("wallpanel"), std::string::npos) << error.what();
    }
    // Depth 0 shows that no transaction is left open after the failure.
    EXPECT_EQ(Db.TransactionDepth(), 0);
    EXPECT_EQ(Snapshot(Db), before);
}

} // namespace upgrade_old_schema_test
} // namespace kelto::test
