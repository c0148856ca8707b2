/*
 * Checks that constructing the AS4678 analysis engine writes its standard, three analysis types
 * and 41 default criteria into an empty database, and that constructing it again writes nothing
 * more. Whether the standard is already there is decided by an exact, case-sensitive match on its
 * code under any OID: a stored "AS4678" stops all seeding, while "as4678" does not. A third test
 * checks that the engine manager returns the engine only for the exact code and that the engine
 * points at the shared registration object. Rows are read back ordered by rowid, so the order in
 * which they were written can be compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_engine_manager.h"
#include "analysis/as4678/as4678_analysis.h"
#include "domain/catalogue/analysis_type.h"
#include "domain/catalogue/criteria.h"
#include "domain/catalogue/standard.h"
#include "tests/support/database_test.h"
#include "tests/support/global_data_scope.h"

namespace kelto::test {
namespace as4678_registration_test {

// The OID the engine gives the standard it registers; analysis types and criteria are found
// through their StandardRef to it.
constexpr const char* kOid = "{411D2138-4E11-47A9-94F7-9302D493E487}";

// One expected criteria row, compared field by field with the stored row at the same position in
// kExpected.
struct TExpectedRow {
    const char* Term;
    const char* Description;
    const char* Category;
    const char* Measure;
    const char* Operation;
    // Expected as both DefaultValue and UsedValue of a freshly written row.
    double Value;
    int AnalysisType;
    int CriteriaType;
};

// The published default criteria, in order.
const TExpectedRow kExpected[] = {
    {"Hemb", "Minimum Embedment %", "", "mcnop", ">=", 0.1, atCommon, ctEmpirical},
    {"Hemb2", "Minimum Embedment % over 18.4\u00b0 toe", "", "mcnop", ">=", 0.1428, atCommon, ctEmpirical},
    {"MinHemb", "Minimum Embedment", "", "mcmeter", ">=", 0.15, atCommon, ctEmpirical},
    {"CDRbsc", "Base Sliding", "External", "mcnop", ">=", 1.0, atConventional, ctAnalysis},
    {"CDRbc", "Bearing Capacity", "External", "mcnop", ">=", 1.0, atConventional, ctAnalysis},
    {"CDRot", "Overturning", "External", "mcnop", ">=", 1.0, atConventional, ctAnalysis},
    {"CDREcheck", "Echeck", "External", "mcnop", ">=", 1.0, atConventional, ctAnalysis},
    {"FSics", "Internal Compound Stabilty", "Stability", "mcnop", ">=", 1.5, atConventional, ctAnalysis},
    {"CDRsl", "Base Sliding", "External", "mcnop", ">=", 1.0, atReinforced, ctAnalysis},
    {"CDRbc1", "Bearing Capacity", "External", "mcnop", ">=", 1.0, atReinforced, ctAnalysis},
    {"CDRbc2", "Bearing Capacity", "External", "mcnop", ">=", 1.0, atReinforced, ctAnalysis},
    {"CDRot", "Overturning", "External", "mcnop", ">=", 1.0, atReinforced, ctAnalysis},
    {"CDRto", "Tensile Overstress", "Internal", "mcnop", ">=", 1.0, atReinforced, ctAnalysis},
    {"CDRpo", "Pullout", "Internal", "mcnop", ">=", 1.0, atReinforced, ctAnalysis},
    {"CDRis", "Internal Sliding", "Internal", "mcnop", ">=", 1.0, atReinforced, ctAnalysis},
    {"CDRconn", "Connection Strength", "Local", "mcnop", ">=", 1.0, atReinforced, ctAnalysis},
    {"CDRbulg", "Internal Bulging", "Local", "mcnop", ">=", 1.0, atReinforced, ctAnalysis},
    {"FSics", "Internal Compound Stabilty", "Stability", "mcnop", ">=", 1.3, atReinforced, ctAnalysis},
    {"L/H Ratio", "Min. L/H Ratio", "", "mcnop", ">=", 0.7, atReinforced, ctEmpirical},
    {"L", "Min. Reinforcement Length", "", "mcmeter", ">=", 1.219, atReinforced, ctEmpirical},
    {"La", "Min. Anchorage Length", "", "mcmeter", ">=", 0.3, atReinforced, ctEmpirical},
    {"Rs", "Max. Reinforcement Separation", "", "mcmeter", "<=", 0.8128, atReinforced, ctEmpirical},
    {"RsTop", "Max. multiple of Wu at top", "", "mcnop", "<=", 2.5, atReinforced, ctEmpirical},
    {"RsBottom", "Max. multiple of Wu at bottom", "", "mcnop", "<=", 2.5, atReinforced, ctEmpirical},
    {"Glo", "Live Load Factor", "", "mcnop", ">=", 1.5, atCommon, ctFactor},
    {"Gdo", "Dead Load Factor (Static)", "", "mcnop", ">=", 1.25, atCommon, ctFactor},
    {"Gdos", "Dead Load Factor (Seismic)", "", "mcnop", ">=", 1.5, atCommon, ctFactor},
    {"Glr", "Live Load Factor", "", "mcnop", ">=", 0.0, atCommon, ctFactor},
    {"Gdr", "Dead Load Factor (Static)", "", "mcnop", ">=", 0.8, atCommon, ctFactor},
    {"phietaA", "Structure Classification - Class A", "", "mcnop", ">=", 1.1, atCommon, ctFactor},
    {"phietaB", "Structure Classification - Class B", "", "mcnop", ">=", 1.0, atCommon, ctFactor},
    {"phietaC", "Structure Classification - Class C", "", "mcnop", ">=", 0.9, atCommon, ctFactor},
    {"phitanphi1", "Internal Friction Angle - Class 1  Controlled Fill", "", "mcnop", ">=", 0.95, atCommon, ctFactor},
    {"phitanphi2", "Internal Friction Angle - Class 2  Controlled Fill", "", "mcnop", ">=", 0.9, atCommon, ctFactor},
    {"phitanphi3", "Internal Friction Angle - Uncontrolled Fill", "", "mcnop", ">=", 0.75, atCommon, ctFactor},
    {"phitanphi4", "Internal Friction Angle - In Situ Natural Soil", "", "mcnop", ">=", 0.85, atCommon, ctFactor},
    {"phic1", "Cohesion - Class 1 Controlled Fill", "", "mcnop", ">=", 0.9, atCommon, ctFactor},
    {"phic2", "Cohesion - Class 2 Controlled Fill", "", "mcnop", ">=", 0.75, atCommon, ctFactor},
    {"phic3", "Cohesion - Uncontrolled Fill", "", "mcnop", ">=", 0.5, atCommon, ctFactor},
    {"phic4", "Cohesion - In Situ Natural Soil", "", "mcnop", ">=", 0.7, atCommon, ctFactor},
    {"RC", "Reinforced coverage ratio", "", "mcnop", ">=", 1.0, atCommon, ctDesign},
};

class AS4678RegistrationTest : public TDatabaseTest {};

TEST_F(AS4678RegistrationTest, AnEmptyDatabaseGainsTheStandardItsTypesAndItsCriteriaInOrder) {
    // Constructing the engine is the only step that writes the rows; nothing else is called before
    // they are read back.
    TAS4678Analysis engine;

    TStandardList standards;
    TStandard::LoadList(standards);
    // ASSERT ends the test here because the lines below index standards[0].
    ASSERT_EQ(standards.size(), 1u);
    const TStandard& std = *standards[0];
    EXPECT_EQ(std.OID(), kOid);
    EXPECT_EQ(std.Code(), "AS4678");
    EXPECT_EQ(std.EngineName(), "AS4678.dll");
    EXPECT_EQ(std.Description(), "AS 4678 (Australia)");

    // Insertion order is the order the rows were written in.
    TObjectList<TAnalysisType> types;
    // Ordering by "rowid" returns rows in insertion order, so this checks the write order:
    // conventional, reinforced, then common. That differs from kExpected, whose first criteria are
    // common ones.
    IOMgr->Query<TAnalysisType>(GuidParam("StandardRef", kOid), "rowid", types);
    ASSERT_EQ(types.size(), 3u);
    const std::pair<int, const char*> expectedTypes[] = {
        {atConventional, "Conventional Analysis"},
        {atReinforced, "Reinforced Analysis"},
        {atCommon, "Common Criteria"},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(types[i]->Code(), expectedTypes[i].first);
        EXPECT_EQ(types[i]->Description(), expectedTypes[i].second);
    }

    TCriteriaList rows;
    IOMgr->Query<TCriteria>(GuidParam("StandardRef", kOid), "rowid", rows);
    // ASSERT so the loop below, which indexes kExpected by row position, cannot read past its 41
    // entries.
    ASSERT_EQ(rows.size(), std::size(kExpected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TCriteria& row = *rows[i];
        const TExpectedRow& want = kExpected[i];
        // Tags each failure with a 1-based position and the term, because CDRot and FSics each
        // appear twice under different analysis types.
        SCOPED_TRACE(std::to_string(i + 1) + " " + want.Term);
        EXPECT_EQ(row.Term(), want.Term);
        EXPECT_EQ(row.Description(), want.Description);
        EXPECT_EQ(row.Category(), want.Category);
        EXPECT_EQ(row.Measure(), want.Measure);
        EXPECT_EQ(row.Operation(), want.Operation);
        // Exact double comparison: the stored values must round-trip the literals unchanged.
        EXPECT_EQ(row.DefaultValue(), want.Value);
        EXPECT_EQ(row.UsedValue(), want.Value);
        EXPECT_EQ(row.AnalysisType(), want.AnalysisType);
        EXPECT_EQ(row.CriteriaType(), want.CriteriaType);
        EXPECT_FALSE(row.Seismic());
    }
    // The two blanks of the friction-angle descriptions are kept.
    EXPECT_NE(rows[32]->Description().find("1  Controlled"), std::string::npos);

    // A second start writes nothing.
    TAS4678Analysis again;
    // The second engine finds the standard already present, so the counts stay at 1, 3 and 41.
    EXPECT_EQ(RowCount("Standard"), 1);
    EXPECT_EQ(RowCount("AnalysisType"), 3);
    EXPECT_EQ(RowCount("Criteria"), 41);
}

TEST_F(AS4678RegistrationTest, TheCodeUnderAnyOidCountsAsPresent) {
    TStandard stored;
    stored.SetCode("AS4678");
    stored.SetDescription("edited by the user");
    // A standard saved with only its code set gets an OID other than kOid, as the next line
    // asserts.
    stored.Save();
    ASSERT_NE(stored.OID(), kOid);

    // The existing code alone stops the seeding: no types or criteria are written, even though
    // none exist under either OID.
    TAS4678Analysis engine;
    EXPECT_EQ(RowCount("Standard"), 1);
    EXPECT_EQ(RowCount("AnalysisType"), 0);
    EXPECT_EQ(RowCount("Criteria"), 0);

    // A code that differs only by letter case is another standard.
    Mgr->Execute("UPDATE \"Standard\" SET \"Code\" = 'as4678'");
    // With the code lowered, the exact match fails and a full registration follows, adding a
    // second standard and all 41 criteria.
    TAS4678Analysis second;
    EXPECT_EQ(RowCount("Standard"), 2);
    EXPECT_EQ(RowCount("Criteria"), 41);
}

TEST_F(AS4678RegistrationTest, TheManagerServesTheCodeExactly) {
    // Kept alive for the whole test while the manager is built and queried.
    TGlobalDataScope scope;
    TAnalysisEngineManager manager;
    TAnalysisEngine* engine = manager.Engine("AS4678");
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->Code(), "AS4678");
    // The returned engine has the concrete TAS4678Analysis type, not just the base interface.
    EXPECT_NE(dynamic_cast<TAS4678Analysis*>(engine), nullptr);
    // The typed accessor returns the same instance as the lookup by code, not a second engine.
    EXPECT_EQ(manager.AS4678Engine(), engine);
    EXPECT_EQ(manager.Engine("as4678"), nullptr);
    EXPECT_NE(engine->Glossary(), nullptr);
    // Pointer equality: the engine's registration is the very object AS4678Registration() returns.
    EXPECT_EQ(engine->Registration(), &AS4678Registration());
}

} // namespace as4678_registration_test
} // namespace kelto::test
