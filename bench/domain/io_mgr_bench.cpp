// Saving and loading 100,000 rows through the IO manager against the same
// inserts and selects written directly on SQLite with prepared statements,
// on identically configured connections, the two sides interleaved in one
// run. Reports the ratio of the median times; the target is 1.2 or less.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "domain/persistence/object_list.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "bench/bench_report.h"

namespace kelto {
namespace {

// Builds kRows TBenchRow objects and saves them two ways: through a TSqliteMgr, and through
// hand-bound prepared inserts on a second database's handle. It then reads every row back the same
// two ways. Each side owns a TBenchDatabase in a fresh temporary folder, emptied before every
// save, so each round starts both sides from an empty table. Save and load times are kept per side
// and reduced to medians, whose ratios become counters and summary lines measured against 1.2.
constexpr int kRows = 100'000;

// Field 0 of a row is its OID, so column k here is field k+1; Fill and RawInsert index fields in
// this order, and reordering it would misbind the raw inserts.
const TColumnDef kRowColumns[] = {
    {"Name", ioString}, {"Code", ioString}, {"Count", ioInteger},   {"Height", ioFloat},
    {"Width", ioFloat}, {"Depth", ioFloat}, {"Weight", ioFloat},    {"Active", ioBoolean},
    {"Made", ioDate},   {"Notes", ioMemo},  {"Supplier", ioString}, {"WallRef", ioGUID},
};

class TBenchRow : public TLmDomain {
public:
    static const TTableDef TableDef;
    TBenchRow() : TLmDomain(TableDef) {}
    void Save() override { IOMgr->Save(*this); }
    // Values vary with i so rows differ; for i = 200, Code is "C6" (200 % 97), Count is 200,
    // Active is true and Made is 45200.
    void Fill(int i, const std::string& wall) {
        SetOID(NewID());
        SetString(1, "Row " + std::to_string(i));
        SetString(2, "C" + std::to_string(i % 97));
        SetInteger(3, i);
        SetFloat(4, 0.2 + i * 1e-6);
        SetFloat(5, 0.45);
        SetFloat(6, 0.3 + i * 1e-7);
        SetFloat(7, 34.5);
        SetBoolean(8, i % 2 == 0);
        SetDateTime(9, 45000.0 + i % 365);
        SetString(10, "A short note about the row.");
        SetString(11, "Supplier");
        SetGuid(12, wall);
    }
};

const TTableDef TBenchRow::TableDef{"TBenchRow", kRowColumns, &CreateObject<TBenchRow>};

// What the raw side reads a row into.
struct TRawRow {
    std::string OID, Name, Code;
    int Count = 0;
    double Height = 0, Width = 0, Depth = 0, Weight = 0;
    bool Active = false;
    double Made = 0;
    std::string Notes, Supplier, WallRef;
};

// The folder name carries a new ID, so the two instances in one run never share a database file.
struct TBenchDatabase {
    TBenchDatabase() {
        Folder = std::filesystem::temp_directory_path() / ("kelto-bench-" + NewID());
        std::filesystem::create_directories(Folder);
        const TTableDef* tables[] = {&TBenchRow::TableDef};
        TSqliteMgr::CreateDatabase((Folder / kDatabaseFileName).string(), tables);
        Mgr.Connect(Folder.string());
    }
    // Disconnecting first closes the database file before its folder is deleted.
    ~TBenchDatabase() {
        Mgr.Disconnect();
        std::filesystem::remove_all(Folder);
    }
    // Removes the rows but keeps the table, so the next save inserts into an empty table without
    // recreating it.
    void Empty() { Mgr.Execute("DELETE FROM \"BenchRow\""); }

    std::filesystem::path Folder;
    TSqliteMgr Mgr;
};

// All rows share one wall GUID; only the OID, from NewID, differs in that field.
TObjectList<TBenchRow> MakeRows() {
    TObjectList<TBenchRow> rows;
    const std::string wall = NewID();
    for (int i = 0; i < kRows; ++i) rows.Add(std::make_unique<TBenchRow>())->Fill(i, wall);
    return rows;
}

// SQLITE_DONE and SQLITE_ROW count as success so the same check can wrap sqlite3_step as well as
// exec and prepare.
void Check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw EDatabaseError(sqlite3_errmsg(db));
}

// All rows go in one transaction through one statement prepared once and reset after each step,
// the same work the manager side is timed on.
void RawInsert(sqlite3* db, const TObjectList<TBenchRow>& rows) {
    Check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    sqlite3_stmt* stmt = nullptr;
    Check(db, sqlite3_prepare_v2(db,
                                 "INSERT INTO \"BenchRow\" (\"oid\", \"Name\", \"Code\", \"Count\", \"Height\", "
                                 "\"Width\", \"Depth\", \"Weight\", \"Active\", \"Made\", \"Notes\", "
                                 "\"Supplier\", \"WallRef\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
                                 "?11, ?12, ?13)",
                                 -1, &stmt, nullptr));
    // Bound with SQLITE_STATIC, so the bytes must stay alive until the step that uses them.
    const auto text = [&](int index, const std::string& s) {
        sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    };
    for (const auto& row : rows) {
        text(1, row->Field(0).AsString());
        text(2, row->Field(1).AsString());
        text(3, row->Field(2).AsString());
        sqlite3_bind_int(stmt, 4, row->Field(3).AsInteger());
        // Fields 4 to 7 (Height, Width, Depth, Weight) go to parameters 5 to 8.
        for (int c = 4; c <= 7; ++c) sqlite3_bind_double(stmt, c + 1, row->Field(c).AsFloat());
        sqlite3_bind_int(stmt, 9, row->Field(8).AsBoolean() ? 1 : 0);
        // Held in a named string so the text bound below lives until the step at the end of this
        // iteration.
        const std::string made = DateTimeToText(row->Field(9).AsFloat());
        text(10, made);
        text(11, row->Field(10).AsString());
        text(12, row->Field(11).AsString());
        text(13, row->Field(12).AsString());
        Check(db, sqlite3_step(stmt));
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    Check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
}

std::vector<TRawRow> RawSelect(sqlite3* db) {
    std::vector<TRawRow> out;
    Check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    sqlite3_stmt* stmt = nullptr;
    Check(db, sqlite3_prepare_v2(db,
                                 "SELECT \"oid\", \"Name\", \"Code\", \"Count\", \"Height\", \"Width\", \"Depth\", "
                                 "\"Weight\", \"Active\", \"Made\", \"Notes\", \"Supplier\", \"WallRef\" FROM "
                                 "\"BenchRow\"",
                                 -1, &stmt, nullptr));
    // A NULL column yields an empty string; its length comes from sqlite3_column_bytes, read after
    // sqlite3_column_text.
    const auto text = [&](int col) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
    };
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        TRawRow& r = out.emplace_back();
        r.OID = text(0);
        r.Name = text(1);
        r.Code = text(2);
        r.Count = sqlite3_column_int(stmt, 3);
        r.Height = sqlite3_column_double(stmt, 4);
        r.Width = sqlite3_column_double(stmt, 5);
        r.Depth = sqlite3_column_double(stmt, 6);
        r.Weight = sqlite3_column_double(stmt, 7);
        r.Active = sqlite3_column_int(stmt, 8) != 0;
        // Text that does not parse as a date becomes 0.0.
        r.Made = TextToDateTime(text(9)).value_or(0.0);
        r.Notes = text(10);
        r.Supplier = text(11);
        r.WallRef = text(12);
    }
    sqlite3_finalize(stmt);
    Check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    return out;
}

double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Takes a copy, so sorting leaves the caller's timings in order; {3, 1, 2, 4} sorts to {1, 2, 3,
// 4} and gives 2.5.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The two sides take turns within each round, in alternating order, each on
// a database of its own, so a machine that slows down or speeds up while the
// benchmark runs weighs on both alike. Every round starts both sides from
// the same heap state.
void BM_IOMgrAgainstRaw(benchmark::State& state) {
    TBenchDatabase mgrDb, rawDb;
    std::vector<double> saveMgr, saveRaw, loadMgr, loadRaw;
    int round = 0;
    for (auto _ : state) {
        // Even rounds run the manager first, odd rounds the raw side first.
        const bool mgrFirst = round++ % 2 == 0;
        for (int side = 0; side < 2; ++side) {
            // In round 0, mgrFirst is true, so side 0 is the manager; in round 1, side 0 is raw.
            const bool mgr = (side == 0) == mgrFirst;
            TBenchDatabase& db = mgr ? mgrDb : rawDb;
            db.Empty();
            // Rows are built before the clock starts, so only the save is timed.
            auto rows = MakeRows();
            // Hands freed memory back to the system so each timed step starts from a trimmed heap.
            malloc_trim(0);
            auto t0 = std::chrono::steady_clock::now();
            if (mgr)
                db.Mgr.Save(rows);
            else
                RawInsert(db.Mgr.Handle(), rows);
            (mgr ? saveMgr : saveRaw).push_back(Seconds(t0));
            // The saved rows are freed before the load, outside both timings.
            rows.clear();
            malloc_trim(0);

            std::size_t count = 0;
            t0 = std::chrono::steady_clock::now();
            if (mgr) {
                TObjectList<TBenchRow> loaded;
                db.Mgr.Query<TBenchRow>(TSqlCondition(), "", loaded);
                (mgr ? loadMgr : loadRaw).push_back(Seconds(t0)); // freeing is not part of loading
                count = loaded.size();
            } else {
                auto loaded = RawSelect(db.Mgr.Handle());
                (mgr ? loadMgr : loadRaw).push_back(Seconds(t0));
                count = loaded.size();
            }
            malloc_trim(0);
            // A short load would make its time meaningless, so the run fails rather than report
            // it.
            if (count != static_cast<std::size_t>(kRows))
                bench::Fail(std::string(mgr ? "IO manager" : "raw SQLite") + " loaded " + std::to_string(count) +
                            " rows, not " + std::to_string(kRows));
        }
    }
    // Above 1 means the manager is slower; medians of 1.3 s and 1.0 s give 1.3, over the 1.2
    // target.
    const double save = Median(saveMgr) / Median(saveRaw);
    const double load = Median(loadMgr) / Median(loadRaw);
    state.counters["save_mgr_ms"] = Median(saveMgr) * 1000;
    state.counters["save_raw_ms"] = Median(saveRaw) * 1000;
    state.counters["load_mgr_ms"] = Median(loadMgr) * 1000;
    state.counters["load_raw_ms"] = Median(loadRaw) * 1000;
    state.counters["save_ratio"] = save;
    state.counters["load_ratio"] = load;
    bench::Summary("IO manager save / raw SQLite (interleaved)", save, 1.2, "x", false);
    bench::Summary("IO manager load / raw SQLite (interleaved)", load, 1.2, "x", false);
}

// Seven rounds give each side an odd count, so each median is a single middle timing.
BENCHMARK(BM_IOMgrAgainstRaw)->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace
} // namespace kelto

KELTO_BENCH_MAIN()
