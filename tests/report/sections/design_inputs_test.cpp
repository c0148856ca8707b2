// Design inputs on the recording document for a stored wall: the block
// order, the minimums table's three groups, which factors are listed, the
// reinforcement pairs per standard with the engine's LTDS, the soil table
// with and without drainage and under AS 4678, and the glossary.

#include <gtest/gtest.h>

#include <QLocale>

#include "domain/catalogue/soil.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "report/sections/design_inputs.h"
#include "tests/domain/project/project_fixture.h"
#include "tests/report/sections/inputs_fixture.h"

namespace kelto::report::test {
namespace design_inputs_test {

using Cells = std::vector<std::string>;

// Each test starts from a wall named "North" in a freshly opened project, with a facing unit, all
// five soils and an emptied criteria list, so that only the criteria a test adds itself reach the
// minimums and factors tables.
class DesignInputsTest : public kelto::test::TProjectFixture {
protected:
    void SetUp() override {
        // Fixing the default QLocale to US English keeps any formatting done through it using a
        // point as decimal separator, so expected cells such as "20.50" and "835.42" match on any
        // host.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Reset here and again in TearDown, so that a test which turns on imperial units does not
        // leave the next one in imperial.
        ImperialUnits = false;
        TProjectFixture::SetUp();
        // The "Design Standard" row prints this description verbatim, as
        // MinimumsGroupsFillFromTheTopOnTheirOwn asserts.
        Std->SetDescription("Masonry walls, third edition");
        OpenProject(Std);
        // The name matters: the AS 4678 class error must carry "North" in its message.
        Wall = Project->ActiveRevision()->AddWall("North");
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetName("Stone 8");
        unit->SetSupplier("Maker");
        unit->SetHeight(0.2);
        unit->SetWidth(0.4);
        unit->SetDepth(0.3);
        unit->SetMass(48.0); // 48 / (0.4 x 0.2 x 0.3) x 9.8 / 1000 = 19.6 kN/m³
        unit->SetBatter(45); // setback = height
        unit->SetCopingHeight(0.1);
        unit->SetShearCapacity(5.0);
        unit->SetShearAngle(30);
        Wall->SetWallSRWUnit(std::move(unit));
        // Arguments after the code are friction angle, unit weight, friction factor, cohesion and
        // AS 4678 class. The table does not print every stored value: infill and retained show n/a
        // for friction factor and cohesion, and the base shows n/a for cohesion, even though SILT
        // stores 0.5 and 2. The classes 0, 1, 3, 0 select which phitanphi factor each row uses
        // under AS 4678.
        Soil(*Wall->ReinforcedWallSoil(), "GRAVEL", 32, 20.5, 0.67, 0, 0);
        Soil(*Wall->RetainedWallSoil(), "SILT", 28, 18.5, 0.5, 2, 1);
        Soil(*Wall->FoundationWallSoil(), "CLAY", 26, 19.0, 0.45, 5, 3);
        Soil(*Wall->BaseWallSoil(), "CRUSHED", 36, 22.0, 0.8, 0, 0);
        // Drainage is stored on every wall but only printed once SetIncludeDrainage(true) is set.
        Soil(*Wall->DrainageWallSoil(), "STONE", 38, 17.5, 0.7, 0, 2);
        // Emptied so that the standard's own criteria, if the opened project gave the wall any,
        // cannot add rows to the tables under test.
        Wall->WallCriterias().clear();
        // Kept on the fixture because each Run hands it to a new report and EngineOf reads back
        // from it what the engines were asked.
        Manager = SectionEngines();
    }
    void TearDown() override {
        ImperialUnits = false;
        TProjectFixture::TearDown();
    }
    // Fills one of the wall's soils in place; cls is the AS 4678 soil class, and only classes 0 to
    // 3 have a factor (class 4 is refused).
    static void Soil(TWallSoil& s, const char* code, int phi, double gamma, double mu, double c, int cls) {
        s.SetCode(code);
        s.SetFrictionAngle(phi);
        s.SetUnitWeight(gamma);
        s.SetFrictionFactor(mu);
        s.SetCohesion(c);
        s.SetAusClass(cls);
    }
    // A wall criterion of a new standard criterion.
    void Criterion(ECriteriaType type, EAnalysisType at, bool seismic, const char* cat, const char* term,
                   const char* desc, double value) {
        // Every criterion gets the ">=" comparison and mcnop unit. The wall criterion repeats the
        // same value, so the printed figure is the same whichever of the two the report reads.
        // Calls append in order, which is the order the groups' columns fill in.
        auto cri = std::make_shared<TCriteria>(Std, type, at, seismic, cat, term, desc, value, ">=", mcnop);
        Wall->WallCriterias().push_back(std::make_shared<TWallCriteria>(Wall, cri, value));
    }
    // A new TPDFReport replaces the previous one on every call, together with the document it
    // owns, so a Doc& from an earlier Run must not be read after the next Run. The fixed date
    // keeps the output independent of the day the test runs.
    Doc& Run(TReportOptions options) {
        Report = std::make_unique<TPDFReport>(
            Manager.get(), [] { return std::make_unique<Doc>(); }, [] { return QDate(2024, 3, 5); });
        // The options must be set before Execute, which renders only the sections listed in them.
        Report->SetReportOptions(options);
        Report->Execute(*Wall, TempHome.Root() + "/r.pdf", {});
        // The cast holds because the factory passed above only ever creates a Doc.
        return static_cast<Doc&>(Report->Pdf());
    }
    const Doc& Recorded() const { return static_cast<const Doc&>(Report->Pdf()); }
    // The label only picks the row; it need not be the first cell, as Row("25.00") in the station
    // tests shows.
    Cells Row(const std::string& label) const { return PrintedRow(Recorded(), label); }
    // The cast gives access to the recording engine's LTDSFlags, the arguments of each LTDS
    // request.
    TSectionEngine& EngineOf(const char* code) { return static_cast<TSectionEngine&>(*Manager->Engine(code)); }

    TWall* Wall = nullptr;
    std::unique_ptr<TAnalysisEngineManager> Manager;
    std::unique_ptr<TPDFReport> Report;
};

// With soils as the only option, the design inputs still open on a fresh page (page 2, y 0) but
// drop the standard, facing-unit and reinforcement blocks.
TEST_F(DesignInputsTest, SoilsOnlyGiveHeadingSoilTableAndGlossaryOnANewPage) {
    for (const char* code : {"LOAM", "PEAT"}) {
        auto soil = std::make_unique<TSoil>();
        soil->SetCode(code);
        soil->SetDescription(std::string(code) + " from the catalogue");
        // Catalogue soils, not the wall's own, feed the glossary; LOAM and PEAT are in no wall
        // soil yet still appear there.
        Scope.Data.Soils().Add(std::move(soil));
    }
    Doc& doc = Run({rsSoilInfo});
    const auto* title = doc.Find("Project Design Inputs");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->page, 2);
    EXPECT_DOUBLE_EQ(title->y, 0);
    EXPECT_EQ(doc.Find("Design Standard"), nullptr);
    EXPECT_EQ(doc.Find("Selected Facing Unit"), nullptr);
    EXPECT_EQ(doc.Find("Reinforcements"), nullptr);
    EXPECT_EQ(Row("Infill (i)"), (Cells{"Infill (i)", "GRAVEL", "32°", "20.50", "n/a", "n/a"}));
    EXPECT_EQ(Row("Retained (r)"), (Cells{"Retained (r)", "SILT", "28°", "18.50", "n/a", "n/a"}));
    EXPECT_EQ(Row("Foundation (f)"), (Cells{"Foundation (f)", "CLAY", "26°", "19.00", "0.45", "5.00"}));
    EXPECT_EQ(Row("Base (b)"), (Cells{"Base (b)", "CRUSHED", "36°", "22.00", "0.80", "n/a"}));
    EXPECT_EQ(doc.Find("Drainage (d)"), nullptr);
    // The glossary lists the whole catalogue.
    EXPECT_EQ(Row("LOAM:"), (Cells{"LOAM:", "LOAM from the catalogue"}));
    EXPECT_EQ(Row("PEAT:"), (Cells{"PEAT:", "PEAT from the catalogue"}));
    // The entries sit below their heading, not beside it.
    EXPECT_GT(doc.Find("LOAM:")->y, doc.Find("Soil Glossary")->y);
    std::vector<std::string> outline;
    for (const auto& o : doc.outlines) outline.push_back(o.title);
    // Only two outline entries: the glossary gets none of its own.
    EXPECT_EQ(outline, (Cells{"Project Design Inputs", "Selected Soil Types"}));

    // Same wall, drainage switched on: the fifth soil row appears with its friction factor 0.70
    // but n/a for cohesion.
    Wall->SetIncludeDrainage(true);
    Run({rsSoilInfo});
    EXPECT_EQ(Row("Drainage (d)"), (Cells{"Drainage (d)", "STONE", "38°", "17.50", "0.70", "n/a"}));
}

// AS 4678 adds two columns, the reduction factor and the factored angle, with the factor chosen by
// the soil's class: phitanphi(class + 1).
TEST_F(DesignInputsTest, AS4678SoilTableAddsReductionFactorAndFactoredAngle) {
    Std->SetCode("AS4678");
    const double phitan[4] = {0.75, 0.85, 0.9, 1.0};
    for (int i = 0; i < 4; ++i)
        Criterion(ctFactor, atCommon, false, "", ("phitanphi" + std::to_string(i + 1)).c_str(), "", phitan[i]);
    Run({rsSoilInfo});
    // ArcTan(Tan(phi) x factor): 32° x 0.75 -> 25.1102°, 28° x 0.85 -> 24.3207°, 36° x 0.75 -> 28.5863°.
    EXPECT_EQ(Row("Infill (i)"), (Cells{"Infill (i)", "GRAVEL", "32°", "20.50", "n/a", "n/a", "0.75", "25.11"}));
    EXPECT_EQ(Row("Retained (r)"), (Cells{"Retained (r)", "SILT", "28°", "18.50", "n/a", "n/a", "0.85", "24.32"}));
    // Class 3 takes phitanphi4 = 1.0, so the angle stays 26°: arctan(tan 26° x 1) = 26.
    EXPECT_EQ(Row("Foundation (f)"),
              (Cells{"Foundation (f)", "CLAY", "26°", "19.00", "0.45", "5.00", "1.00", "26.00"}));
    EXPECT_EQ(Row("Base (b)"), (Cells{"Base (b)", "CRUSHED", "36°", "22.00", "0.80", "n/a", "0.75", "28.59"}));
    // FactoredAngle takes the class first and the angle second: class 0 gives factor 0.75, so tan
    // 32° = 0.62487 x 0.75 = 0.46865, and its arctan is 25.1102°.
    EXPECT_NEAR(Report->FactoredAngle(0, 32), 25.11023188762961, 1e-6 * 25.11);
    EXPECT_NEAR(Report->FactoredAngle(3, 26), 26.0, 1e-9);
}

// Guards BS 8006 inputs the checks use but the report never echoed: the
// infill's c' (sliding and tension), the undrained cohesion cu of infill
// and foundation with the short-term switch, and the product the wall
// slides on at its base.
TEST_F(DesignInputsTest, Bs8006EchoesCohesionsTheShortTermSwitchAndTheBaseGrid) {
    Std->SetCode("BS8006");
    Wall->ReinforcedWallSoil()->SetCohesion(1.5);
    // The second cohesion here is the undrained cu, printed in its own last column, while
    // SetCohesion's 1.5 fills the c' column that earlier standards print as n/a for the infill.
    Wall->ReinforcedWallSoil()->SetBSCohesion(40);
    Wall->FoundationWallSoil()->SetBSCohesion(60);
    Wall->RetainedWallSoil()->SetBSCohesion(99); // no check reads it
    Wall->SetBSShortterm(true);
    // Three grids with the base mark set on G1 and G2; only one of them may carry the "(base
    // grid)" suffix.
    for (const char* code : {"G1", "G2", "G3"}) {
        TWallReinforcement* wr = Wall->AddReinforcement();
        wr->SetCode(code);
        wr->SetName("Grid");
        wr->SetbsUseAtBase(std::string(code) != "G3"); // the last marked, G2, is the one used
    }
    Doc& doc = Run({rsSoilInfo, rsGridInfo});
    EXPECT_EQ(Row("Infill (i)"), (Cells{"Infill (i)", "GRAVEL", "32°", "20.50", "n/a", "1.50", "40.00"}));
    // Retained cu is 99 yet prints n/a, so the column is driven by which soil it is, not by the
    // stored value.
    EXPECT_EQ(Row("Retained (r)"), (Cells{"Retained (r)", "SILT", "28°", "18.50", "n/a", "n/a", "n/a"}));
    EXPECT_EQ(Row("Foundation (f)"), (Cells{"Foundation (f)", "CLAY", "26°", "19.00", "0.45", "5.00", "60.00"}));
    EXPECT_NE(doc.Find("Short-term (undrained) checks: included"), nullptr);
    EXPECT_NE(doc.Find("G2 - Grid (base grid)"), nullptr);
    // G1 and G3 are found with no suffix, so the exact texts prove the mark was dropped from G1.
    EXPECT_NE(doc.Find("G1 - Grid"), nullptr);
    EXPECT_NE(doc.Find("G3 - Grid"), nullptr);

    // In imperial units: 40 kN/m² x 20.885547 = 835.42 lb/ft².
    ImperialUnits = true;
    Wall->SetBSShortterm(false);
    Doc& imperial = Run({rsSoilInfo});
    // Only the cu column is checked; the row's other cells follow the unit conversions shown
    // elsewhere.
    EXPECT_EQ(Row("Infill (i)").back(), "835.42");
    EXPECT_NE(imperial.Find("Short-term (undrained) checks: not included"), nullptr);
}

// AS 4678 factors exist only for classes 0 to 3; class 4 on the foundation must stop the report
// with an error naming both the value and the wall.
TEST_F(DesignInputsTest, AS4678SoilClassOutOfRangeIsRefusedWithItsValueAndWall) {
    Std->SetCode("AS4678");
    Wall->FoundationWallSoil()->SetAusClass(4);
    try {
        Run({rsSoilInfo});
        // Reached only if Run returned normally; any other exception type fails the test through
        // gtest itself.
        FAIL() << "no error";
    } catch (const TKeltoException& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("class 4"), std::string::npos) << msg;
        EXPECT_NE(msg.find("North"), std::string::npos) << msg;
    }
}

// The External, Internal and Local groups print side by side, and each column fills from the top
// on its own: row 1 holds E1, I1 and L1, row 3 only E3 and I3, and row 5 only E5. Values are 1 +
// i/10 and 2 + i/10, so E1 prints 1.10 and I3 2.30.
TEST_F(DesignInputsTest, MinimumsGroupsFillFromTheTopOnTheirOwn) {
    for (int i = 1; i <= 5; ++i)
        Criterion(ctAnalysis, atConventional, false, "External", ("E" + std::to_string(i)).c_str(),
                  ("ext " + std::to_string(i)).c_str(), 1 + i / 10.0);
    for (int i = 1; i <= 3; ++i)
        Criterion(ctAnalysis, atConventional, false, "Internal", ("I" + std::to_string(i)).c_str(),
                  ("int " + std::to_string(i)).c_str(), 2 + i / 10.0);
    Criterion(ctAnalysis, atConventional, false, "Local", "L1", "local 1", 1.25);
    // A reinforced row of no group has no column to stand in: its pass
    // prints nothing, not even its heading.
    Criterion(ctAnalysis, atReinforced, false, "Other", "X1", "other", 9);
    Doc& doc = Run({rsStandardInfo});
    EXPECT_EQ(Row("Design Standard"), (Cells{"Design Standard", "Masonry walls, third edition"}));
    EXPECT_NE(doc.Find("Minimum Factors of Safety"), nullptr);
    EXPECT_EQ(Row("E1"), (Cells{"E1", "ext 1", "1.10", "I1", "int 1", "2.10", "L1", "local 1", "1.25"}));
    EXPECT_EQ(Row("E3"), (Cells{"E3", "ext 3", "1.30", "I3", "int 3", "2.30"}));
    EXPECT_EQ(Row("E5"), (Cells{"E5", "ext 5", "1.50"}));
    // Only the conventional pass has a heading; the reinforced pass's single row belongs to no
    // group, so that heading and X1 are both missing.
    EXPECT_NE(doc.Find("Conventional"), nullptr);
    EXPECT_EQ(doc.Find("Reinforced"), nullptr);
    EXPECT_EQ(doc.Find("X1"), nullptr);
    EXPECT_EQ(doc.Find("Seismic"), nullptr);
}

// Guards headings printed with nothing under them: the "Seismic" line
// without a seismic minimum, the minimums' title without any minimum.
TEST_F(DesignInputsTest, MinimumHeadingsStandOnlyAboveATable) {
    // A seismic wall with no criteria at all: neither the title nor the "Seismic" heading may
    // appear.
    Wall->SetIncludeSeismic(true);
    Doc& none = Run({rsStandardInfo});
    EXPECT_EQ(none.Find("Minimum Factors of Safety"), nullptr);
    EXPECT_EQ(none.Find("Seismic"), nullptr);

    Criterion(ctAnalysis, atConventional, false, "External", "FSsl", "Sliding", 1.5);
    Doc& doc = Run({rsStandardInfo});
    ASSERT_NE(doc.Find("Minimum Factors of Safety"), nullptr);
    // Including seismic on the wall is not enough; without a seismic minimum the "Seismic" heading
    // stays out.
    EXPECT_EQ(doc.Find("Seismic"), nullptr);
    int conventional = 0;
    // Counting exact texts shows the conventional heading is printed once, not once per group.
    for (const auto& t : doc.texts) conventional += t.text == "Conventional";
    EXPECT_EQ(conventional, 1);

    // The first seismic minimum brings the "Seismic" heading, placed above its row.
    Criterion(ctAnalysis, atReinforced, true, "External", "FSslseis", "Sliding", 1.1);
    Doc& seismic = Run({rsStandardInfo});
    ASSERT_NE(seismic.Find("Seismic"), nullptr);
    EXPECT_LT(seismic.Find("Seismic")->y, seismic.Find("FSslseis")->y);
}

// Load and resistance factors skip the phi terms (phitanphi1 and phiu here) and print seismic
// factors only for AS 4678 seismic category 1, while the design factors print seismic ones as
// well.
TEST_F(DesignInputsTest, FactorsLeaveOutPhiTermsAndListSeismicForCategoryOne) {
    Criterion(ctFactor, atCommon, false, "", "gammaQ", "Live load factor", 1.5);
    Criterion(ctFactor, atCommon, false, "", "phitanphi1", "Soil strength", 0.75);
    Criterion(ctFactor, atCommon, false, "", "phiu", "Another phi factor", 0.6);
    Criterion(ctFactor, atCommon, true, "", "gammaE", "Earthquake factor", 1.1);
    Criterion(ctDesign, atCommon, true, "", "kvfac", "Vertical ratio", 0.5);
    Criterion(ctDesign, atCommon, false, "", "Hmin", "Minimum embedment", 0.15);
    Doc& doc = Run({rsStandardInfo});
    EXPECT_EQ(Row("gammaQ"), (Cells{"gammaQ", "Live load factor", "1.50"}));
    EXPECT_EQ(doc.Find("phitanphi1"), nullptr);
    EXPECT_EQ(doc.Find("phiu"), nullptr);
    EXPECT_EQ(doc.Find("gammaE"), nullptr); // neither seismic nor category 1
    // Design factors: the non-seismic first, the seismic ones always.
    ASSERT_NE(doc.Find("Hmin"), nullptr);
    ASSERT_NE(doc.Find("kvfac"), nullptr);
    EXPECT_LT(doc.Find("Hmin")->y, doc.Find("kvfac")->y);
    EXPECT_LT(doc.Find("Load and Resistance Factors")->y, doc.Find("Design Factors")->y);

    // The wall's include-seismic flag is never set here; AS 4678 with category 1 alone brings
    // gammaE, listed after the non-seismic gammaQ.
    Std->SetCode("AS4678");
    Wall->SetAusSeismicCategory(1);
    Doc& as = Run({rsStandardInfo});
    ASSERT_NE(as.Find("gammaE"), nullptr);
    EXPECT_GT(as.Find("gammaE")->y, as.Find("gammaQ")->y);
}

// Runs the same single External minimum under each standard to check which title the minimums
// table gets.
class MinimumsHeadingTest : public DesignInputsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MinimumsHeadingTest, OnlyNcmaSpeaksOfFactorsOfSafety) {
    Std->SetCode(GetParam());
    Criterion(ctAnalysis, atConventional, false, "External", "FSsl", "Sliding", 1.5);
    Doc& doc = Run({rsStandardInfo});
    // NCMA3 is the only standard titled "Factors of Safety"; the three others print "Capacity
    // Demand Ratios", and never both.
    const bool ncma = std::string(GetParam()) == "NCMA3";
    EXPECT_EQ(doc.Find("Minimum Factors of Safety") != nullptr, ncma);
    EXPECT_EQ(doc.Find("Minimum Capacity Demand Ratios") != nullptr, !ncma);
}

INSTANTIATE_TEST_SUITE_P(Standards, MinimumsHeadingTest, ::testing::Values("NCMA3", "AASHTO", "BS8006", "AS4678"));

// Facing unit rows: name with licensor, then label, symbol, value and unit, converted to the
// chosen units.
TEST_F(DesignInputsTest, FacingUnitRowsInDisplayUnits) {
    Doc& doc = Run({rsSRWInfo});
    EXPECT_EQ(Row("Stone 8"), (Cells{"Stone 8", "Licensor: Maker"}));
    EXPECT_DOUBLE_EQ(doc.Find("Licensor: Maker")->x, 3);
    // Setback equals the 0.2 height because the batter is 45°, and tan 45° = 1.
    EXPECT_EQ(Row("Facing Height"), (Cells{"Facing Height", "Hu", "0.20", "m"}));
    EXPECT_EQ(Row("Facing Weight"), (Cells{"Facing Weight", "Xu", "19.60", MeasureUnitLabel(mcper3, false)}));
    EXPECT_EQ(Row("Setback"), (Cells{"Setback", "Δu", "0.20", "m"}));
    EXPECT_EQ(Row("Apparent Shear Angle"),
              (Cells{"Apparent Shear Angle", "λu", "30.00", MeasureUnitLabel(mcdeg, false)}));
    EXPECT_TRUE(doc.Find("Facing Height")->font.bold);

    ImperialUnits = true;
    Run({rsSRWInfo});
    // 0.2 m / 0.3048 = 0.656 ft, printed to two places as 0.66.
    EXPECT_EQ(Row("Facing Height"), (Cells{"Facing Height", "Hu", "0.66", "ft"}));
}

// FacingSetback is the height times the tangent of the batter in degrees, worked here without a
// fixture: 0.2 x 0.0699268 = 0.0139854.
TEST(FacingSetbackTest, TangentOfTheBatterTimesTheHeight) {
    TWallSRWUnit unit;
    unit.SetHeight(0.2);
    unit.SetBatter(4);
    EXPECT_NEAR(FacingSetback(unit), 0.013985362388702084, 1e-6 * 0.014); // tan 4° = 0.0699268119
}

// One grid printed under each standard: every standard has its own pairs of label and value, but
// all show the section engine's LTDS of 37.88.
TEST_F(DesignInputsTest, ReinforcementPairsPerStandardWithTheEnginesLtds) {
    TWallReinforcement* wr = Wall->AddReinforcement();
    wr->SetCode("G1");
    wr->SetName("Grid One");
    wr->SetSupplier("Weaver");
    wr->SetTult(50);
    wr->SetCreep(1.5);
    wr->SetDurability(1.1);
    wr->SetInstallDamage(1.2);
    wr->SetSlidingCoeff(0.8);
    wr->SetPulloutCoeff(0.7);
    wr->Setauphiupull1(0.85);
    wr->Setauphiupull2(0.75);
    wr->SetMinConnectCapacity(8);
    wr->SetLoadIP1(10);
    wr->SetConnectCapacity(14);
    wr->SetLoadIP2(30);
    wr->SetMaxConnectCapacity(20);
    wr->SetShearCapacity(4);
    wr->SetShearAngle(25);
    wr->SetMaxShearCapacity(12);
    Doc& doc = Run({rsGridInfo});
    EXPECT_EQ(Row("G1 - Grid One"), (Cells{"G1 - Grid One", "Supplier: Weaver"}));
    // The section engine's LTDS with nocreep: 50 / (1.1 x 1.2) = 37.8788.
    EXPECT_EQ(Row("Tult"), (Cells{"Tult", "50.00", "RFcr", "1.50", "RFd", "1.10", "LTDS", "37.88"}));
    EXPECT_EQ(Row("RFid"), (Cells{"RFid", "1.20", "Cds", "0.80", "Ci", "0.70"}));
    // A single LTDS request with its flag set, which is why the 1.5 creep factor printed in the
    // same row does not reduce the LTDS.
    EXPECT_EQ(EngineOf("NCMA3").LTDSFlags, std::vector<bool>{true});
    EXPECT_EQ(Row("αcs1"),
              (Cells{"αcs1", "8.00", "IP-1", "10.00", "αcs2", "14.00", "IP-2", "30.00", "αcs max", "20.00"}));
    EXPECT_EQ(Row("au"), (Cells{"au", "4.00", "λu", "25.00", "Vu(max)", "12.00"}));
    ASSERT_NE(doc.Find("Selected Reinforcement Types"), nullptr);

    Std->SetCode("AS4678");
    Run({rsGridInfo});
    // AS 4678 prints install damage as φri, sliding as kslide and pullout as kpull instead of
    // RFid, Cds and Ci.
    EXPECT_EQ(Row("Tult"), (Cells{"Tult", "50.00", "LTDS", "37.88", "φri", "1.20", "kslide", "0.80", "kpull", "0.70"}));
    // The eighth cell of the φrst row joins both pullout reductions, 0.85 and 0.75, with a slash.
    EXPECT_EQ(Row("φrst")[7], "0.85/0.75");

    Std->SetCode("BS8006");
    Run({rsGridInfo});
    // BS 8006 prints install damage 1.2 under RFch.
    EXPECT_EQ(Row("Tult"), (Cells{"Tult", "50.00", "RFcr", "1.50", "RFch", "1.20", "RFd", "1.10", "LTDS", "37.88"}));

    Std->SetCode("AASHTO");
    Run({rsGridInfo});
    // AASHTO is checked only for the row's width of six cells.
    EXPECT_EQ(Row("TLot Reduct.").size(), 6u);
}

// Asking for the reinforcement block on a wall without reinforcements prints neither its heading
// nor the row text, and adds no outline entry.
TEST_F(DesignInputsTest, AWallWithoutReinforcementsHasNoReinforcementBlock) {
    Doc& doc = Run({rsGridInfo, rsSoilInfo});
    EXPECT_EQ(doc.Find("Selected Reinforcement Types"), nullptr);
    EXPECT_EQ(doc.Find("Reinforcements"), nullptr);
    for (const auto& o : doc.outlines) EXPECT_NE(o.title, "Selected Reinforcement Types");
}

TEST_F(DesignInputsTest, BlocksComeInTheirFixedOrderUnderOneOutlineEntry) {
    // One reinforcement is enough to make the reinforcement block print at all.
    Wall->AddReinforcement()->SetCode("G1");
    // The options are listed in reverse order; the outline must still come out in the fixed order
    // below.
    Doc& doc = Run({rsSoilInfo, rsGridInfo, rsSRWInfo, rsStandardInfo});
    std::vector<std::string> outline;
    for (const auto& o : doc.outlines) {
        outline.push_back(o.title);
        if (o.title != "Project Design Inputs") {
            // Each block's entry must sit under the first outline entry, at index 0, rather than
            // nesting under the previous block.
            EXPECT_EQ(o.parent, 0);
        }
    }
    EXPECT_EQ(outline, (Cells{"Project Design Inputs", "Design Standard", "Selected Facing Unit",
                              "Selected Reinforcement Types", "Selected Soil Types"}));
}

} // namespace design_inputs_test
} // namespace kelto::report::test
