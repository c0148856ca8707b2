/*
 * Checks the comparers that order stations, analysis results, stability results and calculation
 * details, and the three list sorts built on them: SortWallCriteria, SortLowestResults and
 * SortResultsByLayer. Criteria and wall criteria are made with no owner and a fresh identifier
 * each, so two rows count as one criterion only when they share the same criterion object.
 * ResultSortTest keeps the results in an owning list and receives the sorted borrowed pointers in
 * a second vector. Describe turns each pointer into a "term value LlayerCcourse" string, so a
 * whole expected order fits in one comparison.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "domain/project/srw_comparers.h"

namespace kelto::test {
namespace srw_comparers_test {

// The fresh OID gives every criterion a distinct identifier. Any grouping by criterion therefore
// keeps two calls apart, even when they share a category and term.
std::shared_ptr<TCriteria> Criterion(const char* category, const char* term, ECriteriaType type = ctAnalysis,
                                     const char* description = "") {
    auto cri = std::make_shared<TCriteria>(nullptr, type, atCommon, false, category, term, description, 1.0, "", mcnop);
    cri->SetOID(NewID());
    return cri;
}

// cri may be null, which gives the orphan row used by the null-criterion test. Each call gets its
// own OID, so wrapping one criterion twice gives two distinct wall-criteria rows.
std::shared_ptr<TWallCriteria> WallCriterion(std::shared_ptr<TCriteria> cri) {
    auto wc = std::make_shared<TWallCriteria>(nullptr, std::move(cri), 1.0);
    wc->SetOID(NewID());
    return wc;
}

// The results hold their wall criteria; the fixture keeps the criteria.
class ResultSortTest : public ::testing::Test {
protected:
    // wc may be nullptr. Results owns the new result, and the returned pointer stays valid while
    // it does.
    TAnalysisResult* Add(const std::shared_ptr<TWallCriteria>& wc, double value, int layer = 0, int course = 0) {
        auto r = std::make_unique<TAnalysisResult>(nullptr, wc, false);
        r->SetTestResult(value);
        r->SetLayerNumber(layer);
        r->SetCourseNumber(course);
        return Results.Add(std::move(r));
    }

    // Trims std::to_string's six decimals. For example, 1.2 gives "1.200000", which becomes "1.2",
    // and 6.0 gives "6.000000", then "6.", then "6". A result with no wall criterion or no
    // criterion shows as "-".
    static std::vector<std::string> Describe(const std::vector<TAnalysisResult*>& list) {
        std::vector<std::string> out;
        for (const TAnalysisResult* r : list) {
            const TWallCriteria* wc = r->WallCriteria().get();
            const std::string term = wc && wc->Criteria() ? wc->Criteria()->Term() : "-";
            std::string value = std::to_string(r->TestResult());
            value.erase(value.find_last_not_of('0') + 1);
            if (value.back() == '.') value.pop_back();
            out.push_back(term + " " + value + " L" + std::to_string(r->LayerNumber()) + "C" +
                          std::to_string(r->CourseNumber()));
        }
        return out;
    }

    // Owns every result added by Add. The sort functions may reorder it.
    TAnalysisResultList Results;
    // Borrowed pointers into Results that the sort functions write to.
    std::vector<TAnalysisResult*> Out;
};

TEST(Comparers, StationsByOrigin) {
    TObjectList<TStation> stations;
    for (double origin : {30.0, 10.0, 20.0}) stations.Add(std::make_unique<TStation>())->SetOrigin(origin);
    // Sorts ascending by origin. The twin then shows that an equal origin compares 0 and that the
    // sign follows the origin.
    stations.Sort(TStationComparer());
    EXPECT_EQ(stations[0]->Origin(), 10.0);
    EXPECT_EQ(stations[1]->Origin(), 20.0);
    EXPECT_EQ(stations[2]->Origin(), 30.0);
    TStation twin;
    twin.SetOrigin(20.0);
    EXPECT_EQ(TStationComparer().Compare(*stations[1], twin), 0);
    EXPECT_LT(TStationComparer().Compare(*stations[0], twin), 0);
    EXPECT_GT(TStationComparer().Compare(*stations[2], twin), 0);
}

TEST(Comparers, EachReadsItsKeysInOrder) {
    const auto extFSsl = WallCriterion(Criterion("External", "FSsl"));
    const auto extFSbr = WallCriterion(Criterion("External", "FSbr"));
    const auto intFSpo = WallCriterion(Criterion("Internal", "FSpo"));
    // Builds one result where every key used by some comparer can be set independently.
    const auto result = [](const std::shared_ptr<TWallCriteria>& wc, double value, int radius, int layer, int course) {
        auto r = std::make_unique<TAnalysisResult>(nullptr, wc, false);
        r->SetTestResult(value);
        r->SetICSRadiusPoint(radius);
        r->SetLayerNumber(layer);
        r->SetCourseNumber(course);
        return r;
    };
    // Each pair differs in a leading key one way and in every later key the
    // other way, so only the right key order gives the expected sign.
    const auto catLow = result(intFSpo, 1.0, 9, 9, 9);
    const auto extHigh = result(extFSsl, 9.0, 1, 1, 1);
    const auto termLow = result(extFSbr, 9.0, 9, 9, 9);
    const auto radiusLow = result(extFSsl, 9.0, 0, 9, 9);
    const auto layerLow = result(extFSsl, 9.0, 1, 0, 9);
    const auto courseLow = result(extFSsl, 9.0, 1, 1, 0);
    const auto valueLow = result(extFSsl, 1.0, 1, 1, 1);

    // The keys run category, term, radius, layer, course. For example, catLow has the lower later
    // keys but "Internal" sorts after "External", so the result is positive. termLow beats extHigh
    // on "FSbr" < "FSsl" alone.
    const TFSByCatFSComparer catFS;
    EXPECT_GT(catFS.Compare(*catLow, *extHigh), 0); // "Internal" after "External"
    EXPECT_LT(catFS.Compare(*termLow, *extHigh), 0);
    EXPECT_LT(catFS.Compare(*radiusLow, *extHigh), 0);
    EXPECT_LT(catFS.Compare(*layerLow, *extHigh), 0);
    EXPECT_LT(catFS.Compare(*courseLow, *extHigh), 0);
    EXPECT_EQ(catFS.Compare(*valueLow, *extHigh), 0); // the test result is no key

    // The keys are term, then test result. valueLow precedes courseLow on 1 < 9 although its
    // course is higher. radiusLow and layerLow differ only in radius and layer, and they compare
    // equal.
    const TFSByFSResultComparer fsResult;
    EXPECT_LT(fsResult.Compare(*termLow, *valueLow), 0);
    EXPECT_LT(fsResult.Compare(*valueLow, *courseLow), 0);
    EXPECT_EQ(fsResult.Compare(*radiusLow, *layerLow), 0);

    // The keys are term, layer, course. layerLow (layer 0) precedes courseLow (layer 1) although
    // its course is higher. extHigh and valueLow differ only in value and compare 0.
    const TFSByFSComparer fs;
    EXPECT_LT(fs.Compare(*termLow, *layerLow), 0);
    EXPECT_LT(fs.Compare(*layerLow, *courseLow), 0);
    EXPECT_LT(fs.Compare(*courseLow, *radiusLow), 0);
    EXPECT_EQ(fs.Compare(*extHigh, *valueLow), 0);

    // Layer and course lead. termLow and catLow tie on layer 9 and course 9, so the term decides.
    const TFSByLayerCourseComparer layerCourse;
    EXPECT_LT(layerCourse.Compare(*layerLow, *termLow), 0);
    EXPECT_LT(layerCourse.Compare(*courseLow, *catLow), 0);
    EXPECT_LT(layerCourse.Compare(*termLow, *catLow), 0); // same layer and course: "FSbr" < "FSpo"

    // Only the test result is a key. valueLow and catLow both hold 1.0 and compare 0 despite every
    // other difference.
    const TFSByLowestComparer lowest;
    EXPECT_EQ(lowest.Compare(*valueLow, *catLow), 0);
    EXPECT_LT(lowest.Compare(*catLow, *termLow), 0);

    TStabilityResult circleLow, circleHigh;
    circleLow.SetTestResult(1.1);
    circleHigh.SetTestResult(1.3);
    EXPECT_LT(TStabilityByLowestComparer().Compare(circleLow, circleHigh), 0);
    EXPECT_GT(TStabilityByLowestComparer().Compare(circleHigh, circleLow), 0);

    // The order is layer, course, then equation number. For example, (1,9,9) against (1,9,3) is
    // positive because only the equation number differs.
    TCalcDetail a, b;
    a.SetLayerNumber(1);
    a.SetCourseNumber(9);
    a.SetEqNumber(9);
    b.SetLayerNumber(2);
    EXPECT_LT(TCalcComparer().Compare(a, b), 0);
    b.SetLayerNumber(1);
    b.SetCourseNumber(10);
    EXPECT_LT(TCalcComparer().Compare(a, b), 0);
    b.SetCourseNumber(9);
    b.SetEqNumber(3);
    EXPECT_GT(TCalcComparer().Compare(a, b), 0);
    b.SetEqNumber(9);
    EXPECT_EQ(TCalcComparer().Compare(a, b), 0);
}

// A NaN result, as a failed test gives, precedes even -1e300, and two NaNs compare equal.
TEST(Comparers, NaNComesBeforeEveryNumber) {
    TAnalysisResult failed, low;
    failed.SetTestResult(std::numeric_limits<double>::quiet_NaN());
    low.SetTestResult(-1e300);
    EXPECT_LT(TFSByLowestComparer().Compare(failed, low), 0);
    EXPECT_GT(TFSByLowestComparer().Compare(low, failed), 0);
    EXPECT_EQ(TFSByLowestComparer().Compare(failed, failed), 0);
}

// Rows sort by category bytes, and in these cases by description within equal categories. An
// empirical run at the front is then moved behind the rest. In the first case, the sort gives Max
// spacing, Min embedment, Sliding, Pullout, Compound, Shear, and the two empirical rows then go to
// the end. The fourth case shows that nothing moves when the sorted list ends with an empirical
// row.
TEST(SortWallCriteria, EmpiricalLeadingRunMovesBehindTheRest) {
    struct TRow {
        const char* category;
        const char* description;
        ECriteriaType type;
    };
    struct TCase {
        const char* name;
        std::vector<TRow> rows;
        std::vector<std::string> expected; // by description
    };
    const TCase cases[] = {
        {"leading run moves",
         {{"Internal", "Pullout", ctAnalysis},
          {"", "Min embedment", ctEmpirical},
          {"External", "Sliding", ctAnalysis},
          {"", "Max spacing", ctEmpirical},
          {"local", "Shear", ctAnalysis},
          {"Stability", "Compound", ctAnalysis}},
         {"Sliding", "Pullout", "Compound", "Shear", "Max spacing", "Min embedment"}},
        // A factor row (empty category, not empirical) sorts inside the
        // empirical rows and ends the run: the empirical row after it stays.
        {"factor row ends the run",
         {{"", "Max spacing", ctEmpirical},
          {"", "Load factor", ctFactor},
          {"External", "Sliding", ctAnalysis},
          {"", "Embedment", ctEmpirical}},
         {"Load factor", "Max spacing", "Sliding", "Embedment"}},
        {"all empirical stays sorted",
         {{"", "Spacing", ctEmpirical}, {"", "Embedment", ctEmpirical}},
         {"Embedment", "Spacing"}},
        {"empirical last element: nothing moves",
         {{"Stability", "Height ratio", ctEmpirical},
          {"", "Embedment", ctEmpirical},
          {"External", "Sliding", ctAnalysis}},
         {"Embedment", "Sliding", "Height ratio"}},
        // Bytes compare unsigned, as SQLite's BINARY order does: UTF-8 after ASCII.
        {"bytes",
         {{"Äußere", "Outer", ctAnalysis}, {"local", "Shear", ctAnalysis}, {"External", "Sliding", ctAnalysis}},
         {"Sliding", "Shear", "Outer"}},
        {"empty list", {}, {}},
    };
    // Every criterion gets the same term "T". This leaves category, type and description as the
    // only differences between rows.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TWallCriteriaList list;
        for (const TRow& row : c.rows)
            list.push_back(WallCriterion(Criterion(row.category, "T", row.type, row.description)));
        SortWallCriteria(list);
        std::vector<std::string> got;
        for (const auto& wc : list) got.push_back(wc->Criteria()->Description());
        EXPECT_EQ(got, c.expected);
    }
}

// A wall criterion with no criterion sorts as an empty category and counts as not empirical.
TEST(SortWallCriteria, RowWithoutCriterionSortsAsEmptyAndIsNotEmpirical) {
    TWallCriteriaList list;
    list.push_back(WallCriterion(Criterion("External", "FSsl", ctAnalysis, "Sliding")));
    list.push_back(WallCriterion(Criterion("", "Hemb", ctEmpirical, "Embedment")));
    const auto orphan = WallCriterion(nullptr);
    list.push_back(orphan);
    SortWallCriteria(list);
    ASSERT_EQ(list.size(), 3u);
    // The orphan heads the list and, not being empirical, keeps the
    // empirical row where it sorted.
    EXPECT_EQ(list[0], orphan);
    EXPECT_EQ(list[1]->Criteria()->Term(), "Hemb");
    EXPECT_EQ(list[2]->Criteria()->Term(), "FSsl");
}

// With true, each criterion keeps only its lowest result, 1.2. With false, all three come back in
// ascending order.
TEST_F(ResultSortTest, LowestResultsOnePerCriterionOrAll) {
    const auto sliding = WallCriterion(Criterion("External", "FSsl"));
    for (double v : {1.8, 1.2, 1.5}) Add(sliding, v);

    SortLowestResults(Results, Out, true);
    EXPECT_EQ(Describe(Out), (std::vector<std::string>{"FSsl 1.2 L0C0"}));
    SortLowestResults(Results, Out, false);
    EXPECT_EQ(Describe(Out), (std::vector<std::string>{"FSsl 1.2 L0C0", "FSsl 1.5 L0C0", "FSsl 1.8 L0C0"}));
}

// Two wall criteria on one criterion, and two on embed, are grouped because they share the
// criterion identifier. Only each group's lowest result is kept: 1.4 and 0.3.
TEST_F(ResultSortTest, LowestResultsGroupByCriterionIdentifierAndPutEmpiricalLast) {
    const auto embed = Criterion("", "Hemb", ctEmpirical);
    const auto sliding = Criterion("External", "FSsl");
    const auto slidingRow = WallCriterion(sliding);
    const auto slidingTwin = WallCriterion(sliding); // a second row for the same criterion
    Add(WallCriterion(embed), 0.5);
    Add(slidingRow, 1.8);
    Add(slidingTwin, 1.4);
    Add(WallCriterion(Criterion("Internal", "FSpo")), 2.5);
    Add(WallCriterion(embed), 0.3);

    SortLowestResults(Results, Out, true);
    EXPECT_EQ(Describe(Out), (std::vector<std::string>{"FSsl 1.4 L0C0", "FSpo 2.5 L0C0", "Hemb 0.3 L0C0"}));
    // The owning list itself is left sorted.
    EXPECT_EQ(Results[0]->TestResult(), 0.3);
    EXPECT_EQ(Results[4]->TestResult(), 2.5);

    // Results without a wall criterion share one empty identifier and sort
    // first; not being empirical, they keep the empirical rows where they are.
    Add(nullptr, 7.0);
    Add(nullptr, 6.0);
    SortLowestResults(Results, Out, true);
    EXPECT_EQ(Describe(Out), (std::vector<std::string>{"- 6 L0C0", "Hemb 0.3 L0C0", "FSsl 1.4 L0C0", "FSpo 2.5 L0C0"}));

    // The planted nullptr must be gone: 7 is exactly the number of results added.
    Out.push_back(nullptr); // out is emptied first
    SortLowestResults(Results, Out, false);
    EXPECT_EQ(Out.size(), 7u);
}

// Results are ordered by criterion category, External before Internal, then by layer and course
// within a criterion. The empirical row comes last.
TEST_F(ResultSortTest, ByLayerSortsByCriterionThenLayerAndCourse) {
    const auto embed = WallCriterion(Criterion("", "Hemb", ctEmpirical));
    const auto pullout = WallCriterion(Criterion("Internal", "FSpo"));
    const auto sliding = WallCriterion(Criterion("External", "FSsl"));
    Add(pullout, 1.1, 2, 5);
    Add(embed, 0.4);
    Add(pullout, 1.9, 1, 7);
    Add(sliding, 1.6);
    Add(pullout, 1.3, 1, 3);

    SortResultsByLayer(Results, Out);
    EXPECT_EQ(Describe(Out), (std::vector<std::string>{"FSsl 1.6 L0C0", "FSpo 1.3 L1C3", "FSpo 1.9 L1C7",
                                                       "FSpo 1.1 L2C5", "Hemb 0.4 L0C0"}));
    // An empty owning list leaves Out empty.
    Results.Clear();
    SortResultsByLayer(Results, Out);
    EXPECT_TRUE(Out.empty());
}

} // namespace srw_comparers_test
} // namespace kelto::test
