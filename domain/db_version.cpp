/*
 * Brings an open SQLite database from the version number it stores to the program's number, inside
 * one transaction. CheckVersion builds a TVersionMgr and calls Upgrade, which reads the stored
 * number, refuses a newer database, runs EnsureSpacingCriteria, then repeatedly calls UpgradeStep
 * until the number reaches the program's, then ApplyFixups, and finally writes the program's
 * number and the date into the version row. Each step in the static table maps one or more stored
 * numbers to a successor and holds a list of actions. The actions are closures from small
 * factories that test a table or column before changing it, so a step or fix-up that finds its
 * change made does nothing. The fix-ups run on every start, after the steps.
 */
#include "domain/db_version.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

#include "domain/catalogue/criteria.h"
#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/persisted_classes.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/support/srw_const.h"

namespace kelto {

namespace {

// The OIDs the engines give their standards when they register them.
const std::string kNcma = "{411D2138-4E11-47A9-94F7-9302D493E484}";
const std::string kAashto = "{411D2138-4E11-47A9-94F8-9302D493E485}";
const std::string kBs8006 = "{411D2138-4E11-47A9-94F8-9302D493E486}";
const std::string kAs4678 = "{411D2138-4E11-47A9-94F7-9302D493E487}";

// Case-insensitive, byte by byte, as SQLite compares identifiers, so "SRWUnit" matches "srwunit";
// texts of different lengths never match.
bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Shortest text that reads back as the same double: 1.0 gives "1", 0.5 gives "0.5", 1.2192 gives
// "1.2192". Thirty-two bytes hold any such form.
std::string NumberText(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// ---- Actions ---------------------------------------------------------------
// Each step is a list of actions; an action is one guarded schema change or
// one statement with bound values.

using TAction = std::function<void(TVersionMgr&)>;
using TActions = std::vector<TAction>;

// In list order; an exception from one action skips the rest and reaches the transaction in
// CheckVersion.
void RunAll(TVersionMgr& mgr, const TActions& actions) {
    for (const TAction& action : actions) action(mgr);
}

// The default goes into the SQL text as a number, since ALTER TABLE takes no bound parameters: def
// 1.55 gives "DEFAULT 1.55", a boolean default is 0 or 1. Without one, the rows already stored get
// NULL in the new column, which is why some steps follow their Add with an UPDATE.
void AddColumn(TVersionMgr& mgr, const std::string& table, const std::string& column, TIOType type,
               std::optional<double> def) {
    std::string sql =
        "ALTER TABLE " + QuoteIdentifier(table) + " ADD COLUMN " + QuoteIdentifier(column) + " " + SqlColumnType(type);
    if (def) sql += " DEFAULT " + NumberText(*def);
    mgr.Conn().Execute(sql);
}

// Added unconditionally: the table must not have the column yet.
TAction Add(std::string table, std::string column, TIOType type, std::optional<double> def = {}) {
    // Captured by value: the closure lives on in the static step table after the arguments are
    // gone.
    return [=](TVersionMgr& mgr) { AddColumn(mgr, table, column, type, def); };
}

// The test makes the action harmless on a database that has the column already; FieldMissing
// raises when the table itself is absent.
TAction AddMissing(std::string table, std::string column, TIOType type, std::optional<double> def = {}) {
    return [=](TVersionMgr& mgr) {
        if (mgr.FieldMissing(table, column)) AddColumn(mgr, table, column, type, def);
    };
}

// The whole group runs only when table lacks column.
TAction WhenLacks(std::string table, std::string column, TActions group) {
    // The column is tested once, before the group: the group's own actions then run as they are,
    // so one marker column stands for the whole group.
    return [=](TVersionMgr& mgr) {
        if (mgr.FieldMissing(table, column)) RunAll(mgr, group);
    };
}

// The opposite test of WhenLacks: the group runs only when the column is present.
TAction WhenHas(std::string table, std::string column, TActions group) {
    return [=](TVersionMgr& mgr) {
        if (!mgr.FieldMissing(table, column)) RunAll(mgr, group);
    };
}

// The group runs only when the table is absent, tested once before the first action.
TAction WhenNoTable(std::string table, TActions group) {
    return [=](TVersionMgr& mgr) {
        if (!mgr.Conn().TableExists(table)) RunAll(mgr, group);
    };
}

// Only when the source exists and the target does not, so a rerun or a table
// created in its final shape finds nothing to do.
TAction Rename(std::string table, std::string from, std::string to) {
    return [=](TVersionMgr& mgr) {
        if (!mgr.FieldMissing(table, from) && mgr.FieldMissing(table, to))
            mgr.Conn().Execute("ALTER TABLE " + QuoteIdentifier(table) + " RENAME COLUMN " + QuoteIdentifier(from) +
                               " TO " + QuoteIdentifier(to));
    };
}

// Skipped when the column is already gone, so a rerun finds nothing to do.
TAction Drop(std::string table, std::string column) {
    return [=](TVersionMgr& mgr) {
        if (!mgr.FieldMissing(table, column))
            mgr.Conn().Execute("ALTER TABLE " + QuoteIdentifier(table) + " DROP COLUMN " + QuoteIdentifier(column));
    };
}

// The values are bound as parameters, not written into the text; both are copied into the action.
TAction Sql(std::string sql, std::vector<TIOValue> values = {}) {
    return [=](TVersionMgr& mgr) { mgr.Conn().Execute(sql, values); };
}

// Does nothing when the table exists; otherwise it is built from its persisted-class definition.
TAction CreateTable(std::string table) {
    return [=](TVersionMgr& mgr) { mgr.CreateTableWhenMissing(table); };
}

// Lets a step list name a member of TVersionMgr; it runs on the manager the step is run with.
TAction Call(void (TVersionMgr::*member)()) {
    return [=](TVersionMgr& mgr) { (mgr.*member)(); };
}

TAction Custom(std::function<void(TVersionMgr&)> work) { return work; }

// The query must not carry its own LIMIT; true as soon as one row comes back.
bool HasRow(TVersionMgr& mgr, const std::string& sql, const std::vector<TIOValue>& values) {
    return !mgr.Conn().Rows(sql + " LIMIT 1", values).empty();
}

// ---- Criteria inserts --------------------------------------------------------

// An internal analysis criterion (factor of safety) of a standard.
TAction InsertInternal(std::string term, std::string description, double value, int analysisType, bool seismic,
                       std::string standard) {
    // Category 'Internal', operation '>=', two decimals and criteria type 1; value fills both the
    // default and the used value. The values are fixed when the action is built, and the oid is
    // made in SQL by NEWGUID().
    return Sql("INSERT INTO criteria (oid, category, term, description, operation, defaultvalue, usedvalue, "
               "measure, decimals, analysistype, criteriatype, seismic, standardref) "
               "VALUES (NEWGUID(), 'Internal', ?, ?, '>=', ?, ?, 'mcnop', 2, ?, 1, ?, ?)",
               {term, description, value, value, std::int32_t{analysisType}, seismic, standard});
}

// An empirical limit of a standard.
void InsertLimit(TVersionMgr& mgr, const std::string& term, const std::string& description, const std::string& op,
                 double value, int decimals, int analysisType, const std::string& standard,
                 const std::string& measure = "mcnop") {
    // Runs at once rather than returning an action; category empty, criteria type 0, not seismic,
    // measure 'mcnop' unless one is given.
    mgr.Conn().Execute(
        "INSERT INTO criteria (oid, category, term, description, operation, defaultvalue, "
        "usedvalue, measure, decimals, analysistype, criteriatype, seismic, standardref) "
        "VALUES (NEWGUID(), '', ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?)",
        {term, description, op, value, value, measure, std::int32_t{decimals}, std::int32_t{analysisType}, standard});
}

// One place for this row, so step 1005 and step 1007 insert the same one.
void InsertMinHemb(TVersionMgr& mgr) {
    InsertLimit(mgr, "MinHemb", "Minimum Embedment", ">=", 0.152399, 4, 1, kNcma, "mcmm");
}

// The global stability rows of one standard (two analysis types).
TActions GlobalStabilityRows(const std::string& term, bool seismic) {
    // Two rows of one standard: analysis type 0 with 1.5, analysis type 1 with 1.3.
    const auto pair = [&](const std::string& standard) {
        return TActions{InsertInternal(term, "Global Stability", 1.5, 0, seismic, standard),
                        InsertInternal(term, "Global Stability", 1.3, 1, seismic, standard)};
    };
    // The kNcma and kAashto pairs are inserted unconditionally; the kBs8006 pair only when that
    // standard has an analysistype row at the moment the step runs, not when the list is built.
    // Five actions in all, in the order kNcma, kBs8006 test, kAashto.
    TActions out = pair(kNcma);
    const TActions bs = pair(kBs8006);
    out.push_back(Custom([bs](TVersionMgr& mgr) {
        if (HasRow(mgr, "SELECT standardref FROM analysistype WHERE standardref = ?", {kBs8006})) RunAll(mgr, bs);
    }));
    for (TAction& action : pair(kAashto)) out.push_back(std::move(action));
    return out;
}

// The hollow core of one of the shipped units.
TAction HollowCore(std::string unit, double percent) {
    // Sets the percent only on the unit with that oid; a database without it is left as it is.
    return Sql("UPDATE srwunit SET HollowCorePercent = ? WHERE oid = ?", {percent, unit});
}

// The same additions on several tables.
TActions AddEach(std::initializer_list<std::string> tables, std::initializer_list<std::string> columns, TIOType type,
                 double def) {
    // Every table with every column, table by table: one table and six columns give six Add
    // actions, all with the same default.
    TActions out;
    for (const std::string& table : tables)
        for (const std::string& column : columns) out.push_back(Add(table, column, type, def));
    return out;
}

// The parts' actions one after another, in the order given.
TActions Join(std::initializer_list<TActions> parts) {
    TActions out;
    for (const TActions& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// ---- The steps -------------------------------------------------------------

struct TStep {
    // Stored number → the number after this step.
    std::vector<std::pair<int, int>> Moves;
    // Run in order when the step is taken; an empty list only moves the number on.
    TActions Actions;
};

// Moves of a step shared by both series: key1000 → key1000 + 1 and key6000 → key6000 + 1.
std::vector<std::pair<int, int>> Shared(int key1000, int key6000) {
    // Shared(1008, 6000) gives 1008 → 1009 and 6000 → 6001: two number series run the same
    // actions.
    return {{key1000, key1000 + 1}, {key6000, key6000 + 1}};
}

// The auphi factors of the Australian code, added to both reinforcement tables.
TActions AustralianFactors(const std::string& table) {
    // One unconditional Add per factor with its default, in table order; the caller guards the
    // whole list with WhenLacks on "auphiup".
    static const std::pair<const char*, double> factors[] = {
        {"auphiup", 1},      {"auphirc", 0.5},     {"auphiue", 0.91},     {"auphiri", 0.85},
        {"auphirt", 0.9},    {"auphirs", 0.7},     {"auphirst", 1},       {"auphiud", 0.8},
        {"auphislide", 0.8}, {"auphiupull1", 0.8}, {"auphiupull2", 0.75}, {"auphiuconn", 0.75},
    };
    TActions out;
    for (const auto& [column, def] : factors) out.push_back(Add(table, column, ioFloat, def));
    return out;
}

// Seven additions: the boolean UseMultiRFcrd, then six floats, all with default 0.
TActions MultiCreepFactors(const std::string& table) {
    return Join({{Add(table, "UseMultiRFcrd", ioBoolean, 0)},
                 AddEach({table}, {"RFcr60Y20C", "RFcr60Y30C", "RFcr120Y20C", "RFcr120Y30C", "RFd60Y", "RFd120Y"},
                         ioFloat, 0)});
}

// Built once, on the first call. UpgradeStep looks the stored number up among the moves in list
// order and takes the first match. Several numbers may lead into one step: from 6003 the step of
// key 1011 goes straight to 6005, then Shared(1012, 6005) goes on to 6006. The last step leads to
// 1028 or 6021, which no step knows, so the number then jumps to the program's.
const std::vector<TStep>& Steps() {
    // Retypes, widenings of text columns and added constraints of the old
    // schema have no counterpart here: SQLite keeps full precision, has no
    // length limits, and foreign keys exist only in freshly created tables.
    static const std::vector<TStep> steps = {
        {{{1000, 1001}},
         {Add("wall", "useomegainwa", ioBoolean), Add("wall", "includeliveload", ioBoolean),
          Sql("UPDATE wall SET useomegainwa = 0"), Sql("UPDATE wall SET includeliveload = 0"),
          // The engines store their standards and default criteria again when
          // they find them missing.
          Sql("DELETE FROM analysisresult"), Sql("DELETE FROM wallcriteria"), Sql("DELETE FROM criteria"),
          Sql("DELETE FROM analysistype"), Sql("DELETE FROM standard")}},
        {{{1001, 1002}},
         {Add("version", "oid", ioGUID),
          Sql("UPDATE version SET oid = ?", {std::string("{00000000-0000-0000-0000-000000000000}")})}},
        {{{1002, 1003}},
         {Sql("DELETE FROM analysisresult"), Sql("DELETE FROM wallcriteria"), Sql("DELETE FROM criteria"),
          Sql("DELETE FROM analysistype"), Sql("DELETE FROM standard")}},
        {{{1003, 1004}}, {}},
        {{{1004, 1005}}, {Add("wallpanel", "IncludeHeq", ioBoolean), Add("wallpanel", "Heq", ioFloat)}},
        {{{1005, 1006}},
         Join({{Add("station", "CrestElev", ioFloat), Add("station", "CrestOfs", ioFloat),
                Add("station", "ToeElev", ioFloat), Add("station", "ToeOfs", ioFloat),
                Sql("UPDATE station SET CrestElev = 0, CrestOfs = 0, ToeElev = 0, ToeOfs = 0"),
                Add("wall", "UseStationCrestInput", ioBoolean), Add("wall", "UseStationToeInput", ioBoolean),
                Add("wall", "BlocksFromTop", ioInteger), Add("wall", "CutAngle", ioFloat),
                Sql("UPDATE wall SET BlocksFromTop = 0, CutAngle = 0, UseStationCrestInput = 0, "
                    "UseStationToeInput = 0"),
                Add("wallpanel", "ToeElev", ioFloat), Add("wallpanel", "ToeOfs", ioFloat),
                Add("wallpanel", "ToeAngle", ioFloat), Add("wallpanel", "GeoGroup", ioInteger),
                Sql("UPDATE wallpanel SET GeoGroup = 0"), Custom([](TVersionMgr& mgr) {
                    // Added together with the MinHemb row below in the same action, both under
                    // kNcma.
                    InsertLimit(mgr, "Hemb2", "Minimum Embedment over 18.4° toe", ">=", 0.1428, 4, 1, kNcma);
                    InsertMinHemb(mgr);
                }),
                Sql("UPDATE wall SET MinEmbedCourses = 0.1523999"),
                Sql("UPDATE wallpanel SET MinEmbedCourses = 0.1523999")}})},
        {{{1006, 1007}},
         {Sql("UPDATE criteria SET defaultvalue = 0.6096, usedvalue = 0.6096 WHERE term = 'Hemb' AND standardref = ?",
              {kAashto})}},
        {{{1007, 1008}}, {Custom([](TVersionMgr& mgr) {
             // Skipped when any standard has a MinHemb row, such as the one step 1005 inserted.
             if (!HasRow(mgr, "SELECT oid FROM criteria WHERE term = 'MinHemb'", {})) InsertMinHemb(mgr);
         })}},
        {Shared(1008, 6000),
         {AddMissing("wall", "OverlapCoping", ioBoolean), AddMissing("srwunit", "HollowCorePercent", ioFloat),
          AddMissing("wallsrwunit", "HollowCorePercent", ioFloat)}},
        {Shared(1009, 6001), {Call(&TVersionMgr::SeedOptions)}},
        {Shared(1010, 6002),
         {AddMissing("wallpanel", "GroupDesc", ioString), AddMissing("wall", "AutoGroup", ioBoolean, 1)}},
        {{{1011, 1012}, {6003, 6005}, {6004, 6005}},
         {HollowCore("{56331506-3EB2-4180-92CD-37E6A18564A8}", 35),
          HollowCore("{3D60E71E-CC57-40CF-9517-4591C8E03E55}", 45),
          HollowCore("{9574DA45-DEA8-4EB2-B58B-61E794E3A01D}", 35),
          HollowCore("{63D90655-B84C-4BE7-A732-22AA7EED66B0}", 45),
          HollowCore("{915804B8-31D7-47FB-A7EE-CD765B7A67B3}", 34),
          Sql("UPDATE criteria SET defaultvalue = 2, usedvalue = 2 WHERE term = 'FSot' OR term = 'FSbc'"),
          Sql("UPDATE criteria SET defaultvalue = 0.3048, usedvalue = 0.3048 WHERE term = 'La' AND standardref = ?",
              {kNcma}),
          AddMissing("wall", "ChimneyElevIsPC", ioBoolean, 0), AddMissing("wall", "BenchWidth", ioFloat, 0)}},
        {Shared(1012, 6005),
         {AddMissing("srwunit", "width2", ioFloat, 0), AddMissing("srwunit", "width3", ioFloat, 0),
          AddMissing("wallsrwunit", "width2", ioFloat, 0), AddMissing("wallsrwunit", "width3", ioFloat, 0)}},
        {Shared(1013, 6006), {Custom([](TVersionMgr& mgr) {
             // Without a stored kAashto standard there is nothing to attach the limits to, and
             // nothing is inserted.
             if (!HasRow(mgr, "SELECT oid FROM standard WHERE oid = ?", {kAashto})) return;
             // Not tested for existing rows: a rerun of this step duplicates them.
             InsertLimit(mgr, "RsTop", "Max. multiple of Wu at top", "<=", 1.5, 2, 1, kAashto);
             InsertLimit(mgr, "RsBottom", "Max. multiple of Wu at bottom", "<=", 1, 2, 1, kAashto);
         })}},
        {Shared(1014, 6007),
         {Call(&TVersionMgr::EnsureSpacingCriteria), AddMissing("soil", "BSCohesion", ioFloat, 0),
          AddMissing("wallsoil", "BSCohesion", ioFloat, 0), AddMissing("reinforcement", "BSfm11", ioFloat, 0),
          AddMissing("reinforcement", "BSfm12", ioFloat, 0), AddMissing("reinforcement", "BSfm21", ioFloat, 0),
          AddMissing("reinforcement", "BSfm22", ioFloat, 0), AddMissing("wallreinforcement", "BSfm11", ioFloat, 1.0),
          AddMissing("wallreinforcement", "BSfm12", ioFloat, 1.55),
          AddMissing("wallreinforcement", "BSfm21", ioFloat, 1.15),
          AddMissing("wallreinforcement", "BSfm22", ioFloat, 1.1),
          AddMissing("wallreinforcement", "BSUseAtBase", ioBoolean, 0),
          AddMissing("wallpanel", "BSAbutment", ioBoolean, 0), AddMissing("wallpanel", "BSAbutmentWidth", ioFloat, 0),
          AddMissing("wallpanel", "BSAbutmentOffset", ioFloat, 0), AddMissing("wallpanel", "BSStripLoad", ioFloat, 0),
          AddMissing("wallpanel", "BSHorzShear", ioFloat, 0), AddMissing("wall", "BSShortTerm", ioBoolean, 0)}},
        {Shared(1015, 6008),
         {Custom([](TVersionMgr& mgr) {
              // Already present for kNcma: the rows were made before, and neither standard gets a
              // second one.
              if (HasRow(mgr, "SELECT standardref FROM analysistype WHERE code = 2 AND standardref = ?", {kNcma}))
                  return;
              // One 'Common Criteria' analysis type, code 2, for each of the two standards.
              for (const std::string& standard : {kNcma, kAashto})
                  mgr.Conn().Execute("INSERT INTO analysistype (oid, description, standardref, code) "
                                     "VALUES (NEWGUID(), 'Common Criteria', ?, 2)",
                                     {standard});
          }),
          CreateTable("Course"), AddMissing("srwunit", "shortheight", ioFloat, 0),
          AddMissing("wallsrwunit", "shortheight", ioFloat, 0), AddMissing("srwunit", "polyshort", ioMemo),
          AddMissing("wallsrwunit", "polyshort", ioMemo)}},
        {Shared(1016, 6009),
         {AddMissing("wallpanel", "UseConcreteRein", ioBoolean, 0),
          AddMissing("wallpanel", "ConcreteUnitWeight", ioFloat, 0),
          AddMissing("wallpanel", "ConcreteDepth", ioFloat, 0),
          WhenHas("course", "quarrimeshdepth",
                  {Drop("course", "quarrimeshdepth"), Add("course", "blockdepth", ioFloat, 0)})}},
        // Not tested for existing rows: a rerun of this step duplicates them.
        {Shared(1017, 6010), GlobalStabilityRows("FSGlobal", false)},
        {Shared(1018, 6011),
         {Custom([](TVersionMgr& mgr) {
              // count(*) always answers an integer, so the std::get below finds an std::int64_t.
              const TIOValue count = mgr.Conn().FirstValue("SELECT count(*) FROM criteria WHERE term = ?",
                                                           {std::string("FSGlobalSeismic")});
              // The action list is built at run time here, and only when no FSGlobalSeismic
              // criterion exists yet.
              if (std::get<std::int64_t>(count) == 0) RunAll(mgr, GlobalStabilityRows("FSGlobalSeismic", true));
          }),
          AddMissing("wallpanel", "IncludeVerticalForces", ioBoolean, 0),
          AddMissing("wallpanel", "EntryPoints", ioInteger, 10), AddMissing("wallpanel", "Wedges", ioInteger, 20),
          AddMissing("wallpanel", "ExitPoints", ioInteger, 5), AddMissing("wallpanel", "ExitSpacing", ioFloat, 1.2192),
          AddMissing("wallpanel", "SearchLimit", ioInteger, 9), CreateTable("StabilityResult")}},
        {Shared(1019, 6012),
         {AddMissing("SRWUnit", "WidthRatio", ioInteger, 1), AddMissing("SRWUnit", "Width2Ratio", ioInteger, 1),
          AddMissing("SRWUnit", "Width3Ratio", ioInteger, 1), AddMissing("SRWUnit", "FullWidthOnBase", ioBoolean, 1),
          AddMissing("WallSRWUnit", "WidthRatio", ioInteger, 1), AddMissing("WallSRWUnit", "Width2Ratio", ioInteger, 1),
          AddMissing("WallSRWUnit", "Width3Ratio", ioInteger, 1),
          AddMissing("WallSRWUnit", "FullWidthOnBase", ioBoolean, 1)}},
        {Shared(1020, 6013),
         {CreateTable("SRWPanel"),
          WhenNoTable("WallSRWPanel", {CreateTable("WallSRWPanel"), AddMissing("course", "paneltype", ioString)}),
          Sql("UPDATE criteria SET defaultvalue = 2.5, usedvalue = 2.5 WHERE term = 'RsTop' OR term = 'RsBottom'")}},
        {Shared(1021, 6014), {Call(&TVersionMgr::WidenFloatFields)}},
        {Shared(1022, 6015),
         {WhenLacks("SRWUnit", "UnitType",
                    {Add("SRWUnit", "UnitType", ioInteger, 0), Add("WallSRWUnit", "UnitType", ioInteger, 0)}),
          WhenLacks("Reinforcement", "UseMultiRFcrd", MultiCreepFactors("Reinforcement")),
          WhenLacks("WallReinforcement", "UseMultiRFcrd",
                    Join({MultiCreepFactors("WallReinforcement"),
                          {Add("WallReinforcement", "RFDuration", ioInteger, 0),
                           Add("WallReinforcement", "RFTemperature", ioInteger, 0)}}))}},
        {Shared(1023, 6016),
         {WhenLacks("WallPanel", "TopRightGrade",
                    AddEach({"WallPanel"}, {"TopRightGrade", "TopLeftGrade", "TopGrade", "BottomGrade"}, ioFloat, 0))}},
        {Shared(1024, 6017),
         {WhenLacks("WallPanel", "ICSEntryPoints",
                    {Rename("wallpanel", "entrypoints", "ICSEntryPoints"),
                     Rename("wallpanel", "exitpoints", "GSEntryPoints"),
                     Rename("wallpanel", "exitspacing", "GSSpacing")}),
          WhenLacks("WallPanel", "GSEntryStart",
                    {Add("WallPanel", "GSEntryStart", ioFloat, 0), Add("WallPanel", "GSExitStart", ioFloat, 0)})}},
        {Shared(1025, 6018),
         {WhenLacks(
             "WallPanel", "SecondaryGridLength",
             {Add("wallpanel", "SecondaryGridLength", ioFloat, 2), Add("wall", "GridCoverageRatio", ioFloat, 1)})}},
        {{{1026, 1028}, {1027, 6021}, {6019, 6021}, {6020, 6021}},
         {WhenLacks("Wall", "UseFilterFabric",
                    {Add("wall", "UseFilterFabric", ioBoolean, 0), Add("wall", "FilterFabricLapWidth", ioFloat, 0)}),
          WhenLacks("Reinforcement", "auphiup",
                    Join({AustralianFactors("Reinforcement"), AustralianFactors("WallReinforcement")})),
          Custom([](TVersionMgr& mgr) {
              // GLOB, not LIKE: LIKE ignores case in SQLite.
              if (!HasRow(mgr, "SELECT analysistype FROM criteria WHERE term GLOB '*Hemb*' AND analysistype = 1", {}))
                  return;
              // The update comes first: it moves the type-1 rows out of the way, and the delete
              // then removes only the type-0 ones. Both run only when the test above found a
              // type-1 row.
              mgr.Conn().Execute("UPDATE criteria SET analysistype = 2 WHERE term GLOB '*Hemb*' AND analysistype = 1");
              mgr.Conn().Execute("DELETE FROM criteria WHERE term GLOB '*Hemb*' AND analysistype = 0");
          }),
          Call(&TVersionMgr::RemoveDuplicateCriteria)}},
    };
    // Shared by every call; the table never changes after it is built.
    return steps;
}

// The bound on the loop in Upgrade: a path that never takes one key twice follows fewer moves than
// this, so more iterations mean the moves go round in a circle.
std::size_t KeyCount() {
    std::size_t count = 0;
    for (const TStep& step : Steps()) count += step.Moves.size();
    return count;
}

// Linear search, ignoring case; null when no persisted class uses the name.
const TTableDef* PersistedClassTable(std::string_view table) {
    for (const TTableDef* def : PersistedClasses())
        if (SameName(def->TableName(), table)) return def;
    return nullptr;
}

// The definition CreateTableWhenMissing builds a missing table from; null when none is known.
const TTableDef* TableDefinition(const std::string& table) { return PersistedClassTable(table); }

} // namespace

// ---- Program number and fresh database ----------------------------------------

void CreateFreshDatabase(const std::string& path, int programNumber) {
    // The version row gets programNumber, so the first CheckVersion finds the stored number equal
    // to the program's and runs no step, only the spacing criteria and the fix-ups.
    TSqliteMgr::CreateDatabase(path);
    TSqliteMgr mgr;
    mgr.ConnectFile(path);
    mgr.Execute("INSERT INTO \"Version\" (\"oid\", \"VersionNum\", \"VersionDate\") VALUES (?, ?, ?)",
                {NewID(), std::int32_t{programNumber}, DateTimeToText(Now())});
}

// ---- TVersionMgr -------------------------------------------------------------

TUpgradeTrail TVersionMgr::CheckVersion(TSqliteMgr& conn, int programNumber, const TUpgradeProgress& progress,
                                        const TOptionSource& options) {
    // Shown before the transaction opens, so the splash window has a text while the upgrade runs.
    if (progress) progress("Updating database...");
    TVersionMgr mgr(conn, programNumber, progress, options);
    // SQLite's DDL is transactional: a failure anywhere leaves the database
    // as it was before this start.
    TTransaction transaction(conn);
    // Commit is reached only when Upgrade returns; an exception leaves the transaction
    // uncommitted.
    mgr.Upgrade();
    transaction.Commit();
    // The stored number, every number passed through and the key of each step run.
    return mgr.Trail();
}

// programNumber is the number the upgrade brings the database to.
TVersionMgr::TVersionMgr(TSqliteMgr& conn, int programNumber, TUpgradeProgress progress, TOptionSource options)
    : FConn(conn), FExVersion(programNumber), FProgress(std::move(progress)), FOptions(std::move(options)) {}

// Does nothing when no callback was given.
void TVersionMgr::Progress(const std::string& text) const {
    if (FProgress) FProgress(text);
}

// An absent table is an error, not a missing column: otherwise an AddMissing on it would go on to
// an ALTER TABLE that fails, or a Drop would be skipped without notice.
bool TVersionMgr::FieldMissing(const std::string& table, const std::string& column) {
    const std::vector<TColumnInfo> columns = FConn.Columns(table);
    if (columns.empty()) throw TKeltoException("The database has no table \"" + table + "\"");
    return std::ranges::none_of(columns, [&](const TColumnInfo& info) { return SameName(info.Name, column); });
}

void TVersionMgr::Upgrade() {
    // By name: before the second step the version table has no "oid", and
    // "select oid" would then answer the rowid.
    const TIOValue stored = FConn.FirstValue("SELECT versionnum FROM version");
    // SQLite may hand the stored number back as an integer, a real or a text: 1012.0 gives 1012,
    // "6005" gives 6005. NULL, no row, or text that does not start with digits leave 0, a key no
    // step has, so UpgradeStep jumps straight to the program's number.
    FDBVersion = 0;
    if (const auto* i = std::get_if<std::int64_t>(&stored))
        FDBVersion = static_cast<int>(*i);
    else if (const auto* d = std::get_if<double>(&stored))
        FDBVersion = static_cast<int>(*d);
    else if (const auto* s = std::get_if<std::string>(&stored))
        std::from_chars(s->data(), s->data() + s->size(), FDBVersion);
    // The trail starts over at each run and begins with the stored number.
    FTrail = {};
    FTrail.StoredVersion = FDBVersion;
    FTrail.Versions.push_back(FDBVersion);

    // Refused before anything is written: the later program has run steps
    // this one does not know, and a lower number would make it run them
    // again on data they already changed.
    if (FDBVersion > FExVersion)
        throw TKeltoException("This database was made by a newer version of Kelto (" + std::to_string(FDBVersion) +
                              "). Install that version or later to open it.");

    // On every start, before the steps, so the steps and the fix-ups find the spacing criteria.
    EnsureSpacingCriteria();

    // Example: stored 1026 goes to 1028 by the last step; 1028 has no step, so the number becomes
    // the program's, and the trail's versions read 1026, 1028 and the program's number.
    const std::size_t limit = KeyCount();
    std::size_t iterations = 0;
    while (FDBVersion < FExVersion) {
        if (++iterations > limit)
            throw TKeltoException("The database upgrade does not come to an end at version " +
                                  std::to_string(FDBVersion));
        UpgradeStep();
        FTrail.Versions.push_back(FDBVersion);
    }

    // After the steps and on every start; each fix-up tests first or changes only rows not yet
    // changed.
    ApplyFixups();

    // At every start. A database without a version row stays without one.
    FConn.Execute("UPDATE version SET versionnum = ?, versiondate = ?",
                  {std::int32_t{FExVersion}, DateTimeToText(Now())});
}

// The first move whose key equals the stored number decides; its key goes into the trail before
// the actions run, and the number changes only after every action has succeeded.
void TVersionMgr::UpgradeStep() {
    for (const TStep& step : Steps()) {
        for (const auto& [key, successor] : step.Moves) {
            if (key != FDBVersion) continue;
            FTrail.Steps.push_back(key);
            RunAll(*this, step.Actions);
            FDBVersion = successor;
            return;
        }
    }
    // A number no step knows (a fresh database) needs no step.
    FDBVersion = FExVersion;
}

// May run several statements, as CreateTableStatements gives them for the definition; an unknown
// table stops the upgrade.
void TVersionMgr::CreateTableWhenMissing(const std::string& table) {
    if (FConn.TableExists(table)) return;
    const TTableDef* def = TableDefinition(table);
    if (!def) throw TKeltoException("No definition for the table \"" + table + "\"");
    for (const std::string& statement : CreateTableStatements(*def)) FConn.Execute(statement);
}

// An existing Option table keeps the user's values: nothing is added to it.
void TVersionMgr::SeedOptions() {
    if (FConn.TableExists("Option")) return;
    // The table is absent at this point, so it is always created here.
    CreateTableWhenMissing("Option");
    const std::pair<std::string, std::string> defaults[] = {
        {"verticalforces", "0"},
        {"wedges", "20"},
        {"entrypoints", "20"},
        {"projectroot", DocumentsFolder()},
    };
    for (const auto& [key, def] : defaults) {
        // The option source, reading config.ini in the program's schema check, may override each
        // default; without a source the defaults are stored.
        const std::string value = FOptions ? FOptions(key, def) : def;
        FConn.Execute("INSERT INTO \"Option\" (\"oid\", \"Key\", \"Value\") VALUES (NEWGUID(), ?, ?)", {key, value});
    }
}

void TVersionMgr::WidenFloatFields() {
    // Every float is already double precision in SQLite; only the progress
    // the splash window shows for each table remains.
    for (const std::string& table : FConn.TableNames()) Progress("Updating database - " + table);
}

// Sorting on the four fields brings equal criteria next to each other; each row is compared with
// the last one kept. Example: two rows of the same standard, type, category and term with rowids 5
// and 9 keep 5 and mark 9 deleted. The marked rows go to the database with the list through Save.
void TVersionMgr::RemoveDuplicateCriteria() {
    // rowid last: of equal rows, the one stored first is the one kept.
    TCriteriaList list;
    FConn.Query<TCriteria>(TSqlCondition(), "\"StandardRef\", \"AnalysisType\", \"Category\", \"Term\", rowid", list);
    std::string standard, category, term;
    std::int32_t analysisType = 0;
    for (const auto& criterion : list) {
        if (criterion->StandardRef() == standard && criterion->AnalysisType() == analysisType &&
            criterion->Category() == category && criterion->Term() == term) {
            criterion->SetDeleted(true);
            continue;
        }
        standard = criterion->StandardRef();
        analysisType = criterion->AnalysisType();
        category = criterion->Category();
        term = criterion->Term();
    }
    FConn.Save(list);
}

// Also called by step 1014; that second call finds the rows the first inserted.
void TVersionMgr::EnsureSpacingCriteria() {
    if (!HasRow(*this, "SELECT term FROM criteria WHERE standardref = ? AND term = 'RsTop'", {kNcma})) {
        InsertLimit(*this, "RsTop", "Max. multiple of Wu at top", "<=", 1.5, 2, 1, kNcma);
        InsertLimit(*this, "RsBottom", "Max. multiple of Wu at bottom", "<=", 1, 2, 1, kNcma);
    }
    // GLOB compares case-sensitively: only terms starting with a capital R and a small s are moved
    // to analysis type 1.
    FConn.Execute("UPDATE criteria SET analysistype = 1 WHERE term GLOB 'Rs*'");
    // The existing AASHTO Hemb row becomes MinHemb, and a fresh Hemb row is added only when the
    // kAashto standard itself is stored.
    if (!HasRow(*this, "SELECT term FROM criteria WHERE standardref = ? AND term = 'MinHemb'", {kAashto})) {
        FConn.Execute("UPDATE criteria SET term = 'MinHemb' WHERE term = 'Hemb' AND standardref = ?", {kAashto});
        if (HasRow(*this, "SELECT 1 FROM standard WHERE oid = ?", {kAashto}))
            InsertLimit(*this, "Hemb", "Minimum Embedment %", ">=", 0.1, 4, 2, kAashto);
    }
}

// Any one of the five tables missing: the fix-up does nothing.
void TVersionMgr::PendMisjudgedStability() {
    for (const char* table : {"StabilityResult", "WallPanel", "WallCriteria", "Criteria", "Layer"})
        if (!FConn.TableExists(table)) return;
    // A panel is judged under its own analysis type: reinforced with layers,
    // conventional without. Earlier builds judged a gravity panel's
    // stability against the reinforced minimum, which some standards set
    // lower; where the wall has a row of the panel's own type, a stored
    // result judged by another type's row holds a verdict that row may not
    // give. Such a panel goes back to pending, its stored results with it,
    // so the fix-up finds nothing the next time.
    const std::string ownType = "(CASE WHEN EXISTS (SELECT 1 FROM layer l WHERE l.wallpanelref = p.oid) "
                                "THEN 1 ELSE 0 END)";
    // Reused as a subquery by all four statements below; it joins stabilityresult, so that table
    // is emptied last, or the statements after it would find no panel.
    const std::string misjudged =
        "SELECT sr.wallpanelref FROM stabilityresult sr "
        "JOIN wallpanel p ON p.oid = sr.wallpanelref "
        "JOIN wallcriteria wc ON wc.oid = sr.wallcriteriaref "
        "JOIN criteria c ON c.oid = wc.criteriaref "
        "WHERE c.analysistype <> " +
        ownType +
        " AND EXISTS (SELECT 1 FROM wallcriteria wo JOIN criteria co ON co.oid = wo.criteriaref "
        "WHERE wo.wallref = p.wallref AND co.term = c.term AND co.category = c.category "
        "AND co.analysistype = " +
        ownType + ")";
    // The panels are marked first, while their stored results still identify them.
    FConn.Execute("UPDATE wallpanel SET status = 'PEND' WHERE oid IN (" + misjudged + ")");
    for (const char* table : {"AnalysisResult", "CalcDetail"})
        if (FConn.TableExists(table))
            FConn.Execute("DELETE FROM " + std::string(table) + " WHERE wallpanelref IN (" + misjudged + ")");
    FConn.Execute("DELETE FROM stabilityresult WHERE wallpanelref IN (" + misjudged + ")");
}

// The copyRc action gives a standard the AASHTO 'RC' criteria when it has none of its own; kNcma
// must succeed, the other two may fail.
void TVersionMgr::ApplyFixups() {
    // A nonzero autocommit means no transaction is open any more: the error ended it, and passing
    // over it would let the rest run outside CheckVersion's transaction.
    const auto copyRc = [](const std::string& target, bool ignoreErrors) {
        return Custom([=](TVersionMgr& mgr) {
            if (HasRow(mgr, "SELECT oid FROM criteria WHERE term = 'RC' AND standardref = ?", {target})) return;
            try {
                mgr.Conn().Execute(
                    "INSERT INTO criteria (oid, category, term, description, operation, defaultvalue, decimals, "
                    "standardref, measure, usedvalue, analysistype, seismic, criteriatype) "
                    "SELECT NEWGUID(), category, term, description, operation, defaultvalue, decimals, ?, measure, "
                    "usedvalue, analysistype, seismic, criteriatype FROM criteria "
                    "WHERE term = 'RC' AND standardref = ?",
                    {target, kAashto});
            } catch (const EDatabaseError&) {
                // A failed statement is undone on its own; an error that ended
                // the whole transaction cannot be passed over.
                if (!ignoreErrors || sqlite3_get_autocommit(mgr.Conn().Handle())) throw;
            }
        });
    };

    // Old reinforcement column → its name with the nc prefix.
    static const char* const kNcRenames[][2] = {
        {"tensilestrength", "ncTult"}, {"creep", "ncRFcr"},           {"durability", "ncRFd"},
        {"installdamage1", "ncRFid1"}, {"installdamage2", "ncRFid2"}, {"installdamage3", "ncRFid3"},
        {"installdamage4", "ncRFid4"}, {"slidingcoeff1", "ncCds1"},   {"slidingcoeff2", "ncCds2"},
        {"slidingcoeff3", "ncCds3"},   {"slidingcoeff4", "ncCds4"},   {"pulloutcoeff1", "ncCi1"},
        {"pulloutcoeff2", "ncCi2"},    {"pulloutcoeff3", "ncCi3"},    {"pulloutcoeff4", "ncCi4"},
    };
    // Runs only when reinforcement lacks ncTult; the order matters, since the UPDATE below reads
    // the renamed nc columns and writes the added aa, bs and au ones.
    TActions perCode{Drop("reinforcement", "uncertainty")};
    for (const auto& rename : kNcRenames) perCode.push_back(Rename("reinforcement", rename[0], rename[1]));
    perCode.push_back(Add("reinforcement", "aaTult", ioFloat, 0.0));
    for (const char* column : {"aaRFcr", "aaRFd", "aaRFid1", "aaRFid2", "aaRFid3", "aaRFid4", "aaCds1", "aaCds2",
                               "aaCds3", "aaCds4", "aaCi1", "aaCi2", "aaCi3", "aaCi4"})
        perCode.push_back(Add("reinforcement", column, ioFloat, 1.0));
    // Each rename is skipped when the old column is absent or the new one exists.
    perCode.push_back(Rename("reinforcement", "tlot", "aaTlot"));
    perCode.push_back(Rename("reinforcement", "alphacorrection", "aaAlphaCorrection"));
    perCode.push_back(Add("reinforcement", "bsTult", ioFloat, 0.0));
    // bsfm211 is renamed again to bsRFid1 by a later fix-up in this run, so a database passing
    // through both ends with bsRFid1.
    perCode.push_back(Rename("reinforcement", "bsfm21", "bsfm211"));
    for (const char* column :
         {"bsfm212", "bsfm213", "bsfm214", "bsCds1", "bsCds2", "bsCds3", "bsCds4", "bsCi1", "bsCi2", "bsCi3", "bsCi4"})
        perCode.push_back(Add("reinforcement", column, ioFloat, 1.0));
    perCode.push_back(Add("reinforcement", "auTult", ioFloat, 0.0));
    // Renamed before auphiri2 to auphiri4 are added, so the original values stay in the first
    // column.
    perCode.push_back(Rename("reinforcement", "auphiri", "auphiri1"));
    for (const char* column : {"auphiri2", "auphiri3", "auphiri4", "aukslide1", "aukslide2", "aukslide3", "aukslide4",
                               "aukpull1", "aukpull2", "aukpull3", "aukpull4"})
        perCode.push_back(Add("Reinforcement", column, ioFloat, 0.0));
    // Overwrites the defaults just added with each row's nc value; Tult goes to all three codes,
    // the other factors to the aa and bs columns only.
    perCode.push_back(Sql(
        "UPDATE Reinforcement SET aaTult = ncTult, bsTult = ncTult, auTult = ncTult, aaRFcr = ncRFcr, aaRFd = ncRFd, "
        "aaRFid1 = ncRFid1, aaRFid2 = ncRFid2, aaRFid3 = ncRFid3, aaRFid4 = ncRFid4, aaCds1 = ncCds1, "
        "aaCds2 = ncCds2, aaCds3 = ncCds3, aaCds4 = ncCds4, aaCi1 = ncCi1, aaCi2 = ncCi2, aaCi3 = ncCi3, "
        "aaCi4 = ncCi4, bsCds1 = ncCds1, bsCds2 = ncCds2, bsCds3 = ncCds3, bsCds4 = ncCds4, bsCi1 = ncCi1, "
        "bsCi2 = ncCi2, bsCi3 = ncCi3, bsCi4 = ncCi4"));
    // The wall copies get their renames in the same group, under the same ncTult test on
    // reinforcement.
    perCode.push_back(Rename("wallreinforcement", "tensilestrength", "Tult"));
    perCode.push_back(Rename("wallreinforcement", "tlot", "aaTlot"));
    perCode.push_back(Rename("wallreinforcement", "alphacorrection", "aaAlphaCorrection"));
    perCode.push_back(Rename("wallreinforcement", "creepreduction", "aaCreepReduction"));

    // Run in list order on every start; each entry tests first, or its UPDATE only matches rows
    // not yet changed, as the COMBIMPTO one matches a default of 1 and leaves it at 1.2.
    const TActions fixups = {
        Drop("wall", "GridCoverageRatio"),
        Drop("wall", "GridLayoutWidth"),
        AddMissing("wall", "QFactor", ioFloat, 1),
        AddMissing("wall", "GridLayout", ioInteger, 0),
        Drop("wall", "CoverageRatio"),
        copyRc(kNcma, false),
        copyRc(kBs8006, true),
        copyRc(kAs4678, true),
        AddMissing("wallsoil", "ausclass", ioInteger, 0),
        AddMissing("wall", "ausstructureclass", ioInteger, 0),
        AddMissing("wall", "ausSeismicCategory", ioInteger, 0),
        WhenLacks("reinforcement", "ncTult", perCode),
        WhenLacks("wall", "RFDuration",
                  {Drop("WallReinforcement", "RFDuration"), Drop("WallReinforcement", "RFTemperature"),
                   Add("Wall", "RFDuration", ioInteger, 0), Add("Wall", "RFTemperature", ioInteger, 0)}),
        Sql("UPDATE criteria SET defaultvalue = 1.2, usedvalue = 1.2 WHERE term = 'COMBIMPTO' AND defaultvalue = 1"),
        WhenLacks("reinforcement", "bsRFw",
                  {Rename("reinforcement", "bsfm11", "bsRFw"), Rename("reinforcement", "bsfm12", "bsRFch"),
                   Rename("reinforcement", "bsfm22", "bsRFcr"), Rename("reinforcement", "bsfm211", "bsRFid1"),
                   Rename("reinforcement", "bsfm212", "bsRFid2"), Rename("reinforcement", "bsfm213", "bsRFid3"),
                   Rename("reinforcement", "bsfm214", "bsRFid4"), Add("reinforcement", "bsfs", ioFloat, 1.0),
                   Drop("wallreinforcement", "bsfm11"), Drop("wallreinforcement", "bsfm12"),
                   Drop("wallreinforcement", "bsfm21"), Drop("wallreinforcement", "bsfm22"),
                   Add("wallreinforcement", "bsRFw", ioFloat, 1.0), Add("wallreinforcement", "bsfs", ioFloat, 1.0)}),
        WhenLacks("wall", "pouredcoping",
                  {Add("wall", "pouredcoping", ioBoolean, 0), Add("wall", "mincopingdepth", ioFloat, 0.050),
                   Add("wall", "maxcopingdepth", ioFloat, 0.250)}),
        CreateTable("SoilLayer"),
        CreateTable("ProjectTemplate"),
        AddMissing("wallreinforcement", "aatlotreduction", ioFloat, 1.0),
        Sql("UPDATE criteria SET defaultvalue = 1.5, usedvalue = 1.5 "
            "WHERE term = 'FSot' AND criteriatype = 1 AND defaultvalue = 2.0"),
        Sql("UPDATE criteria SET category = ? WHERE term GLOB 'FSics*' OR term GLOB 'FSGlobal*'",
            {std::string("Stability")}),
        Sql("UPDATE criteria SET category = ? WHERE term = 'CDRconn' AND standardref = ?",
            {std::string("Local"), kAs4678}),
        Sql("UPDATE standard SET description = ? WHERE oid = ?", {std::string("AS 4678 (Australia)"), kAs4678}),
        Sql("UPDATE criteria SET seismic = 1 WHERE term = 'Gdos' AND standardref = ?", {kAs4678}),
        AddMissing("station", "stationtype", ioInteger, 0),
        // The minimum embedment is a length; earlier builds registered it as
        // a plain number, so imperial pages showed it in metres.
        Sql("UPDATE criteria SET measure = 'mcmeter' WHERE term = 'MinHemb' AND lower(measure) = 'mcnop'"),
        Custom([](TVersionMgr& mgr) {
            // The four codes are set to zero cohesion only when the MH soil still has some.
            if (HasRow(mgr, "SELECT oid FROM soil WHERE code = 'MH' AND cohesion > 0", {}))
                mgr.Conn().Execute("UPDATE soil SET cohesion = 0 WHERE code IN ('MH', 'ML', 'CH', 'CL')");
        }),
        Call(&TVersionMgr::PendMisjudgedStability),
    };
    // An error stops the list; the transaction in CheckVersion then stays uncommitted.
    RunAll(*this, fixups);
}

} // namespace kelto
