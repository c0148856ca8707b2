/*
 * Produces the shipped database from the text sources in a fixed sequence: read and check the
 * catalogue, create a fresh database in a temporary work folder, run the program's own start-up on
 * it, add the catalogue rows in one transaction, check the result and record every row as text. A
 * copy then goes through start-up again, and the build fails unless that second start changes no
 * table and no row. Code that reaches the database through the process-wide IOMgr pointer sees the
 * right connection only inside a TIOMgrScope. Failures after the sources are accepted are thrown,
 * caught in BuildSeedDatabase, and end with the work folder and the output removed.
 */
#include "tools/seed/seed_build.h"

#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "analysis/analysis_engine_manager.h"
#include "domain/db_version.h"
#include "domain/persistence/persisted_classes.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/catalogue/standard.h"
#include "domain/support/vers_info.h"
#include "tools/seed/seed_catalogue.h"

namespace kelto::seed {

namespace fs = std::filesystem;

namespace {

// A failure after the sources were accepted; the message says what.
struct ESeedFailure {
    std::string Message;
};

// The four design standards by their fixed identifiers: rows for one whose
// engine is not built into this program are left out, not refused.
struct TKnownStandard {
    const char* OID;
    const char* Code;
};
// A StandardRef equal to one of these OIDs but matching no loaded standard is counted and skipped;
// any other unmatched reference stops the build.
constexpr TKnownStandard kKnownStandards[] = {
    {"{411D2138-4E11-47A9-94F7-9302D493E484}", "NCMA3"},
    {"{411D2138-4E11-47A9-94F8-9302D493E485}", "AASHTO"},
    {"{411D2138-4E11-47A9-94F8-9302D493E486}", "BS8006"},
    {"{411D2138-4E11-47A9-94F7-9302D493E487}", "AS4678"},
};

// Returns the code of the matching entry, or nullptr when the text is none of the fixed
// identifiers.
const char* KnownStandardCode(std::string_view oid) {
    for (const TKnownStandard& s : kKnownStandards)
        if (oid == s.OID) return s.Code;
    return nullptr;
}

// Points the process-wide IO manager at one connection for a scope.
class TIOMgrScope {
public:
    // The previous pointer is kept so that nested scopes restore it in turn; copying is deleted so
    // that only one destructor writes it back.
    explicit TIOMgrScope(TSqliteMgr& conn) : FPrevious(IOMgr) { IOMgr = &conn; }
    ~TIOMgrScope() { IOMgr = FPrevious; }
    TIOMgrScope(const TIOMgrScope&) = delete;
    TIOMgrScope& operator=(const TIOMgrScope&) = delete;

private:
    TSqliteMgr* FPrevious;
};

// Steps 2-4 of every start: the schema check, the engines registering
// their standards, the schema check again (its fix-ups now see them).
void StartUp(TSqliteMgr& conn, int programNumber, const TEngineTable& table) {
    // The engine manager in the block below is built and dropped at once; building it is what
    // registers the standards, so the second version check sees them.
    TIOMgrScope scope(conn);
    TVersionMgr::CheckVersion(conn, programNumber);
    { TAnalysisEngineManager engines(table, {}); }
    TVersionMgr::CheckVersion(conn, programNumber);
}

void AddStandardRows(const TCatalogue& cat, TStandardList& standards, std::ostream& out) {
    // Linear search of the loaded standards by OID; nullptr when none matches.
    const auto find = [&](const std::string& oid) -> TStandard* {
        for (const auto& s : standards)
            if (s->OID() == oid) return s.get();
        return nullptr;
    };
    // A set, so each standard is saved once however many rows it gained.
    std::set<TStandard*> changed;
    // Counted per source file and standard code, which yields one note per pair, in map order.
    std::map<std::pair<std::string, std::string>, int> leftOut;
    const auto standardOf = [&](const std::string& file, int line, const std::string& ref) -> TStandard* {
        if (TStandard* s = find(ref)) return s;
        if (const char* code = KnownStandardCode(ref)) {
            ++leftOut[{file, code}];
            return nullptr;
        }
        throw ESeedFailure{file + ":" + std::to_string(line) + ": StandardRef: " + ref + " names no design standard"};
    };

    for (const auto& row : cat.AnalysisTypes.Rows) {
        const TAnalysisType& src = *row.Obj;
        TStandard* std = standardOf(cat.AnalysisTypes.File, row.Line, src.StandardRef());
        if (!std) continue;
        // The standard's list holds both the engine-registered types and those added earlier in
        // this loop, so a duplicate within the sources is caught here too.
        for (const auto& have : std->AnalysisTypes())
            if (have->Code() == src.Code())
                throw ESeedFailure{cat.AnalysisTypes.File + ":" + std::to_string(row.Line) + ": Code: " + std->Code() +
                                   " already has analysis type " + std::to_string(src.Code()) + " (\"" +
                                   have->Description() + "\")"};
        // The code fits the enum because CheckStandardRows already held it to the range
        // atConventional to atQuarrimesh.
        auto type = std::make_unique<TAnalysisType>(std, static_cast<EAnalysisType>(src.Code()), src.Description());
        type->SetOID(src.OID());
        std->AnalysisTypes().Add(std::move(type));
        changed.insert(std);
    }
    for (const auto& row : cat.Criteria.Rows) {
        const TCriteria& src = *row.Obj;
        TStandard* std = standardOf(cat.Criteria.File, row.Line, src.StandardRef());
        if (!std) continue;
        for (const auto& have : std->Criterias())
            if (have->AnalysisType() == src.AnalysisType() && have->Category() == src.Category() &&
                have->Term() == src.Term())
                throw ESeedFailure{cat.Criteria.File + ":" + std::to_string(row.Line) + ": Term: " + std->Code() +
                                   " already has \"" + src.Term() + "\" for this analysis type and category"};
        // No UsedValue or Decimals are passed on, as ReadCatalogue refuses those columns in the
        // sources.
        auto cri = std::make_shared<TCriteria>(std, static_cast<ECriteriaType>(src.CriteriaType()),
                                               static_cast<EAnalysisType>(src.AnalysisType()), src.Seismic(),
                                               src.Category(), src.Term(), src.Description(), src.DefaultValue(),
                                               src.Operation(), src.MeasureType());
        cri->SetOID(src.OID());
        std->Criterias().push_back(std::move(cri));
        changed.insert(std);
    }
    // Saved only after all rows are added, and only for standards that gained rows.
    for (TStandard* std : changed) std->Save();
    for (const auto& [where, count] : leftOut)
        out << where.first << ": " << count << " rows left out: standard " << where.second
            << " has no engine in this build\n";
}

// Step 5: the rows only the shipped database brings, through the domain
// classes, in one transaction.
void InsertCatalogue(TSqliteMgr& conn, const TCatalogue& cat, std::ostream& out) {
    TIOMgrScope scope(conn);
    // Commit is reached only when every save has returned; an exception skips it.
    TTransaction transaction(conn);
    TStandardList standards;
    // Each standard is loaded with its rows first, so the duplicate checks see what the engines
    // registered.
    TStandard::LoadList(standards);
    for (const auto& s : standards) s->Load();
    AddStandardRows(cat, standards, out);
    conn.Save(cat.Soils.Objects());
    conn.Save(cat.DefaultSoils.Objects());
    conn.Save(cat.Units.Objects());
    // No class operation writes panel types: the generic list save does.
    conn.Save(cat.PanelTypes.Objects());
    conn.Save(cat.Products.Objects());
    conn.Save(cat.Connections.Objects());
    conn.Save(cat.Options.Objects());
    transaction.Commit();
}

// Text is quoted so that the string 1 and the integer 1 differ in a snapshot; a bool gives 1 or 0
// and an empty value NULL. For a number r.ptr marks the end of what to_chars wrote, and an
// alternative not listed here yields an empty string because r starts at the buffer's start.
std::string ValueText(const TIOValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return "'" + *text + "'";
    char buffer[40];
    std::to_chars_result r{buffer, {}};
    if (const auto* i = std::get_if<std::int32_t>(&value)) r = std::to_chars(buffer, buffer + sizeof buffer, *i);
    if (const auto* i = std::get_if<std::int64_t>(&value)) r = std::to_chars(buffer, buffer + sizeof buffer, *i);
    if (const auto* d = std::get_if<double>(&value)) r = std::to_chars(buffer, buffer + sizeof buffer, *d);
    if (const auto* b = std::get_if<bool>(&value)) return *b ? "1" : "0";
    if (std::holds_alternative<std::monostate>(value)) return "NULL";
    return std::string(buffer, r.ptr);
}

// Every row of every table as text, keyed by table and oid; the version row's
// time stamp is left out, as every start rewrites it.
using TSnapshot = std::map<std::string, std::map<std::string, std::string>>;

TSnapshot Snapshot(TSqliteMgr& conn) {
    TSnapshot snapshot;
    for (const std::string& table : conn.TableNames()) {
        std::string columns;
        // names keeps the selected columns in SELECT order, so row[i] pairs with names[i] below.
        std::vector<std::string> names;
        for (const TColumnInfo& column : conn.Columns(table)) {
            if (table == "Version" && column.Name == "VersionDate") continue;
            columns += (columns.empty() ? "" : ", ") + QuoteIdentifier(column.Name);
            names.push_back(column.Name);
        }
        auto& rows = snapshot[table];
        for (const auto& row : conn.Rows("SELECT " + columns + " FROM " + QuoteIdentifier(table))) {
            std::string key, text;
            for (std::size_t i = 0; i < row.size(); ++i) {
                // The oid column's text, quotes included, keys the row.
                if (names[i] == "oid") key = ValueText(row[i]);
                text += names[i] + "=" + ValueText(row[i]) + " ";
            }
            rows.emplace(key, text);
        }
    }
    return snapshot;
}

// Both directions are walked, so a created, added, changed, deleted or dropped item each throws;
// the first difference found ends the check.
void CompareSnapshots(const TSnapshot& before, const TSnapshot& after) {
    for (const auto& [table, rows] : after) {
        const auto was = before.find(table);
        if (was == before.end()) throw ESeedFailure{"self-check: a later start creates table " + table};
        for (const auto& [oid, text] : rows) {
            const auto old = was->second.find(oid);
            if (old == was->second.end())
                throw ESeedFailure{"self-check: a later start adds to " + table + " the row " + text};
            if (old->second != text)
                throw ESeedFailure{"self-check: a later start changes in " + table + " the row " + old->second +
                                   "into " + text};
        }
        for (const auto& [oid, text] : was->second)
            if (!rows.contains(oid)) throw ESeedFailure{"self-check: a later start deletes from " + table + " " + text};
    }
    for (const auto& [table, rows] : before)
        if (!after.contains(table)) throw ESeedFailure{"self-check: a later start drops table " + table};
}

// The count may arrive as either integer width; any other value, such as NULL, reads as 0.
long long Count(TSqliteMgr& conn, const std::string& sql, const std::vector<TIOValue>& values = {}) {
    const TIOValue v = conn.FirstValue(sql, values);
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
    if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
    return 0;
}

// Step 6: what the finished database must hold. Checks on a standard's rows
// apply only when its engine has registered it.
void CheckDatabase(TSqliteMgr& conn, int programNumber) {
    const auto require = [](bool ok, const std::string& what) {
        if (!ok) throw ESeedFailure{"check: " + what};
    };
    // Each persisted class's table must have oid and every column its definition lists.
    for (const TTableDef* def : PersistedClasses()) {
        const std::string table(def->TableName());
        std::set<std::string> have;
        for (const TColumnInfo& c : conn.Columns(table)) have.insert(c.Name);
        require(have.contains("oid"), "table " + table + " lacks column oid");
        for (const TColumnDef& c : def->Columns)
            require(have.contains(c.Name), "table " + table + " lacks column " + c.Name);
    }
    require(Count(conn, "SELECT count(*) FROM Version") == 1, "not exactly one version row");
    require(Count(conn, "SELECT count(*) FROM Version WHERE VersionNum = ?", {std::int32_t{programNumber}}) == 1,
            "the version row is not at " + std::to_string(programNumber));
    require(Count(conn, "SELECT count(*) FROM Criteria WHERE (Term GLOB 'FSics*' OR Term GLOB 'FSGlobal*') "
                        "AND Category <> 'Stability'") == 0,
            "a stability row outside category Stability");
    const auto registered = [&](const char* code) {
        return Count(conn, "SELECT count(*) FROM Standard WHERE Code = ?", {std::string(code)}) > 0;
    };
    // The standard's code binds to the first placeholder, so extra values must follow in the order
    // of the where text.
    const auto rows = [&](const char* code, const std::string& where, const std::vector<TIOValue>& values) {
        std::vector<TIOValue> all{std::string(code)};
        all.insert(all.end(), values.begin(), values.end());
        return Count(conn,
                     "SELECT count(*) FROM Criteria c JOIN Standard s ON c.StandardRef = s.oid WHERE s.Code = ? AND " +
                         where,
                     all);
    };
    if (registered("NCMA3"))
        require(rows("NCMA3", "AnalysisType = 0 AND CriteriaType = 1 AND Term = 'FSot' AND DefaultValue <> 1.5", {}) ==
                    0,
                "NCMA3 conventional FSot is not 1.5");
    // The RC checks inside run only while AASHTO is registered, and each also only for a standard
    // that is registered.
    if (registered("AASHTO")) {
        require(rows("AASHTO", "Term = 'COMBIMPTO' AND DefaultValue <> 1.2", {}) == 0, "AASHTO COMBIMPTO is not 1.2");
        for (const char* code : {"NCMA3", "BS8006"})
            if (registered(code)) require(rows(code, "Term = 'RC'", {}) > 0, std::string(code) + " lacks the RC row");
    }
    if (registered("AS4678")) {
        require(Count(conn, "SELECT count(*) FROM Standard WHERE Code = 'AS4678' AND Description = ?",
                      {std::string("AS 4678 (Australia)")}) == 1,
                "AS4678 description");
        require(rows("AS4678", "Term = 'Gdos' AND Seismic = 0", {}) == 0, "AS4678 Gdos is not seismic");
    }
}

// One level above the output's folder: whatever lies in the resources folder
// reaches every user's data folder, also what a killed run leaves behind.
// The same file system, so the finished database is renamed into place.
fs::path MakeWorkFolder(const fs::path& output) {
    const fs::path folder = output.parent_path();
    // When the output's folder is a root, the work folder goes into that root, as there is no
    // level above it.
    const fs::path above = folder.has_relative_path() ? folder.parent_path() : folder;
    std::string pattern = (above / ".kelto-seed-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the buffer, so pattern then names the created
    // folder.
    if (!mkdtemp(pattern.data())) throw ESeedFailure{"cannot make a work folder beside " + output.string()};
    return pattern;
}

} // namespace

bool BuildSeedDatabase(const std::string& sourcesFolder, const std::string& output, std::ostream& out,
                       std::ostream& err, const TEngineTable& engines) {
    // The early return for source errors skips the cleanup at the end, so removing any old output
    // here is what keeps such a run from leaving one.
    const fs::path target = fs::absolute(output);
    std::error_code ec;
    fs::remove(target, ec);
    fs::path work;
    try {
        TSeedErrors errors;
        const TCatalogue catalogue = ReadCatalogue(sourcesFolder, errors);
        // Checking is skipped when reading already failed, so only the reading errors are reported
        // then.
        if (errors.Empty()) CheckCatalogue(catalogue, errors);
        if (!errors.Empty()) {
            for (const std::string& message : errors.Messages()) err << message << '\n';
            return false;
        }

        fs::create_directories(target.parent_path());
        work = MakeWorkFolder(target);
        const std::string seed = (work / "seed.db").string();
        const int programNumber = ProgramNumber(TVersionInfo().FileVersion());

        CreateFreshDatabase(seed, programNumber);
        TSnapshot built;
        {
            // The connection's scope ends before the file is copied.
            TSqliteMgr conn;
            conn.ConnectFile(seed);
            StartUp(conn, programNumber, engines);
            InsertCatalogue(conn, catalogue, out);
            CheckDatabase(conn, programNumber);
            built = Snapshot(conn);
        }

        // A later start on the seed must find nothing to do.
        const std::string copy = (work / "check.db").string();
        // Start-up runs again on a copy, so whatever it does cannot touch the seed itself.
        fs::copy_file(seed, copy);
        {
            TSqliteMgr conn;
            conn.ConnectFile(copy);
            StartUp(conn, programNumber, engines);
            CompareSnapshots(built, Snapshot(conn));
        }

        {
            TSqliteMgr conn;
            conn.ConnectFile(seed);
            // VACUUM compacts the file; afterwards no rollback journal, write-ahead log or
            // shared-memory file may remain beside it, since only the database file is shipped.
            conn.Execute("VACUUM");
        }
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            if (fs::exists(seed + suffix)) throw ESeedFailure{"the database left a " + std::string(suffix) + " file"};
        // Renaming works because the work folder lies on the output's file system, one level up.
        fs::rename(seed, target);
        fs::remove_all(work);
        return true;
    } catch (const ESeedFailure& e) {
        err << e.Message << '\n';
    } catch (const std::exception& e) {
        err << "kelto-seed: " << e.what() << '\n';
    }
    // Cleanup ignores errors through ec, so the message already written stays the one reported.
    if (!work.empty()) fs::remove_all(work, ec);
    fs::remove(target, ec);
    return false;
}

} // namespace kelto::seed
