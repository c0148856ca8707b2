#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "domain/support/srw_const.h"
#include "tests/analysis/as4678/as4678_fixture.h"

namespace kelto::test {
namespace as4678_reinforced_test {

using namespace as4678;

// The level panel of the fixture worked through by the reference script:
// every calculation line and check, in the order the method takes them.
const TLine kStaticLines[] = {
    {73, 0, 0, 50.34517133743803},
    {72, 0, 0, 54.89965808745181},
    {50, 0, 0, 25.57290912967907},
    {51, 0, 0, 20.462976346478104},
    {52, 0, 0, 2.5},
    {53, 0, 0, 0.0},
    {54, 0, 0, 0.0},
    {55, 0, 0, 0.0},
    {116, 0, 0, 0.0},
    {57, 0, 0, 2.5},
    {58, 0, 0, 0.0},
    {48, 0, 0, 0.31850947799855117},
    {49, 0, 0, 0.2618773228756135},
    {59, 0, 0, 43.185672677182005},
    {60, 0, 0, 15.99469358414148},
    {61, 0, 0, 59.180366261323485},
    {62, 0, 0, 0.0},
    {63, 0, 0, 0.0},
    {64, 0, 0, 0.0},
    {65, 0, 0, 0.0},
    {66, 0, 0, 37.5},
    {67, 0, 0, 153.21599999999998},
    {68, 0, 0, 239.4},
    {69, 0, 0, 0.0},
    {70, 0, 0, 0.0},
    {75, 0, 0, 90.95298349103253},
    {76, 0, 0, 63.51917084625096},
    {77, 0, 0, 1.073314932958822},
    {78, 0, 0, 1.8},
    {79, 0, 0, 1.2},
    {80, 0, 0, 80.61325566407308},
    {81, 0, 0, 1.8017365229966376},
    {82, 0, 0, 1.5258682614983186},
    {83, 0, 0, 2.218403189663304},
    {84, 0, 0, 0.0},
    {85, 0, 0, 0.0},
    {86, 0, 0, 233.78743155372635},
    {87, 0, 0, 432.8579814150714},
    {88, 0, 0, 2.9001115217074456},
    {89, 0, 0, 153.21599999999998},
    {90, 0, 0, 276.9},
    {91, 0, 0, 0.400272974822125},
    {92, 0, 0, 0.12789914860600082},
    {93, 0, 0, 1.9994540503557499},
    {94, 0, 0, 2.544201702787998},
    {95, 0, 0, 0.4671553869490706},
    {96, 0, 0, 0.6641916319527227},
    {97, 0, 0, 0.3935983591229254},
    {98, 0, 0, 0.617834654950977},
    {99, 0, 0, 0.3192949441880501},
    {100, 0, 0, 0.5413025830745206},
    {101, 0, 0, 247.72614256627196},
    {102, 0, 0, 553.2657769486761},
    {103, 0, 0, 1.6168425136165414},
    {104, 0, 0, 1.9980707004285887},
    {106, 1, 1, 0.5},
    {107, 1, 1, 3.35},
    {74, 1, 1, 0.2},
    {105, 1, 1, 19.737675},
    {108, 1, 1, 11.874267699519374},
    {109, 1, 1, 1.6622225049548873},
    {112, 1, 1, 86.64771568732394},
    {110, 1, 1, 2.373421225110612},
    {111, 1, 1, 3.4},
    {113, 1, 1, 7.297099735323561},
    {114, 1, 1, 0.4973310445033335},
    {115, 1, 1, 2.0026689554966666},
    {116, 1, 1, 0.0},
    {117, 1, 1, 2.0026689554966666},
    {118, 1, 1, 0.0},
    {119, 1, 1, 103.49793162006773},
    {121, 1, 1, 0.0},
    {122, 1, 1, 39.320992756875675},
    {123, 1, 1, 19.992},
    {124, 1, 1, 13.233909265311201},
    {125, 1, 1, 52.55490202218688},
    {126, 1, 1, 15.578029782803267},
    {127, 1, 1, 38.52055371514072},
    {128, 1, 1, 54.09858349794399},
    {129, 1, 1, 0.9714653993516156},
    {130, 1, 1, 19.992},
    {131, 1, 1, 15.297839999999999},
    {132, 1, 1, 11.709347314803827},
    {133, 1, 1, 1.3064639376320604},
    {106, 2, 4, 0.7000000000000002},
    {107, 2, 4, 2.75},
    {74, 2, 4, 0.8},
    {105, 2, 4, 19.737675},
    {108, 2, 4, 14.118841765654565},
    {109, 2, 4, 1.3979670094478842},
    {112, 2, 4, 59.94016441809796},
    {110, 2, 4, 1.993684900442447},
    {111, 2, 4, 2.8},
    {113, 2, 4, 4.245402378820347},
    {114, 2, 4, 0.6631080593377778},
    {115, 2, 4, 1.8368919406622222},
    {116, 2, 4, 0.0},
    {117, 2, 4, 1.8368919406622222},
    {118, 2, 4, 0.0},
    {119, 2, 4, 78.17812099458418},
    {121, 2, 4, 0.0},
    {122, 2, 4, 29.701475974019885},
    {123, 2, 4, 16.464},
    {124, 2, 4, 11.604395865550398},
    {125, 2, 4, 41.30587183957029},
    {126, 2, 4, 12.828965703485043},
    {127, 2, 4, 26.12466618743108},
    {128, 2, 4, 38.95363189091613},
    {129, 2, 4, 1.0603856388857722},
    {130, 2, 4, 16.464},
    {131, 2, 4, 14.34528},
    {132, 2, 4, 13.334461667562644},
    {133, 2, 4, 1.0758049599329735},
    {106, 3, 8, 0.8999999999999999},
    {107, 3, 8, 1.95},
    {74, 3, 8, 1.6},
    {105, 3, 8, 19.737675},
    {108, 3, 8, 13.858282818117187},
    {109, 3, 8, 1.4242511326292586},
    {112, 3, 8, 31.941281334222918},
    {110, 3, 8, 1.4873698008848941},
    {111, 3, 8, 2.0},
    {113, 3, 8, 2.3048513119147414},
    {114, 3, 8, 0.8288850741722223},
    {115, 3, 8, 1.6711149258277778},
    {116, 3, 8, 0.0},
    {117, 3, 8, 1.6711149258277778},
    {118, 3, 8, 0.0},
    {119, 3, 8, 50.80189374516445},
    {121, 3, 8, 0.0},
    {122, 3, 8, 19.30068422354692},
    {123, 3, 8, 11.76},
    {124, 3, 8, 9.431711332536},
    {125, 3, 8, 28.73239555608292},
    {126, 3, 8, 9.163546931060745},
    {127, 3, 8, 13.328911320117902},
    {128, 3, 8, 22.492458251178647},
    {129, 3, 8, 1.2774235361569377},
    {130, 3, 8, 11.76},
    {131, 3, 8, 13.0752},
    {132, 3, 8, 12.318473616104166},
    {133, 3, 8, 1.0614302069784485},
    {106, 4, 13, 1.5},
    {107, 4, 13, 0.75},
    {74, 4, 13, 2.6},
    {105, 4, 13, 19.737675},
    {108, 4, 13, 12.360853685884344},
    {109, 4, 13, 1.5967889841249172},
    {112, 4, 13, 11.32244052772945},
    {110, 4, 13, 1.0544759264379533},
    {111, 4, 13, 1.0},
    {113, 4, 13, 0.9159917927561326},
    {130, 4, 13, 5.88},
    {131, 4, 13, 10.375200000000001},
    {132, 4, 13, 10.129032881488559},
    {133, 4, 13, 1.0243031216693281},
    {134, 1, 1, 12.808198866897301},
    {135, 1, 1, 34.47540195006523},
    {136, 1, 1, 6.945622547306435},
    {138, 1, 1, 1.9053596960064303},
};
const TResult kStaticResults[] = {
    {atCommon, "", "Hemb", 0, 0, 0.125, true},
    {atReinforced, "", "L/H Ratio", 0, 0, 0.7777777777777777, true},
    {atReinforced, "", "L", 0, 0, 2.8, true},
    {atReinforced, "", "La", 0, 0, 1.054475926437953, true},
    {atReinforced, "", "Rs", 0, 0, 1.0, false},
    {atReinforced, "External", "CDRsl", 0, 0, 1.073314932958822, true},
    {atReinforced, "External", "CDRot", 0, 0, 2.9001115217074456, true},
    {atReinforced, "External", "CDRbc1", 0, 0, 1.6168425136165414, true},
    {atReinforced, "External", "CDRbc2", 0, 0, 1.9980707004285887, true},
    {atReinforced, "Internal", "CDRto", 1, 1, 1.6622225049548873, true},
    {atReinforced, "Internal", "CDRpo", 1, 1, 7.297099735323561, true},
    {atReinforced, "Internal", "CDRis", 1, 1, 0.9714653993516156, false},
    {atReinforced, "Local", "CDRconn", 1, 1, 1.3064639376320604, true},
    {atReinforced, "Internal", "CDRto", 2, 4, 1.3979670094478842, true},
    {atReinforced, "Internal", "CDRpo", 2, 4, 4.245402378820347, true},
    {atReinforced, "Internal", "CDRis", 2, 4, 1.0603856388857722, true},
    {atReinforced, "Local", "CDRconn", 2, 4, 1.0758049599329735, true},
    {atReinforced, "Internal", "CDRto", 3, 8, 1.4242511326292586, true},
    {atReinforced, "Internal", "CDRpo", 3, 8, 2.3048513119147414, true},
    {atReinforced, "Internal", "CDRis", 3, 8, 1.2774235361569377, true},
    {atReinforced, "Local", "CDRconn", 3, 8, 1.0614302069784485, true},
    {atReinforced, "Internal", "CDRto", 4, 13, 1.5967889841249172, true},
    {atReinforced, "Internal", "CDRpo", 4, 13, 0.9159917927561326, false},
    {atReinforced, "Local", "CDRconn", 4, 13, 1.0243031216693281, true},
    {atReinforced, "Local", "CDRbulg", 1, 1, 1.9053596960064303, true},
};

// One layer 0.4 above the base of a panel 1.3 high, faced with precast
// panels: the layer takes the whole height, there is no internal sliding and
// no connection check, bulging has nothing above to subtract, and the
// eccentricity under the largest load, negative, is taken as 0.
const TLine kOneLayerLines[] = {
    {73, 0, 0, 50.34517133743803},
    {72, 0, 0, 54.89965808745181},
    {50, 0, 0, 25.57290912967907},
    {51, 0, 0, 20.462976346478104},
    {52, 0, 0, 1.7},
    {53, 0, 0, 0.0},
    {54, 0, 0, 0.0},
    {55, 0, 0, 0.0},
    {116, 0, 0, 0.0},
    {57, 0, 0, 1.7},
    {58, 0, 0, 0.0},
    {48, 0, 0, 0.31850947799855117},
    {49, 0, 0, 0.2618773228756135},
    {59, 0, 0, 4.798408075242444},
    {60, 0, 0, 5.33156452804716},
    {61, 0, 0, 10.129972603289604},
    {62, 0, 0, 0.0},
    {63, 0, 0, 0.0},
    {64, 0, 0, 0.0},
    {65, 0, 0, 0.0},
    {66, 0, 0, 25.5},
    {67, 0, 0, 36.480000000000004},
    {68, 0, 0, 57.0},
    {69, 0, 0, 0.0},
    {70, 0, 0, 0.0},
    {75, 0, 0, 21.655472259769656},
    {76, 0, 0, 15.123612106250233},
    {77, 0, 0, 1.4929568616344526},
    {78, 0, 0, 0.6},
    {79, 0, 0, 0.39999999999999997},
    {80, 0, 0, 5.118301946925273},
    {81, 0, 0, 1.2339121743322123},
    {82, 0, 0, 1.0419560871661062},
    {83, 0, 0, 1.5172455076655458},
    {84, 0, 0, 0.0},
    {85, 0, 0, 0.0},
    {86, 0, 0, 38.01055805981956},
    {87, 0, 0, 90.85625741393947},
    {88, 0, 0, 7.426400094010419},
    {89, 0, 0, 36.480000000000004},
    {90, 0, 0, 82.5},
    {91, 0, 0, 0.09834824251934526},
    {92, 0, 0, 0.0},
    {93, 0, 0, 1.8033035149613095},
    {94, 0, 0, 2.0},
    {95, 0, 0, 0.7201981671307354},
    {96, 0, 0, 0.8333411724725799},
    {97, 0, 0, 0.6815726641190276},
    {98, 0, 0, 0.8103346003619682},
    {99, 0, 0, 0.611192501879039},
    {100, 0, 0, 0.7607365085214666},
    {101, 0, 0, 376.4242484474621},
    {102, 0, 0, 524.2219060117752},
    {103, 0, 0, 10.318647161388762},
    {104, 0, 0, 6.354204921354851},
    {106, 1, 2, 1.2},
    {107, 1, 2, 0.6},
    {74, 1, 2, 0.4},
    {105, 1, 2, 19.737675},
    {108, 1, 2, 8.815054514276378},
    {109, 1, 2, 2.239087117162344},
    {112, 1, 2, 12.428382429525733},
    {110, 1, 2, 1.4468424502212236},
    {111, 1, 2, 0.7999999999999999},
    {113, 1, 2, 1.4099042052885105},
    {134, 1, 2, 3.013693851034659},
    {135, 1, 2, 1.90867277232195},
    {136, 1, 2, 4.922366623356609},
    {138, 1, 2, 1.2540074735037081},
};
const TResult kOneLayerResults[] = {
    {atCommon, "", "Hemb", 0, 0, 0.5000000000000001, true},
    {atReinforced, "", "L/H Ratio", 0, 0, 1.6666666666666667, true},
    {atReinforced, "", "L", 0, 0, 2.0, true},
    {atReinforced, "", "La", 0, 0, 1.4468424502212236, true},
    {atReinforced, "", "Rs", 0, 0, 0.4, true},
    {atReinforced, "External", "CDRsl", 0, 0, 1.4929568616344526, true},
    {atReinforced, "External", "CDRot", 0, 0, 7.426400094010419, true},
    {atReinforced, "External", "CDRbc1", 0, 0, 10.318647161388762, true},
    {atReinforced, "External", "CDRbc2", 0, 0, 6.354204921354851, true},
    {atReinforced, "Internal", "CDRto", 1, 2, 2.239087117162344, true},
    {atReinforced, "Internal", "CDRpo", 1, 2, 1.4099042052885105, true},
    {atReinforced, "Local", "CDRbulg", 1, 2, 1.2540074735037081, true},
};

// A taller panel (6.0 high, 5.9 without the coping) on a class A structure
// (phieta 1.1) whose reinforced fill is cohesive uncontrolled fill (32
// degrees, c = 3, so phi_id = atan(0.75 tan 32), cid = 0.5 x 3 = 1.5 and the
// second pullout factor 0.75) over a 34 degree foundation, with Glr 0.5,
// RC 0.9, the dead load 3 m behind the face (inside 2 Ht, so qd = qdr = 15)
// and a 15 degree slope whose crest is 1.5 m back (hs = 1.5 tan 15 =
// 0.40192, below hbeta). Worked by hand from the formulas, independently of
// the engine:
//   Kaext 0.318509 (bext 0, hext = Ht + hs), Kaint 0.340348 (bint =
//   atan(hs / 2Ht)); PH = 62.998 + 132.337 = 195.335; Wrb 5.7274, 18.3277,
//   0.10731. The dead load weighs on the block only over the back
//   Lbeta - 3.0 = 3.928105 - 3.0 = 0.928105 of it, the live load over all of
//   it: PqvMin = 0.8 x 15 x 0.928105 + 0.5 x 10 x 3.928105 = 30.7778 (not
//   17 x 3.928105 = 66.7778), Pv1 = 426.764. Sliding through the fill
//   governs: Rsi = (L0 cid 6.3 + 0.468652 x 426.764) x 1.1 = 226.934, so
//   CDRsl = 226.934 / 195.335 = 1.16177. The dead load bears at
//   tan 4 x 5.9 + 0.3 + 3.928105 - 0.928105 / 2 = 4.176622 from the toe,
//   the live load at 2.676622; the foundation's weight term takes the
//   effective width B, not L0.
//   Connection: N = 0.3 x 5.7 x 19.6 = 33.516 at the bottom layer, past
//   LoadIP2, T = 20 x 0.9 x 1.1 = 19.8; N = 28.812 at the second,
//   T = (14 + 18.812 x 6 / 20) x 0.99 = 19.447164; N = 7.644 at the top,
//   T = (8 + 7.644 x 0.6) x 0.99 = 12.460536.
//   Bottom layer: Fg 36.9039 (Ac 0.6, D 5.6, divided by RC 0.9), AC 193.568
//   (La 3.75191, d = 5.7 + hs; the dead load holds down only the back
//   4.2 - 5.7 tan 4 - 3.0 = 0.801417 of La, so AC is 212.733 x
//   (15 x 0.801417 / 3.75191 + 19 d) / (15 + 19 d)), PaH1 173.426,
//   Vv1 21.428, R's 117.103;
//   bulging: the face takes PqHb + PsHb = 63.8626 + 128.0799 = 191.9425 per
//   metre of wall, the four layers above 0.9 x their Fg = 170.1155 of it,
//   so PaHb = 21.8270 and CDRbulg = 21.4284 / 21.8270 = 0.98174.
// The reference script works the same panel (CLASS_A) and prints the checks.
const TResult kClassAResults[] = {
    {atCommon, "", "Hemb", 0, 0, 0.07272727272727274, false},
    {atReinforced, "", "L/H Ratio", 0, 0, 0.711864406779661, true},
    {atReinforced, "", "L", 0, 0, 4.2, true},
    {atReinforced, "", "La", 0, 0, 0.7939403979902515, true},
    {atReinforced, "", "Rs", 0, 0, 1.3999999999999995, false},
    {atReinforced, "External", "CDRsl", 0, 0, 1.1617670988907587, true},
    {atReinforced, "External", "CDRot", 0, 0, 2.3686274697109897, true},
    {atReinforced, "External", "CDRbc1", 0, 0, 1.818017847720225, true},
    {atReinforced, "External", "CDRbc2", 0, 0, 3.1800961879401415, true},
    {atReinforced, "Internal", "CDRto", 1, 1, 0.5348398753924369, false},
    {atReinforced, "Internal", "CDRpo", 1, 1, 5.192401283625632, true},
    {atReinforced, "Internal", "CDRis", 1, 1, 0.7303050552126692, false},
    {atReinforced, "Local", "CDRconn", 1, 1, 0.5411144370498654, false},
    {atReinforced, "Internal", "CDRto", 2, 5, 0.39920346553280794, false},
    {atReinforced, "Internal", "CDRpo", 2, 5, 2.860841723037432, true},
    {atReinforced, "Internal", "CDRis", 2, 5, 0.7817374966794917, false},
    {atReinforced, "Local", "CDRconn", 2, 5, 0.41073163092357656, false},
    {atReinforced, "Internal", "CDRto", 3, 10, 0.38858606296383275, false},
    {atReinforced, "Internal", "CDRpo", 3, 10, 1.7659345539086666, true},
    {atReinforced, "Internal", "CDRis", 3, 10, 0.8827040446944695, false},
    {atReinforced, "Local", "CDRconn", 3, 10, 0.3807522439545968, false},
    {atReinforced, "Internal", "CDRto", 4, 16, 0.4257230732078033, false},
    {atReinforced, "Internal", "CDRpo", 4, 16, 1.1493542988456389, true},
    {atReinforced, "Internal", "CDRis", 4, 16, 1.0935701046526822, true},
    {atReinforced, "Local", "CDRconn", 4, 16, 0.38938712746433485, false},
    {atReinforced, "Internal", "CDRto", 5, 23, 0.46531069159142013, false},
    {atReinforced, "Internal", "CDRpo", 5, 23, 0.3836666217253199, false},
    {atReinforced, "Local", "CDRconn", 5, 23, 0.3648733669325315, false},
    {atReinforced, "Local", "CDRbulg", 1, 1, 0.9817403949202138, false},
};

class AS4678ReinforcedTest : public TAS4678Fixture {};

TEST_F(AS4678ReinforcedTest, AStaticPanelReproducesEveryLineAndCheck) {
    Engine->SetIncludeDetailedCalcs(true);
    ASSERT_EQ(StoredStatus(*Panel), "PEND");
    EXPECT_TRUE(Engine->AnalyzePanel(*Panel));
    ExpectResults(*Panel, kStaticResults);
    ExpectLines(*Panel, kStaticLines);
    EXPECT_EQ(Panel->Status(), "FAIL");
    EXPECT_EQ(StoredStatus(*Panel), "FAIL");
    EXPECT_EQ(Rows("Layer", "WallPanelRef", Panel->OID()), 4);
    // The dead load lies beyond twice the height: it drives nothing.
    EXPECT_EQ(Engine->Work().qd, 0.0);
    EXPECT_EQ(Engine->Work().qdr, 15.0);
}

TEST_F(AS4678ReinforcedTest, WithoutDetailedCalculationsTheChecksAreTheSame) {
    EXPECT_TRUE(Engine->AnalyzePanel(*Panel));
    ExpectResults(*Panel, kStaticResults);
    EXPECT_TRUE(Panel->CalcDetails().empty());
}

TEST_F(AS4678ReinforcedTest, OneLayerBehindPrecastPanels) {
    Wall->WallSRWUnit()->SetUnitType(1);
    TWallPanel* panel = NewPanel({{0.4, 2.0, 2}}, 5);
    panel->SetTop(1.3);
    panel->Save();
    Engine->SetIncludeDetailedCalcs(true);
    EXPECT_TRUE(Engine->AnalyzePanel(*panel));
    ExpectResults(*panel, kOneLayerResults);
    ExpectLines(*panel, kOneLayerLines);
    EXPECT_EQ(StoredStatus(*panel), "PASS");
}

TEST_F(AS4678ReinforcedTest, AClassAStructureOnCohesiveFillUnderASlope) {
    Wall->SetAusStructureClass(0);
    SetSoil(*Wall->ReinforcedWallSoil(), 32, 19.0, 3.0, 2);
    SetSoil(*Wall->FoundationWallSoil(), 34, 19.0, 10.0, 3);
    Criterion(atCommon, "", "Glr")->SetTestValue(0.5);
    Criterion(atCommon, "", "RC")->SetTestValue(0.9);
    TWallPanel* panel = NewPanel({{0.2, 4.2, 1}, {1.0, 4.2, 5}, {2.0, 4.2, 10}, {3.2, 4.5, 16}, {4.6, 4.5, 23}}, 5);
    panel->SetTop(6.0);
    panel->SetDeadOffset(3.0);
    panel->SetUpperSlopeAngle(15.0);
    panel->SetUpperSlopeCrest(1.5);
    panel->Save();
    EXPECT_TRUE(Engine->AnalyzePanel(*panel));
    ExpectResults(*panel, kClassAResults);
    EXPECT_EQ(StoredStatus(*panel), "FAIL");
}

// No factor of safety is printed below 0. The fixture's level panel
// (Ht 3.6, units 0.3 deep battered 4 degrees, internal plane at 54.9
// degrees): its top layer at 2.6 m cut to 1.0 m ends 1.0 - 0.3 - 2.6 /
// tan 54.9 + 2.6 tan 4 = -0.94 m beyond the plane: no anchorage, so La, the
// pullout capacity and the factor are 0; the overburden is the depth below
// the level top, 3.6 - 2.6 = 1.0.
TEST_F(AS4678ReinforcedTest, NoFactorIsBelowZero) {
    Panel->Layers()[3]->SetWidth(1.0);
    Engine->SetIncludeDetailedCalcs(true);
    Engine->AnalyzePanel(*Panel);
    const auto line = [&](int eq, int layer) {
        for (const auto& l : Panel->CalcDetails())
            if (l->EqNumber() == eq && l->LayerNumber() == layer) return l->Value();
        ADD_FAILURE() << "no line " << eq;
        return std::nan("");
    };
    const std::pair<int, double> lines[] = {{110, 0.0}, {112, 0.0}, {113, 0.0}, {111, 1.0}};
    for (const auto& [eq, value] : lines) {
        EXPECT_TRUE(Near(line(eq, 4), value)) << eq;
        EXPECT_FALSE(std::signbit(line(eq, 4))) << eq;
    }
    const TAnalysisResult* r = nullptr;
    for (const auto& result : Panel->AnalysisResults())
        if (result->WallCriteria()->Criteria()->Term() == "CDRpo" && result->LayerNumber() == 4) r = result.get();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->TestResult(), 0.0);
    EXPECT_FALSE(std::signbit(r->TestResult()));
    EXPECT_FALSE(r->Pass());
}

// Guards the pullout capacity against a dead load that does not stand on the
// layer's anchorage: beyond twice the height the load drops out of every
// driving force (qd = 0) and holds nothing down; within it, it holds down
// only the part of the anchored length it covers, so a load 5 m behind the
// face no longer keeps a 3.0 m layer from pulling out.
// The fixture's top layer (E 2.6, width 3.0, Ac 1.5, D 0.75, d = 3.6 - 2.6
// = 1.0): La = 3.0 - 0.3 - 2.6 / tan 54.899658 + 2.6 tan 4 = 1.054476;
// its end lies 3.0 + 2.6 tan 4 - 3.6 tan 4 - 0.3 = 2.630073 behind the back
// of the 0.3 m units at the top, where the offset is counted from; the load
// covers min(La, 2.630073 - offset). tan phi_id = 0.95 tan 32 = 0.593626; AC = 1.0 x 0.593626 x 0.7 x
// 2 x 0.8 x 0.85 x (q x covered + 19 x d x La) = 0.565132 (q covered +
// 20.035043); Fg = cos(20.462976 - 4) x (1.25 x 19 x 0.75 + 1.5 x 10 + 1.25
// q) x Kaint 0.261877 x 1.5 = 0.959003 x (32.8125 + 1.25 q) x 0.392816:
//  - dead load 15 at 0 m covers all of La: AC = 0.565132 x (15 x 1.054476 +
//    20.035043) = 20.261209, Fg = 19.424199, CDRpo = 1.043091;
//  - at 2 m it covers 0.630073: AC = 0.565132 x (9.451098 + 20.035043) =
//    16.663557, CDRpo = 0.857876, FAIL;
//  - at 5 m (within 7.2, but beyond the layer's end) it covers nothing and
//    still drives: AC = 0.565132 x 20.035043 = 11.322440, CDRpo = 0.582904,
//    FAIL (was 1.043091, PASS);
//  - at 8 m (beyond twice the height): AC = 11.322440, Fg = 12.360854,
//    CDRpo = 0.915992, FAIL.
TEST_F(AS4678ReinforcedTest, ADeadLoadHoldsALayerDownOnlyWhereItCoversItsAnchorage) {
    struct TCase {
        double Offset, Capacity, Force, Ratio;
    };
    const TCase cases[] = {{0.0, 20.261209, 19.424199, 1.043091},
                           {2.0, 16.663557, 19.424199, 0.857876},
                           {5.0, 11.322440, 19.424199, 0.582904},
                           {8.0, 11.322440, 12.360854, 0.915992}};
    Engine->SetIncludeDetailedCalcs(true);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Offset);
        Panel->SetDeadOffset(c.Offset);
        Engine->AnalyzePanel(*Panel);
        const auto line = [&](int eq) {
            for (const auto& l : Panel->CalcDetails())
                if (l->EqNumber() == eq && l->LayerNumber() == 4) return l->Value();
            ADD_FAILURE() << "no line " << eq;
            return std::nan("");
        };
        const auto near6 = [](double actual, double expected) { return std::fabs(actual - expected) <= 2e-6; };
        EXPECT_PRED2(near6, line(112), c.Capacity);
        EXPECT_PRED2(near6, line(108), c.Force);
        EXPECT_PRED2(near6, line(113), c.Ratio);
    }
}

// Guards bulging against taking the layers' forces per metre of
// reinforcement (Fg, the share over the coverage RC) from the face pressure
// per metre of wall: the verdict then turned with the coverage, 0.58 FAIL at
// 1.0, 1.03 PASS at 0.8, a demand below 0 (printed as a failing 0) at 0.6.
// The fixture's level panel by hand (Ht 3.6, bottom layer at 0.2, cos(delta_i
// - omega) = cos(20.463 - 4) = 0.959003, Kaint 0.261877, the dead load 8 m
// back, beyond twice the height, drives nothing, ql 10, gamma_i 19, Gdo 1.25,
// Glo 1.5):
//   face: PqHb = 0.959003 x 1.5 x 10 x 0.261877 x 3.4 = 12.8082
//         PsHb = 0.959003 x 3.4^2 x 0.261877 / 2 x 1.25 x 19 = 34.4754
//   per metre of wall, the layers above take 0.959003 x (1.25 x 19 x D + 15)
//   x 0.261877 x Ac: 14.1188 (Ac 0.7, D 2.75), 13.8583 (0.9, 1.95) and
//   12.3609 (1.5, 0.75), together 40.3380, whatever RC; so
//   PaHb = 47.2836 - 40.3380 = 6.9456 at every coverage, against the facing
//   (tan 30 x 3.4 x 19.6 x 0.3 + 5) x 0.8 x 1.0 = 13.2339: 1.905360.
// The bottom layer's own force still takes the coverage: Fg = 11.8743 / RC,
// so CDRto = 19.737675 / Fg = 1.662223 x RC.
TEST_F(AS4678ReinforcedTest, BulgingDoesNotDependOnTheCoverage) {
    Engine->SetIncludeDetailedCalcs(true);
    for (const double rc : {1.0, 0.8, 0.6, 0.1}) {
        SCOPED_TRACE("RC " + std::to_string(rc));
        Criterion(atCommon, "", "RC")->SetTestValue(rc);
        EXPECT_TRUE(Engine->AnalyzePanel(*Panel));
        for (const auto& l : Panel->CalcDetails()) {
            if (l->EqNumber() == 136) {
                EXPECT_TRUE(Near(l->Value(), 6.945622547306435));
            }
        }
        for (const auto& r : Panel->AnalysisResults()) {
            const std::string& term = r->WallCriteria()->Criteria()->Term();
            if (term == "CDRbulg") {
                EXPECT_TRUE(Near(r->TestResult(), 1.9053596960064303));
                EXPECT_TRUE(r->Pass());
            }
            if (term == "CDRto" && r->LayerNumber() == 1) {
                EXPECT_TRUE(Near(r->TestResult(), 1.6622225049548873 * rc));
            }
        }
    }
}

// Guards the self-weight term of the reinforced bearing capacity against
// taking the whole base L0 while the capacity is per the effective width B.
// The fixture's level panel at the smaller vertical load, by hand:
//   foundation phi_fd = atan(0.85 tan 26) = 22.518 degrees (tan 0.414573),
//   c = 0.7 x 10 = 7, gamma_f 19, He 0.4;
//   Nq = e^(pi 0.414573) tan^2(45 + 11.259) = 8.24397,
//   Nc = (8.24397 - 1) / 0.414573 = 17.47333, Ngamma = 2 x 9.24397 x
//   0.414573 = 7.66459;
//   Pv1 = 153.216, e1 = 2.8 / 2 - (233.7874 - 80.6133) / 153.216 = 0.400273,
//   B1 = 2.8 - 2 x 0.400273 = 1.999454;
//   r = 1 - 59.1804 / (153.216 + 1.999454 x 7 / 0.414573) = 0.683488,
//   zeta_q = r^2 = 0.467155, zeta_gamma = r^3 = 0.319295,
//   zeta_c = 0.467155 - 0.532845 / (0.414573 x 17.47333) = 0.393598;
//   pvcap1 = (19 x 1.999454 x 7.66459 x 0.319295 / 2 + 7 x 17.47333 x
//   0.393598 + 19 x 0.4 x 8.24397 x 0.467155) x 1.999454 x 1.0
//   = (46.4854 + 48.1423 + 29.2692) x 1.999454 = 247.7261,
//   CDRbc1 = 247.7261 / 153.216 = 1.616843 (with L0 the first term was
//   65.0973 and the ratio 1.859726).
TEST_F(AS4678ReinforcedTest, TheFoundationWeightBearsOverTheEffectiveWidth) {
    Engine->SetIncludeDetailedCalcs(true);
    EXPECT_TRUE(Engine->AnalyzePanel(*Panel));
    const auto line = [&](int eq) {
        for (const auto& l : Panel->CalcDetails())
            if (l->EqNumber() == eq) return l->Value();
        ADD_FAILURE() << "no line " << eq;
        return std::nan("");
    };
    EXPECT_TRUE(Near(line(93), 1.9994540503557499));
    EXPECT_TRUE(Near(line(101), 247.72614256627196));
    EXPECT_TRUE(Near(line(103), 1.6168425136165414));
}

// Guards the weight of a dead load on the block: it bears only on the part
// of Lbeta it covers, while its thrust, within twice the height, drives
// wherever it starts. Counted over the whole Lbeta, a load starting behind
// the block passed a wall that slides.
// A 3.0 m wall (3.1 with the coping, which does not count) of units 0.3 deep
// without batter on a class A structure (phieta 1.1), four layers 2.4 long
// (Lbeta = 2.4 - 0.3 = 2.1), every soil 32 degrees and 19 kN/m3 without
// cohesion but the foundation at 38, a dead load of 50 and no live load:
//   phi_d = atan(0.95 tan 32) = 30.694 deg (tan 0.593626); Kaext (delta =
//   phi_d, level, no batter) 0.290024, cos delta 0.859902;
//   pqh = 0.859902 x 1.25 x 50 x 0.290024 x 3 = 46.7609, psh = 0.859902 x
//   3^2 x 1.25 x 19 x 0.290024 / 2 = 26.6537, PH = 73.4147,
//   Mo = 46.7609 x 1.5 + 26.6537 x 1.0 = 96.7952;
//   Ps1vMin = 2.4 x 0.8 x 19 x 3 = 109.44 at L0 / 2 = 1.2 from the toe;
//   the load covers 2.1 - offset and bears at 0.3 + 2.1 - covered / 2;
//   through the fill (0.593626 against 0.95 tan 38 = 0.742) sliding governs:
//   - offset 0: PqvMin = 0.8 x 50 x 2.1 = 84 at 1.35, Rsi = 0.593626 x
//     193.44 x 1.1 = 126.3141, CDRsl 1.720556; MrMin = (109.44 x 1.2 + 84 x
//     1.35) x 1.1 = 269.2008, CDRot 2.781139;
//   - offset 1.0: 0.8 x 50 x 1.1 = 44 at 1.85, Rsi 100.1946, CDRsl 1.364775;
//     MrMin = (131.328 + 81.4) x 1.1 = 234.0008, CDRot 2.417484;
//   - offset 2.7, behind the block: nothing on it, Rsi = 0.593626 x 109.44 x
//     1.1 = 71.4631, CDRsl 0.973416, FAIL; MrMin 144.4608, CDRot 1.492438.
TEST_F(AS4678ReinforcedTest, ADeadLoadWeighsOnTheBlockOnlyWhereItStands) {
    Wall->SetAusStructureClass(0);
    Wall->WallSRWUnit()->SetBatter(0);
    SetSoil(*Wall->ReinforcedWallSoil(), 32, 19.0, 0.0, 0);
    SetSoil(*Wall->RetainedWallSoil(), 32, 19.0, 0.0, 0);
    SetSoil(*Wall->FoundationWallSoil(), 38, 19.0, 0.0, 0);
    Wall->Save();
    TWallPanel* panel = NewPanel({{0.2, 2.4, 1}, {0.8, 2.4, 4}, {1.6, 2.4, 8}, {2.4, 2.4, 12}}, 5);
    panel->SetTop(3.1);
    panel->SetLiveLoad(0);
    panel->SetDeadLoad(50);
    struct TCase {
        double Offset, PqvMin, Rsi, Sliding, MrMin, Overturning;
        bool SlidingPasses;
    };
    const TCase cases[] = {
        {0.0, 84.0, 126.31409, 1.720556, 269.2008, 2.781139, true},
        {1.0, 44.0, 100.19455, 1.364775, 234.0008, 2.417484, true},
        {2.7, 0.0, 71.46306, 0.973416, 144.4608, 1.492438, false},
    };
    Engine->SetIncludeDetailedCalcs(true);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Offset);
        panel->SetDeadOffset(c.Offset);
        panel->Save();
        EXPECT_TRUE(Engine->AnalyzePanel(*panel));
        const auto line = [&](int eq) {
            for (const auto& l : panel->CalcDetails())
                if (l->EqNumber() == eq) return l->Value();
            ADD_FAILURE() << "no line " << eq;
            return std::nan("");
        };
        const auto near6 = [](double actual, double expected) {
            return std::fabs(actual - expected) <= 1e-6 * std::max(1.0, std::fabs(expected));
        };
        EXPECT_PRED2(near6, line(65), c.PqvMin);
        EXPECT_PRED2(near6, line(61), 73.414689);
        EXPECT_PRED2(near6, line(75), c.Rsi);
        EXPECT_PRED2(near6, line(77), c.Sliding);
        EXPECT_PRED2(near6, line(80), 96.795164);
        EXPECT_PRED2(near6, line(86), c.MrMin);
        EXPECT_PRED2(near6, line(88), c.Overturning);
        for (const auto& r : panel->AnalysisResults())
            if (r->WallCriteria()->Criteria()->Term() == "CDRsl") {
                EXPECT_EQ(r->Pass(), c.SlidingPasses);
            }
    }
}

// Guards internal sliding along the fixture's bottom layer (E 0.2, the next
// at 0.8) against a dead load that stands beyond twice the height (8 m
// behind a 3.6 m wall): it drives nothing there (qd) and weighs only on the
// part of the sliding block it covers. And a layer too short to reach the
// wedge above it slides on no length, never a negative one.
// By hand (Kaext 0.318509 for the retained atan(0.9 tan 28) = 25.573 deg
// with delta = phi and batter 4; cos(delta_i - omega) 0.959003,
// cos(delta_r - omega) 0.929950; external plane 50.345 deg; tan phi_id
// 0.593626; sliding coefficient 0.8 x 0.8; Glr 0, so the live load of 10
// drives but holds nothing down):
//   L's = 2.8 - 0.3 - 0.6 / tan 50.345 = 2.002669 (level: Lb1 = L's, h1 = 0);
//   PsH1 = 0.929950 x 3.4^2 x 0.318509 / 2 x 1.25 x 18 = 38.520554;
//   W'r = 2.002669 x 0.8 x 19 x 3.4 = 103.497932;
//   Vv1 = (tan 30 x 3.4 x 19.6 x 0.3 + 5) x 0.8 = 13.233909;
//   - dead 15 at 8 m: PqH1 = 0.959003 x 1.5 x 10 x 0.318509 x 3.4 = 15.578030,
//     Q'rb = 0, R's = 0.64 x 103.497932 x 0.593626 = 39.320993,
//     CDRis = 52.554902 / 54.098583 = 0.971465;
//   - at 1.0 m: PqH1 = 0.959003 x (1.25 x 15 + 15) x 0.318509 x 3.4 =
//     35.050567, Q'rb = 0.8 x 15 x (2.002669 - 1.0) = 12.032027, R's =
//     0.64 x 115.529959 x 0.593626 = 43.892207, CDRis = 57.126117 /
//     73.571121 = 0.776475;
//   - two layers 1.0 long at 0.2 and 3.0, the load at 8 m: L0 - Wu - 2.8 /
//     tan 50.345 = -1.62 is no length, so nothing holds the layer down but
//     the facing: CDRis = 13.233909 / 54.098583 = 0.244626.
TEST_F(AS4678ReinforcedTest, ASlidingLayerIsHeldDownOnlyByWhatStandsOnIt) {
    struct TCase {
        const char* Name;
        double Offset, Width, Top, Ls, Qr, PaH1, Ratio;
    };
    const TCase cases[] = {
        {"beyond twice the height", 8.0, 2.8, 0.8, 2.002669, 0.0, 54.098583, 0.971465},
        {"1 m behind the face", 1.0, 2.8, 0.8, 2.002669, 12.032027, 73.571121, 0.776475},
        {"short of the wedge", 8.0, 1.0, 3.0, 0.0, 0.0, 54.098583, 0.244626},
    };
    Engine->SetIncludeDetailedCalcs(true);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TWallPanel* panel = NewPanel({{0.2, c.Width, 1}, {c.Top, c.Width, 15}}, 5);
        panel->SetDeadOffset(c.Offset);
        panel->Save();
        Engine->AnalyzePanel(*panel);
        const auto line = [&](int eq) {
            for (const auto& l : panel->CalcDetails())
                if (l->EqNumber() == eq && l->LayerNumber() == 1) return l->Value();
            ADD_FAILURE() << "no line " << eq;
            return std::nan("");
        };
        const auto near6 = [](double actual, double expected) { return std::fabs(actual - expected) <= 2e-6; };
        EXPECT_PRED2(near6, line(115), c.Ls);
        EXPECT_PRED2(near6, line(121), c.Qr);
        EXPECT_PRED2(near6, line(128), c.PaH1);
        EXPECT_PRED2(near6, line(129), c.Ratio);
    }
}

TEST_F(AS4678ReinforcedTest, APanelWithoutLayersCannotBeAnalysedAsReinforced) {
    TWallPanel* panel = NewPanel({}, 5);
    EXPECT_THROW(Engine->AnalyzeReinforced(*panel), TKeltoException);
    EXPECT_EQ(panel->Status(), "PEND");
}

} // namespace as4678_reinforced_test
} // namespace kelto::test
