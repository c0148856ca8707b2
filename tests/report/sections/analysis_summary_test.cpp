// The lowest value of every criterion over the whole wall, grouped by panel
// kind and pass, and the failures of every panel, on the recording document.

#include <utility>

#include "tests/report/sections/section_fixture.h"

namespace kelto::report::test {
namespace analysis_summary_test {

using Lines_t = std::vector<std::vector<std::string>>;

class AnalysisSummaryTest : public SectionTest {
protected:
    void AddLayers(int panel, int count) {
        for (int l = 0; l < count; ++l) {
            auto layer = std::make_unique<TLayer>(&Panel(panel));
            layer->SetCourse(2 * (l + 1));
            layer->SetElevation(0.4 * (l + 1));
            Panel(panel).Layers().push_back(std::move(layer));
        }
    }
};

// Panel 1 and 3 conventional, panel 2 reinforced; only panel 1 is asked
// for, yet the lowest sliding factor is panel 3's, reached through a copy
// of the wall criterion such as a reload of the criteria leaves.
TEST_F(AnalysisSummaryTest, LowestPerCriterionOverEveryPanelThenTheFailures) {
    Wall.SetIncludeSeismic(true);
    AddLayers(2, 2);
    auto sl = Criterion(atConventional, false, "External", "FSsl", 1.5, "Sliding");
    sl->SetOID("{6A1F0000-0000-4000-8000-000000000001}");
    auto slSeis = Criterion(atConventional, true, "External", "FSslseis", 1.5, "Sliding seismic");
    auto ot = Criterion(atConventional, false, "External", "FSot", 2.0, "Overturning"); // never tested
    auto to = Criterion(atReinforced, false, "Internal", "FSto", 2.0, "Tensile");
    auto ics = Criterion(atReinforced, false, "Internal", "FSicsA", 1.3, "Compound");
    auto common = Criterion(atCommon, false, "Design", "FScom", 1.0, "Common");
    (void)ot;

    auto slCopy = std::make_shared<TWallCriteria>(&Wall, sl->Criteria(), 1.5);
    slCopy->SetOID(sl->OID());
    Result(1, sl, 1.8, 0, 0);
    Result(3, slCopy, 1.6, 0, 2);
    Result(1, slSeis, 1.496, 0, 3, true); // fails: 1.491 shown
    Result(1, common, 0.213);             // fails, but is never a lowest row
    Result(2, to, 2.5, 1, 2);
    Result(2, to, 2.2, 2, 4);
    Result(2, ics, 1.213, 1, 2); // fails: 1.208 shown, only among failures

    Doc& doc = Run({rsSafetyFactorSummary}, {1});
    const auto lines = Lines(doc);
    int at = FindLine(lines, {"Analysis Summary"});
    ASSERT_GE(at, 0);
    at = FindLine(lines, {"Lowest Values - Conventional"}, at);
    ASSERT_GE(at, 0);
    at = FindLine(lines, {"Static Analysis"}, at);
    ASSERT_GE(at, 0);
    at = FindLine(lines, {"FSsl", "Sliding", "3", "2", "1.50", "1.60", "Pass"}, at);
    ASSERT_GE(at, 0);
    EXPECT_EQ(FindLine(lines, {"FSot", "Overturning"}), -1);
    at = FindLine(lines, {"Seismic Analysis"}, at);
    ASSERT_GE(at, 0);
    at = FindLine(lines, {"FSslseis", "Sliding seismic", "1", "3", "1.50", "1.49", "Fail"}, at);
    ASSERT_GE(at, 0);
    at = FindLine(lines, {"Lowest Values - Reinforced"}, at);
    ASSERT_GE(at, 0);
    at = FindLine(lines, {"Static Analysis"}, at);
    ASSERT_GE(at, 0);
    at = FindLine(lines, {"FSto", "Tensile", "2", "2", "2.00", "2.20", "Pass"}, at);
    ASSERT_GE(at, 0);
    // Nothing reinforced was tested under seismic.
    at = FindLine(lines, {"Seismic Analysis"}, at);
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(at + 1)], std::vector<std::string>{"None"});
    at = FindLine(lines, {"Below Standard Values"}, at);
    ASSERT_GE(at, 0);
    const int failTitles = at + 1;
    at = FindLine(lines, {"FScom", "Common", "1", "1.00", "0.21"}, at);
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(at + 1)],
              (std::vector<std::string>{"FSicsA", "Compound", "2", "1", "1.30", "1.21"}));
    ++at;
    EXPECT_EQ(lines[static_cast<std::size_t>(at + 1)],
              (std::vector<std::string>{"FSslseis", "Sliding seismic", "1", "3", "1.50", "1.49"}));
    EXPECT_EQ(static_cast<int>(lines.size()), at + 2);
    // The position column keeps the reinforced title; no status column.
    std::vector<std::string> titles;
    for (int i = failTitles; i < at; ++i) titles.insert(titles.end(), lines[i].begin(), lines[i].end());
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Layer/"), titles.end());
    EXPECT_EQ(std::find(titles.begin(), titles.end(), "Status"), titles.end());
    for (int i = 0; i < failTitles; ++i) EXPECT_NE(lines[static_cast<std::size_t>(i)].front(), "FScom");
    EXPECT_EQ(FindLine(lines, {"Lowest Values - Quarrimesh"}), -1);

    ASSERT_GE(doc.outlines.size(), 4u);
    EXPECT_EQ(doc.outlines[0].title, "Analysis Summary");
    EXPECT_EQ(doc.outlines[0].parent, -1);
    EXPECT_EQ(doc.outlines[1].title, "Lowest Values - Conventional");
    EXPECT_EQ(doc.outlines[1].parent, 0);
    EXPECT_EQ(doc.outlines[2].title, "Lowest Values - Reinforced");
    EXPECT_EQ(doc.outlines[3].title, "Below Standard Values");
    EXPECT_EQ(doc.outlines[3].parent, 0);
}

TEST_F(AnalysisSummaryTest, WallWithoutSeismicAndWithoutFailuresReadsNone) {
    Panel(2).SetUseConcreteRein(true);
    auto mesh = Criterion(atQuarrimesh, false, "External", "FSbr", 2.0, "Bearing");
    auto meshSeis = Criterion(atQuarrimesh, true, "External", "FSbrseis", 1.5, "Bearing seismic");
    Result(2, mesh, 2.345, 0, 0);
    Result(2, meshSeis, 0.523, 0, 0, true); // a seismic pass is not written
    Wall.SetIncludeSeismic(false);
    // Its failure is still listed below: failures do not depend on the pass.
    Doc& doc = Run({rsSafetyFactorSummary});
    const auto lines = Lines(doc);
    EXPECT_EQ(FindLine(lines, {"Seismic Analysis"}), -1);
    int at = FindLine(lines, {"Lowest Values - Conventional"});
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(at + 2)], std::vector<std::string>{"None"});
    at = FindLine(lines, {"Lowest Values - Quarrimesh"}, at);
    ASSERT_GE(at, 0);
    EXPECT_GE(FindLine(lines, {"FSbr", "Bearing", "2", "2.00", "2.35", "Pass"}, at), 0);
    EXPECT_GE(FindLine(lines, {"FSbrseis", "Bearing seismic", "2", "1.50", "0.52"}, at), 0);
}

TEST_F(AnalysisSummaryTest, NoFailureReadsNoneAndTheSectionFollowsOnlyItsOption) {
    auto sl = Criterion(atConventional, false, "External", "FSsl", 1.5, "Sliding");
    Result(1, sl, 1.7);
    Doc& doc = Run({rsSafetyFactorSummary});
    const auto lines = Lines(doc);
    const int below = FindLine(lines, {"Below Standard Values"});
    ASSERT_GE(below, 0);
    EXPECT_EQ(lines.back(), std::vector<std::string>{"None"});
    EXPECT_EQ(static_cast<int>(lines.size()), below + 2);
    // The summary begins on the first page after the title page, not on a
    // blank one.
    EXPECT_EQ(doc.Find("Analysis Summary")->page, 2);

    Doc& without = Run({rsProjectInfo});
    EXPECT_EQ(without.Find("Analysis Summary"), nullptr);
}

// Guards a wall whose only failures are compound stability circles reading
// "None" below its standard values: each course with a failing circle gives
// one row, its lowest, among the failing checks, lowest first.
TEST_F(AnalysisSummaryTest, FailingCirclesAreListedOncePerCourse) {
    auto sl = Criterion(atReinforced, false, "External", "FSsl", 1.5, "Sliding");
    auto ics = Criterion(atReinforced, false, "Stability", "FSics", 1.3, "Compound stability");
    auto to = Criterion(atReinforced, false, "Internal", "FSto", 1.5, "Tensile");
    Result(2, sl, 1.7);
    Result(2, to, 1.254, 1, 2); // fails between the two circles
    TWallPanel& p = Panel(2);
    for (const auto& [fs, course] : {std::pair{1.25, 3}, std::pair{1.2345, 3}, std::pair{1.28, 4}, std::pair{1.4, 5}}) {
        auto s = std::make_unique<TStabilityResult>(&p, ics, false);
        s->SetTestResult(fs);
        s->SetExitPoint(course);
        p.StabilityResults().push_back(std::move(s));
    }
    Doc& doc = Run({rsSafetyFactorSummary});
    const auto lines = Lines(doc);
    const int below = FindLine(lines, {"Below Standard Values"});
    ASSERT_GE(below, 0);
    const Lines_t want = {{"FSics", "Compound stability", "2", "3", "1.30", "1.23"},
                          {"FSto", "Tensile", "2", "1", "1.50", "1.25"},
                          {"FSics", "Compound stability", "2", "4", "1.30", "1.28"}};
    EXPECT_EQ(Lines_t(lines.end() - 3, lines.end()), want);
    // Circles are never among the lowest values.
    for (int i = 0; i < below; ++i) EXPECT_NE(lines[static_cast<std::size_t>(i)].front(), "FSics");
}

// Guards the stored descriptions' old spellings reaching the page: the row
// keeps "Stabilty" (rows are matched by it), the report spells it right.
TEST_F(AnalysisSummaryTest, StoredMisspellingsPrintSpelledRight) {
    auto ics = Criterion(atReinforced, false, "Stability", "FSics", 1.3, "Internal Compound Stabilty");
    auto circle = std::make_unique<TStabilityResult>(&Panel(2), ics, false);
    circle->SetTestResult(1.2);
    circle->SetExitPoint(3);
    Panel(2).StabilityResults().push_back(std::move(circle));
    const auto lines = Lines(Run({rsSafetyFactorSummary}));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(),
              (std::vector<std::string>{"FSics", "Internal Compound Stability", "2", "3", "1.30", "1.20"}));
    EXPECT_EQ(ics->Criteria()->Description(), "Internal Compound Stabilty");
}

TEST_F(AnalysisSummaryTest, WallWithoutPanelsHasOnlyTheFailurePartReadingNone) {
    Wall.WallPanels().clear();
    Doc& doc = Run({rsSafetyFactorSummary}, {});
    const auto lines = Lines(doc);
    const int heading = FindLine(lines, {"Analysis Summary"});
    ASSERT_GE(heading, 0);
    ASSERT_EQ(static_cast<int>(lines.size()), heading + 3);
    EXPECT_EQ(lines[static_cast<std::size_t>(heading + 1)], std::vector<std::string>{"Below Standard Values"});
    EXPECT_EQ(lines.back(), std::vector<std::string>{"None"});
}

} // namespace analysis_summary_test
} // namespace kelto::report::test
