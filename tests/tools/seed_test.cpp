// The shipped database: what the build makes of resources-src/, how the seed
// tool refuses bad sources, and the first and second start on a fresh machine.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis_engine_manager.h"
#include "analysis/standard_registration.h"
#include "domain/database_manager.h"
#include "domain/logging/user_folders.h"
#include "domain/persistence/persisted_classes.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/srw_global_data.h"
#include "domain/catalogue/srw_panel.h"
#include "domain/catalogue/standard.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/project/course.h"
#include "domain/project/analysis_result.h"
#include "domain/project/wall_criteria.h"
#include "domain/catalogue/criteria.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/catalogue/reinforcement.h"
#include "engines/layout/reinforce_engine.h"
#include "engines/layout/reinforce_manager.h"
#include "engines/stability/stability_searches.h"
#include "tests/analysis/stub_engine.h"
#include "tests/support/temp_home.h"
#include "tools/seed/seed_build.h"

namespace kelto::test {
namespace seed_test {

namespace fs = std::filesystem;

// Fixed identities of three standards. kAashtoOid is shared by both AASHTO registrations below, so
// either one counts as the same standard.
const std::string kNcmaOid = "{411D2138-4E11-47A9-94F7-9302D493E484}";
const std::string kAashtoOid = "{411D2138-4E11-47A9-94F8-9302D493E485}";
const std::string kAs4678Oid = "{411D2138-4E11-47A9-94F7-9302D493E487}";

// Turns one cell into text for row comparison. Doubles are printed with 17 significant digits, so
// two different doubles never print alike; any alternative other than text, integer or double
// prints as NULL.
std::string Text(const TIOValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (const auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) {
        std::ostringstream out;
        out.precision(17);
        out << *d;
        return out.str();
    }
    return "NULL";
}

// Expects the first value to be a 64-bit integer; std::get throws std::bad_variant_access for any
// other type.
long long Count(TSqliteMgr& conn, const std::string& sql, const std::vector<TIOValue>& values = {}) {
    return std::get<std::int64_t>(conn.FirstValue(sql, values));
}

// Every row of every table, the version time stamp left out.
std::map<std::string, std::multiset<std::string>> AllRows(TSqliteMgr& conn) {
    // Each row becomes "name=value;" pairs in column order. A multiset per table ignores row order
    // but still counts duplicate rows, so two snapshots are equal only when every table holds the
    // same rows the same number of times.
    std::map<std::string, std::multiset<std::string>> out;
    for (const std::string& table : conn.TableNames()) {
        std::vector<std::string> names;
        for (const TColumnInfo& c : conn.Columns(table)) names.push_back(c.Name);
        auto& rows = out[table];
        // The table name is quoted because it is spliced into the SQL text.
        for (const auto& row : conn.Rows("SELECT * FROM " + QuoteIdentifier(table))) {
            std::string line;
            for (std::size_t i = 0; i < row.size(); ++i)
                if (!(table == "Version" && names[i] == "VersionDate")) line += names[i] + "=" + Text(row[i]) + ";";
            rows.insert(line);
        }
    }
    return out;
}

// A connection as the process-wide IO manager for one test.
class TConnected {
public:
    // The previous IOMgr is saved first. The destructor body restores it before Conn is destroyed,
    // so IOMgr never points at a closed connection.
    explicit TConnected(const std::string& file) : FPrevious(IOMgr) {
        Conn.ConnectFile(file);
        IOMgr = &Conn;
    }
    ~TConnected() { IOMgr = FPrevious; }
    TSqliteMgr Conn;

private:
    TSqliteMgr* FPrevious;
};

// ---- the built database ---------------------------------------------------

class BuiltSeedDatabase : public TKeltoTest {
protected:
    void SetUp() override {
        File = TempHome.Root() + "/kelto.db";
        // The tests work on a copy, so nothing they do changes the build's own database.
        fs::copy_file(KELTO_SEED_DATABASE, File);
        Db = std::make_unique<TConnected>(File);
    }
    TSqliteMgr& Conn() { return Db->Conn; }

    std::string File;
    std::unique_ptr<TConnected> Db;
};

// Each persisted class must find a table with an oid column and every one of its defined columns;
// extra columns in the file are allowed.
TEST_F(BuiltSeedDatabase, HasEveryClassColumnAndOneVersionRowAt6021) {
    for (const TTableDef* def : PersistedClasses()) {
        std::set<std::string> have;
        for (const TColumnInfo& c : Conn().Columns(std::string(def->TableName()))) have.insert(c.Name);
        EXPECT_TRUE(have.contains("oid")) << def->TableName();
        for (const TColumnDef& c : def->Columns)
            EXPECT_TRUE(have.contains(c.Name)) << def->TableName() << "." << c.Name;
    }
    EXPECT_EQ(Count(Conn(), "SELECT count(*) FROM Version"), 1);
    EXPECT_EQ(Count(Conn(), "SELECT count(*) FROM Version WHERE VersionNum = 6021"), 1);
    // One file, nothing left beside it.
    EXPECT_FALSE(fs::exists(std::string(KELTO_SEED_DATABASE) + "-journal"));
    EXPECT_FALSE(fs::exists(std::string(KELTO_SEED_DATABASE) + "-wal"));
    // The seed's folder holds exactly one entry, the database itself.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(fs::path(KELTO_SEED_DATABASE).parent_path()), fs::directory_iterator()),
        1);
}

TEST_F(BuiltSeedDatabase, FacingUnitsOfEveryTypeAndEveryPrecastPieceOnPanelUnits) {
    // The precast panelizer's 32 pieces and the four-point types the
    // layout swaps in.
    const std::set<std::string> codes = {"F2",  "F2R",  "F2L",  "T2",  "T2R",  "T2L",  "F2C", "F2CR", "F2CL",
                                         "F2T", "F2TR", "F2TL", "F3B", "F3BR", "F3BL", "F3C", "F3CR", "F3CL",
                                         "D2B", "D2BL", "D2BR", "D1",  "D1L",  "D1R",  "D1A", "D1AL", "D1AR",
                                         "B1",  "B1L",  "B1R",  "B2L", "B2R",  "F4",   "F4L", "F4R",  "B2"};
    // Guards the list: a repeated code would silently shrink the set.
    ASSERT_EQ(codes.size(), 36u);
    TObjectList<TSRWUnit> units;
    TSRWUnit::LoadList(units);
    std::map<int, int> perType;
    for (const auto& unit : units) {
        ++perType[unit->UnitType()];
        EXPECT_EQ(unit->Supplier(), "Generic");
        unit->Load();
        // Only unit type 1 carries panel pieces; every other type must have none.
        if (unit->UnitType() != 1) {
            EXPECT_TRUE(unit->SRWPanels().empty()) << unit->Name();
            continue;
        }
        std::set<std::string> have;
        std::map<std::string, double> height;
        for (const auto& panel : unit->SRWPanels()) {
            have.insert(panel->PanelType());
            height[panel->PanelType()] = panel->Height();
            // As many attach points as the digit in the code says.
            const std::string& points = panel->Attachpoints();
            // The first digit of the code gives the number of attach points. For "F4L" the digit
            // is 4, so the comma-separated list needs three commas.
            const auto digit = std::find_if(panel->PanelType().begin(), panel->PanelType().end(),
                                            [](char c) { return c >= '0' && c <= '9'; });
            ASSERT_NE(digit, panel->PanelType().end());
            EXPECT_EQ(std::count(points.begin(), points.end(), ',') + 1, *digit - '0')
                << unit->Name() << " " << panel->PanelType();
        }
        // Each panel unit must carry exactly the 36 codes, no more and no fewer.
        EXPECT_EQ(have, codes) << unit->Name();
        EXPECT_EQ(height["F2"], unit->Height()) << unit->Name();
        // A four-point type has the same height as its two-point partner, so swapping one for the
        // other keeps the course heights.
        for (const auto& [two, four] : {std::pair{"B1", "B2"}, {"F2", "F4"}, {"F2L", "F4L"}, {"F2R", "F4R"}})
            EXPECT_EQ(height[two], height[four]) << unit->Name() << " " << four;
    }
    // Every unit type from 0 to 4 needs at least two units.
    for (int type = 0; type <= 4; ++type) EXPECT_GE(perType[type], 2) << "unit type " << type;
}

TEST_F(BuiltSeedDatabase, UnitAndPanelWeightsUseTheirOwnFormulas) {
    TObjectList<TSRWUnit> units;
    TSRWUnit::LoadList(units);
    // Throws when the name is absent, so a renamed catalogue entry fails loudly instead of reading
    // through a null reference.
    const auto named = [&](const std::string& name) -> TSRWUnit& {
        for (const auto& u : units)
            if (u->Name() == name) return *u;
        throw std::logic_error(name);
    };
    // 55 kg / (0.2 m × 0.45 m × 0.3 m) × 0.0098 = 19.963 kN/m³
    EXPECT_NEAR(named("Generic Block 200").Weight(), 19.963, 0.001);
    // The panel type's own width and height with the unit's depth:
    // 386 kg / (0.14 m × 1.5 m × 0.75 m) × 9.8 / 1000 = 24.018 kN/m³
    TSRWUnit& panel = named("Generic Panel 1500 x 140");
    panel.Load();
    const TBaseSRWPanel* b1 = nullptr;
    for (const auto& p : panel.SRWPanels())
        if (p->PanelType() == "B1") b1 = p.get();
    ASSERT_NE(b1, nullptr);
    EXPECT_NEAR(b1->Weight(), 24.018, 0.001);
}

TEST_F(BuiltSeedDatabase, SoilsDefaultsConnectionsAndOptions) {
    TObjectList<TSoil> soils;
    TSoil::LoadList(soils);
    TObjectList<TDefaultSoil> defaults;
    TDefaultSoil::LoadList(soils, defaults);
    std::map<std::string, const TBaseSoil*> byUse;
    // A repeated use type overwrites its entry, so the size check below requires five distinct
    // uses, not just five rows.
    for (const auto& d : defaults) byUse[d->UseType()] = d->Soil();
    ASSERT_EQ(byUse.size(), 5u);
    for (const auto& [use, soil] : byUse) ASSERT_NE(soil, nullptr) << use;
    EXPECT_EQ(byUse["BASE"]->Code(), "GW");
    EXPECT_TRUE(std::set<std::string>({"GP", "GW", "SW", "SP"}).contains(byUse["DRAINAGE"]->Code()));
    EXPECT_GE(byUse["REINFORCED"]->FrictionAngle(), 34);
    EXPECT_LE(byUse["REINFORCED"]->FrictionAngle(), 40);
    EXPECT_EQ(Count(Conn(), "SELECT count(*) FROM Soil WHERE Code IN ('MH', 'ML', 'CH', 'CL')"), 4);
    // The four fine-grained soils exist and none has a cohesion value other than zero.
    EXPECT_EQ(Count(Conn(), "SELECT count(*) FROM Soil WHERE Code IN ('MH', 'ML', 'CH', 'CL') AND Cohesion <> 0"), 0);

    const long long blocks = Count(Conn(), "SELECT count(*) FROM SRWUnit WHERE UnitType = 0");
    const long long products = Count(Conn(), "SELECT count(*) FROM Reinforcement");
    EXPECT_GE(products, 4);
    // Every block-product pair must have at least one connection. Together with the total count
    // below, this leaves no room for duplicate pairs or connections of other unit types; for
    // example, 3 blocks and 4 products need exactly 12 rows.
    EXPECT_EQ(Count(Conn(), "SELECT count(DISTINCT u.oid || r.oid) FROM SRWUnit u, Reinforcement r, Connection c "
                            "WHERE u.UnitType = 0 AND c.SRWUnitRef = u.oid AND c.ReinforcementRef = r.oid"),
              blocks * products);
    EXPECT_EQ(Count(Conn(), "SELECT count(*) FROM Connection"), blocks * products);

    std::map<std::string, std::string> options;
    // Values are compared as text, so an integer option and a text option with the same digits
    // look the same here.
    for (const auto& row : Conn().Rows("SELECT Key, Value FROM Option")) options[Text(row[0])] = Text(row[1]);
    EXPECT_EQ(options, (std::map<std::string, std::string>{
                           {"verticalforces", "0"}, {"wedges", "20"}, {"entrypoints", "20"}, {"projectroot", ""}}));
}

// Rows of the four registered standards.
TEST_F(BuiltSeedDatabase, RegisteredStandardsHoldTheirFinalCriteria) {
    const auto registered = [&](const std::string& code) {
        return Count(Conn(), "SELECT count(*) FROM Standard WHERE Code = ?", {code}) > 0;
    };
    // where is pasted into the SQL as written; "1" matches every criteria row of the standard.
    const auto rows = [&](const std::string& code, const std::string& where) {
        return Count(Conn(),
                     "SELECT count(*) FROM Criteria c JOIN Standard s ON c.StandardRef = s.oid "
                     "WHERE s.Code = ? AND " +
                         where,
                     {code});
    };
    // Across all standards, the compound and global stability terms may appear only in the
    // Stability category.
    EXPECT_EQ(Count(Conn(), "SELECT count(*) FROM Criteria WHERE (Term GLOB 'FSics*' OR Term GLOB 'FSGlobal*') "
                            "AND Category <> 'Stability'"),
              0);
    // The analysis type is bound as a 32-bit integer; the standard's code is bound as text.
    const auto types = [&](const std::string& code, int type) {
        return Count(Conn(),
                     "SELECT count(*) FROM AnalysisType a JOIN Standard s ON a.StandardRef = s.oid "
                     "WHERE s.Code = ? AND a.Code = ?",
                     {code, std::int32_t{type}});
    };
    // Registered rows, the rows the start-up adds, and the sources' extras.
    int checked = 0;
    // Each block runs only when the build registered that standard; checked records how many did.
    if (registered("NCMA3")) {
        ++checked;
        // 35 registered, RsTop and RsBottom, RC, 4 global and 8 Quarrimesh rows.
        EXPECT_EQ(rows("NCMA3", "1"), 35 + 2 + 1 + 4 + 8);
        EXPECT_EQ(rows("NCMA3", "Term = 'FSot' AND AnalysisType = 0 AND CriteriaType = 1 AND DefaultValue = 1.5"), 1);
        EXPECT_EQ(rows("NCMA3", "Term IN ('RsTop', 'RsBottom')"), 2);
        EXPECT_EQ(rows("NCMA3", "Term = 'RC'"), 1);
        EXPECT_EQ(rows("NCMA3", "AnalysisType = 3"), 8);
        EXPECT_EQ(rows("NCMA3", "Term GLOB 'FSGlobal*'"), 4);
        EXPECT_EQ(types("NCMA3", 2), 1);
        EXPECT_EQ(types("NCMA3", 3), 1);
    }
    if (registered("AASHTO")) {
        ++checked;
        EXPECT_EQ(rows("AASHTO", "1"), 64 + 4);
        EXPECT_EQ(rows("AASHTO", "Term = 'COMBIMPTO' AND DefaultValue = 1.2"), 1);
        EXPECT_EQ(rows("AASHTO", "Term GLOB 'FSGlobal*'"), 4);
        EXPECT_EQ(types("AASHTO", 2), 1);
    }
    if (registered("BS8006")) {
        ++checked;
        EXPECT_EQ(rows("BS8006", "1"), 146 + 1);
        EXPECT_EQ(rows("BS8006", "Term = 'RC'"), 1);
    }
    if (registered("AS4678")) {
        ++checked;
        EXPECT_EQ(rows("AS4678", "1"), 41 + 5);
        EXPECT_EQ(Count(Conn(), "SELECT count(*) FROM Standard WHERE Code = 'AS4678' AND Description = ?",
                        {std::string("AS 4678 (Australia)")}),
                  1);
        EXPECT_EQ(rows("AS4678", "Term = 'Gdos' AND Seismic = 1"), 1);
        EXPECT_EQ(rows("AS4678", "AnalysisType = 3"), 5);
        EXPECT_EQ(types("AS4678", 3), 1);
    }
    // The build registers every engine of the program.
    EXPECT_EQ(checked, 4);
}

// ---- the tool on edited sources -----------------------------------------

struct TSources {
    fs::path Folder;

    // The 1-based line of the first row whose column key holds value.
    int LineOf(const std::string& file, const std::string& key, const std::string& value) const {
        const auto lines = Read(file);
        const std::vector<std::string> header = HeaderOf(lines);
        const int col = ColumnOf(header, key);
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!lines[i].empty() && lines[i][0] != '#' && Cells(lines[i]).at(col) == value)
                return static_cast<int>(i + 1);
        throw std::logic_error(file + ": no row with " + key + " " + value);
    }
    // The header is the first line that is neither empty nor a comment; 0 means the file has none.
    int HeaderLine(const std::string& file) const {
        const auto lines = Read(file);
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!lines[i].empty() && lines[i][0] != '#') return static_cast<int>(i + 1);
        return 0;
    }
    // Sets column of the row at line.
    void Set(const std::string& file, int line, const std::string& column, const std::string& value) const {
        auto lines = Read(file);
        std::vector<std::string> cells = Cells(lines.at(line - 1));
        cells.at(ColumnOf(HeaderOf(lines), column)) = value;
        lines[line - 1] = Join(cells);
        Write(file, lines);
    }
    void Edit(const std::string& file, const std::function<void(std::vector<std::string>&)>& edit) const {
        auto lines = Read(file);
        edit(lines);
        Write(file, lines);
    }

    // getline drops an empty field after a final tab, so one is added back: "a\tb\t" gives a, b
    // and an empty cell. An empty line gives no cells.
    static std::vector<std::string> Cells(const std::string& line) {
        std::vector<std::string> cells;
        std::stringstream in(line);
        for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
        if (!line.empty() && line.back() == '\t') cells.emplace_back();
        return cells;
    }
    // The inverse of Cells for any line that Cells split.
    static std::string Join(const std::vector<std::string>& cells) {
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
        return line;
    }

private:
    // Lines lose their newline; a file that cannot be opened reads as no lines.
    std::vector<std::string> Read(const std::string& file) const {
        std::ifstream in(Folder / file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Every line is written with a newline, so a file without a final newline gains one after any
    // edit.
    void Write(const std::string& file, const std::vector<std::string>& lines) const {
        std::ofstream out(Folder / file, std::ios::trunc);
        for (const std::string& line : lines) out << line << '\n';
    }
    static std::vector<std::string> HeaderOf(const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            if (!line.empty() && line[0] != '#') return Cells(line);
        return {};
    }
    static int ColumnOf(const std::vector<std::string>& header, const std::string& column) {
        for (std::size_t i = 0; i < header.size(); ++i)
            if (header[i] == column) return static_cast<int>(i);
        throw std::logic_error("no column " + column);
    }
};

class SeedTool : public TKeltoTest {
protected:
    // The sources are copied, so each case edits its own copy. The output folder starts empty,
    // which lets the tests check that a failed run leaves nothing in it.
    void SetUp() override {
        Sources.Folder = TempHome.Root() + "/sources";
        fs::copy(KELTO_SEED_SOURCES, Sources.Folder);
        OutFolder = TempHome.Root() + "/out";
        fs::create_directories(OutFolder);
        Output = OutFolder + "/kelto.db";
    }
    // Runs the built tool; its error output lands in Errors.
    int Run() {
        const std::string errFile = TempHome.Root() + "/stderr.txt";
        // Paths are single-quoted for the shell. Standard output is discarded, and error output
        // goes to a file read back into Errors.
        const std::string command = std::string("'") + KELTO_SEED_TOOL + "' '" + Sources.Folder.string() + "' '" +
                                    Output + "' >/dev/null 2>'" + errFile + "'";
        const int status = std::system(command.c_str());
        std::ifstream in(errFile);
        Errors.assign(std::istreambuf_iterator<char>(in), {});
        // A tool that did not exit normally, for example one killed by a signal, reports -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<std::string> OutFolderContent() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(OutFolder)) names.push_back(entry.path().filename());
        return names;
    }

    // The tool's work folder goes next to the output's folder.
    bool WorkFolderLeft() const {
        for (const auto& entry : fs::directory_iterator(TempHome.Root()))
            if (entry.path().filename().string().starts_with(".kelto-seed-")) return true;
        return false;
    }

    TSources Sources;
    std::string OutFolder;
    std::string Output;
    std::string Errors;
};

TEST_F(SeedTool, UnchangedSourcesGiveTheSameCatalogueRowsOnEveryRun) {
    ASSERT_EQ(Run(), 0) << Errors;
    // Only the database is left in the output folder.
    EXPECT_EQ(OutFolderContent(), std::vector<std::string>{"kelto.db"});
    EXPECT_FALSE(WorkFolderLeft());
    std::map<std::string, std::multiset<std::string>> first;
    {
        // The first connection is closed before the second run overwrites the same file.
        TConnected db(Output);
        first = AllRows(db.Conn);
    }
    ASSERT_EQ(Run(), 0) << Errors;
    TConnected db(Output);
    auto second = AllRows(db.Conn);
    // Registered criteria get fresh identifiers on every build; the
    // catalogue keeps the ones written in the sources.
    for (const char* table : {"Soil", "DefaultSoil", "SRWUnit", "SRWPanel", "Reinforcement", "Connection", "Option"})
        EXPECT_EQ(first[table], second[table]) << table;
}

struct TJunkCase {
    const char* Name;
    const char* File;
    // Must match the column name as the tool's message prints it.
    const char* Column; // as the message names it
    // Edits the sources and returns the line the message must name.
    std::function<int(const TSources&)> Edit;
};

const TJunkCase kJunk[] = {
    {"unknown column", "soils.tsv", "Colour",
     [](const TSources& s) {
         // Adds a column to the header and a value to every data row; the error is expected on the
         // header line.
         s.Edit("soils.tsv", [](std::vector<std::string>& lines) {
             for (std::string& line : lines)
                 if (!line.empty() && line[0] != '#') line += line.starts_with("oid") ? "\tColour" : "\tbrown";
         });
         return s.HeaderLine("soils.tsv");
     }},
    {"decimal comma", "soils.tsv", "UnitWeight",
     [](const TSources& s) {
         // A comma as the decimal mark in the SM soil's unit weight.
         const int line = s.LineOf("soils.tsv", "Code", "SM");
         s.Set("soils.tsv", line, "UnitWeight", "19,5");
         return line;
     }},
    {"dangling reference", "connections.tsv", "SRWUnitRef",
     [](const TSources& s) {
         // The first data row, which must directly follow the header.
         const int line = s.HeaderLine("connections.tsv") + 1;
         // An identifier the test expects no facing unit to carry.
         s.Set("connections.tsv", line, "SRWUnitRef", "{0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9}");
         return line;
     }},
    {"lower-case GUID", "default_soils.tsv", "SoilRef",
     [](const TSources& s) {
         const int line = s.LineOf("default_soils.tsv", "UseType", "BASE");
         s.Edit("default_soils.tsv", [line](std::vector<std::string>& lines) {
             std::vector<std::string> cells = TSources::Cells(lines[line - 1]);
             // Lowercases the hex letters of the row's last cell, which this case expects to be
             // SoilRef.
             for (char& c : cells.back())
                 if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
             lines[line - 1] = TSources::Join(cells);
         });
         return line;
     }},
    {"identifier used twice", "facing_units.tsv", "oid",
     [](const TSources& s) {
         const int first = s.HeaderLine("facing_units.tsv") + 1;
         std::string oid;
         // This edit only reads the first row's oid; it writes the file back unchanged apart from
         // the final newline.
         s.Edit("facing_units.tsv",
                [&](std::vector<std::string>& lines) { oid = TSources::Cells(lines[first - 1]).at(0); });
         // The second data row takes the first row's identifier, and the error is expected on that
         // second row.
         s.Set("facing_units.tsv", first + 1, "oid", oid);
         return first + 1;
     }},
    {"block at 40 kN/m3", "facing_units.tsv", "Mass",
     [](const TSources& s) {
         // 110 kg / (0.2 × 0.45 × 0.3) × 0.0098 = 39.9 kN/m³
         const int line = s.LineOf("facing_units.tsv", "Name", "Generic Block 200");
         s.Set("facing_units.tsv", line, "Mass", "110");
         return line;
     }},
    // Every facing family carries shear between its courses: the AS 4678
    // bulging check reads it for all of them.
    {"gabion without shear capacity", "facing_units.tsv", "ShearCapacity",
     [](const TSources& s) {
         const int line = s.LineOf("facing_units.tsv", "Name", "Generic Gabion 1000");
         // Zero shear capacity on a gabion unit must be refused.
         s.Set("facing_units.tsv", line, "ShearCapacity", "0");
         return line;
     }},
    {"wire mesh without shear angle", "facing_units.tsv", "ShearAngle",
     [](const TSources& s) {
         const int line = s.LineOf("facing_units.tsv", "Name", "Generic Wire Mesh 450");
         // A shear angle of zero on a wire-mesh unit must be refused.
         s.Set("facing_units.tsv", line, "ShearAngle", "0");
         return line;
     }},
    {"bag without maximum shear", "facing_units.tsv", "MaxShearCapacity",
     [](const TSources& s) {
         const int line = s.LineOf("facing_units.tsv", "Name", "Generic Bag 200");
         // A maximum shear capacity of zero on a bag unit must be refused.
         s.Set("facing_units.tsv", line, "MaxShearCapacity", "0");
         return line;
     }},
    {"outline of three points", "facing_units.tsv", "PolyNormal",
     [](const TSources& s) {
         // Adds an empty PolyNormal column to all rows first, then gives the Bag row an outline of
         // only three points.
         s.Edit("facing_units.tsv", [](std::vector<std::string>& lines) {
             for (std::string& line : lines)
                 if (!line.empty() && line[0] != '#') line += line.starts_with("oid") ? "\tPolyNormal" : "\t";
         });
         const int line = s.LineOf("facing_units.tsv", "Name", "Generic Bag 200");
         s.Set("facing_units.tsv", line, "PolyNormal", "0,0|450,0|450,200");
         return line;
     }},
    {"LoadIP1 zero", "connections.tsv", "LoadIP1",
     [](const TSources& s) {
         // The second data row of the connections file.
         const int line = s.HeaderLine("connections.tsv") + 2;
         s.Set("connections.tsv", line, "LoadIP1", "0");
         return line;
     }},
    {"panel type missing", "facing_units.tsv", "UnitType",
     [](const TSources& s) {
         const int panel = s.LineOf("facing_units.tsv", "Name", "Generic Panel 1500 x 140");
         const int f4r = s.LineOf("panel_types.tsv", "PanelType", "F4R");
         // The missing piece is reported at the panel unit's line in facing_units.tsv, not in the
         // panel types file.
         s.Edit("panel_types.tsv", [f4r](std::vector<std::string>& lines) { lines.erase(lines.begin() + f4r - 1); });
         // The first F4R belongs to the first panel unit.
         return panel;
     }},
    // A four-point type taller than its two-point partner put layers above
    // the course it was swapped into.
    {"B2 taller than B1", "panel_types.tsv", "Height",
     [](const TSources& s) {
         const int b2 = s.LineOf("panel_types.tsv", "PanelType", "B2");
         // B2 is made taller than B1, so the equal-height rule on four-point partners must fail on
         // the B2 row.
         s.Set("panel_types.tsv", b2, "Height", "1.5");
         s.Set("panel_types.tsv", b2, "Mass", "771");
         return b2;
     }},
    {"name twice for one supplier", "products.tsv", "Name",
     [](const TSources& s) {
         const int line = s.LineOf("products.tsv", "Code", "PET55");
         // Gives PET55 the name of another product from the same supplier.
         s.Set("products.tsv", line, "Name", "Geogrid PET 35");
         return line;
     }},
    {"fifth use missing", "default_soils.tsv", "UseType",
     [](const TSources& s) {
         // Removing the DRAINAGE row leaves four uses, and the error is reported on the header
         // line.
         const int line = s.LineOf("default_soils.tsv", "UseType", "DRAINAGE");
         s.Edit("default_soils.tsv",
                [line](std::vector<std::string>& lines) { lines.erase(lines.begin() + line - 1); });
         return s.HeaderLine("default_soils.tsv");
     }},
};

TEST_F(SeedTool, JunkFailsWithFileLineAndColumnAndLeavesNoDatabase) {
    for (const TJunkCase& junk : kJunk) {
        SCOPED_TRACE(junk.Name);
        // Every case starts from an untouched copy, so the edits of one case never reach the next.
        fs::remove_all(Sources.Folder);
        fs::copy(KELTO_SEED_SOURCES, Sources.Folder);
        // A database of an earlier build must not survive a failed one.
        std::ofstream(Output) << "stale";
        const int line = junk.Edit(Sources);
        EXPECT_EQ(Run(), 1);
        // The message must begin with path:line: column: ; for example, ".../soils.tsv:7:
        // UnitWeight: ".
        const std::string expected =
            (Sources.Folder / junk.File).string() + ":" + std::to_string(line) + ": " + junk.Column + ": ";
        EXPECT_NE(Errors.find(expected), std::string::npos) << "expected " << expected << "\ngot:\n" << Errors;
        EXPECT_TRUE(OutFolderContent().empty());
        // A failed run must not leave its work folder behind either.
        EXPECT_FALSE(WorkFolderLeft());
    }
}

// ---- the rows that need a registered standard ----------------------------

// Stand-in registrations with the real identities: enough rows to watch the
// fix-ups and the extra rows meet.
const TAnalysisTypeRegistration kTypes[] = {{atConventional, "Conventional"}, {atReinforced, "Reinforced"}};
// FSot is registered at 2.0 and FSics under Internal; the test below expects 1.5 and the Stability
// category after the build's adjustments.
const TCriteriaRegistration kNcmaRows[] = {
    {ctAnalysis, atConventional, false, "External", "FSot", "Overturning", 2.0, ">=", mcnop},
    {ctAnalysis, atConventional, false, "Internal", "FSics", "Internal Compound Stabilty", 1.5, ">=", mcnop},
};
// COMBIMPTO is registered at 1.0 and expected at 1.2 in the built seed.
const TCriteriaRegistration kAashtoRows[] = {
    {ctEmpirical, atCommon, false, "", "Hemb", "Minimum Embedment %", 0.1, ">=", mcnop},
    {ctEmpirical, atCommon, false, "", "MinHemb", "Minimum Embedment", 0.15, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "RC", "Coverage ratio", 1.0, ">=", mcnop},
    {ctFactor, atReinforced, false, "", "COMBIMPTO", "Combined impact", 1.0, ">=", mcnop},
};
// The sources also carry this term for AS 4678, which is what makes the refusal test fail.
const TCriteriaRegistration kAs4678Rows[] = {
    {ctEmpirical, atQuarrimesh, false, "", "Quarrimesh Depth", "Depth", 0.3, ">=", mcmeter},
};
// Without "MinHemb" a start inserts AASHTO's "Hemb", and the next one
// renames it to "MinHemb" and inserts another.
const TCriteriaRegistration kUnsettledAashtoRows[] = {
    {ctFactor, atReinforced, false, "", "RC", "Coverage ratio", 1.0, ">=", mcnop},
};
const TStandardRegistration kNcma{kNcmaOid.c_str(), "NCMA3", "NCMA", "NCMA", kTypes, kNcmaRows};
const TStandardRegistration kAashto{kAashtoOid.c_str(), "AASHTO", "AASHTO", "AASHTO", kTypes, kAashtoRows};
// The same identity as kAashto with a single row, so MinHemb is missing.
const TStandardRegistration kUnsettledAashto{kAashtoOid.c_str(), "AASHTO", "AASHTO",
                                             "AASHTO",           kTypes,   kUnsettledAashtoRows};
const TStandardRegistration kAs4678{kAs4678Oid.c_str(), "AS4678", "AS 4678", "AS4678", kTypes, kAs4678Rows};

// The factory registers the standard only when no TStandard with that oid is stored yet, then
// returns a stub engine. reg is captured by reference, so it must outlive the row; the
// namespace-scope registrations here do.
TEngineTableRow Engine(const TStandardRegistration& reg) {
    return {reg.Code, [&reg]() -> std::unique_ptr<TAnalysisEngine> {
                // This needs IOMgr set when the engine is built.
                if (!IOMgr->QueryGuid<TStandard>(reg.OID)) RegisterStandard(reg);
                return std::make_unique<TStubEngine>(reg.Code, &reg);
            }};
}

class SeedWithStandards : public SeedTool {};

TEST_F(SeedWithStandards, ExtraRowsJoinRegisteredStandardsInTheirFinalForm) {
    std::ostringstream out, err;
    // Only NCMA3 and AASHTO have engines in this build.
    ASSERT_TRUE(seed::BuildSeedDatabase(Sources.Folder, Output, out, err, {Engine(kNcma), Engine(kAashto)}))
        << err.str();
    // AS 4678 has no engine here: its rows wait, and say so.
    EXPECT_NE(out.str().find("AS4678"), std::string::npos);

    TConnected db(Output);
    // The standard's oid is bound as a parameter and where is pasted into the SQL as written.
    const auto rows = [&](const std::string& oid, const std::string& where) {
        return Count(db.Conn, "SELECT count(*) FROM Criteria WHERE StandardRef = ? AND " + where, {oid});
    };
    // The fix-ups ran after registration and before the seed was written.
    EXPECT_EQ(rows(kNcmaOid, "Term = 'FSot' AND AnalysisType = 0 AND DefaultValue = 1.5 AND UsedValue = 1.5"), 1);
    EXPECT_EQ(rows(kNcmaOid, "Term = 'FSics' AND Category = 'Stability'"), 1);
    EXPECT_EQ(rows(kNcmaOid, "Term = 'RC'"), 1);
    EXPECT_EQ(rows(kAashtoOid, "Term = 'COMBIMPTO' AND DefaultValue = 1.2"), 1);

    // Both registered standards get the Common Criteria type (code 2) and FSGlobal rows for types
    // 0 and 1: 1.5 for the first, 1.3 for the second, in normal and seismic form.
    for (const std::string& oid : {kNcmaOid, kAashtoOid}) {
        EXPECT_EQ(Count(db.Conn,
                        "SELECT count(*) FROM AnalysisType WHERE StandardRef = ? AND Code = 2 AND "
                        "Description = 'Common Criteria'",
                        {oid}),
                  1);
        for (const char* term : {"FSGlobal", "FSGlobalSeismic"}) {
            const std::string seismic = std::string(term) == "FSGlobal" ? "0" : "1";
            const std::string base = "Term = '" + std::string(term) +
                                     "' AND Category = 'Stability' AND Seismic = " + seismic +
                                     " AND CriteriaType = 1 AND Operation = '>=' AND Measure = 'mcnop' AND ";
            EXPECT_EQ(rows(oid, base + "AnalysisType = 0 AND DefaultValue = 1.5 AND UsedValue = 1.5"), 1) << term;
            EXPECT_EQ(rows(oid, base + "AnalysisType = 1 AND DefaultValue = 1.3 AND UsedValue = 1.3"), 1) << term;
        }
    }
    // The Quarrimesh type (code 3) and its rows reach NCMA3: three External rows at 1.5 without
    // seismic and three at 1.1 with seismic.
    EXPECT_EQ(Count(db.Conn, "SELECT count(*) FROM AnalysisType WHERE StandardRef = ? AND Code = 3", {kNcmaOid}), 1);
    EXPECT_EQ(rows(kNcmaOid, "AnalysisType = 3 AND Category = 'External' AND DefaultValue = 1.5 AND Seismic = 0"), 3);
    EXPECT_EQ(rows(kNcmaOid, "AnalysisType = 3 AND Term = 'FSot' AND DefaultValue = 1.5"), 1);
    EXPECT_EQ(rows(kNcmaOid, "AnalysisType = 3 AND Category = 'External' AND DefaultValue = 1.1 AND Seismic = 1"), 3);
    // The registration constructor gives empirical lengths and ratios four
    // decimals and leaves the others at the column default of two.
    EXPECT_EQ(rows(kNcmaOid, "AnalysisType = 3 AND CriteriaType = 0 AND Decimals = 4"), 2);
    // The Quarrimesh depth row comes from the sources with its metre measure and 0.3 default.
    EXPECT_EQ(rows(kNcmaOid, "Term = 'Quarrimesh Depth' AND Measure = 'mcmeter' AND DefaultValue = 0.3"), 1);
    EXPECT_EQ(rows(kNcmaOid, "AnalysisType = 3 AND CriteriaType = 1 AND Decimals = 2"), 6);
    // Only the "RC" copy of the fix-ups reaches a standard that is not
    // registered: the criteria table has no foreign key to its standard.
    EXPECT_EQ(Count(db.Conn, "SELECT count(*) FROM Criteria WHERE StandardRef = ? AND Term <> 'RC'", {kAs4678Oid}), 0);
}

TEST_F(SeedWithStandards, AnExtraRowThatARegistrationAlreadyWritesIsRefused) {
    std::ostringstream out, err;
    EXPECT_FALSE(seed::BuildSeedDatabase(Sources.Folder, Output, out, err, {Engine(kAs4678)}));
    // Finds the sources' row that holds both the term and the AS 4678 identity and looks up its
    // line by that row's oid.
    const int line = Sources.LineOf("criteria.tsv", "oid", [&] {
        // The AS 4678 "Quarrimesh Depth" row of the sources.
        std::ifstream in(Sources.Folder / "criteria.tsv");
        for (std::string l; std::getline(in, l);)
            if (l.find("Quarrimesh Depth") != std::string::npos && l.find(kAs4678Oid) != std::string::npos)
                return TSources::Cells(l).at(0);
        return std::string();
    }());
    // The refusal names criteria.tsv, the row's line and the Term column.
    EXPECT_NE(err.str().find("criteria.tsv:" + std::to_string(line) + ": Term: "), std::string::npos) << err.str();
    EXPECT_TRUE(OutFolderContent().empty());
}

TEST_F(SeedWithStandards, ASeedThatALaterStartWouldChangeIsRefused) {
    std::ostringstream out, err;
    EXPECT_FALSE(seed::BuildSeedDatabase(Sources.Folder, Output, out, err, {Engine(kUnsettledAashto)}));
    // Renamed and added rows; which one is reported first depends on the
    // fresh identifiers.
    EXPECT_TRUE(err.str().starts_with("self-check: a later start ")) << err.str();
    // The message must name the Criteria table and the offending row.
    EXPECT_NE(err.str().find(" Criteria the row "), std::string::npos) << err.str();
    EXPECT_TRUE(OutFolderContent().empty());
}

// ---- first and second start on a fresh machine ---------------------------

class FirstStart : public TKeltoTest {
protected:
    // Setting XDG_DOCUMENTS_DIR is what makes the project root come out as Documents + "/Kelto"
    // below.
    void SetUp() override {
        Documents = TempHome.Root() + "/docs";
        fs::create_directories(Documents);
        setenv("XDG_DOCUMENTS_DIR", Documents.c_str(), 1);
        Options.ResourcesFolder = fs::path(KELTO_SEED_DATABASE).parent_path();
    }
    // Starts twice on a fresh data folder seeded from Options.ResourcesFolder,
    // with the engines of table.
    void StartTwice(const TEngineTable& table);

    std::string Documents;
    TDataManagerOptions Options;
};

void FirstStart::StartTwice(const TEngineTable& table) {
    // The data folder must not exist yet, so TDataManager has to seed it from
    // Options.ResourcesFolder.
    ASSERT_FALSE(fs::exists(DataFolder()));
    std::map<std::string, std::multiset<std::string>> afterFirst;
    {
        TDataManager data(Options);
        ASSERT_TRUE(fs::exists(DataFolder() + "/kelto.db"));
        // A snapshot before the engines are built; building them must leave every row as it was.
        const auto beforeEngines = AllRows(*IOMgr);
        TAnalysisEngineManager engines(table, {});
        EXPECT_EQ(AllRows(*IOMgr), beforeEngines) << "a registration wrote to the seed";

        TSRWGlobalData global(engines.HasEnginePredicate());
        global.Load();
        EXPECT_FALSE(global.SRWUnits().empty());
        EXPECT_FALSE(global.Reinforcements().empty());
        EXPECT_FALSE(global.Soils().empty());
        ASSERT_EQ(global.DefaultSoils().size(), 5u);
        for (const auto& d : global.DefaultSoils()) EXPECT_NE(d->Soil(), nullptr) << d->UseType();
        // Every engine's standard, each with all its stored criteria.
        std::set<std::string> codes, engineCodes;
        for (const TEngineTableRow& row : table) engineCodes.insert(row.Code);
        for (const auto& standard : global.Standards()) {
            codes.insert(standard->Code());
            EXPECT_FALSE(standard->Criterias().empty()) << standard->Code();
            // A standard loaded in memory must hold exactly as many criteria as the table stores
            // for its oid.
            EXPECT_EQ(static_cast<long long>(standard->Criterias().size()),
                      Count(*IOMgr, "SELECT count(*) FROM Criteria WHERE StandardRef = ?", {standard->OID()}))
                << standard->Code();
        }
        // The loaded standards are exactly the engines' codes, no more and no fewer.
        EXPECT_EQ(codes, engineCodes);
        EXPECT_EQ(global.Standards().size(), engineCodes.size());
        EXPECT_EQ(global.ProjectRoot(), Documents + "/Kelto");
        EXPECT_EQ(global.ICSWedges(), 20);
        EXPECT_EQ(global.ICSEntryPoints(), 20);
        EXPECT_FALSE(global.VerticalForcesOption());

        // A seed geogrid on a wall of a seed block: each code's strength and
        // factors, and the connection of that pair (0.4, 0.8 and 0.6 of
        // Tult 55 at normal loads 20 and 60 kN/m).
        TReinforcement* pet55 = nullptr;
        for (const auto& r : global.Reinforcements())
            if (r->Name() == "Geogrid PET 55") pet55 = r.get();
        ASSERT_NE(pet55, nullptr);
        struct TCodeValues {
            const char* Code;
            double Tult, Creep, Durability, InstallDamage;
        };
        // AS4678 keeps the same strength but uses its own factors; BS8006 differs from NCMA3 only
        // in durability.
        for (const TCodeValues& c :
             {TCodeValues{"NCMA3", 55, 1.6, 1.1, 1.05}, TCodeValues{"AASHTO", 55, 1.6, 1.1, 1.05},
              TCodeValues{"BS8006", 55, 1.6, 1.05, 1.05}, TCodeValues{"AS4678", 55, 0.625, 0.8, 0.95}}) {
            SCOPED_TRACE(c.Code);
            TWallReinforcement copy;
            copy.CopyFrom(*pet55, c.Code, global.SRWUnits());
            EXPECT_EQ(copy.Tult(), c.Tult);
            EXPECT_EQ(copy.Creep(), c.Creep);
            EXPECT_EQ(copy.Durability(), c.Durability);
            EXPECT_EQ(copy.InstallDamage(), c.InstallDamage);
        }
        TWallReinforcement copy;
        // The connection is looked up by supplier and unit name among the loaded units.
        copy.CopyConnectionValues(*pet55, "Generic", "Generic Block 200", global.SRWUnits());
        EXPECT_EQ(copy.MinConnectCapacity(), 22);
        EXPECT_EQ(copy.ConnectCapacity(), 33);
        EXPECT_EQ(copy.MaxConnectCapacity(), 44);
        EXPECT_EQ(copy.LoadIP1(), 20);
        EXPECT_EQ(copy.LoadIP2(), 60);
        EXPECT_EQ(copy.aaCreepReduction(), 1.2);
        // Walls made in the first session get the final criteria values.
        TStandard* ncma = nullptr;
        for (const auto& standard : global.Standards())
            if (standard->Code() == "NCMA3") ncma = standard.get();
        ASSERT_NE(ncma, nullptr);
        {
            // The global data is set for the project and cleared again before global leaves this
            // scope.
            SetSRWGlobalData(&global);
            TProject project;
            project.SetName("First wall");
            project.SetClient("Client");
            project.SetStandard(ncma);
            project.Load();
            global.SetCurrentProject(&project);
            TWall* wall = project.ActiveRevision()->AddWall("W");
            int found = 0;
            for (const auto& row : wall->WallCriterias()) {
                const TCriteria& c = *row->Criteria();
                // Only the conventional analysis FSot row is counted; its test value must already
                // be 1.5 in this first session.
                if (c.Term() == "FSot" && c.AnalysisType() == atConventional && c.CriteriaType() == ctAnalysis) {
                    ++found;
                    EXPECT_EQ(row->TestValue(), 1.5);
                }
            }
            EXPECT_EQ(found, 1);
            global.SetCurrentProject(nullptr);
            SetSRWGlobalData(nullptr);
        }
        // The snapshot is taken while the first session's managers are still alive.
        afterFirst = AllRows(*IOMgr);
    }
    {
        TDataManager data(Options);
        TAnalysisEngineManager engines(table, {});
        TSRWGlobalData global(engines.HasEnginePredicate());
        global.Load();
        // A second start on the seeded folder must change no row.
        EXPECT_EQ(AllRows(*IOMgr), afterFirst);
    }
}

TEST_F(FirstStart, SeedsTheDataFolderAndASecondStartChangesNothing) {
    const TEngineTable& table = ProductionEngineTable();
    std::vector<std::string> codes;
    for (const TEngineTableRow& row : table) codes.push_back(row.Code);
    // The production table must list exactly these four codes in this order.
    ASSERT_EQ(codes, (std::vector<std::string>{"NCMA3", "AASHTO", "BS8006", "AS4678"}));
    StartTwice(table);
}

// The same with stand-in registrations, so that the standards' part of the
// first start is exercised before the engines are built in.
TEST_F(FirstStart, WithRegisteredStandardsTheFirstWallHasTheFinalCriteria) {
    const TEngineTable table{Engine(kNcma), Engine(kAashto)};
    // A seed built here from the sources with the test engines replaces the shipped seed as the
    // resources folder.
    Options.ResourcesFolder = TempHome.Root() + "/resources";
    std::ostringstream out, err;
    ASSERT_TRUE(seed::BuildSeedDatabase(KELTO_SEED_SOURCES, Options.ResourcesFolder + "/kelto.db", out, err, table))
        << err.str();
    StartTwice(table);
}

// A gabion wall of the starter catalogue under AS 4678, on the default
// soils with a seeded geogrid: the layout finds a passing design. The
// bulging of the facing, checked for every facing under AS 4678, rests on
// the units' shear values between courses.
TEST_F(FirstStart, ASeededGabionWallGetsAPassingLayoutUnderAS4678) {
    TDataManager data(Options);
    auto engines = MakeEngineManager();
    TSRWGlobalData global(engines->HasEnginePredicate());
    global.Load();
    SetSRWGlobalData(&global);
    TStandard* as4678 = nullptr;
    for (const auto& standard : global.Standards())
        if (standard->Code() == "AS4678") as4678 = standard.get();
    const TSRWUnit* gabion = nullptr;
    for (const auto& unit : global.SRWUnits())
        if (unit->Name() == "Generic Gabion 500") gabion = unit.get();
    TReinforcement* grid = nullptr;
    for (const auto& r : global.Reinforcements())
        if (r->Name() == "Geogrid PET 55") grid = r.get();
    // All three catalogue items must exist before the wall is built from them.
    ASSERT_TRUE(as4678 && gabion && grid);
    EXPECT_GT(gabion->ShearCapacity(), 0);
    EXPECT_GT(gabion->ShearAngle(), 0);

    TProject project;
    project.SetName("Gabions");
    project.SetClient("Client");
    project.SetStandard(as4678);
    project.Load();
    global.SetCurrentProject(&project);
    TWall* wall = project.ActiveRevision()->AddWall("W");
    wall->SetWallSRWUnit(std::make_unique<TWallSRWUnit>());
    wall->WallSRWUnit()->CopyFrom(*gabion);
    TWallReinforcement* rein = wall->AddReinforcement();
    rein->CopyFrom(*grid);
    rein->CopyFromForSoil(0, *grid);
    wall->Save();
    wall->SaveReinforcements();

    // 3 m of baskets 0.5 m high, the lowest one buried, 10 kPa of live load.
    TWallPanel& panel = *wall->AddPanel();
    panel.SetLeftSide(0.0);
    panel.SetRightSide(2.0);
    panel.SetBottom(0.0);
    panel.SetTop(3.0);
    panel.SetBottomLeftBase(0.5);
    panel.SetBottomRightBase(0.5);
    panel.SetTopLeftGrade(3.0);
    panel.SetTopRightGrade(3.0);
    panel.SetLiveLoad(10.0);
    panel.SetTotalCourses(6);
    // Six courses of 0.5 m reach the 3.0 m top set above.
    for (int i = 0; i < 6; ++i) panel.AddCourse(i)->SetHeight(0.5);
    panel.Save();

    TReinforceManager layout(*engines);
    // The layout must succeed and leave a passing panel with at least one layer.
    EXPECT_TRUE(layout.ReinforceEngine(*wall).ReinforceWall(wall, &panel, 1, 0));
    EXPECT_EQ(panel.Status(), "PASS");
    EXPECT_FALSE(panel.Layers().empty());
    bool bulging = false;
    for (const auto& r : panel.AnalysisResults()) {
        EXPECT_TRUE(r->Pass()) << r->WallCriteria()->Criteria()->Term() << " " << r->TestResult();
        // The bulging check must be among the results, and like every other result it must pass.
        bulging |= r->WallCriteria()->Criteria()->Term() == "CDRbulg";
    }
    EXPECT_TRUE(bulging);
    global.SetCurrentProject(nullptr);
    SetSRWGlobalData(nullptr);
}

} // namespace seed_test
} // namespace kelto::test
