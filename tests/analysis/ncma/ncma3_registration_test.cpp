/*
 * Checks what constructing the NCMA3 engine writes to the database. Against an empty database it
 * writes one standard row, two analysis types and every criterion row, in the order of the table
 * written out here; against a database that already holds the standard it writes nothing. The
 * helpers turn the variant cells returned by the manager's queries into strings, reals and
 * integers for comparison with kExpected.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "analysis/ncma/ncma3.h"
#include "analysis/ncma/ncma_glossary.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/catalogue/standard.h"
#include "tests/support/database_test.h"
#include "tests/support/statement_trace.h"

namespace kelto::test {
namespace ncma3_registration_test {

class NCMA3RegistrationTest : public TDatabaseTest {};

// A cell that is not a string reads as "?", so a wrong type shows up as an ordinary mismatch
// instead of an exception.
std::string Text(const TIOValue& v) { return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "?"; }
// Unlike Text, std::get throws std::bad_variant_access for a cell that holds no double.
double Real(const TIOValue& v) { return std::get<double>(v); }
// Integer columns may come back as 64- or 32-bit values. Both are accepted; any other kind throws
// from std::get.
std::int64_t Int(const TIOValue& v) {
    if (std::holds_alternative<std::int64_t>(v)) return std::get<std::int64_t>(v);
    return std::get<std::int32_t>(v);
}

// Describes one criterion row as stored. value is compared with both the default and the used
// value, and decimals with the stored precision.
struct TExpectedRow {
    const char* term;
    const char* description;
    const char* category;
    int analysisType;
    bool seismic;
    int criteriaType;
    const char* op;
    double value;
    const char* measure;
    int decimals;
};

// Written out from the method's table, not from the engine's.
const TExpectedRow kExpected[] = {
    {"Hemb", "Minimum Embedment %", "", atCommon, false, ctEmpirical, ">=", 0.1, "mcnop", 4},
    {"Hemb2", "Minimum Embedment % over 18.4\u00B0 toe", "", atCommon, false, ctEmpirical, ">=", 0.1428, "mcnop", 4},
    {"MinHemb", "Minimum Embedment", "", atCommon, false, ctEmpirical, ">=", 0.152399, "mcmeter", 4},
    {"FSsl", "Base Sliding", "External", atConventional, false, ctAnalysis, ">=", 1.5, "mcnop", 2},
    {"FSbc", "Bearing Capacity", "External", atConventional, false, ctAnalysis, ">=", 1.5, "mcnop", 2},
    {"FSot", "Overturning", "External", atConventional, false, ctAnalysis, ">=", 2.0, "mcnop", 2},
    {"FSsc", "Shear Capacity", "Internal", atConventional, false, ctAnalysis, ">=", 1.5, "mcnop", 2},
    {"FSics", "Internal Compound Stabilty", "Stability", atConventional, false, ctAnalysis, ">=", 1.5, "mcnop", 2},
    {"FSslseismic", "Base Sliding", "External", atConventional, true, ctAnalysis, ">=", 1.1, "mcnop", 2},
    {"FSbcseismic", "Bearing Capacity", "External", atConventional, true, ctAnalysis, ">=", 1.1, "mcnop", 2},
    {"FSotseismic", "Overturning", "External", atConventional, true, ctAnalysis, ">=", 1.1, "mcnop", 2},
    {"FSscseismic", "Shear Capacity", "Internal", atConventional, true, ctAnalysis, ">=", 1.1, "mcnop", 2},
    {"FSicsseismic", "Internal Compound Stabilty", "Stability", atConventional, true, ctAnalysis, ">=", 1.1, "mcnop",
     2},
    {"FSsl", "Base Sliding", "External", atReinforced, false, ctAnalysis, ">=", 1.5, "mcnop", 2},
    {"FSbc", "Bearing Capacity", "External", atReinforced, false, ctAnalysis, ">=", 1.5, "mcnop", 2},
    {"FSot", "Overturning", "External", atReinforced, false, ctAnalysis, ">=", 1.5, "mcnop", 2},
    {"FSto", "Tensile Overstress", "Internal", atReinforced, false, ctAnalysis, ">=", 1.5, "mcnop", 2},
    {"FSpo", "Pullout", "Internal", atReinforced, false, ctAnalysis, ">=", 1.5, "mcnop", 2},
    {"FSsl", "Internal Sliding", "Internal", atReinforced, false, ctAnalysis, ">=", 1.5, "mcnop", 2},
    {"FScs", "Connection Strength", "Local", atReinforced, false, ctAnalysis, ">=", 1.5, "mcnop", 2},
    {"FSct", "Crest Toppling", "External", atReinforced, false, ctAnalysis, ">=", 1.5, "mcnop", 2},
    {"FSics", "Internal Compound Stabilty", "Stability", atReinforced, false, ctAnalysis, ">=", 1.3, "mcnop", 2},
    {"FSslseismic", "Base Sliding", "External", atReinforced, true, ctAnalysis, ">=", 1.1, "mcnop", 2},
    {"FSbcseismic", "Bearing Capacity", "External", atReinforced, true, ctAnalysis, ">=", 1.1, "mcnop", 2},
    {"FSotseismic", "Overturning", "External", atReinforced, true, ctAnalysis, ">=", 1.1, "mcnop", 2},
    {"FStoseismic", "Tensile Overstress", "Internal", atReinforced, true, ctAnalysis, ">=", 1.1, "mcnop", 2},
    {"FSposeismic", "Pullout", "Internal", atReinforced, true, ctAnalysis, ">=", 1.1, "mcnop", 2},
    {"FSslseismic", "Internal Sliding", "Internal", atReinforced, true, ctAnalysis, ">=", 1.1, "mcnop", 2},
    {"FScsseismic", "Connection Strength", "Local", atReinforced, true, ctAnalysis, ">=", 1.1, "mcnop", 2},
    {"FSctseismic", "Crest Toppling", "External", atReinforced, true, ctAnalysis, ">=", 1.1, "mcnop", 2},
    {"FSicsseismic", "Internal Compound Stabilty", "Stability", atReinforced, true, ctAnalysis, ">=", 1.1, "mcnop", 2},
    {"L/H Ratio", "Min. L/H Ratio", "", atReinforced, false, ctEmpirical, ">=", 0.6, "mcnop", 4},
    {"L", "Min. Reinforcement Length", "", atReinforced, false, ctEmpirical, ">=", 1.219, "mcmeter", 4},
    {"La", "Min. Anchorage Length", "", atReinforced, false, ctEmpirical, ">=", 0.30478, "mcmeter", 4},
    {"Rs", "Max. Reinforcement Separation", "", atReinforced, false, ctEmpirical, "<=", 0.8128, "mcmeter", 4},
};

TEST_F(NCMA3RegistrationTest, AnEmptyDatabaseGetsTheStandardItsTypesAndEveryCriterionInOrder) {
    // Constructing the engine is what registers the standard into the empty database.
    TNCMA3Analysis engine;
    EXPECT_EQ(engine.Code(), "NCMA3");
    // The glossary must be of the NCMA glossary type; dynamic_cast yields null for any other.
    EXPECT_NE(dynamic_cast<TNCMAGlossary*>(engine.Glossary()), nullptr);

    const auto standards = Mgr->Rows("SELECT \"oid\", \"Code\", \"EngineName\", \"Description\" FROM \"Standard\"");
    // Exactly one standard row must exist.
    ASSERT_EQ(standards.size(), 1u);
    EXPECT_EQ(Text(standards[0][0]), "{411D2138-4E11-47A9-94F7-9302D493E484}");
    EXPECT_EQ(Text(standards[0][1]), "NCMA3");
    EXPECT_EQ(Text(standards[0][2]), "ncma3.dll");
    EXPECT_EQ(Text(standards[0][3]), "National Concrete Masonry Association 3rd Edition");

    // Insertion order is the table order.
    const auto types =
        Mgr->Rows("SELECT \"Description\", \"Code\", \"StandardRef\" FROM \"AnalysisType\" ORDER BY rowid");
    // The two types must appear as conventional, then reinforced, compared by their enum codes.
    // Only the second type's StandardRef is checked.
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(Text(types[0][0]), "Conventional Analysis");
    EXPECT_EQ(Int(types[0][1]), atConventional);
    EXPECT_EQ(Text(types[1][0]), "Reinforced Analysis");
    EXPECT_EQ(Int(types[1][1]), atReinforced);
    EXPECT_EQ(Text(types[1][2]), "{411D2138-4E11-47A9-94F7-9302D493E484}");

    const auto rows =
        Mgr->Rows("SELECT \"Term\", \"Description\", \"Category\", \"AnalysisType\", \"Seismic\", \"CriteriaType\", "
                  "\"Operation\", \"DefaultValue\", \"UsedValue\", \"Measure\", \"Decimals\", \"StandardRef\" "
                  "FROM \"Criteria\" ORDER BY rowid");
    // The row count must equal the table's 35 rows before the loop indexes both by i.
    ASSERT_EQ(rows.size(), std::size(kExpected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TExpectedRow& e = kExpected[i];
        const auto& r = rows[i];
        // Traces number rows from 1.
        SCOPED_TRACE(std::to_string(i + 1) + " " + e.term);
        EXPECT_EQ(Text(r[0]), e.term);
        EXPECT_EQ(Text(r[1]), e.description);
        EXPECT_EQ(Text(r[2]), e.category);
        EXPECT_EQ(Int(r[3]), e.analysisType);
        // Seismic is stored as an integer, and any nonzero value means true.
        EXPECT_EQ(Int(r[4]) != 0, e.seismic);
        EXPECT_EQ(Int(r[5]), e.criteriaType);
        EXPECT_EQ(Text(r[6]), e.op);
        // Doubles are compared exactly, because the stored value must be the very number written
        // in the table.
        EXPECT_EQ(Real(r[7]), e.value);
        // A freshly registered criterion's used value equals its default.
        EXPECT_EQ(Real(r[8]), e.value);
        EXPECT_EQ(Text(r[9]), e.measure);
        EXPECT_EQ(Int(r[10]), e.decimals);
        // Every criterion must refer to the standard's oid.
        EXPECT_EQ(Text(r[11]), "{411D2138-4E11-47A9-94F7-9302D493E484}");
    }
}

TEST_F(NCMA3RegistrationTest, AStoredStandardIsNeverTouched) {
    { TNCMA3Analysis first; }
    // The first engine, built and destroyed in its own scope, stores the full standard. Deleting
    // one criterion then leaves that standard incomplete.
    Mgr->Execute("DELETE FROM \"Criteria\" WHERE \"Term\" = ?", {std::string("Hemb2")});
    const long long before = RowCount("Criteria");

    // The trace starts just before the second engine is built, so any write during its
    // construction would appear in Changes.
    TStatementTrace trace(Mgr->Handle());
    TNCMA3Analysis second;
    EXPECT_TRUE(trace.Changes().empty());
    EXPECT_EQ(RowCount("Criteria"), before);
    EXPECT_EQ(RowCount("Standard"), 1);
    EXPECT_EQ(RowCount("AnalysisType"), 2);
    // Hemb2 stays absent: an existing standard is left as it is, and its missing rows are not
    // filled back in.
    EXPECT_EQ(std::get<std::int64_t>(
                  Mgr->FirstValue("SELECT count(*) FROM \"Criteria\" WHERE \"Term\" = ?", {std::string("Hemb2")})),
              0);
}

} // namespace ncma3_registration_test
} // namespace kelto::test
