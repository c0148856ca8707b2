// The detailed results of one panel: the checks of each view, the
// calculation lines behind a check, the ICS rows and the values of a
// critical circle.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "analysis/ncma/ncma_glossary.h"
#include "domain/catalogue/criteria.h"
#include "domain/project/analysis_result.h"
#include "domain/project/calc_detail.h"
#include "domain/project/wall_criteria.h"
#include "engines/stability/ics.h"
#include "tests/ui/logic/design/design_analysis_fixture.h"
#include "ui/logic/design/detailed_results_model.h"

namespace kelto::test {
namespace detailed_results_model_test {

class DetailedResultsModelTest : public DesignAnalysisFixture {
protected:
    void SetUp() override {
        DesignAnalysisFixture::SetUp();
        NumberFormat.DecimalSeparator = ",";
        NumberFormat.ThousandSeparator = ".";
    }
    void TearDown() override {
        NumberFormat = {};
        DesignAnalysisFixture::TearDown();
    }

    std::shared_ptr<TWallCriteria> Factor(const char* cat, const char* term, EAnalysisType type = atReinforced) {
        return TAnalysisEngine::FindFactor(*Wall, type, cat, term);
    }
    TAnalysisResult& Add(const char* cat, const char* term, double value, int layer, bool seismic,
                         EAnalysisType type = atReinforced) {
        auto r = std::make_unique<TAnalysisResult>(&Panel(0), Factor(cat, term, type), seismic);
        r->SetTestResult(value);
        r->SetLayerNumber(layer);
        TAnalysisResult& ref = *r;
        Panel(0).AnalysisResults().Add(std::move(r));
        return ref;
    }
    void Detail(int eq, int layer, bool seismic, double value, const std::string& criteriaTerm = "") {
        auto d = std::make_unique<TCalcDetail>(&Panel(0));
        d->SetEqNumber(eq);
        d->SetLayerNumber(layer);
        d->SetSeismic(seismic);
        d->SetValue(value);
        if (!criteriaTerm.empty()) d->SetCriteria(Factor("Internal", criteriaTerm.c_str())->Criteria());
        Panel(0).CalcDetails().Add(std::move(d));
    }
    TStabilityResult& AddICS(double fs) {
        auto s = std::make_unique<TStabilityResult>(&Panel(0), Factor("Stability", "FSics"), false);
        s->SetTestResult(fs);
        TStabilityResult& ref = *s;
        Panel(0).StabilityResults().Add(std::move(s));
        return ref;
    }

    TNCMAGlossary Glossary;
};

std::vector<std::string> Captions(const std::vector<ui::TResultRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back((r.Heading ? "# " : "") + r.Caption);
    return out;
}

TEST_F(DetailedResultsModelTest, EachViewListsItsChecksWithoutTheStabilityOnes) {
    Add("Internal", "FSpo", 2.0, 1, false);
    Add("Internal", "FSposeismic", 1.2, 1, true);
    Add("Stability", "FSics", 1.5, 0, false);
    Add("", "L", 2.5, 0, false);
    ui::TDetailedResultsModel m(Panel(0), *Manager->ICS(), &Glossary);
    EXPECT_EQ(Captions(m.ResultRows()),
              (std::vector<std::string>{"# Internal", "Pullout", "# ", "Min. Reinforcement Length"}));
    m.SetSeismic(true);
    // The seismic view adds the empirical checks to the seismic ones.
    EXPECT_EQ(Captions(m.ResultRows()),
              (std::vector<std::string>{"# Internal", "Pullout", "# ", "Min. Reinforcement Length"}));
    EXPECT_EQ(m.ResultRows()[1].Value, "1,20 ");
}

TEST_F(DetailedResultsModelTest, CalculationLinesFollowTheChecksLayerViewGroupAndCriterion) {
    TAnalysisResult& po = Add("Internal", "FSpo", 2.0, 1, false);
    TAnalysisResult& empirical = Add("", "L", 2.5, 0, false);
    Detail(94, 1, false, 2.2);          // La(n): pullout group, layer 1
    Detail(94, 2, false, 9.0);          // another layer
    Detail(94, 1, true, 9.0);           // seismic
    Detail(96, 1, false, 9.0, "FSto");  // another criterion's line
    Detail(96, 1, false, 1.75, "FSpo"); // this criterion's line
    Detail(2, 0, false, 30.0);          // αe: general
    Detail(2, 0, true, 99.0);           // general, seismic
    ui::TDetailedResultsModel m(Panel(0), *Manager->ICS(), &Glossary);

    const auto rows = m.CalcRows(&po);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(rows[0].Heading);
    EXPECT_EQ(rows[0].Description, "Pullout");
    EXPECT_EQ(rows[1].Term, "La(n)");
    EXPECT_EQ(rows[1].Layer, "1");
    EXPECT_EQ(rows[1].Course, " ");
    EXPECT_EQ(rows[1].Value, "2,20 " + MeasureUnitLabel(mcmeter, false));
    EXPECT_EQ(rows[2].Term, "FSpo(n)");
    EXPECT_EQ(rows[2].Description, "Pullout FoS");
    EXPECT_EQ(rows[2].EqRef, "7-66");
    EXPECT_EQ(rows[2].Value, "1,75 ");
    EXPECT_TRUE(rows[3].Heading);
    EXPECT_EQ(rows[3].Description, "General");
    EXPECT_EQ(rows[4].Term, "αe");
    EXPECT_EQ(rows[4].Value, "30,00 " + MeasureUnitLabel(mcdeg, false));
    // The page hides the Description column of a list whose lines all lack
    // one; a heading's caption does not count as a description.
    EXPECT_TRUE(ui::AnyDescription(rows));
    ui::TCalcRow bare;
    bare.Term = "La(n)";
    EXPECT_FALSE(ui::AnyDescription({rows[0], bare}));

    // A check of no equation group and no check at all: the general lines.
    for (const TAnalysisResult* r : {&empirical, static_cast<TAnalysisResult*>(nullptr)}) {
        const auto general = m.CalcRows(r);
        ASSERT_EQ(general.size(), 2u);
        EXPECT_EQ(general[0].Description, "General");
        EXPECT_EQ(general[1].Value, "30,00 " + MeasureUnitLabel(mcdeg, false));
    }
    m.SetSeismic(true);
    EXPECT_EQ(m.CalcRows(nullptr)[1].Value, "99,00 " + MeasureUnitLabel(mcdeg, false));
}

// Guards a check without a value listed as "NaN" with no word: its row
// reads "no value" and carries the reason, and its lines begin with the
// reason as a note read whole (counted as a description, so the column
// that shows it stays), before the lines it has.
TEST_F(DetailedResultsModelTest, ACheckWithoutAValueSaysWhyBeforeItsLines) {
    TAnalysisResult& po = Add("Internal", "FSpo", 0.0, 1, false);
    po.SetNoValueReason("the slope is too steep");
    Detail(94, 1, false, 2.2);
    ui::TDetailedResultsModel m(Panel(0), *Manager->ICS(), &Glossary);
    const auto results = m.ResultRows();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].Value, "no value ");
    EXPECT_EQ(results[1].Reason, "the slope is too steep");
    const auto rows = m.CalcRows(&po);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_TRUE(rows[0].Note);
    EXPECT_EQ(rows[0].Description, "no value: the slope is too steep");
    EXPECT_EQ(rows[1].Description, "Pullout");
    EXPECT_EQ(rows[2].Term, "La(n)");
    ui::TCalcRow bare;
    bare.Term = "La(n)";
    EXPECT_TRUE(ui::AnyDescription({rows[0], bare}));
}

// Guards the detailed results' stability list keeping a lowering of its
// own: a failing factor reads the same there as in the quick list and the
// report, rounded toward failing.
TEST_F(DetailedResultsModelTest, IcsFactorsReadAsInTheQuickList) {
    Factor("Stability", "FSics")->SetTestValue(1.5);
    AddICS(1.3999);
    ui::TDetailedResultsModel m(Panel(0), *Manager->ICS(), &Glossary);
    EXPECT_EQ(m.ICSRows()[0].FS, "1,39");
    Factor("Stability", "FSics")->SetTestValue(1.3);
    EXPECT_EQ(m.ICSRows()[0].FS, "1,40");

    // A failing 1.2275 is 1.22 in both lists; a failing 0 is 0,00, not -0,01.
    Factor("Stability", "FSics")->SetTestValue(1.5);
    for (const auto& [fs, shown] : {std::pair{1.2275, "1,22"}, std::pair{0.0, "0,00"}}) {
        Panel(0).StabilityResults().Clear();
        AddICS(fs);
        EXPECT_EQ(ui::QuickICSRows(Panel(0), false)[0].FS, shown);
        EXPECT_EQ(m.ICSRows()[0].FS, shown);
    }
    // No seismic rows on a wall without seismic loading.
    m.SetSeismic(true);
    EXPECT_TRUE(m.ICSRows().empty());
}

TEST_F(DetailedResultsModelTest, TheCircleValuesAreTheSearchsOwnAtTheTargetOfTheView) {
    Wall->SetIncludeICS(true);
    Wall->Save();
    ui::TAnalysisController c = Controller();
    c.AnalyzePanels(false, {0});
    ASSERT_FALSE(Panel(0).StabilityResults().empty());
    // The search leaves its own target on the panel; without one, 1.4.
    Panel(0).SetFSTarget(0.0);
    TICS& ics = *Manager->ICS();
    ui::TDetailedResultsModel m(Panel(0), ics, &Glossary);
    const auto rows = m.ICSRows();
    ASSERT_FALSE(rows.empty());
    const TStabilityResult& s = *rows[0].Result;
    const int rp = s.RadiusPoint(), ep = s.EntryPoint(), crs = s.ExitPoint();
    ASSERT_GT(rp * ep * crs, 0);

    const auto detail = m.ICSDetailRows(s);
    EXPECT_EQ(ics.FSTarget, 1.4);
    EXPECT_FALSE(ics.Seismic());
    auto l = [](double v) { return FormatMeasure(mcmeter, 2, true, v); };
    auto f = [](double v) { return FormatMeasure(mcper, 2, true, v); };
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"X0", l(ics.X0(crs))},
        {"Y0", l(ics.Y0(crs))},
        {"XEntry", l(ics.Xentry(ep))},
        {"YEntry", l(ics.Yentry(ep))},
        {"XCircle", l(ics.XCircle(rp, ep, crs))},
        {"YCircle", l(ics.YCircle(rp, ep, crs))},
        {"Radius Circle", l(ics.RadiusCircle(rp, ep, crs))},
        {"Sum FS", f(ics.SumFS(rp, ep, crs))},
        {"Sum FR", f(ics.SumFR(rp, ep, crs))},
        {"Sum FGrid", f(ics.SumFGrid(rp, ep, crs))},
        {"Facing Forces", f(ics.FacingForces(rp, ep, crs))},
        {"Sum FDyn", f(ics.SumDynFS(rp, ep, crs))},
    };
    ASSERT_EQ(detail.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(detail[i].Caption, expected[i].first);
        EXPECT_EQ(detail[i].Value, expected[i].second) << expected[i].first;
    }
    // The panel's own target when it has one.
    Panel(0).SetFSTarget(1.25);
    m.ICSDetailRows(s);
    EXPECT_EQ(ics.FSTarget, 1.25);

    // A course whose circles all stayed at the ceiling names no circle.
    TStabilityResult& none = AddICS(999.0);
    EXPECT_TRUE(m.ICSDetailRows(none).empty());
}

} // namespace detailed_results_model_test
} // namespace kelto::test
