/*
 * Checks that building a TAASHTOAnalysis writes its standard to the database: the standard row,
 * two analysis types and sixty-four criteria rows in a fixed order. It also checks that an
 * existing row under the same identifier blocks any rewrite, and that the production engine
 * manager hands out this engine. Each query binds kOID to its single parameter. The
 * TAASHTOAnalysis constructor does the registering, so a test's counts change as soon as an engine
 * is declared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/aashto/aashto2010.h"
#include "analysis/analysis_engine_manager.h"
#include "analysis/base_glossary.h"
#include "analysis/standard_registration.h"
#include "domain/catalogue/standard.h"
#include "tests/support/database_test.h"

namespace kelto::test {
namespace aashto_registration_test {

// The identifier the standard is stored under; every Text query binds it to its `?`, so rows kept
// under any other identifier are never read.
constexpr const char* kOID = "{411D2138-4E11-47A9-94F8-9302D493E485}";

// criteria type | analysis type | seismic | category | term | description |
// operation | default | measure, in the order the standard lists them.
const std::vector<std::string> kCriteriaRows = {
    "0|2|0||Hemb|Minimum Embedment %|>=|0.1|mcnop",
    "0|2|0||MinHemb|Minimum Embedment|>=|0.6096|mcmeter",
    "1|0|0|External|CDRsl|Base Sliding|>=|1.0|mcnop",
    "1|0|0|External|CDRbc|Bearing Capacity|>=|1.0|mcnop",
    "1|0|0|External|CDRot|Overturning|>=|1.0|mcnop",
    "1|0|0|Internal|CDRsl|Internal Sliding|>=|1.0|mcnop",
    "1|0|0|Internal|CDRsc|Shear Capacity|>=|1.0|mcnop",
    "1|0|0|Stability|FSics|Internal Compound Stabilty|>=|1.3|mcnop",
    "1|0|1|External|CDRslseismic|Base Sliding|>=|1.0|mcnop",
    "1|0|1|External|CDRbcseismic|Bearing Capacity|>=|1.0|mcnop",
    "1|0|1|External|CDRotseismic|Overturning|>=|1.0|mcnop",
    "1|0|1|Internal|CDRslseismic|Internal Sliding|>=|1.0|mcnop",
    "1|0|1|Internal|CDRscseismic|Shear Capacity|>=|1.0|mcnop",
    "1|0|1|Stability|FSicsseismic|Internal Compound Stabilty|>=|1.1|mcnop",
    "1|1|0|External|CDRsl|Base Sliding|>=|1.0|mcnop",
    "1|1|0|External|CDRbc|Bearing Capacity|>=|1.0|mcnop",
    "1|1|0|External|CDRot|Overturning|>=|1.0|mcnop",
    "1|1|0|Internal|CDRto|Tensile Overstress|>=|1.0|mcnop",
    "1|1|0|Internal|CDRpo|Pullout|>=|1.0|mcnop",
    "1|1|0|Internal|CDRsl|Internal Sliding|>=|1.0|mcnop",
    "1|1|0|Internal|CDRtoIMP|Tensile Barrier Impact|>=|1.0|mcnop",
    "1|1|0|Internal|CDRpoIMP|Pullout Barrier Impact|>=|1.0|mcnop",
    "1|1|0|Local|CDRcs|Connection Strength|>=|1.0|mcnop",
    "1|1|0|Local|CDRsc|Facing Shear|>=|1.0|mcnop",
    "1|1|0|External|CDRct|Crest Toppling|>=|1.0|mcnop",
    "1|1|0|Stability|FSics|Internal Compound Stabilty|>=|1.3|mcnop",
    "1|1|1|External|CDRslseismic|Base Sliding|>=|1.0|mcnop",
    "1|1|1|External|CDRbcseismic|Bearing Capacity|>=|1.0|mcnop",
    "1|1|1|External|CDRotseismic|Overturning|>=|1.0|mcnop",
    "1|1|1|Internal|CDRtoseismic|Tensile Overstress|>=|1.0|mcnop",
    "1|1|1|Internal|CDRposeismic|Pullout|>=|1.0|mcnop",
    "1|1|1|Internal|CDRslseismic|Internal Sliding|>=|1.0|mcnop",
    "1|1|1|Local|CDRcsseismic|Connection Strength - Capacity|>=|1.0|mcnop",
    "1|1|1|Local|CDRcsultseismic|Connection Ultimate Strength|>=|1.0|mcnop",
    "1|1|1|Local|CDRscseismic|Facing Shear|>=|1.0|mcnop",
    "1|1|1|External|CDRctseismic|Crest Toppling|>=|1.0|mcnop",
    "1|1|1|Stability|FSicsseismic|Internal Compound Stabilty|>=|1.1|mcnop",
    "0|1|0||L/H Ratio|Min. L/H Ratio|>=|0.7|mcnop",
    "0|1|0||L|Min. Reinforcement Length|>=|2.4384|mcmeter",
    "0|1|0||La|Min. Anchorage Length|>=|1.0|mcmeter",
    "0|1|0||Rs|Max. Reinforcement Separation|<=|0.813|mcmeter",
    "0|1|0||RSAMin|Min. Soil Friction Angle for Rein. Zone|>=|34.0|mcdeg",
    "0|1|0||RSAMax|Max. Soil Friction Angle for Rein. Zone|<=|40.0|mcdeg",
    "2|1|0||EVMIN|Load - Min. Vert. Pressure of earth fill|>=|1.0|mcnop",
    "2|1|0||EVMAX|Load - Max. Vert. Pressure of earth fill|>=|1.35|mcnop",
    "2|1|0||EHMIN|Load - Min. Horz. Pressure of earth fill|>=|0.9|mcnop",
    "2|1|0||EHMAX|Load - Max. Horz. Pressure of earth fill|>=|1.5|mcnop",
    "2|1|0||ESMIN|Load - Min. Earth Surcharge Load|>=|0.75|mcnop",
    "2|1|0||ESMAX|Load - Max. Earth Surcharge Load|>=|1.5|mcnop",
    "2|1|0||LFLL|Load - Vehicular Live Load|>=|1.75|mcnop",
    "2|1|0||LFLS|Load - Live Load Surcharge|>=|1.75|mcnop",
    "2|1|1||LFEQ|Load - Earthquake Load|>=|1.0|mcnop",
    "2|1|0||LFCT|Load - Vehicular Collision Force|>=|1.0|mcnop",
    "2|1|0||SLIDING|Resistance - Sliding|>=|1.0|mcnop",
    "2|1|0||BEARING|Resistance - Bearing|>=|0.65|mcnop",
    "2|1|0||TAL|Resistance - Tensile|>=|0.9|mcnop",
    "2|1|0||PULLOUT|Resistance - Pullout|>=|0.9|mcnop",
    "2|1|0||COMBIMPTO|Resistance - Combined Static/EQ Tensile|>=|1.0|mcnop",
    "2|1|0||COMBIMPPO|Resistance - Combined Static/EQ Pullout|>=|1.0|mcnop",
    "2|1|1||PULLOUTEQ|Resistance - Combined Static/EQ Pullout|>=|1.2|mcnop",
    "2|1|1||COMBDYN|Resistance - Combined Static/EQ Tensile|>=|1.2|mcnop",
    "2|1|1||RF|Seismic Connection Factor|>=|0.8|mcnop",
    "3|1|0||RC|Reinforced coverage ratio|>=|1.0|mcnop",
    "3|1|0||HEQ|Equivalent height surcharge load||0.61|mcmeter",
};

class AASHTORegistration : public TDatabaseTest {
protected:
    // Runs a query that yields one value and returns it as a string. Any value that is not a
    // string comes back as an empty string.
    std::string Text(const std::string& sql) {
        const TIOValue v = Mgr->FirstValue(sql, {std::string(kOID)});
        return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
    }

    // The stored rows of the standard in the order they were inserted.
    std::vector<std::string> StoredCriteria() {
        // The inner query orders by rowid, so the joined rows follow insertion order; the
        // comparison with kCriteriaRows depends on that order. char(10) joins the rows with
        // newlines, which the loop below splits on.
        const std::string all =
            Text("SELECT group_concat(r, char(10)) FROM (SELECT \"CriteriaType\" || '|' || \"AnalysisType\" || '|' || "
                 "\"Seismic\" || '|' || \"Category\" || '|' || \"Term\" || '|' || \"Description\" || '|' || "
                 "\"Operation\" || '|' || \"DefaultValue\" || '|' || \"Measure\" AS r FROM \"Criteria\" "
                 "WHERE \"StandardRef\" = ? ORDER BY rowid)");
        // Splits on newlines. An empty result gives no rows rather than one empty row, and the
        // last piece runs to the end of the string, since npos is passed as its length; "a\nb"
        // gives "a" and "b".
        std::vector<std::string> out;
        std::size_t start = 0;
        while (start <= all.size() && !all.empty()) {
            const std::size_t end = all.find('\n', start);
            out.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return out;
    }
};

// The Standard table holds no rows until the engine is built, so the constructor alone writes the
// standard, its types and its criteria.
TEST_F(AASHTORegistration, AnEmptyDatabaseGetsTheStandardItsTwoAnalysisTypesAndSixtyFourCriteria) {
    ASSERT_EQ(RowCount("Standard"), 0);
    TAASHTOAnalysis engine;
    EXPECT_EQ(engine.Code(), "AASHTO");
    EXPECT_EQ(RowCount("Standard"), 1);
    EXPECT_EQ(Text("SELECT \"Code\" || '|' || \"EngineName\" || '|' || \"Description\" FROM \"Standard\" "
                   "WHERE \"oid\" = ?"),
              "AASHTO|aashto.dll|AASHTO 2010 (LRFD)");
    EXPECT_EQ(Text("SELECT group_concat(r, ';') FROM (SELECT \"Code\" || '=' || \"Description\" AS r FROM "
                   "\"AnalysisType\" WHERE \"StandardRef\" = ? ORDER BY rowid)"),
              "0=Conventional Analysis;1=Reinforced Analysis");
    const std::vector<std::string> stored = StoredCriteria();
    ASSERT_EQ(stored.size(), kCriteriaRows.size());
    // Reports a mismatch with a 1-based row number, so a failure points at the matching entry of
    // kCriteriaRows.
    for (std::size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(stored[i], kCriteriaRows[i]) << "row " << i + 1;
    EXPECT_EQ(engine.Glossary()->AllEquationCount(), 185);
}

// The first engine lives only inside its braces. Its rows are then edited by hand: one default
// changed and one criterion deleted.
TEST_F(AASHTORegistration, AStoredStandardIsNeverWrittenAgainEvenWhenItsRowsDiffer) {
    { TAASHTOAnalysis first; }
    Mgr->FirstValue("UPDATE \"Criteria\" SET \"DefaultValue\" = 9.5 WHERE \"Term\" = 'EVMAX'");
    Mgr->FirstValue("DELETE FROM \"Criteria\" WHERE \"Term\" = 'HEQ'");
    // 64 rows minus the deleted HEQ gives 63.
    const long long criteria = RowCount("Criteria");
    // A second engine finds the standard under kOID and writes nothing. The edited value stays and
    // the deleted row is not restored, so registration checks only whether the standard exists,
    // not whether its rows match.
    TAASHTOAnalysis second;
    EXPECT_EQ(RowCount("Standard"), 1);
    EXPECT_EQ(RowCount("AnalysisType"), 2);
    EXPECT_EQ(RowCount("Criteria"), criteria);
    EXPECT_EQ(criteria, 63);
    EXPECT_EQ(std::get<double>(Mgr->FirstValue("SELECT \"DefaultValue\" FROM \"Criteria\" WHERE \"Term\" = 'EVMAX'")),
              9.5);
}

TEST_F(AASHTORegistration, TheSameCodeUnderAnotherIdentifierDoesNotStopTheRegistration) {
    // A standard with a fresh identifier but the same code "AASHTO" is stored first. The engine
    // still adds its own row (two in all) and all 64 criteria under kOID, so the check goes by
    // identifier, not by code.
    RegisterStandard({NewID().c_str(), "AASHTO", "older", "", {}, {}});
    TAASHTOAnalysis engine;
    EXPECT_EQ(RowCount("Standard"), 2);
    EXPECT_EQ(StoredCriteria().size(), 64u);
}

TEST_F(AASHTORegistration, TheProductionManagerServesAASHTOWithThisEngine) {
    // Building the manager alone registers the standard, as the final count of 64 shows.
    TAnalysisEngineManager manager;
    TAnalysisEngine* engine = manager.Engine("AASHTO");
    ASSERT_NE(engine, nullptr);
    // The engine looked up by the code "AASHTO" is a TAASHTOAnalysis, and the dedicated accessor
    // returns the same pointer.
    EXPECT_NE(dynamic_cast<TAASHTOAnalysis*>(engine), nullptr);
    EXPECT_EQ(manager.AASHTOEngine(), engine);
    EXPECT_EQ(StoredCriteria().size(), 64u);
}

} // namespace aashto_registration_test
} // namespace kelto::test
