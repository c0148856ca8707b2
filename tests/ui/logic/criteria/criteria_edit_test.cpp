// Which criteria each grid lists, and editing a used value.

#include <gtest/gtest.h>

#include "domain/support/srw_const.h"
#include "ui/logic/criteria/criteria_edit.h"

namespace kelto::ui {
namespace criteria_edit_test {

// Sets default 1.5 and used 2.0 on every criterion, so a test can tell a restored value (1.5) from
// one left untouched (2.0); two decimals drive the formatting checks.
std::shared_ptr<TCriteria> Make(ECriteriaType type, int analysis, const std::string& term, bool seismic = false) {
    auto c = std::make_shared<TCriteria>();
    c->SetCriteriaType(type);
    c->SetAnalysisType(analysis);
    c->SetTerm(term);
    c->SetSeismic(seismic);
    c->SetDecimals(2);
    c->SetDefaultValue(1.5);
    c->SetUsedValue(2.0);
    return c;
}

class CriteriaEdit : public ::testing::Test {
protected:
    void SetUp() override {
        // The push order fixes the indices the editing test picks: 0 and 1 are Hmax for analysis
        // types 0 and 1, 9 and 10 are Lmin for the same two types. RSTOP and RSBOTTOM appear in
        // mixed case to show they are left out whatever their case.
        for (auto c : {Make(ctEmpirical, 0, "Hmax"), Make(ctEmpirical, 1, "Hmax"), Make(ctEmpirical, 0, "rstop"),
                       Make(ctEmpirical, 0, "RSBOTTOM"), Make(ctAnalysis, 0, "FSot"), Make(ctAnalysis, 0, "FSGlobal"),
                       Make(ctAnalysis, 0, "FSotSeis", true), Make(ctFactor, 0, "gEV"), Make(ctFactor, 0, "gEQ", true),
                       Make(ctDesign, 0, "Lmin"), Make(ctDesign, 1, "Lmin")})
            Standard.Criterias().push_back(c);
    }
    // Reduces a grid's list to its terms so whole grids compare in one expectation.
    std::vector<std::string> Terms(const std::vector<TCriteria*>& list) {
        std::vector<std::string> terms;
        for (const TCriteria* c : list) terms.push_back(c->Term());
        return terms;
    }
    TStandard Standard;
};

using V = std::vector<std::string>;

// Analysis type 0 with both flags false lists only non-seismic rows; with both true the factors
// and load resistance grids hold only their seismic rows. Type 3 has no criteria, so its inputs
// grid is empty.
TEST_F(CriteriaEdit, GridsFilterByTypeAnalysisAndSeismicFlag) {
    TCriteriaRows rows = CriteriaRows(Standard, 0, false, false);
    EXPECT_EQ(Terms(rows.Grid[cgEmpirical]), V{"Hmax"}) << "RSTOP and RSBOTTOM in any case never appear";
    EXPECT_EQ(Terms(rows.Grid[cgFactors]), V{"FSot"}) << "FSGlobal never appears";
    EXPECT_EQ(Terms(rows.Grid[cgLoadResistance]), V{"gEV"});
    EXPECT_EQ(Terms(rows.Grid[cgInputs]), V{"Lmin"});
    rows = CriteriaRows(Standard, 0, true, true);
    EXPECT_EQ(Terms(rows.Grid[cgFactors]), V{"FSotSeis"});
    EXPECT_EQ(Terms(rows.Grid[cgLoadResistance]), V{"gEQ"});
    EXPECT_TRUE(CriteriaRows(Standard, 3, false, false).Grid[cgInputs].empty());
    // The caption and the load-resistance factors depend only on the standard's code.
    EXPECT_EQ(SecondTabName("NCMA3"), "Factors of Safety");
    EXPECT_EQ(SecondTabName("AASHTO"), "Capacity Demand Ratios");
    EXPECT_FALSE(UsesLRFactors("BS8006"));
    EXPECT_TRUE(UsesLRFactors("AS4678"));
}

TEST_F(CriteriaEdit, EditingSetsUsedValueAndEmpiricalTermsFollow) {
    TCriteria& hmax0 = *Standard.Criterias()[0];
    TCriteria& hmax1 = *Standard.Criterias()[1];
    TCriteria& lmin0 = *Standard.Criterias()[9];
    TCriteria& lmin1 = *Standard.Criterias()[10];
    // With the last argument true, the value typed on type 0's Hmax is copied to every Hmax, so
    // type 1's follows; Lmin, passed false, does not.
    EXPECT_TRUE(SetUsedFromText(Standard, hmax0, "3.25", true));
    EXPECT_EQ(hmax0.UsedValue(), 3.25);
    EXPECT_EQ(hmax1.UsedValue(), 3.25);
    // Empty text is accepted and stores 0.
    EXPECT_TRUE(SetUsedFromText(Standard, lmin0, "", false));
    EXPECT_EQ(lmin0.UsedValue(), 0.0);
    EXPECT_EQ(lmin1.UsedValue(), 2.0) << "only the empirical grid carries a value across";
    // Text that does not parse returns false and keeps the earlier 3.25.
    EXPECT_FALSE(SetUsedFromText(Standard, hmax0, "1.2.3", true));
    EXPECT_EQ(hmax0.UsedValue(), 3.25);

    // At two decimals 1500 shows grouped as "1,500.00" but edits ungrouped, and grouped input
    // parses back.
    hmax0.SetUsedValue(1500);
    EXPECT_EQ(ShownValue(hmax0, hmax0.UsedValue()), "1,500.00");
    EXPECT_EQ(EditValue(hmax0, hmax0.UsedValue()), "1500.00");
    EXPECT_TRUE(SetUsedFromText(Standard, hmax0, "1,250.5", true));
    EXPECT_EQ(hmax0.UsedValue(), 1250.5);

    // Restoring type 0 sets only its criteria back to 1.5; type 1's Lmin keeps 2.0.
    RestoreDefaults(Standard, 0);
    EXPECT_EQ(hmax0.UsedValue(), 1.5);
    EXPECT_EQ(lmin0.UsedValue(), 1.5);
    EXPECT_EQ(lmin1.UsedValue(), 2.0);
}

} // namespace criteria_edit_test
} // namespace kelto::ui
