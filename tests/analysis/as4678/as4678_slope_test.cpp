/*
 * Tests the AS 4678 analysis of a wall under an upper back slope. A detailed run of a slope that
 * ends above the reinforced block is checked line by line and result by result against stored
 * values. Five back-slope cases are checked on the working values that Initialize and
 * CalcBackSlope derive. Slopes steeper than the retained soil's design angle are checked for
 * refusal. The fixture supplies Panel, Engine, Wall and the Expect and StoredStatus helpers, and
 * each test sets the slope through Slope before the engine runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "domain/support/srw_const.h"
#include "tests/analysis/as4678/as4678_fixture.h"

namespace kelto::test {
namespace as4678_slope_test {

using namespace as4678;

// The fixture's block under a 20 degree slope whose crest is 1.5 m behind
// the face: the slope ends above the reinforced block, so the soil above the
// wall is three pieces with their own lever arms, and the pullout overburden
// of the upper layers is cut at the slope height.
const TLine kSlopeEndsLines[] = {
    {73, 0, 0, 50.34517133743803},
    {72, 0, 0, 53.935491492974016},
    {50, 0, 0, 25.57290912967907},
    {51, 0, 0, 20.462976346478104},
    {52, 0, 0, 2.5},
    {53, 0, 0, 0.06528990689041553},
    {54, 0, 0, 0.9238208471575658},
    {55, 0, 0, 0.5459553513993035},
    {116, 0, 0, 0.03817691718685224},
    {57, 0, 0, 2.5381769171868522},
    {58, 0, 0, 4.336276507622859},
    {48, 0, 0, 0.31850947799855117},
    {49, 0, 0, 0.2754310834743115},
    {59, 0, 0, 57.27748348297674},
    {60, 0, 0, 18.42035707198985},
    {61, 0, 0, 75.69784055496659},
    {62, 0, 0, 7.779863757440076},
    {63, 0, 0, 10.373151676586767},
    {64, 0, 0, 0.19800747626185525},
    {65, 0, 0, 0.0},
    {66, 0, 0, 38.07265375780278},
    {67, 0, 0, 153.21599999999998},
    {68, 0, 0, 239.4},
    {69, 0, 0, 14.680818328230956},
    {70, 0, 0, 22.938778637860867},
    {75, 0, 0, 99.66789725357978},
    {76, 0, 0, 69.60543734292021},
    {77, 0, 0, 0.9195168162343748},
    {78, 0, 0, 2.0729776756996516},
    {79, 0, 0, 1.381985117133101},
    {80, 0, 0, 117.34161870896205},
    {81, 0, 0, 1.8208249815900637},
    {82, 0, 0, 1.5258682614983186},
    {83, 0, 0, 1.5517365229966376},
    {84, 0, 0, 2.5517365229966376},
    {85, 0, 0, 3.0644621620589216},
    {86, 0, 0, 265.10633967124403},
    {87, 0, 0, 483.552294813955},
    {88, 0, 0, 2.259269495240024},
    {89, 0, 0, 167.89681832823095},
    {90, 0, 0, 300.41143239566367},
    {91, 0, 0, 0.5199075573105357},
    {92, 0, 0, 0.18096957501049138},
    {93, 0, 0, 1.7601848853789284},
    {94, 0, 0, 2.438060849979017},
    {95, 0, 0, 0.38062393414542756},
    {96, 0, 0, 0.6058873536812466},
    {97, 0, 0, 0.29512159182080216},
    {98, 0, 0, 0.5514817086172635},
    {99, 0, 0, 0.23482489712474114},
    {100, 0, 0, 0.4716152411839364},
    {101, 0, 0, 158.48951698275008},
    {102, 0, 0, 461.12984315915276},
    {103, 0, 0, 0.9439697461860771},
    {104, 0, 0, 1.534994322558974},
    {106, 1, 1, 0.5},
    {107, 1, 1, 3.35},
    {74, 1, 1, 0.2},
    {105, 1, 1, 19.737675},
    {108, 1, 1, 12.488834015979625},
    {109, 1, 1, 1.580425760703152},
    {112, 1, 1, 96.44041018823268},
    {110, 1, 1, 2.368332534885761},
    {111, 1, 1, 3.7923899662706546},
    {113, 1, 1, 7.722130830214888},
    {114, 1, 1, 0.4973310445033335},
    {115, 1, 1, 2.0026689554966666},
    {116, 1, 1, 0.01067545595340851},
    {117, 1, 1, 2.013344411450075},
    {118, 1, 1, 0.15266613272792354},
    {119, 1, 1, 103.49793162006773},
    {121, 1, 1, 0.0},
    {122, 1, 1, 44.898537564905915},
    {123, 1, 1, 19.992},
    {124, 1, 1, 13.233909265311201},
    {125, 1, 1, 58.13244683021712},
    {126, 1, 1, 16.277511418821206},
    {127, 1, 1, 42.057502462189895},
    {128, 1, 1, 58.3350138810111},
    {129, 1, 1, 0.9965275220263569},
    {130, 1, 1, 19.992},
    {131, 1, 1, 15.297839999999999},
    {132, 1, 1, 12.31537798797991},
    {133, 1, 1, 1.2421738102501638},
    {106, 2, 4, 0.7000000000000002},
    {107, 2, 4, 2.75},
    {74, 2, 4, 0.8},
    {105, 2, 4, 19.737675},
    {108, 2, 4, 14.849578582119863},
    {109, 2, 4, 1.3291740833484538},
    {112, 2, 4, 69.48911183733144},
    {110, 2, 4, 1.973330139543044},
    {111, 2, 4, 3.279545290329695},
    {113, 2, 4, 4.679534267794114},
    {114, 2, 4, 0.6631080593377778},
    {115, 2, 4, 1.8368919406622222},
    {116, 2, 4, 0.009791762612531929},
    {117, 2, 4, 1.846683703274754},
    {118, 2, 4, 0.1400287291867688},
    {119, 2, 4, 78.17812099458418},
    {121, 2, 4, 0.0},
    {122, 2, 4, 35.27902078205012},
    {123, 2, 4, 16.464},
    {124, 2, 4, 11.604395865550398},
    {125, 2, 4, 46.88341664760051},
    {126, 2, 4, 13.470545619284918},
    {127, 2, 4, 28.8030073797037},
    {128, 2, 4, 42.27355299898862},
    {129, 2, 4, 1.1090484078478613},
    {130, 2, 4, 16.464},
    {131, 2, 4, 14.34528},
    {132, 2, 4, 14.024601994224314},
    {133, 2, 4, 1.0228653908259036},
    {106, 3, 8, 0.8999999999999999},
    {107, 3, 8, 1.95},
    {74, 3, 8, 1.6},
    {105, 3, 8, 19.737675},
    {108, 3, 8, 14.575534108008474},
    {109, 3, 8, 1.3541647842019873},
    {112, 3, 8, 39.547653394342},
    {110, 3, 8, 1.4466602790860879},
    {111, 3, 8, 2.5459553513993036},
    {113, 3, 8, 2.713290168393396},
    {114, 3, 8, 0.8288850741722223},
    {115, 3, 8, 1.6711149258277778},
    {116, 3, 8, 0.00890806927165535},
    {117, 3, 8, 1.6800229950994332},
    {118, 3, 8, 0.1273913256456141},
    {119, 3, 8, 50.80189374516445},
    {121, 3, 8, 0.0},
    {122, 3, 8, 24.878229031577156},
    {123, 3, 8, 11.76},
    {124, 3, 8, 9.431711332536},
    {125, 3, 8, 34.30994036411316},
    {126, 3, 8, 9.74722512664256},
    {127, 3, 8, 15.0809762280509},
    {128, 3, 8, 24.828201354693462},
    {129, 3, 8, 1.381893914664394},
    {130, 3, 8, 11.76},
    {131, 3, 8, 13.0752},
    {132, 3, 8, 12.956030318229754},
    {133, 3, 8, 1.0091980088687018},
    {106, 4, 13, 1.5},
    {107, 4, 13, 0.75},
    {74, 4, 13, 2.6},
    {105, 4, 13, 19.737675},
    {108, 4, 13, 13.000603817031003},
    {109, 4, 13, 1.5182121752024567},
    {112, 4, 13, 16.40586780125081},
    {110, 4, 13, 0.9883229535148931},
    {111, 4, 13, 1.5459553513993036},
    {113, 4, 13, 1.2619312173607549},
    {130, 4, 13, 5.88},
    {131, 4, 13, 10.375200000000001},
    {132, 4, 13, 10.653272572289294},
    {133, 4, 13, 0.9738979200614278},
    {134, 1, 1, 13.471101859933079},
    {135, 1, 1, 36.259715839653204},
    {136, 1, 1, 7.305101192426946},
    {138, 1, 1, 1.8115983497984298},
};
const TResult kSlopeEndsResults[] = {
    {atCommon, "", "Hemb", 0, 0, 0.125, true},
    {atReinforced, "", "L/H Ratio", 0, 0, 0.7777777777777777, true},
    {atReinforced, "", "L", 0, 0, 2.8, true},
    {atReinforced, "", "La", 0, 0, 0.988322953514893, true},
    {atReinforced, "", "Rs", 0, 0, 1.0, false},
    {atReinforced, "External", "CDRsl", 0, 0, 0.9195168162343748, false},
    {atReinforced, "External", "CDRot", 0, 0, 2.259269495240024, true},
    {atReinforced, "External", "CDRbc1", 0, 0, 0.9439697461860771, false},
    {atReinforced, "External", "CDRbc2", 0, 0, 1.534994322558974, true},
    {atReinforced, "Internal", "CDRto", 1, 1, 1.580425760703152, true},
    {atReinforced, "Internal", "CDRpo", 1, 1, 7.722130830214888, true},
    {atReinforced, "Internal", "CDRis", 1, 1, 0.9965275220263569, false},
    {atReinforced, "Local", "CDRconn", 1, 1, 1.2421738102501638, true},
    {atReinforced, "Internal", "CDRto", 2, 4, 1.3291740833484538, true},
    {atReinforced, "Internal", "CDRpo", 2, 4, 4.679534267794114, true},
    {atReinforced, "Internal", "CDRis", 2, 4, 1.1090484078478613, true},
    {atReinforced, "Local", "CDRconn", 2, 4, 1.0228653908259036, true},
    {atReinforced, "Internal", "CDRto", 3, 8, 1.3541647842019873, true},
    {atReinforced, "Internal", "CDRpo", 3, 8, 2.713290168393396, true},
    {atReinforced, "Internal", "CDRis", 3, 8, 1.381893914664394, true},
    {atReinforced, "Local", "CDRconn", 3, 8, 1.0091980088687018, true},
    {atReinforced, "Internal", "CDRto", 4, 13, 1.5182121752024567, true},
    {atReinforced, "Internal", "CDRpo", 4, 13, 1.2619312173607549, true},
    {atReinforced, "Local", "CDRconn", 4, 13, 0.9738979200614278, false},
    {atReinforced, "Local", "CDRbulg", 1, 1, 1.8115983497984298, true},
};

// Adds only the slope helper to the shared AS 4678 fixture, so every test starts from the
// fixture's wall and panel.
class AS4678SlopeTest : public TAS4678Fixture {
protected:
    // Sets angle and crest together and then saves, so the stored panel record carries the same
    // slope as the object the engine is handed.
    void Slope(TWallPanel& panel, double angle, double crest) {
        panel.SetUpperSlopeAngle(angle);
        panel.SetUpperSlopeCrest(crest);
        panel.Save();
    }
};

TEST_F(AS4678SlopeTest, ASlopeEndingAboveTheBlockReproducesEveryLineAndCheck) {
    Slope(*Panel, 20.0, 1.5);
    // Without detailed calcs the panel gets no calculation lines and ExpectLines would have
    // nothing to match.
    Engine->SetIncludeDetailedCalcs(true);
    EXPECT_TRUE(Engine->AnalyzePanel(*Panel));
    // Confirms the case taken is the one named: in the case table below, a 1.5 m crest gives hs
    // 0.546, below hbeta 0.934.
    ASSERT_LE(Engine->Work().hs, Engine->Work().hbeta);
    // Results are checked before lines so a wrong check shows as a named criterion, not only as a
    // drifted intermediate value.
    ExpectResults(*Panel, kSlopeEndsResults);
    ExpectLines(*Panel, kSlopeEndsLines);
    // Both the in-memory status and the stored record must read FAIL, so this analysis writes its
    // status back.
    EXPECT_EQ(Panel->Status(), "FAIL");
    EXPECT_EQ(StoredStatus(*Panel), "FAIL");
}

// Runs each case through Initialize alone, without a full analysis, so only the back-slope working
// values are compared.
TEST_F(AS4678SlopeTest, TheFiveBackSlopeCasesInTheirOrder) {
    // slope, crest distance; then the expected hs, hbeta, hbetamax, bext,
    // hext, Lbeta, hh, bint, bcon (angles in radians).
    struct TCase {
        // The first two fields are inputs in degrees and metres, and the rest are expected working
        // values.
        double slope, crest, hs, hbeta, hbetamax, bext, hext, Lbeta, hh, bint, bcon;
    };
    // From the rows, hs is crest · tan 20°, so 1.5 tan 20° = 0.546 and 7.15 tan 20° = 2.602. hext
    // is 3.6 plus the smaller of hs and hbeta, e.g. 3.6 + 0.546 = 4.146. bext is 0 while hs is
    // below hbeta, a partial angle up to hbetamax, and the full 0.349 rad (20°) once hs passes
    // hbetamax 2.584.
    const TCase cases[] = {
        {0.0, 3.0, 0.0, 0.0, 0.0, 0.0, 3.6, 2.5, 0.0, 0.0, 0.0},
        {20.0, 0.0, 2.620585686716657, 0.933689168371629, 2.583817077073995, 0.3490658503988659, 4.533689168371629,
         2.5652899068904156, 0.933689168371629, 0.3490658503988659, 0.3490658503988659},
        {20.0, 1.5, 0.5459553513993035, 0.933689168371629, 2.583817077073995, 0.0, 4.145955351399303,
         2.5381769171868522, 0.9238208471575658, 0.07568230233489989, 0.07568230233489989},
        {20.0, 4.0, 1.4558809370648094, 0.933689168371629, 2.583817077073995, 0.11467498940886715, 4.533689168371629,
         2.5652899068904156, 0.933689168371629, 0.1995155090910779, 0.1995155090910779},
        {20.0, 7.15, 2.6023871750033467, 0.933689168371629, 2.583817077073995, 0.3490658503988659, 4.533689168371629,
         2.5652899068904156, 0.933689168371629, 0.34683213814183605, 0.34683213814183605},
    };
    // Kept in the same order as cases, because the loop indexes both with one counter.
    const char* const names[] = {"level", "slope continues", "slope ends above the block", "broken back within reach",
                                 "broken back beyond reach"};
    int i = 0;
    for (const TCase& c : cases) {
        // Labels any failure in this pass with the case name, and the post-increment moves i on to
        // the next name.
        SCOPED_TRACE(names[i++]);
        // Each case overwrites the previous slope on the same panel, so no case depends on
        // another's leftovers beyond these two inputs.
        Slope(*Panel, c.slope, c.crest);
        // Only sets up the working values, so no results or status are produced here.
        Engine->Initialize(*Panel);
        // Holds a reference, so the later reads after CalcBackSlope go through Work() again to see
        // the recomputed values.
        const auto& w = Engine->Work();
        EXPECT_TRUE(Near(w.hs, c.hs));
        EXPECT_TRUE(Near(w.hbeta, c.hbeta));
        EXPECT_TRUE(Near(w.hbetamax, c.hbetamax));
        EXPECT_TRUE(Near(w.bext, c.bext));
        EXPECT_TRUE(Near(w.hext, c.hext));
        EXPECT_TRUE(Near(w.Lbeta, c.Lbeta));
        EXPECT_TRUE(Near(w.hh, c.hh));
        EXPECT_TRUE(Near(w.bint, c.bint));
        EXPECT_TRUE(Near(w.bcon, c.bcon));
        // CalcBackSlope recomputes the same case from the working values.
        Engine->CalcBackSlope();
        // Only bext and hext are rechecked, because they are the values the back-slope case
        // chooses between.
        EXPECT_TRUE(Near(Engine->Work().bext, c.bext));
        EXPECT_TRUE(Near(Engine->Work().hext, c.hext));
    }
}

// Refusal must happen before any check runs, so the panel keeps no results and stays pending.
TEST_F(AS4678SlopeTest, ASlopeSteeperThanTheRetainedSoilStopsBeforeAnyCheck) {
    // The retained soil's design angle is atan(0.9 tan 28) = 25.6 degrees.
    struct TCase {
        double slope, crest;
    };
    // Both angles exceed the 25.6° design angle, 26 only just, so the limit is tested near its
    // edge as well as well past it.
    for (const TCase& c : {TCase{30.0, 0.0}, TCase{26.0, 0.0}}) {
        SCOPED_TRACE(c.slope);
        Slope(*Panel, c.slope, c.crest);
        // ADD_FAILURE rather than FAIL lets the state checks below still run when no exception is
        // thrown.
        try {
            Engine->AnalyzePanel(*Panel);
            ADD_FAILURE() << "no warning";
        } catch (const TInputRefused& e) {
            // The message names the symbols with Greek letters written as Unicode escapes, and the
            // comparison is byte for byte.
            EXPECT_STREQ(e.what(), "Slope angle (\u03b2) exceeds Soil Friction Angle (\u03c6)");
        }
        // An empty result list shows the refusal came before anything was recorded.
        EXPECT_TRUE(Panel->AnalysisResults().empty());
        // Pending in memory and in the stored record means the refused run changed neither.
        EXPECT_EQ(Panel->Status(), "PEND");
        EXPECT_EQ(StoredStatus(*Panel), "PEND");
        // The refusal is reported only by the exception, and the engine's exceeded flag stays
        // false.
        EXPECT_FALSE(Engine->SlopeAngleExceeded());
    }
    // 25 degrees is just below it: analysed.
    Slope(*Panel, 25.0, 0.0);
    // 25° is under the 25.6° design angle, so the same path must now analyse without throwing.
    EXPECT_NO_THROW(Engine->AnalyzePanel(*Panel));
    // A non-empty result list shows the analysis really ran rather than returning early.
    EXPECT_FALSE(Panel->AnalysisResults().empty());
}

// Changes the retained soil's class and friction angle, so the design angle is reduced by a
// different factor than in the test above.
TEST_F(AS4678SlopeTest, ASteepSlopeOverAClassOneRetainedFillWarns) {
    // 30 degrees reduced by 0.95 is 28.7: a continuous 34 degree slope is steeper.
    Wall->RetainedWallSoil()->SetFrictionAngle(30);
    // With class 0 the reduction the comment above uses applies: atan(0.95 tan 30°) ≈ 28.7°, under
    // the 34° slope.
    Wall->RetainedWallSoil()->SetAusClass(0);
    Slope(*Panel, 34.0, 0.0);
    // The failure-plane step alone already throws, so the refusal is not only a check at the start
    // of AnalyzePanel.
    EXPECT_THROW(Engine->CriticalFailurePlane(cfpExternal, *Panel), TInputRefused);
    // The full analysis must refuse the same input as the failure-plane step alone.
    EXPECT_THROW(Engine->AnalyzePanel(*Panel), TInputRefused);
}

} // namespace as4678_slope_test
} // namespace kelto::test
