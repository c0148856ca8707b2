// Internal compound stability: single circles and the whole static search
// against values worked out from the formulas in reference/ics_reference.py.

#include <gtest/gtest.h>

#include <cfenv>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/analysis_engine_manager.h"
#include "analysis/aashto/aashto2010.h"
#include "analysis/ncma/ncma3.h"
#include "domain/project/project.h"
#include "domain/catalogue/criteria.h"
#include "domain/catalogue/standard.h"
#include "domain/project/wall_criteria.h"
#include "domain/support/srw_const.h"
#include "domain/project/stability_result.h"
#include "domain/project/wall_soil.h"
#include "engines/stability/ics.h"
#include "engines/stability/stability_searches.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/engines/stability/bad_input.h"
#include "tests/engines/stability/stability_fixture.h"

namespace kelto::test {
namespace ics_test {

class ICSTest : public TStabilitySearchFixture {
protected:
    void SetUp() override {
        TStabilitySearchFixture::SetUp();
        ICS = Manager->ICS();
        Wall->SetICSRadiusPoints(3);
        Panel = &ReinforcedPanel(4.0);
        Panel->SetTotalCourses(15);
        Panel->SetICSEntryPoints(3);
        Panel->SetWedges(5);
        Panel->SetSearchLimit(9);
        Panel->SetShearPercent(100);
    }

    TICS* ICS = nullptr;
    TWallPanel* Panel = nullptr;
};

struct TCircleCase {
    int rp, ep, crs;
    double XCircle, YCircle, Radius, SumFS, SumFR, SumFGrid, FacingForces, FSics;
};

// At a trial factor of 1.4. (1, 2, 1): facing shear at course 1 from the base
// soil, no layer anchored. (3, 1, 2): the layer of course 2 crosses the
// circle and its design strength governs over pullout. (2, 2, 3): the
// layer below course 3 supplies the facing values (no shear capacity).
// (2, 3, 4): the unit's own shear values.
const TCircleCase kCircles[] = {
    {1, 2, 1, 0.0, 5.079456865650379, 5.0794568656503785, 115.34539271371487, 142.97728143403117, 0.0,
     13.233273793245095, 1.354285173877625},
    {3, 1, 2, -0.7251016656796414, 4.437010921079675, 4.300989558276948, 88.55089007188846, 94.64629509785536,
     19.692015414511232, 15.390427994840135, 1.4650190235455427},
    {2, 2, 3, -0.31969382434763977, 6.194458759999881, 5.804879237336266, 99.1821845695438, 121.20819166821006, 0.0,
     0.0, 1.2220762447838829},
    {2, 3, 4, -0.28348623973671544, 9.21291076716376, 8.619057059288176, 99.1402942512938, 136.89751934501197, 0.0,
     14.095217998057057, 1.523020871416251},
};

TEST_F(ICSTest, SingleCirclesMatchTheFormulas) {
    ICS->Initialize(*Wall, *Panel);
    ICS->SetSeismic(false);
    ICS->FSTarget = 1.4;
    for (const TCircleCase& c : kCircles) {
        SCOPED_TRACE("circle " + std::to_string(c.rp) + "," + std::to_string(c.ep) + "," + std::to_string(c.crs));
        EXPECT_TRUE(Near(ICS->XCircle(c.rp, c.ep, c.crs), c.XCircle));
        EXPECT_TRUE(Near(ICS->YCircle(c.rp, c.ep, c.crs), c.YCircle));
        EXPECT_TRUE(Near(ICS->RadiusCircle(c.rp, c.ep, c.crs), c.Radius));
        EXPECT_TRUE(Near(ICS->SumFS(c.rp, c.ep, c.crs), c.SumFS));
        EXPECT_TRUE(Near(ICS->SumFR(c.rp, c.ep, c.crs), c.SumFR));
        EXPECT_TRUE(Near(ICS->SumFGrid(c.rp, c.ep, c.crs), c.SumFGrid));
        EXPECT_TRUE(Near(ICS->FacingForces(c.rp, c.ep, c.crs), c.FacingForces));
        EXPECT_TRUE(Near(ICS->FSics(c.rp, c.ep, c.crs), c.FSics));
    }
    // Every circle passes through its exit and entry points.
    const double r = ICS->RadiusCircle(3, 1, 2);
    EXPECT_NEAR(std::hypot(ICS->X0(2) - ICS->XCircle(3, 1, 2), ICS->Y0(2) - ICS->YCircle(3, 1, 2)), r, 1e-12);
    EXPECT_NEAR(std::hypot(ICS->Xentry(1) - ICS->XCircle(3, 1, 2), ICS->Yentry(1) - ICS->YCircle(3, 1, 2)), r, 1e-12);
    // The course-1 centre lies on the vertical through the exit point.
    EXPECT_EQ(ICS->AngleCenter(1, 2, 1), 0.0);
}

// Without layers the first layer's length is 0, so the entry points start
// just behind the batter; with no facing shear the factor is SumFR / SumFS.
TEST_F(ICSTest, ACircleWithoutLayersOrFacingShear) {
    Panel->ClearLayers();
    Panel->SetShearPercent(0);
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.3);
    ICS->Initialize(*Wall, *Panel);
    EXPECT_EQ(ICS->LayerCount(), 0);
    EXPECT_TRUE(Near(ICS->XEntryBegin(), 0.19579507344182914));
    EXPECT_TRUE(Near(ICS->XEntryEnd(), 6.195795073441829));
    ICS->SetSeismic(false);
    ICS->FSTarget = 1.4;
    const TCircleCase bare[] = {
        {1, 2, 1, 0.0, 4.258793583920536, 4.258793583920536, 103.8015351812127, 112.58344542968734, 0.0,
         13.233273793245093, 1.0846028937158156},
        {2, 2, 3, -0.31969382434763977, 5.203367556324496, 4.815932985400553, 90.38149622808166, 94.34935142059538, 0.0,
         14.825267243241164, 1.0439011894923786},
        {3, 3, 6, -0.4920689529732441, 11.045040228529079, 10.060749098976274, 79.70726586232853, 113.76908131277473,
         0.0, 12.568075946956938, 1.4273363925100409},
    };
    for (const TCircleCase& c : bare) {
        SCOPED_TRACE("circle " + std::to_string(c.rp) + "," + std::to_string(c.ep) + "," + std::to_string(c.crs));
        EXPECT_TRUE(Near(ICS->XCircle(c.rp, c.ep, c.crs), c.XCircle));
        EXPECT_TRUE(Near(ICS->YCircle(c.rp, c.ep, c.crs), c.YCircle));
        EXPECT_TRUE(Near(ICS->RadiusCircle(c.rp, c.ep, c.crs), c.Radius));
        EXPECT_TRUE(Near(ICS->SumFS(c.rp, c.ep, c.crs), c.SumFS));
        EXPECT_TRUE(Near(ICS->SumFR(c.rp, c.ep, c.crs), c.SumFR));
        EXPECT_EQ(ICS->SumFGrid(c.rp, c.ep, c.crs), 0.0);
        EXPECT_TRUE(Near(ICS->FacingForces(c.rp, c.ep, c.crs), c.FacingForces));
        EXPECT_TRUE(Near(ICS->FSics(c.rp, c.ep, c.crs), c.FSics));
    }
    ICS->SetSeismic(true);
    ICS->FSTarget = 1.2;
    EXPECT_TRUE(Near(ICS->SumFS(2, 2, 3), 70.4808825547888));
    EXPECT_TRUE(Near(ICS->SumFR(2, 2, 3), 73.84386648272603));
    EXPECT_TRUE(Near(ICS->SumDynFS(2, 2, 3), 10.614204083213881));
    EXPECT_TRUE(Near(ICS->FSics(2, 2, 3), 0.910583730089036));
}

// Guards Bishop's m-alpha, cos(alpha) + sin(alpha) tan(phi) / F, against
// the sine of the product alpha tan(phi), which is some 10 % off on a slice
// this steep. A level, unbattered wall 3.0 high without layers, retained soil
// at 30 degrees, 10 kPa dead load at offset 0, no live load, one slice per
// circle, five entry points and a centre step of a whole chord:
//   entry 1 at (6.0 / 5, 3.0) = (1.2, 3.0); exit at (0, 0); chord 3.23110;
//   radius point 3 moves the centre 2 chords along the bisector (slope
//   -0.4) from (0, 1.74) to (-6.0, 4.14); R^2 = 36 + 4.14^2 = 53.1396;
//   the slice base at x = 1.2 is 4.14 - sqrt(53.1396 - 7.2^2) = 3.0, so
//   tan(alpha) = 3.0 / 1.2 = 2.5, alpha = 68.199 degrees; the slice holds no
//   soil (ground and base both at 3.0) and the dead load 10 x 1.2 = 12.
//   m-alpha = 0.371391 + 0.928477 x 0.577350 / 1.3 = 0.783742
//   (the product form gives 0.371391 + sin(1.190290 x 0.577350) / 1.3 =
//   0.859380);
//   SumFR = 12 / 0.783742 x 0.577350 = 8.839907 (8.061862 by the product);
//   SumFS = 12 x sin(alpha) = 11.141720.
TEST_F(ICSTest, ASteepSliceTakesBishopsMAlpha) {
    Wall->WallSRWUnit()->SetBatter(0.0);
    Wall->RetainedWallSoil()->SetFrictionAngle(30);
    Panel->ClearLayers();
    Panel->SetUpperSlopeAngle(0.0);
    Panel->SetUpperSlopeCrest(0.0);
    Panel->SetDeadLoad(10.0);
    Panel->SetDeadOffset(0.0);
    Panel->SetLiveLoad(0.0);
    Panel->SetICSEntryPoints(5);
    Panel->SetWedges(1);
    Panel->SetSearchLimit(1);
    ICS->Initialize(*Wall, *Panel);
    ICS->SetSeismic(false);
    ICS->FSTarget = 1.3;
    EXPECT_TRUE(Near(ICS->XCircle(3, 1, 1), -6.0));
    EXPECT_TRUE(Near(ICS->YCircle(3, 1, 1), 4.14));
    EXPECT_TRUE(Near(ICS->SumFS(3, 1, 1), 11.141720290623113));
    EXPECT_TRUE(Near(ICS->SumFR(3, 1, 1), 8.839906898984953));
}

// The ground behind the wall starts at the back of the top units, where the
// section drawing starts it and the loads stand from, and the crest
// distance counts from there. A plumb wall 3.0 high of 0.3 m deep units
// without layers, loads or facing shear, a 10 degree slope cresting 1.0
// behind the units (at x = 1.3), five entry points, two slices:
//   XEntryBegin = 0 (no layers, no batter), entry 1 at x = 6.0 / 5 = 1.2 on
//   the slope: y = 3.0 + (1.2 - 0.3) tan 10 = 3.0 + 0.9 x 0.176327 =
//   3.158694 (the slope from the face read 3.176327);
//   circle (1, 1, 1): centre on the face where the chord's bisector meets
//   it: chord slope 3.158694 / 1.2 = 2.632245, YCircle = 1.579347 + 0.6 /
//   2.632245 = 1.807289 = R;
//   slice 1 at x = 0.6: base 1.807289 - sqrt(1.807289^2 - 0.36) = 0.102503,
//   ground 3.0 + 0.3 x 0.176327 = 3.052898, h1 = 2.950395,
//   W1 = 2.950395 / 2 x 0.6 x 18.5 = 16.374690 (retained soil: x >= 0);
//   slice 2 at x = 1.2: base 1.807289 - sqrt(1.807289^2 - 1.44) = 0.455885,
//   ground 3.158694, h2 = 2.702810, W2 = (2.950395 + 2.702810) / 2 x 0.6 x
//   18.5 = 31.375284;
//   tan a1 = 0.102503 / 0.6 = 0.170839, sin a1 = 0.168399;
//   tan a2 = (0.455885 - 0.102503) / 0.6 = 0.588968, sin a2 = 0.507489;
//   SumFS = 16.374690 x 0.168399 + 31.375284 x 0.507489 = 18.680111.
TEST_F(ICSTest, TheSlopeStartsBehindTheTopUnits) {
    Wall->WallSRWUnit()->SetBatter(0.0);
    Panel->ClearLayers();
    Panel->SetUpperSlopeCrest(1.0);
    Panel->SetDeadLoad(0.0);
    Panel->SetLiveLoad(0.0);
    Panel->SetShearPercent(0);
    Panel->SetICSEntryPoints(5);
    Panel->SetWedges(2);
    Panel->SetSearchLimit(1);
    ICS->Initialize(*Wall, *Panel);
    ICS->SetSeismic(false);
    ICS->FSTarget = 1.3;
    EXPECT_TRUE(Near(ICS->Xentry(1), 1.2));
    EXPECT_NEAR(ICS->Yentry(1), 3.158694, 1e-6);
    EXPECT_NEAR(ICS->YCircle(1, 1, 1), 1.807289, 1e-6);
    EXPECT_NEAR(ICS->SumFS(1, 1, 1), 18.680111, 1e-6);
    // Past the crest the ground is level at 3.0 + 1.0 tan 10.
    EXPECT_NEAR(ICS->Yentry(2), 3.176327, 1e-6);
}

// Guards the layer forces against a width of their own: a layer's design
// strength and pullout are per metre of reinforcement, the slices' forces
// per metre of wall, so the layer brings the coverage ratio its engine's
// layer checks take. Circle (3, 1, 2) of kCircles at a trial factor of 1.4,
// where the layer of course 2 gives SumFGrid 19.692015 at coverage 1:
//   coverage 1.0: (94.646295 + 19.692015 + 15.390428) / 88.550890 = 1.465019
//   coverage 0.7: SumFGrid 0.7 x 19.692015 = 13.784411,
//                 (94.646295 + 13.784411 + 15.390428) / 88.550890 = 1.398305
// (it was 1.465019 at every coverage). The slices and the facing stay.
TEST_F(ICSTest, ALayerForceIsTakenPerMetreOfWall) {
    struct TCase {
        double Coverage, SumFGrid, FSics;
    };
    const TCase cases[] = {
        {1.0, 19.692015414511232, 1.4650190235455427},
        {0.7, 0.7 * 19.692015414511232,
         (94.64629509785536 + 0.7 * 19.692015414511232 + 15.390427994840135) / 88.55089007188846},
    };
    auto rc = std::make_shared<TCriteria>(Std, ctFactor, atReinforced, false, "", "RC", "Coverage", 1.0, ">=", mcnop);
    auto row = std::make_shared<TWallCriteria>(Wall, rc, 1.0);
    Wall->WallCriterias().push_back(row);
    for (const TCase& c : cases) {
        SCOPED_TRACE("coverage " + std::to_string(c.Coverage));
        row->SetTestValue(c.Coverage);
        ICS->Initialize(*Wall, *Panel);
        ICS->SetSeismic(false);
        ICS->FSTarget = 1.4;
        EXPECT_TRUE(Near(ICS->SumFS(3, 1, 2), 88.55089007188846));
        EXPECT_TRUE(Near(ICS->SumFR(3, 1, 2), 94.64629509785536));
        EXPECT_TRUE(Near(ICS->FacingForces(3, 1, 2), 15.390427994840135));
        EXPECT_TRUE(Near(ICS->SumFGrid(3, 1, 2), c.SumFGrid));
        EXPECT_TRUE(Near(ICS->FSics(3, 1, 2), c.FSics));
    }
}

TEST_F(ICSTest, PulloutGovernsAStrongLayer) {
    Rein->SetTult(400.0);
    ICS->Initialize(*Wall, *Panel);
    ICS->SetSeismic(false);
    ICS->FSTarget = 1.4;
    EXPECT_TRUE(Near(ICS->SumFGrid(3, 1, 2), 73.76523183676127));
    EXPECT_TRUE(Near(ICS->FSics(3, 1, 2), 2.075664680278656));
}

TEST_F(ICSTest, SeismicCircleDropsTheLiveLoadAndAddsTheSliceMoments) {
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.3);
    ICS->Initialize(*Wall, *Panel);
    EXPECT_TRUE(Near(ICS->Khext(), 0.15));
    ICS->SetSeismic(true);
    ICS->FSTarget = 1.2;
    EXPECT_TRUE(Near(ICS->SumFS(3, 1, 2), 73.07496407344112));
    EXPECT_TRUE(Near(ICS->SumFR(3, 1, 2), 78.45238043259728));
    EXPECT_TRUE(Near(ICS->SumFGrid(3, 1, 2), 19.692015414511232));
    EXPECT_TRUE(Near(ICS->FacingForces(3, 1, 2), 15.390427994840135));
    EXPECT_TRUE(Near(ICS->SumDynFS(3, 1, 2), 8.296769542827834));
    EXPECT_TRUE(Near(ICS->FSics(3, 1, 2), 1.3952612141379916));
    // Back to the static pass: nothing of the seismic one remains.
    ICS->SetSeismic(false);
    ICS->FSTarget = 1.4;
    EXPECT_TRUE(Near(ICS->FSics(3, 1, 2), 1.4650190235455427));
}

struct TExpectedCourse {
    double fs;
    int crs, ep, rp;
};

// The recorded repetition ran at 1.0384324701053382; its lowest becomes the
// panel's trial factor.
const TExpectedCourse kStaticSearch[] = {
    {1.0352211301575667, 7, 1, 3},  {1.0479740466161733, 3, 1, 3},  {1.2791336405456022, 1, 2, 1},
    {1.3016313277350466, 8, 1, 3},  {1.3229621059305778, 4, 2, 3},  {1.3508081014201916, 12, 1, 3},
    {1.3619294500324126, 9, 1, 3},  {1.378414942145992, 2, 1, 3},   {1.433319397444933, 5, 2, 2},
    {1.477562332173452, 10, 1, 1},  {1.5871762048046336, 6, 1, 3},  {1.8524306463330509, 13, 1, 1},
    {1.9199441032933378, 11, 1, 1}, {2.2164218731345087, 14, 1, 1}, {2.662617300448147, 15, 1, 1},
};

TEST_F(ICSTest, StaticSearchRecordsTheLowestCirclePerCourse) {
    Panel->SetStatus("PEND");
    ICS->ExecuteICS(*Panel);
    const auto& results = Panel->StabilityResults();
    ASSERT_EQ(results.size(), std::size(kStaticSearch));
    for (std::size_t i = 0; i < results.size(); ++i) {
        const TStabilityResult& r = *results[i];
        const TExpectedCourse& e = kStaticSearch[i];
        SCOPED_TRACE("result " + std::to_string(i));
        EXPECT_TRUE(Near(r.TestResult(), e.fs));
        EXPECT_EQ(r.ExitPoint(), e.crs);
        EXPECT_EQ(r.EntryPoint(), e.ep);
        EXPECT_EQ(r.RadiusPoint(), e.rp);
        EXPECT_FALSE(r.IsGlobal());
        EXPECT_EQ(r.WallCriteria()->Criteria()->Term(), "FSics");
    }
    EXPECT_TRUE(Near(Panel->FSTarget(), 1.0352211301575667));
    // The lowest is below the criterion of 1.3.
    EXPECT_EQ(Panel->Status(), "FAIL");
    // A recorded result re-derives its circle, as the drawings do.
    const TStabilityResult& worst = *results[0];
    ICS->Initialize(*Wall, *Panel);
    ICS->SetSeismic(false);
    ICS->FSTarget = 1.0384324701053382;
    EXPECT_EQ(ICS->FSics(worst.RadiusPoint(), worst.EntryPoint(), worst.ExitPoint()), worst.TestResult());
}

// Behind the reinforced zone a slice's base lies in the retained soil: its
// resistance and its m-alpha both take the retained soil's angle.
const TExpectedCourse kSeismicSearch[] = {
    {0.9419418503809922, 7, 1, 3},  {0.9627005764562334, 3, 2, 3},  {1.1536989043032186, 1, 3, 1},
    {1.1762542814074877, 4, 2, 3},  {1.2131005566721849, 12, 1, 3}, {1.2382866209901595, 8, 1, 3},
    {1.259405759475565, 5, 3, 3},   {1.298747159644229, 2, 2, 3},   {1.2989041692636645, 9, 1, 3},
    {1.3951199903684095, 6, 3, 1},  {1.4255365278307286, 10, 1, 1}, {1.7272048980641803, 11, 2, 1},
    {1.8212663954548851, 13, 1, 3}, {2.112879745372875, 14, 1, 1},  {2.6166103059372565, 15, 1, 1},
};

TEST_F(ICSTest, SeismicSearchFollowsTheStaticResults) {
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.3);
    ICS->ExecuteICS(*Panel);
    const auto& results = Panel->StabilityResults();
    const std::size_t n = std::size(kStaticSearch);
    ASSERT_EQ(results.size(), 2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE("result " + std::to_string(i));
        EXPECT_EQ(results[i]->WallCriteria()->Criteria()->Term(), "FSics");
        EXPECT_TRUE(Near(results[i]->TestResult(), kStaticSearch[i].fs));
        const TStabilityResult& r = *results[n + i];
        const TExpectedCourse& e = kSeismicSearch[i];
        EXPECT_EQ(r.WallCriteria()->Criteria()->Term(), "FSicsseismic");
        EXPECT_TRUE(Near(r.TestResult(), e.fs));
        EXPECT_EQ(r.ExitPoint(), e.crs);
        EXPECT_EQ(r.EntryPoint(), e.ep);
        EXPECT_EQ(r.RadiusPoint(), e.rp);
    }
    EXPECT_TRUE(Near(Panel->FSTarget(), 1.0352211301575667));
    EXPECT_TRUE(Near(Panel->FSSeismic(), 0.9419418503809922));
}

TEST_F(ICSTest, WithoutSeismicLoadingOnlyTheStaticPassRuns) {
    Panel->SetFSSeismic(7.0);
    ICS->ExecuteICS(*Panel);
    EXPECT_EQ(Panel->StabilityResults().size(), std::size(kStaticSearch));
    EXPECT_EQ(Panel->FSSeismic(), 7.0);
}

TEST_F(ICSTest, AnAS4678ProjectGetsNoSeismicPass) {
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.3);
    Panel->SetFSSeismic(7.0);
    // Only the project's standard reference decides; the engine stays the
    // one of the standard's code. Any spelling of the identifier counts.
    TStandard standard;
    standard.SetOID("411d2138-4e11-47a9-94f7-9302d493e487");
    standard.SetCode("NCMA3");
    TStandard* own = Project->Standard();
    Project->SetStandard(&standard);
    ICS->ExecuteICS(*Panel);
    Project->SetStandard(own);
    ASSERT_EQ(Panel->StabilityResults().size(), std::size(kStaticSearch));
    for (std::size_t i = 0; i < std::size(kStaticSearch); ++i)
        EXPECT_EQ(Panel->StabilityResults()[i]->WallCriteria()->Criteria()->Term(), "FSics");
    EXPECT_EQ(Panel->FSSeismic(), 7.0);
}

// A gravity panel is judged against the conventional minimum (NCMA: 1.5
// static against the reinforced 1.3), a reinforced panel against the
// reinforced one; a standard without a conventional row leaves the
// reinforced row to both. The rows are set far apart here, at 0.5 and 5.0,
// on either side of every circle of this panel, so each result's pass and
// the status show which row judged.
TEST_F(ICSTest, APanelIsJudgedAgainstTheMinimumOfItsOwnAnalysisType) {
    // Shaking light enough for every seismic factor to reach the least
    // minimum there is (1): at 0.3 the lowest is 0.94.
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.15);
    ExpectEachPanelJudgedByItsOwnType(*Panel, "FSics", "FSicsseismic", 2 * std::size(kStaticSearch),
                                      [&] { ICS->ExecuteICS(*Panel); });
}

TEST_F(ICSTest, AFailOnEntryStays) {
    // Below the lowest factor (1.09) every course passes.
    TAnalysisEngine::FindFactor(*Wall, atReinforced, "Stability", "FSics")->SetTestValue(1.0);
    Panel->SetStatus("FAIL");
    ICS->ExecuteICS(*Panel);
    EXPECT_EQ(Panel->Status(), "FAIL");
    Panel->SetStatus("PEND");
    ICS->ExecuteICS(*Panel);
    EXPECT_EQ(Panel->Status(), "PASS");
    EXPECT_TRUE(Panel->StabilityResults()[0]->Pass());
}

TEST_F(ICSTest, MissingCriteriaAndMissingEngineAreRefused) {
    ICS->ExecuteICS(*Panel);
    const std::size_t count = Panel->StabilityResults().size();
    Wall->SetIncludeSeismic(true);
    auto& rows = Wall->WallCriterias();
    const auto seismicRow = std::find_if(rows.begin(), rows.end(), [](const auto& wc) {
        return wc->Criteria()->Term() == "FSicsseismic" && wc->Criteria()->AnalysisType() == atReinforced;
    });
    ASSERT_NE(seismicRow, rows.end());
    rows.erase(seismicRow);
    try {
        ICS->ExecuteICS(*Panel);
        ADD_FAILURE() << "no error";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "Unable to find criteria FSicsseismic");
    }
    EXPECT_EQ(Panel->StabilityResults().size(), count);

    Wall->SetIncludeSeismic(false);
    const auto staticRow = std::find_if(rows.begin(), rows.end(), [](const auto& wc) {
        return wc->Criteria()->Term() == "FSics" && wc->Criteria()->AnalysisType() == atReinforced;
    });
    ASSERT_NE(staticRow, rows.end());
    const auto kept = *staticRow;
    rows.erase(staticRow);
    try {
        ICS->ExecuteICS(*Panel);
        ADD_FAILURE() << "no error";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "Unable to find criteria FSics");
    }
    EXPECT_EQ(Panel->StabilityResults().size(), count);
    rows.push_back(kept);

    TICS orphan;
    EXPECT_THROW(orphan.ExecuteICS(*Panel), TKeltoException);
    EXPECT_EQ(Panel->StabilityResults().size(), count);

    // A manager without an engine for the project's standard.
    auto other = MakeEngineManager({{"AASHTO", [] { return std::make_unique<TAASHTOAnalysis>(); }}});
    try {
        other->ICS()->Execute(*Panel);
        ADD_FAILURE() << "no error";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "No analysis engine for design standard NCMA3");
    }
    EXPECT_EQ(Panel->StabilityResults().size(), count);
}

TEST_F(ICSTest, TheManagerOwnsOneSearch) {
    TICS* first = Manager->ICS();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner(), Manager.get());
    EXPECT_EQ(Manager->ICS(), first);
}

TEST_F(ICSTest, RepetitionBoundStopsTheSearchWithAFailedPanel) {
    Panel->SetStatus("PEND");
    ICS->MaxRepetitions = 1;
    try {
        ICS->ExecuteICS(*Panel);
        FAIL() << "no error";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "Internal compound stability did not converge in 1 iterations");
    }
    EXPECT_EQ(Panel->Status(), "FAIL");
    EXPECT_TRUE(Panel->StabilityResults().empty());
}

TEST_F(ICSTest, AWallOfNoHeightIsRefusedBeforeItsSearch) {
    // A wall of no height with a plumb face and level ground would have
    // circles with no driving force; the check of the stored inputs refuses
    // it first, and the panel keeps what it had.
    Wall->WallSRWUnit()->SetBatter(0.0);
    Panel->SetUpperSlopeAngle(0.0);
    Panel->SetTop(0.0);
    Panel->SetTotalCourses(1);
    Panel->ClearLayers();
    const std::size_t kept = Panel->StabilityResults().size();
    const std::string status = Panel->Status();
    try {
        ICS->ExecuteICS(*Panel);
        FAIL() << "no error";
    } catch (const TInputRefused& e) {
        EXPECT_STREQ(e.what(), "The panel at 0 has no height");
    }
    EXPECT_EQ(Panel->Status(), status);
    EXPECT_EQ(Panel->StabilityResults().size(), kept);
}

TEST_F(ICSTest, WorkerCountChangesNoBitOfTheResults) {
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.3);
    struct TRun {
        std::vector<std::tuple<double, int, int, int, std::string>> rows;
        double target, seismic;
        std::string status;
        bool operator==(const TRun&) const = default;
    };
    auto run = [&](int workers) {
        ICS->Workers = workers;
        Panel->SetStatus("PEND");
        ICS->ExecuteICS(*Panel);
        TRun r{{}, Panel->FSTarget(), Panel->FSSeismic(), Panel->Status()};
        for (std::size_t i = 0; i < Panel->StabilityResults().size(); ++i) {
            const TStabilityResult& s = *Panel->StabilityResults()[i];
            r.rows.emplace_back(s.TestResult(), s.ExitPoint(), s.EntryPoint(), s.RadiusPoint(),
                                s.WallCriteria()->Criteria()->Term());
        }
        return r;
    };
    const TRun sequential = run(1);
    ASSERT_EQ(sequential.rows.size(), 30u);
    for (int workers : {2, 3, 8, 2, 3, 8}) {
        SCOPED_TRACE(workers);
        EXPECT_TRUE(run(workers) == sequential);
    }
    // Nor whether a pass keeps its circles' fixed terms or works them out
    // again in every repetition.
    ICS->MaxKeptTerms = 0;
    EXPECT_TRUE(run(1) == sequential);
    EXPECT_TRUE(run(3) == sequential);
    ICS->MaxKeptTerms = TICS().MaxKeptTerms;

    // A fault is reported as the sequential run reports it.
    Wall->SetIncludeSeismic(false);
    Wall->WallSRWUnit()->SetBatter(0.0);
    Panel->SetUpperSlopeAngle(0.0);
    Panel->SetTop(0.0);
    Panel->ClearLayers();
    std::string first;
    for (int workers : {1, 2, 3, 8}) {
        ICS->Workers = workers;
        try {
            ICS->ExecuteICS(*Panel);
            ADD_FAILURE() << "no error";
        } catch (const TKeltoException& e) {
            if (first.empty()) first = e.what();
            EXPECT_EQ(e.what(), first);
        }
    }
    EXPECT_EQ(first, "The panel at 0 has no height");
}

const TBadInput kBadInputs[] = {
    {"entry points",
     [](TWall&, TWallPanel& p) {
         return Spoil([&p] { return p.ICSEntryPoints(); }, [&p](int v) { p.SetICSEntryPoints(v); }, 0);
     },
     "Internal compound stability: the panel's number of Entry Points is 0: it must be from 1 to 1000", false},
    {"wedges",
     [](TWall&, TWallPanel& p) { return Spoil([&p] { return p.Wedges(); }, [&p](int v) { p.SetWedges(v); }, 0); },
     "Internal compound stability: the panel's number of Wedges is 0: it must be from 1 to 1000", false},
    {"search limit",
     [](TWall&, TWallPanel& p) {
         return Spoil([&p] { return p.SearchLimit(); }, [&p](int v) { p.SetSearchLimit(v); }, 0);
     },
     "Internal compound stability: the panel's Search Limit is 0: it must be from 1 to 10000", false},
    {"radius points",
     [](TWall& w, TWallPanel&) {
         return Spoil([&w] { return w.ICSRadiusPoints(); }, [&w](int v) { w.SetICSRadiusPoints(v); }, 0);
     },
     "Internal compound stability: the wall's number of Radius Points is 0: it must be from 1 to 1000", false},
    {"courses",
     [](TWall&, TWallPanel& p) {
         return Spoil([&p] { return p.TotalCourses(); }, [&p](int v) { p.SetTotalCourses(v); }, 0);
     },
     "Internal compound stability: courses must be at least 1", true},
    // The work grows with the product of the counts, on the calling thread.
    {"entry points beyond the bound",
     [](TWall&, TWallPanel& p) {
         return Spoil([&p] { return p.ICSEntryPoints(); }, [&p](int v) { p.SetICSEntryPoints(v); }, 1001);
     },
     "Internal compound stability: the panel's number of Entry Points is 1001: it must be from 1 to 1000", false},
    {"wedges beyond the bound",
     [](TWall&, TWallPanel& p) { return Spoil([&p] { return p.Wedges(); }, [&p](int v) { p.SetWedges(v); }, 1001); },
     "Internal compound stability: the panel's number of Wedges is 1001: it must be from 1 to 1000", false},
    {"search limit beyond the bound",
     [](TWall&, TWallPanel& p) {
         return Spoil([&p] { return p.SearchLimit(); }, [&p](int v) { p.SetSearchLimit(v); }, 10001);
     },
     "Internal compound stability: the panel's Search Limit is 10001: it must be from 1 to 10000", false},
    {"radius points beyond the bound",
     [](TWall& w, TWallPanel&) {
         return Spoil([&w] { return w.ICSRadiusPoints(); }, [&w](int v) { w.SetICSRadiusPoints(v); }, 2000000000);
     },
     "Internal compound stability: the wall's number of Radius Points is 2000000000: it must be from 1 to 1000", false},
    {"courses beyond what a panel holds",
     [](TWall&, TWallPanel& p) {
         return Spoil([&p] { return p.TotalCourses(); }, [&p](int v) { p.SetTotalCourses(v); }, 1001);
     },
     "Internal compound stability: courses must be at most 1000", true},
    // tan 90° is finite in floating point; the range alone tells a flat face.
    {"batter of 90 degrees",
     [](TWall& w, TWallPanel&) {
         TWallSRWUnit* u = w.WallSRWUnit();
         return Spoil([u] { return u->Batter(); }, [u](double v) { u->SetBatter(v); }, 90.0);
     },
     "The facing unit's Facia Batter is 90: enter a Facia Batter 0 or above and below 90 on the Facing Unit "
     "Maintenance page",
     false},
    {"batter of -90 degrees",
     [](TWall& w, TWallPanel&) {
         TWallSRWUnit* u = w.WallSRWUnit();
         return Spoil([u] { return u->Batter(); }, [u](double v) { u->SetBatter(v); }, -90.0);
     },
     "The facing unit's Facia Batter is -90: enter a Facia Batter 0 or above and below 90 on the Facing Unit "
     "Maintenance page",
     false},
    {"batter beyond the horizontal",
     [](TWall& w, TWallPanel&) {
         TWallSRWUnit* u = w.WallSRWUnit();
         return Spoil([u] { return u->Batter(); }, [u](double v) { u->SetBatter(v); }, 200.0);
     },
     "The facing unit's Facia Batter is 200: enter a Facia Batter 0 or above and below 90 on the Facing Unit "
     "Maintenance page",
     false},
    {"unit weight",
     [](TWall& w, TWallPanel&) {
         TWallSoil* s = w.ReinforcedWallSoil();
         return Spoil([s] { return s->UnitWeight(); }, [s](double v) { s->SetUnitWeight(v); }, std::nan(""));
     },
     "The reinforced soil's Unit Weight is nan: enter a Unit Weight above 0 and at most 30 kN/m\u00B3 on the Site Conditions page",
     false},
    // The search reads its criteria through the same check as every engine.
    {"no minimum factor of safety",
     [](TWall& w, TWallPanel&) {
         auto c = w.FindFactor("FSics");
         return Spoil([c] { return c->TestValue(); }, [c](double v) { c->SetTestValue(v); }, 0.0);
     },
     "The criterion FSics (Internal Compound Stabilty) is 0: enter a value 1 or above on the Design Criteria page",
     false},
    // A minimum below 1 passed circles whose driving moment exceeds what
    // resists it.
    {"a minimum factor of safety below 1",
     [](TWall& w, TWallPanel&) {
         auto c = w.FindFactor("FSics");
         return Spoil([c] { return c->TestValue(); }, [c](double v) { c->SetTestValue(v); }, 0.99);
     },
     "The criterion FSics (Internal Compound Stabilty) is 0.99: enter a value 1 or above on the Design Criteria page",
     false},
    {"more coverage than the face",
     [](TWall& w, TWallPanel&) {
         auto c = w.FindFactor("RC");
         return Spoil([c] { return c->TestValue(); }, [c](double v) { c->SetTestValue(v); }, 1.2);
     },
     "The criterion RC (Reinforcement coverage) is 1.2: enter a value above 0 and at most 1 on the Design Criteria "
     "page",
     false},
};

TEST_F(ICSTest, BadInputIsRefusedBeforeAnythingChanges) {
    ICS->ExecuteICS(*Panel);
    const double target = Panel->FSTarget();
    const std::string status = Panel->Status();
    const std::size_t count = Panel->StabilityResults().size();
    const TStabilityResult* first = Panel->StabilityResults()[0];
    for (const TBadInput& c : kBadInputs) {
        SCOPED_TRACE(c.name);
        const auto restore = c.spoil(*Wall, *Panel);
        try {
            ICS->ExecuteICS(*Panel);
            ADD_FAILURE() << "no error";
        } catch (const TKeltoWarning& e) {
            EXPECT_TRUE(c.warning);
            EXPECT_STREQ(e.what(), c.message);
        } catch (const TKeltoException& e) {
            EXPECT_FALSE(c.warning);
            EXPECT_STREQ(e.what(), c.message);
        }
        restore();
        ASSERT_EQ(Panel->StabilityResults().size(), count);
        EXPECT_EQ(Panel->StabilityResults()[0], first);
        EXPECT_EQ(Panel->FSTarget(), target);
        EXPECT_EQ(Panel->Status(), status);
    }
}

TEST_F(ICSTest, GeometryBeforeInitializeOrOutsideTheIndicesIsRefused) {
    TICS fresh;
    EXPECT_THROW(fresh.XCircle(1, 1, 1), TKeltoException);
    ICS->Initialize(*Wall, *Panel);
    EXPECT_THROW(ICS->XCircle(0, 0, 0), TKeltoException);
    EXPECT_THROW(ICS->XCircle(4, 1, 1), TKeltoException);
    EXPECT_THROW(ICS->Y0(17), TKeltoException);
    EXPECT_NO_THROW(ICS->Y0(16));
}

TEST_F(ICSTest, TheSearchRestoresTheFloatingPointEnvironment) {
    std::fenv_t before;
    std::fegetenv(&before);
    std::feraiseexcept(FE_INEXACT);
    const int flags = std::fetestexcept(FE_ALL_EXCEPT);
    ICS->ExecuteICS(*Panel);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), flags);
    std::fesetenv(&before);
}

} // namespace ics_test
} // namespace kelto::test
