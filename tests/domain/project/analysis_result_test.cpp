/*
 * Tests the pass rule shared by analysis and stability results. It also covers how the three
 * per-panel result records are built, refuse to save alone, are removed with their panel and are
 * linked to wall criteria on load. WallCriterion builds a sliding criterion with a chosen operator
 * and wraps it in a wall criterion that carries the value to judge against. That lets each case
 * check CriteriaPass directly and through each record's Pass. The database tests insert raw rows,
 * then either delete a panel or query the records and call Load against a wall whose criteria hold
 * known OIDs.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "domain/project/analysis_result.h"
#include "domain/project/calc_detail.h"
#include "domain/project/stability_result.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "tests/support/database_test.h"

namespace kelto::test {
namespace analysis_result_test {

// The non-finite values probe the pass rule at its edges.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::shared_ptr<TWallCriteria> WallCriterion(const char* operation, double testValue) {
    // The criterion's own 1.5 default is not what is judged against. Pass follows testValue on the
    // wall criterion, as the NaN and infinite cases below show, since their default stays 1.5.
    auto cri = std::make_shared<TCriteria>(nullptr, ctAnalysis, atCommon, false, "External", "FSsl", "Sliding", 1.5,
                                           operation, mcnop);
    return std::make_shared<TWallCriteria>(nullptr, cri, testValue);
}

TEST(CriteriaPass, JudgesWithAnAbsoluteToleranceOnTheStoredValues) {
    struct TCase {
        const char* op;
        double r;
        double v;
        bool pass;
    };
    // Each row gives the operator, the result r, the target v and the expected outcome. For
    // example, 1.4999 passes against 1.5 under ">=" but 1.4998 fails, so the band is 0.0001 wide.
    const TCase cases[] = {
        {">=", 1.5, 1.5, true},
        {">=", 1.4999, 1.5, true}, // shortfall 0.0001 minus a representation error
        {">=", 1.4998, 1.5, false},
        {">=", 1.6, 1.5, true},
        {"<=", 1.5, 1.5, true},
        {"<=", 1.5001, 1.5, true},
        {"<=", 1.50011, 1.5, false},
        {"<=", 2.0001, 2.0, false}, // 2.0001 is stored a little above: just outside
        {"<=", 0.2001, 0.2, true},
        {"<=", 0.2002, 0.2, false},
        {"<=", 0.1, 0.2, true},
        // The double nearest 0.0001 lies above 0.0001 itself: the tolerance is
        // 0.0001 in extended precision, not the double widened.
        {"<=", 0.0001, 0.0, false},
        {">=", 0.0, 0.0001, false},
        // Anything but exactly "<=" reads ">=".
        {"", 1.4, 1.5, false},
        {"<", 1.4, 1.5, false},
        {" <=", 1.4, 1.5, false},
        {"=<", 1.6, 1.5, true},
        // A NaN fails under either operator.
        {">=", kNaN, 1.5, false},
        {"<=", kNaN, 1.5, false},
        {">=", 1.5, kNaN, false},
        {"<=", 1.5, kNaN, false},
        // Infinities are numbers.
        {">=", kInf, 1.5, true},
        {"<=", kInf, 1.5, false},
        {">=", -kInf, 1.5, false},
        {"<=", -kInf, 1.5, true},
        {">=", kInf, kInf, true},
        {"<=", kInf, kInf, true},
    };
    for (const TCase& c : cases) {
        // The trace labels any failure with the operator and both values, since one loop checks
        // every row three ways.
        SCOPED_TRACE(std::string(c.op) + " r=" + std::to_string(c.r) + " v=" + std::to_string(c.v));
        EXPECT_EQ(CriteriaPass(c.r, c.v, c.op), c.pass);

        // Both result records judge by the same rule.
        TAnalysisResult result(nullptr, WallCriterion(c.op, c.v), false);
        result.SetTestResult(c.r);
        EXPECT_EQ(result.Pass(), c.pass);
        TStabilityResult circle(nullptr, WallCriterion(c.op, c.v), false);
        circle.SetTestResult(c.r);
        EXPECT_EQ(circle.Pass(), c.pass);
    }
}

// A result with no wall criterion fails even with a large test result. So does one whose wall
// criterion has no criterion behind it.
TEST(ResultRecords, ResultWithoutCriterionFails) {
    TAnalysisResult bare;
    bare.SetTestResult(100.0);
    EXPECT_FALSE(bare.Pass());
    TStabilityResult bareCircle;
    bareCircle.SetTestResult(100.0);
    EXPECT_FALSE(bareCircle.Pass());

    auto orphan = std::make_shared<TWallCriteria>(nullptr, nullptr, 1.5);
    TAnalysisResult judged(nullptr, orphan, false);
    judged.SetTestResult(100.0);
    EXPECT_FALSE(judged.Pass());
}

// The panel and wall criterion OIDs are copied into the reference fields, and the shared pointer
// itself is kept. The third argument sets Seismic on an analysis result and IsGlobal on a
// stability result. Numeric fields start at 0, and the record starts modified.
TEST(ResultRecords, ConstructorsSetTheirReferencesAndFlags) {
    TWallPanel panel;
    panel.SetOID("{A0A0A0A0-B1B1-4C2C-8D3D-E4E4E4E4E4E4}");
    auto fs = WallCriterion(">=", 1.5);
    fs->SetOID("{C0C0C0C0-B1B1-4C2C-8D3D-E4E4E4E4E4E4}");

    const TAnalysisResult result(&panel, fs, true);
    EXPECT_EQ(result.WallPanel(), &panel);
    EXPECT_EQ(result.WallPanelRef(), panel.OID());
    EXPECT_EQ(result.WallCriteria(), fs);
    EXPECT_EQ(result.WallCriteriaRef(), fs->OID());
    EXPECT_TRUE(result.Seismic());
    EXPECT_EQ(result.LayerNumber(), 0);
    EXPECT_TRUE(result.Modified());

    const TStabilityResult circle(&panel, fs, true);
    EXPECT_EQ(circle.WallPanel(), &panel);
    EXPECT_EQ(circle.WallCriteria(), fs);
    EXPECT_TRUE(circle.IsGlobal());

    // A calc detail takes only a panel, so its criteria link starts null.
    const TCalcDetail line(&panel);
    EXPECT_EQ(line.WallPanelRef(), panel.OID());
    EXPECT_EQ(line.Criteria(), nullptr);
    EXPECT_TRUE(line.Modified());
}

// Each of the three records throws std::logic_error when saved by itself.
TEST(ResultRecords, NoRecordOfThisKindSavesItself) {
    TAnalysisResult result;
    TStabilityResult circle;
    TCalcDetail line;
    EXPECT_THROW(result.Save(), std::logic_error);
    EXPECT_THROW(circle.Save(), std::logic_error);
    EXPECT_THROW(line.Save(), std::logic_error);
}

class ResultTableTest : public TDatabaseTest {};

// Only the deleted panel's rows go. The StabilityResult row pointing at the other panel stays, as
// does that panel itself.
TEST_F(ResultTableTest, DeletingAPanelDeletesItsResultRowsOnly) {
    TWallPanel panel;
    panel.Save();
    TWallPanel other;
    other.Save();
    const auto insert = [this](const char* table, const std::string& panelOid) {
        Mgr->Execute("INSERT INTO \"" + std::string(table) + "\" (\"oid\", \"WallPanelRef\") VALUES (?, ?)",
                     {NewID(), panelOid});
    };
    insert("StabilityResult", panel.OID());
    insert("StabilityResult", panel.OID());
    insert("StabilityResult", other.OID());
    insert("AnalysisResult", panel.OID());
    insert("CalcDetail", panel.OID());

    panel.SetDeleted(true);
    panel.Save();
    EXPECT_EQ(RowCount("WallPanel"), 1);
    EXPECT_EQ(RowCount("StabilityResult"), 1);
    EXPECT_EQ(RowCount("AnalysisResult"), 0);
    EXPECT_EQ(RowCount("CalcDetail"), 0);
}

TEST_F(ResultTableTest, LoadLinksTheWallCriterionWithTheStoredReference) {
    TWall wall;
    // Each wall criterion gets a fresh OID so a stored reference can pick out exactly one of them.
    for (double value : {1.5, 2.0}) {
        auto wc = std::make_shared<TWallCriteria>(&wall, nullptr, value);
        wc->SetOID(NewID());
        wall.WallCriterias().push_back(wc);
    }
    const std::string wanted = wall.WallCriterias()[1]->OID();
    const std::string missing = NewID();
    // Each table gets one row referring to the second wall criterion and one referring to an OID
    // that no criterion has.
    for (const char* table : {"AnalysisResult", "StabilityResult"})
        for (const std::string& ref : {wanted, missing})
            Mgr->Execute("INSERT INTO \"" + std::string(table) + "\" (\"oid\", \"WallCriteriaRef\") VALUES (?, ?)",
                         {NewID(), ref});

    TAnalysisResultList results;
    Mgr->Query<TAnalysisResult>({}, {}, results);
    ASSERT_EQ(results.size(), 2u);
    TStabilityResultList circles;
    Mgr->Query<TStabilityResult>({}, {}, circles);
    ASSERT_EQ(circles.size(), 2u);
    // Load matches WallCriteriaRef against the wall's criteria. Query's row order is not assumed,
    // so the checks below branch on each row's stored reference.
    for (int i = 0; i < 2; ++i) {
        results[i]->Load(wall);
        circles[i]->Load(wall);
    }
    for (const TBaseAnalysisResult* r : {results[0], results[1]})
        EXPECT_EQ(r->WallCriteria(), r->WallCriteriaRef() == wanted ? wall.WallCriterias()[1] : nullptr);
    for (const TBaseStabilityResult* r : {circles[0], circles[1]}) {
        EXPECT_EQ(r->WallCriteria(), r->WallCriteriaRef() == wanted ? wall.WallCriterias()[1] : nullptr);
        EXPECT_FALSE(r->WallCriteriaRef().empty()); // an unmatched reference is kept
    }

    TAnalysisResult unlinked; // an empty reference does not match an unsaved wall criterion
    // Blanking the first criterion's OID makes it equal the unlinked record's empty reference,
    // which still must not link.
    wall.WallCriterias()[0]->SetOID("");
    unlinked.Load(wall);
    EXPECT_EQ(unlinked.WallCriteria(), nullptr);
}

// The constructor copies the wall and criterion OIDs into references. After saving and reloading
// by OID, the references and the 0.7 test value survive.
TEST_F(ResultTableTest, WallCriterionStoresItsReferences) {
    TWall wall;
    wall.Save();
    auto cri = std::make_shared<TCriteria>();
    cri->SetOID(NewID());
    TWallCriteria wc(&wall, cri, 0.7);
    EXPECT_TRUE(wc.Modified());
    EXPECT_EQ(wc.Wall(), &wall);
    EXPECT_EQ(wc.WallRef(), wall.OID());
    EXPECT_EQ(wc.CriteriaRef(), cri->OID());
    wc.Save();

    auto loaded = Mgr->QueryGuid<TWallCriteria>(wc.OID());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->TestValue(), 0.7);
    EXPECT_EQ(loaded->WallRef(), wall.OID());
    EXPECT_EQ(loaded->CriteriaRef(), cri->OID());
    EXPECT_EQ(loaded->Criteria(), nullptr); // loading links nothing by itself
}

} // namespace analysis_result_test
} // namespace kelto::test
