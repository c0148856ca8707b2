// The catalogue rows corrected at every start: each case on its own small
// database at the program's number, checked after a first and a second start.

#include <gtest/gtest.h>

#include "domain/db_version.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "tests/support/temp_home.h"

namespace kelto::test {
namespace upgrade_fixups_test {

// Each case decides through Standards which of these also get a row in the standard table; the
// rest appear only as standardref values of criteria rows.
const std::string kNcma = "{411D2138-4E11-47A9-94F7-9302D493E484}";
const std::string kAashto = "{411D2138-4E11-47A9-94F8-9302D493E485}";
const std::string kBs8006 = "{411D2138-4E11-47A9-94F8-9302D493E486}";
const std::string kAs4678 = "{411D2138-4E11-47A9-94F7-9302D493E487}";

// One criteria row to insert. Value fills both defaultvalue and usedvalue, so a fix-up that
// changes one can be seen against the other. Measure defaults to "mcnop", which the
// minimum-embedment case expects to become "mcmeter".
struct TCriterionRow {
    std::string Standard;
    std::string Term;
    std::string Category;
    int AnalysisType;
    int CriteriaType;
    double Value;
    std::string Measure = "mcnop";
};

// Sql must return a single number, read as a double and compared exactly with Expected; Values
// bind to its ? placeholders in order.
struct TCheck {
    std::string Sql; // one number
    std::vector<TIOValue> Values;
    double Expected;
};

// Standards become standard rows with description 'old'. Soils become soil rows with only a code
// and a cohesion. Checks run after each of the two starts.
struct TFixupCase {
    const char* Name;
    std::vector<std::string> Standards;
    std::vector<TCriterionRow> Criteria;
    std::vector<std::pair<std::string, double>> Soils; // code, cohesion
    std::vector<TCheck> Checks;
};

// Shared queries keyed by standard and term; every check that uses them passes the standard first
// and the term second.
const std::string kCount = "SELECT count(*) FROM criteria WHERE standardref = ? AND term = ?";
const std::string kUsed = "SELECT usedvalue FROM criteria WHERE standardref = ? AND term = ?";
const std::string kDefault = "SELECT defaultvalue FROM criteria WHERE standardref = ? AND term = ?";

// Example from the first case: no RsTop or RsBottom row exists, yet one of each is expected after
// both starts, so the fix-up inserts them only once. RSAMin keeps analysis type 0 and is not
// counted among 'Rs*' because GLOB is case-sensitive. In the RC case, BS 8006 gets both AASHTO
// rows (0.9 and 0.8), NCMA keeps its single 0.7 row, and AS 4678 gets two rows of which one has
// analysis type 1.
const std::vector<TFixupCase> kCases = {
    {"NCMA spacing limits go in once; only terms beginning with Rs become reinforced",
     {},
     {{kNcma, "RSAMin", "", 0, 0, 0.5}},
     {},
     {{kCount, {kNcma, std::string("RsTop")}, 1},
      {kCount, {kNcma, std::string("RsBottom")}, 1},
      {kUsed, {kNcma, std::string("RsTop")}, 1.5},
      {kUsed, {kNcma, std::string("RsBottom")}, 1},
      {"SELECT count(*) FROM criteria WHERE term GLOB 'Rs*' AND analysistype = 1", {}, 2},
      {"SELECT analysistype FROM criteria WHERE term = 'RSAMin'", {}, 0}}},
    {"AASHTO Hemb becomes MinHemb and a percentage Hemb is added when AASHTO exists",
     {kAashto},
     {{kAashto, "Hemb", "", 1, 0, 0.6096}},
     {},
     {{kCount, {kAashto, std::string("MinHemb")}, 1},
      {kUsed, {kAashto, std::string("MinHemb")}, 0.6096},
      {kCount, {kAashto, std::string("Hemb")}, 1},
      {kUsed, {kAashto, std::string("Hemb")}, 0.1},
      {"SELECT analysistype FROM criteria WHERE standardref = ? AND term = 'Hemb'", {kAashto}, 2}}},
    {"Without the AASHTO standard Hemb is renamed but none is added",
     {},
     {{kAashto, "Hemb", "", 1, 0, 0.6096}},
     {},
     {{kCount, {kAashto, std::string("MinHemb")}, 1}, {kCount, {kAashto, std::string("Hemb")}, 0}}},
    {"AASHTO that has MinHemb is left alone",
     {kAashto},
     {{kAashto, "MinHemb", "", 2, 0, 0.6}, {kAashto, "Hemb", "", 2, 0, 0.3}},
     {},
     {{kCount, {kAashto, std::string("MinHemb")}, 1},
      {kCount, {kAashto, std::string("Hemb")}, 1},
      {kUsed, {kAashto, std::string("Hemb")}, 0.3}}},
    {"Overturning factor 2.0 of analysis criteria becomes 1.5",
     {},
     {{kNcma, "FSot", "", 0, 1, 2.0}, {kAashto, "FSot", "", 0, 0, 2.0}, {kBs8006, "FSot", "", 0, 1, 1.8}},
     {},
     {{kDefault, {kNcma, std::string("FSot")}, 1.5},
      {kUsed, {kNcma, std::string("FSot")}, 1.5},
      {kUsed, {kAashto, std::string("FSot")}, 2.0},
      {kUsed, {kBs8006, std::string("FSot")}, 1.8}}},
    {"COMBIMPTO 1 becomes 1.2",
     {},
     {{kAs4678, "COMBIMPTO", "", 0, 2, 1}, {kNcma, "COMBIMPTO", "", 0, 2, 1.5}},
     {},
     {{kDefault, {kAs4678, std::string("COMBIMPTO")}, 1.2},
      {kUsed, {kAs4678, std::string("COMBIMPTO")}, 1.2},
      {kUsed, {kNcma, std::string("COMBIMPTO")}, 1.5}}},
    {"RC rows are copied from AASHTO to the standards that lack them",
     {},
     {{kAashto, "RC", "Local", 1, 2, 0.9}, {kAashto, "RC", "Local", 0, 2, 0.8}, {kNcma, "RC", "Local", 1, 2, 0.7}},
     {},
     {{kCount, {kNcma, std::string("RC")}, 1},
      {kUsed, {kNcma, std::string("RC")}, 0.7},
      {kCount, {kBs8006, std::string("RC")}, 2},
      {"SELECT count(*) FROM criteria WHERE standardref = ? AND term = 'RC' AND usedvalue IN (0.9, 0.8)", {kBs8006}, 2},
      {"SELECT count(*) FROM criteria WHERE standardref = ? AND term = 'RC' AND category = 'Local' "
       "AND criteriatype = 2 AND analysistype = 1",
       {kAs4678},
       1},
      {kCount, {kAs4678, std::string("RC")}, 2},
      {kCount, {kAashto, std::string("RC")}, 2}}},
    {"Without AASHTO RC rows nothing is copied",
     {kAashto},
     {},
     {},
     {{"SELECT count(*) FROM criteria WHERE term = 'RC'", {}, 0}}},
    {"Stability terms and the AS 4678 connection ratio get their categories",
     {},
     {{kNcma, "FSics", "Internal", 1, 1, 1.5},
      {kBs8006, "FSGlobalSeismic", "", 0, 1, 1.1},
      {kNcma, "fsicsLower", "Other", 1, 1, 1.5},
      {kAs4678, "CDRconn", "Internal", 1, 1, 1},
      {kNcma, "CDRconn", "Internal", 1, 1, 1}},
     {},
     {{"SELECT count(*) FROM criteria WHERE category = 'Stability'", {}, 2},
      {"SELECT count(*) FROM criteria WHERE term = 'fsicsLower' AND category = 'Other'", {}, 1},
      {"SELECT count(*) FROM criteria WHERE standardref = ? AND category = 'Local'", {kAs4678}, 1},
      {"SELECT count(*) FROM criteria WHERE standardref = ? AND term = 'CDRconn' AND category = 'Internal'",
       {kNcma},
       1}}},
    {"AS 4678 gets its description and a seismic Gdos",
     {kAs4678, kNcma},
     {{kAs4678, "Gdos", "", 0, 3, 1}, {kNcma, "Gdos", "", 0, 3, 1}},
     {},
     {{"SELECT count(*) FROM standard WHERE oid = ? AND description = 'AS 4678 (Australia)'", {kAs4678}, 1},
      {"SELECT count(*) FROM standard WHERE description = 'AS 4678 (Australia)'", {}, 1},
      {"SELECT seismic FROM criteria WHERE standardref = ? AND term = 'Gdos'", {kAs4678}, 1},
      {"SELECT seismic FROM criteria WHERE standardref = ? AND term = 'Gdos'", {kNcma}, 0}}},
    {"The minimum embedment stored as a plain number becomes a length",
     {},
     {{kNcma, "MinHemb", "", 2, 0, 0.152399},
      {kAashto, "MinHemb", "", 2, 0, 0.6096, "MCNOP"},
      {kAs4678, "MinHemb", "", 2, 0, 0.15},
      {kBs8006, "MinHemb", "", 2, 0, 0.45, "mcmm"},
      {kNcma, "Hemb", "", 2, 0, 0.1}},
     {},
     {{"SELECT count(*) FROM criteria WHERE term = 'MinHemb' AND measure = 'mcmeter'", {}, 3},
      {"SELECT count(*) FROM criteria WHERE standardref = ? AND measure = 'mcmm'", {kBs8006}, 1},
      {"SELECT count(*) FROM criteria WHERE term = 'Hemb' AND measure = 'mcnop'", {}, 1},
      {kUsed, {kAashto, std::string("MinHemb")}, 0.6096}}},
    {"Silts and clays lose their cohesion when some MH soil has any",
     {},
     {},
     {{"MH", 10}, {"ML", 4}, {"CH", 3}, {"CL", 2}, {"SW", 5}},
     {{"SELECT sum(cohesion) FROM soil WHERE code IN ('MH', 'ML', 'CH', 'CL')", {}, 0},
      {"SELECT cohesion FROM soil WHERE code = 'SW'", {}, 5}}},
    {"Without cohesive MH soil the cohesions stay",
     {},
     {},
     {{"MH", 0}, {"ML", 4}},
     {{"SELECT cohesion FROM soil WHERE code = 'ML'", {}, 4}}},
};

// The fixture supplies TempHome, whose Root directory holds one database file per case.
class FixupTest : public TKeltoTest {};

TEST_F(FixupTest, CatalogueRowsAreCorrectedOnceAndStaySo) {
    int index = 0;
    for (const TFixupCase& c : kCases) {
        SCOPED_TRACE(c.Name);
        // A separate file per case keeps an earlier case's rows out of a later case's checks.
        // Without it, the RC case would copy AASHTO RC rows left by another case, for example.
        const std::string path = TempHome.Root() + "/fixup" + std::to_string(index++) + ".db";
        // Created at 6021, the same number passed to CheckVersion, so each case starts from a
        // database that is already current.
        CreateFreshDatabase(path, 6021);
        TSqliteMgr db;
        db.ConnectFile(path);
        ASSERT_TRUE(db.Connected());
        // Description 'old' gives the AS 4678 description fix-up a value to replace; the check
        // counts exactly one row with the new description.
        for (const std::string& standard : c.Standards)
            db.Execute("INSERT INTO standard (oid, description) VALUES (?, 'old')", {standard});
        // Every row gets a fresh NEWGUID oid and seismic 0; the ints are passed as std::int32_t to
        // choose that TIOValue alternative explicitly.
        for (const TCriterionRow& row : c.Criteria)
            db.Execute("INSERT INTO criteria (oid, standardref, term, category, analysistype, criteriatype, "
                       "defaultvalue, usedvalue, seismic, measure) VALUES (NEWGUID(), ?, ?, ?, ?, ?, ?, ?, 0, ?)",
                       {row.Standard, row.Term, row.Category, std::int32_t{row.AnalysisType},
                        std::int32_t{row.CriteriaType}, row.Value, row.Value, row.Measure});
        // Soil rows carry only code and cohesion; the cohesion fix-up zeroes MH, ML, CH and CL
        // only when an MH row has cohesion above zero.
        for (const auto& [code, cohesion] : c.Soils)
            db.Execute("INSERT INTO soil (oid, code, cohesion) VALUES (NEWGUID(), ?, ?)", {code, cohesion});

        // Running CheckVersion twice shows each fix-up holds after a second start. One RsTop row
        // stays one, an added Hemb is not added again, and an FSot already turned from 2.0 to 1.5
        // stays 1.5.
        for (const int start : {1, 2}) {
            SCOPED_TRACE("start " + std::to_string(start));
            TVersionMgr::CheckVersion(db, 6021);
            for (const TCheck& check : c.Checks) {
                // Integer results such as counts, seismic and analysistype, and real results both
                // become a double. NULL or text leaves -1, which no case expects, so a missing row
                // fails the check.
                const TIOValue value = db.FirstValue(check.Sql, check.Values);
                double number = -1;
                if (const auto* i = std::get_if<std::int64_t>(&value)) number = static_cast<double>(*i);
                if (const auto* d = std::get_if<double>(&value)) number = *d;
                EXPECT_EQ(number, check.Expected) << check.Sql;
            }
        }
    }
}

} // namespace upgrade_fixups_test
} // namespace kelto::test
