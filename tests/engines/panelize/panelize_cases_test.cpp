// The edge cases of the cut, the whole-unit rounding, bad input and the
// round trip through the database.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "domain/support/srw_const.h"
#include "engines/panelize/panelize.h"
#include "tests/engines/panelize/panelizer_fixture.h"
#include "tests/support/bounded_call.h"

namespace kelto::test {
namespace panelize_cases_test {

// The shared geometry routines, reachable from a test.
class TOpenPanelizer : public TPanelizer {
public:
    void Use(TWall& wall) {
        FWall = &wall;
        LoadEmbedFactors();
    }
    using TPanelizer::PanelGradeRange;
    using TPanelizer::RenumberCourses;
    using TPanelizer::SlopeAngles;
    using TPanelizer::StationGradesAt;
};

double Deg(double radians) { return radians * 180.0 / std::numbers::pi; }

class PanelizeCasesTest : public TPanelizerFixture {
protected:
    TOpenPanelizer Panelizer;
};

TEST_F(PanelizeCasesTest, InterpolationAtBetweenAndBeyondStations) {
    SetUnit(utWireMesh, 0.5, 0, 2.0);
    AddStation(0, 1, 0);
    AddStation(2, 3, 1);
    AddStation(4, 3, 5);
    Panelizer.Use(*Wall);
    struct TCase {
        const char* What;
        double X, Top, Bottom;
    };
    const TCase cases[] = {
        // Within 1e-5 of a station: the following interval, so the station's
        // own values (the interval before would give 3.000005).
        {"at a station", 2.0 + 5e-6, 3.0, 1.0 + 2.0 * 5e-6},
        {"between", 1.0, 2.0, 0.5},
        {"past the last station: clamped", 5.0, 3.0, 5.0},
        {"before the first station: extrapolated", -1.0, 0.0, -0.5},
    };
    for (const TCase& c : cases) {
        const TGrades g = Panelizer.StationGradesAt(c.X);
        EXPECT_TRUE(Near(g.Top, c.Top, 1e-12)) << c.What;
        EXPECT_TRUE(Near(g.Bottom, c.Bottom, 1e-12)) << c.What;
    }
    // Grade range: end grades plus the stations inside [left, right).
    const TGrades r = Panelizer.PanelGradeRange(1.0, 3.0);
    EXPECT_EQ(r.Top, 3.0);
    EXPECT_EQ(r.Bottom, 0.5);
    const TGrades r2 = Panelizer.PanelGradeRange(1.0, 2.0);
    EXPECT_EQ(r2.Top, 3.0); // right end grade
}

TEST_F(PanelizeCasesTest, SlopeAnglesTakeTheSteeperEndAndTheRightOneOnATie) {
    SetUnit(utWireMesh, 0.5, 0, 2.0);
    struct TCase {
        const char* What;
        double LeftCrest, LeftOfs, RightCrest, RightOfs;
        double LeftToe, LeftToeOfs, RightToe, RightToeOfs;
        double Angle, CrestOfs, ToeAngle, ToeOfs;
    };
    // Tops 1 and 3, bottoms 0 and 0.
    const TCase cases[] = {
        {"equal angles: right end", 2, 1, 5, 2, 0, 0, 0, 0, 45, 2, 0, 0},
        {"left steeper", 3, 1, 5, 2, 0, 0, 0, 0, Deg(std::atan(2.0)), 1, 0, 0},
        {"crest offsets 0 and below", 2, 0, 5, -1, 0, 0, 0, 0, 0, -1, 0, 0},
        {"negative toe offset", 0, 0, 0, 0, 1, -2, 0, 0, 0, 0, Deg(std::atan(0.5)), -2},
        {"equal toes: right end", 0, 0, 0, 0, -1, 1, -2, 2, 0, 0, 45, 2},
    };
    for (const TCase& c : cases) {
        Wall->Stations().clear();
        AddStation(0, 1, 0, c.LeftCrest, c.LeftOfs, c.LeftToe, c.LeftToeOfs);
        AddStation(10, 3, 0, c.RightCrest, c.RightOfs, c.RightToe, c.RightToeOfs);
        Panelizer.Use(*Wall);
        const TSlopeAngles a = Panelizer.SlopeAngles(0, 10);
        EXPECT_TRUE(Near(a.UpperAngle, c.Angle, 1e-12)) << c.What;
        EXPECT_EQ(a.CrestOfs, c.CrestOfs) << c.What;
        EXPECT_TRUE(Near(a.ToeAngle, c.ToeAngle, 1e-12)) << c.What;
        EXPECT_EQ(a.ToeOfs, c.ToeOfs) << c.What;
    }
}

// H 0.5, W 2.0: maxTop is never below 0. Tops -1.1: g = -1.1,
// n = floor((0 + 1.1 + 1e-5)/0.5) = 2, T = -1.0 (not below g).
TEST_F(PanelizeCasesTest, CourseLinesCountDownFromZeroWhenEveryTopIsBelowIt) {
    SetUnit(utWireMesh, 0.5, 0, 2.0);
    AddStation(0, -1.1, -3.0);
    AddStation(2, -1.1, -3.0);
    ASSERT_TRUE(Panelizer.Panelize(*Wall));
    ASSERT_EQ(Wall->WallPanels().size(), 1u);
    EXPECT_DOUBLE_EQ(P(0).Top(), -1.0);
    // count = ceil((2.0 - 1e-5)/0.5) = 4: Bottom -3.0.
    EXPECT_DOUBLE_EQ(P(0).Bottom(), -3.0);
    EXPECT_EQ(P(0).TotalCourses(), 4);
}

// Crest 10 m behind the wall; tops 1.0, H 0.5, half unit 1.0. The crest
// rises from 1.2 at 0 to 2.2 at 4 (0.25 per m); each step takes its right
// end (the steeper one). Crest counts against Top 1.0: step [0,1] 1.45 -> 0;
// [1,2] 1.7 -> 1; [2,3] 1.95 -> 1; [3,4] 2.2 -> 2.
TEST_F(PanelizeCasesTest, EqualTopAndBottomButDifferentCrestCountsStartANewPanel) {
    SetUnit(utWireMesh, 0.5, 0, 2.0);
    AddStation(0, 1, 0, 1.2, 10);
    AddStation(4, 1, 0, 2.2, 10);
    Wall->SetUseStationCrestInput(true);
    ASSERT_TRUE(Panelizer.Panelize(*Wall));
    ASSERT_EQ(Wall->WallPanels().size(), 3u);
    EXPECT_EQ(P(0).RightSide(), 1.0);
    EXPECT_EQ(P(1).RightSide(), 3.0);
    EXPECT_EQ(P(2).RightSide(), 4.0);
    EXPECT_TRUE(Near(P(1).UpperSlopeAngle(), Deg(std::atan(0.95 / 10)), 1e-12));
    EXPECT_EQ(P(1).UpperSlopeCrest(), 10.0);

    // Without crest input the crest plays no part.
    Wall->SetUseStationCrestInput(false);
    ASSERT_TRUE(Panelizer.Panelize(*Wall));
    ASSERT_EQ(Wall->WallPanels().size(), 1u);
    EXPECT_EQ(P(0).UpperSlopeAngle(), 0.0);
}

// H 0.5, SH 0.25 on a non-block unit (no short bottom course). A far
// station at 2.0 sets maxTop; the first step's grade g is the row's top:
// n = floor((2.0 - g + 1e-5)/0.5) = 0 for g > 1.5, so T = 2.0; the short top
// course needs T - 0.5 + 0.25 = 1.75 above g (by more than 1e-5).
TEST_F(PanelizeCasesTest, ShortTopCourseOnlyWhileStillAboveTheGrade) {
    struct TCase {
        double Grade, ShortHeight, Top, TopCourse;
    };
    const TCase cases[] = {
        {1.6, 0.25, 1.75, 0.25},
        {1.75, 0.25, 2.0, 0.5}, // equal is not above
        {1.8, 0.25, 2.0, 0.5},
        {1.6, 0.0, 2.0, 0.5}, // no short course: all full
    };
    for (const TCase& c : cases) {
        Wall->Stations().clear();
        SetUnit(utWireMesh, 0.5, c.ShortHeight, 2.0);
        AddStation(0, c.Grade, 0);
        AddStation(2, c.Grade, 0);
        AddStation(3, 2.0, 0);
        ASSERT_TRUE(Panelizer.Panelize(*Wall));
        EXPECT_DOUBLE_EQ(P(0).Top(), c.Top) << c.Grade << " " << c.ShortHeight;
        EXPECT_EQ(Heights(P(0)).back(), c.TopCourse) << c.Grade << " " << c.ShortHeight;
        EXPECT_EQ(Heights(P(0)).front(), 0.5) << "only the top course is short";
    }
}

// Crest 1 m above a 1 m top at 1.5 m: atan(1/1.5) = 33.69 degrees passes;
// at 1.4 m, atan(1/1.4) = 35.54 degrees is above the limit.
TEST_F(PanelizeCasesTest, SteepSlopeAboveIsReportedButThePanelsAreMade) {
    SetUnit(utWireMesh, 0.5, 0, 2.0);
    AddStation(0, 1, 0, 2.0, 1.5);
    AddStation(2, 1, 0, 2.0, 1.5);
    Wall->SetUseStationCrestInput(true);
    EXPECT_TRUE(Panelizer.Panelize(*Wall));

    for (auto& st : Wall->Stations()) st->SetCrestOfs(1.4);
    EXPECT_FALSE(Panelizer.Panelize(*Wall));
    EXPECT_EQ(Panelizer.ErrorMsg(), "Slope Above the Wall Exceeds 34.0 degree Limit\r\nPlease Revise");
    ASSERT_EQ(Wall->WallPanels().size(), 1u);
    EXPECT_TRUE(Near(P(0).UpperSlopeAngle(), Deg(std::atan(1 / 1.4)), 1e-12));
}

// Toe 0.5 below a 0 bottom grade at 2 m: atan(0.5/2) = 14.04 degrees.
TEST_F(PanelizeCasesTest, ToeInputWritesTheToeValues) {
    SetUnit(utWireMesh, 0.5, 0, 2.0);
    AddStation(0, 1, 0, 0, 0, -0.5, 2);
    AddStation(2, 1, 0, 0, 0, -0.5, 2);
    ASSERT_TRUE(Panelizer.Panelize(*Wall));
    EXPECT_EQ(P(0).ToeOfs(), 0.0);
    Wall->SetUseStationToeInput(true);
    ASSERT_TRUE(Panelizer.Panelize(*Wall));
    EXPECT_EQ(P(0).ToeElev(), -0.5);
    EXPECT_EQ(P(0).ToeOfs(), 2.0);
    EXPECT_TRUE(Near(P(0).ToeAngle(), Deg(std::atan(0.25)), 1e-12));
}

// Over an 18.4 degree toe with toe input, Hemb2 sets the depth. H 0.5,
// flat top 2.0, bottom 0: T 2.0, gb 0. Hemb 0.1 -> d 0.2 -> e 1;
// Hemb2 0.3 -> d 0.6 -> e = ceil((0.6 - 1e-5)/0.5) = 2.
TEST_F(PanelizeCasesTest, SteepToeTakesTheSecondEmbedmentRatio) {
    SetUnit(utWireMesh, 0.5, 0, 2.0);
    SetFactor("Hemb", 0.1);
    SetFactor("Hemb2", 0.3);
    AddStation(0, 2, 0, 0, 0, -1, 2); // atan(1/2) = 26.6 degrees
    AddStation(2, 2, 0, 0, 0, -1, 2);
    ASSERT_TRUE(Panelizer.Panelize(*Wall));
    EXPECT_EQ(P(0).EmbeddedCourses(), 1);
    Wall->SetUseStationToeInput(true);
    ASSERT_TRUE(Panelizer.Panelize(*Wall));
    EXPECT_EQ(P(0).EmbeddedCourses(), 2);
    EXPECT_DOUBLE_EQ(P(0).Bottom(), -1.0);
}

// Exact quotients that are whole where the binary ones are not.
TEST_F(PanelizeCasesTest, WholeUnitCountsDoNotLoseOrGainAUnitToRounding) {
    struct TCase {
        const char* What;
        double H, W, Top, Length, MinEmbed;
        double FarTop; // a far station setting maxTop, or NaN for none
        double ExpectTop, ExpectBottom;
        int Total, Embedded, HalfUnits;
    };
    const double none = std::numeric_limits<double>::quiet_NaN();
    const TCase cases[] = {
        // count = ceil(1.2192/0.2032): the binary quotient is 6.000000000000001.
        {"courses to the grade", 0.2032, 1.0, 1.2192, 1.0, 0, none, 1.2192, 0, 6, 0, 2},
        // e = ceil(1.2192/0.2032) below a 0.8128 wall.
        {"embedded courses", 0.2032, 1.0, 0.8128, 1.0, 1.2192, none, 0.8128, -1.2192, 10, 6, 2},
        // n = floor((1.0 - 0.4)/0.2): the binary quotient is 2.9999999999999996.
        {"course lines from maxTop", 0.2, 1.0, 0.4, 1.0, 0, 1.0, 0.4, 0, 2, 0, 2},
        // 42 half units of 0.225 m over 9.45 m: 41.99999999999999 in binary.
        {"half units of a 0.45 m unit", 0.2, 0.45, 1.0, 9.45, 0, none, 1.0, 0, 5, 0, 42},
        {"half units of a 0.3 m unit", 0.2, 0.3, 1.2, 6.15, 0, none, 1.2, 0, 6, 0, 41},
    };
    for (const TCase& c : cases) {
        Wall->Stations().clear();
        SetUnit(utWireMesh, c.H, 0, c.W);
        Wall->SetMinEmbedCourses(c.MinEmbed);
        AddStation(0, c.Top, 0);
        AddStation(c.Length, c.Top, 0);
        if (!std::isnan(c.FarTop)) AddStation(c.Length + 5, c.FarTop, 0);
        ASSERT_TRUE(Panelizer.Panelize(*Wall)) << c.What;
        const TWallPanel& p = P(0);
        EXPECT_TRUE(Near(p.Top(), c.ExpectTop)) << c.What;
        EXPECT_TRUE(Near(p.Bottom(), c.ExpectBottom)) << c.What;
        EXPECT_EQ(p.TotalCourses(), c.Total) << c.What;
        EXPECT_EQ(p.EmbeddedCourses(), c.Embedded) << c.What;
        EXPECT_EQ(LiveCourses(p), c.Total) << c.What;
        if (std::isnan(c.FarTop)) {
            ASSERT_EQ(Wall->WallPanels().size(), 1u) << c.What;
            EXPECT_EQ(p.HalfUnitWidth(), c.HalfUnits) << c.What;
        }
    }
}

// A long undulating wall: the half units of all panels add up to the cut.
TEST_F(PanelizeCasesTest, HalfUnitsOfALongWallAddUpToItsLength) {
    for (double w : {0.45, 0.3}) {
        Wall->Stations().clear();
        SetUnit(utBlock, 0.2, 0.1, w);
        for (int i = 0; i <= 40; ++i) AddStation(i * 7.35, 2.0 + std::sin(i * 0.7) * 1.3, std::cos(i * 0.4) * 0.6);
        ASSERT_TRUE(Panelizer.Panelize(*Wall));
        long halves = 0;
        for (const auto& p : Wall->WallPanels()) {
            halves += p->HalfUnitWidth();
            EXPECT_TRUE(Near(p->HalfUnitWidth() * w / 2, p->Width(), 1e-9));
        }
        const double cut = Wall->WallPanels().Last()->RightSide() - Wall->WallPanels().First()->LeftSide();
        EXPECT_TRUE(Near(halves * w / 2, cut, 1e-9)) << w;
        // 294 m in half units, the last one reaching past the last station.
        EXPECT_EQ(halves, static_cast<long>(std::ceil(294.0 / (w / 2) - 1e-9))) << w;
        EXPECT_GT(Wall->WallPanels().size(), 10u);
    }
}

class PanelizeInputTest : public PanelizeCasesTest {
protected:
    void SetUp() override {
        PanelizeCasesTest::SetUp();
        SetUnit(utBlock, 0.2, 0.1, 1.0);
        AddStation(0, 1.0, 0);
        AddStation(2, 1.4, 0.2);
        AddStation(3.7, 1.2, 0.0);
        ASSERT_TRUE(Panelizer.Panelize(*Wall));
        Wall->SavePanels();
        Before = Snapshot();
        ASSERT_GT(RowCount("WallPanel"), 0);
    }
    std::string Before;
};

TEST_F(PanelizeInputTest, BadInputIsRefusedBeforeAnythingChanges) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TCase {
        const char* What;
        std::function<void(TWall&)> Break;
        const char* Text;
    };
    const TCase cases[] = {
        {"no unit", [](TWall& w) { w.SetWallSRWUnit(nullptr); }, "Panelize: Must assign an SRW Unit"},
        {"zero height", [](TWall& w) { w.WallSRWUnit()->SetHeight(0); }, "Panelize: Must assign an SRW Unit"},
        {"negative width", [](TWall& w) { w.WallSRWUnit()->SetWidth(-1); }, "Panelize: Must assign an SRW Unit"},
        {"height not a number", [nan](TWall& w) { w.WallSRWUnit()->SetHeight(nan); },
         "Panelize: Must assign an SRW Unit"},
        {"one station",
         [](TWall& w) {
             w.Stations().Delete(1);
             w.Stations().Delete(1);
         },
         "Panelize: At least two stations must be defined"},
        {"duplicate origin", [](TWall& w) { w.Stations()[1]->SetOrigin(0.000005); },
         "Panelize: Station positions must increase along the wall"},
        {"decreasing origin", [](TWall& w) { w.Stations()[2]->SetOrigin(1.0); },
         "Panelize: Station positions must increase along the wall"},
        {"origin not a number", [nan](TWall& w) { w.Stations()[0]->SetOrigin(nan); },
         "Panelize: Station positions must increase along the wall"},
        {"unresolved top", [](TWall& w) { w.Stations()[1]->SetTop(9999); },
         "Stations have unresolved coordinates, please complete first"},
        {"bottom not a number", [nan](TWall& w) { w.Stations()[2]->SetBottom(nan); },
         "Stations have unresolved coordinates, please complete first"},
    };
    for (const TCase& c : cases) {
        // Each case breaks a fresh copy of the good input.
        Wall->Stations().clear();
        AddStation(0, 1.0, 0);
        AddStation(2, 1.4, 0.2);
        AddStation(3.7, 1.2, 0.0);
        SetUnit(utBlock, 0.2, 0.1, 1.0);
        c.Break(*Wall);
        EXPECT_FALSE(Panelizer.Panelize(*Wall)) << c.What;
        EXPECT_EQ(Panelizer.ErrorMsg(), c.Text) << c.What;
        EXPECT_EQ(Snapshot(), Before) << c.What;
    }
}

// Puts the good wall of PanelizeInputTest back after a case has spoilt it.
class PanelizeHostileTest : public PanelizeInputTest {
protected:
    void Restore() {
        Wall->Stations().clear();
        AddStation(0, 1.0, 0);
        AddStation(2, 1.4, 0.2);
        AddStation(3.7, 1.2, 0.0);
        SetUnit(utBlock, 0.2, 0.1, 1.0);
        Wall->SetVerticalBaseAdjust(0.0);
        Wall->SetPouredCoping(false);
        Wall->SetMinCopingDepth(0.0);
        Wall->SetCopingInHeight(true);
        Wall->SetUseStationCrestInput(false);
        Wall->SetUseStationToeInput(false);
        Wall->SetMinEmbedCourses(0.0);
        Wall->SetPercentEmbedCourses(0.0);
        Wall->SetBaseStepCourses(0);
        DropFactor("MinHemb");
        DropFactor("Hemb2");
        SetFactor("Hemb", 0.0);
    }

    // Cuts the wall with a bound on the time it may take.
    bool BoundedPanelize(const std::string& what) {
        return Bounded(what.c_str(), [this] { return Panelizer.Panelize(*Wall); });
    }
};

// Values that once hung the cut, reached a NaN-to-integer conversion or
// filled the memory are refused before any panel changes.
TEST_F(PanelizeHostileTest, ValuesThatReachALoopOrACountAreRefusedBeforeAnythingChanges) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const char* const unresolved = "Stations have unresolved coordinates, please complete first";
    const char* const batter = "Panelize: Facing unit batter must be between -90 and 90 degrees";
    const char* const tooManyCourses =
        "Panelize: A panel holds at most 1000 courses; lower the wall, or use a taller facing unit or less embedment";
    struct TCase {
        const char* What;
        std::function<void()> Break;
        std::string Text;
    };
    const TCase cases[] = {
        // Each of these three once spun in the loop that lowers the bottom course.
        {"vertical base adjustment not a number", [this, nan] { Wall->SetVerticalBaseAdjust(nan); },
         "Panelize: Vertical base adjustment is not a number"},
        {"coping height in the height not a number", [this, nan] { Wall->WallSRWUnit()->SetCopingHeight(nan); },
         "Panelize: Facing unit coping height is not a number"},
        {"poured coping depth not a number",
         [this, nan] {
             Wall->SetPouredCoping(true);
             Wall->SetMinCopingDepth(nan);
         },
         "Panelize: Minimum coping depth is not a number"},
        // An infinite last origin once spun in the step loop.
        {"last origin infinite", [this, inf] { Wall->Stations().Last()->SetOrigin(inf); }, unresolved},
        {"first origin minus infinity", [this, inf] { Wall->Stations().First()->SetOrigin(-inf); }, unresolved},
        {"crest elevation not a number with crest input",
         [this, nan] {
             Wall->SetUseStationCrestInput(true);
             Wall->Stations()[1]->SetCrestElev(nan);
         },
         unresolved},
        {"toe offset infinite with toe input",
         [this, inf] {
             Wall->SetUseStationToeInput(true);
             Wall->Stations()[0]->SetToeOfs(inf);
         },
         unresolved},
        // A NaN ratio once reached the whole-units conversion and gave panels
        // without embedment.
        {"Hemb not a number", [this, nan] { SetFactor("Hemb", nan); }, "Panelize: Criteria Hemb is not a number"},
        {"MinHemb infinite", [this, inf] { SetFactor("MinHemb", inf, mcmeter); },
         "Panelize: Criteria MinHemb is not a number"},
        {"Hemb2 not a number with toe input",
         [this, nan] {
             Wall->SetUseStationToeInput(true);
             SetFactor("Hemb2", nan);
         },
         "Panelize: Criteria Hemb2 is not a number"},
        {"minimum embedment not a number", [this, nan] { Wall->SetMinEmbedCourses(nan); },
         "Panelize: Minimum embedment depth is not a number"},
        {"embedment percentage infinite", [this, inf] { Wall->SetPercentEmbedCourses(inf); },
         "Panelize: Embedment percentage is not a number"},
        {"short height not a number", [this, nan] { Wall->WallSRWUnit()->SetShortHeight(nan); },
         "Panelize: Facing unit short height is not a number"},
        // Sizes that once filled the memory with one course object per course.
        {"unit height of a nanometre", [this] { Wall->WallSRWUnit()->SetHeight(1e-9); }, tooManyCourses},
        {"station top of a thousand kilometres", [this] { Wall->Stations()[1]->SetTop(1e6); }, tooManyCourses},
        {"huge vertical base adjustment", [this] { Wall->SetVerticalBaseAdjust(1e300); }, tooManyCourses},
        {"huge minimum embedment", [this] { Wall->SetMinEmbedCourses(1e6); }, tooManyCourses},
        {"unit width of a nanometre", [this] { Wall->WallSRWUnit()->SetWidth(1e-9); },
         "Panelize: A wall length of 3.7 is more than 100000 half units of width 5e-10"},
        {"base step courses beyond any wall", [this] { Wall->SetBaseStepCourses(2000000000); },
         "Panelize: Base step courses must be at most 1000"},
        // tan 90° is finite, so only the range tells a horizontal face.
        {"batter of 90 degrees", [this] { Wall->WallSRWUnit()->SetBatter(90); }, batter},
        {"batter of -90 degrees", [this] { Wall->WallSRWUnit()->SetBatter(-90); }, batter},
        {"batter beyond the horizontal", [this] { Wall->WallSRWUnit()->SetBatter(135); }, batter},
        {"batter not a number", [this, nan] { Wall->WallSRWUnit()->SetBatter(nan); }, batter},
    };
    for (const TCase& c : cases) {
        Restore();
        c.Break();
        EXPECT_FALSE(BoundedPanelize(c.What)) << c.What;
        EXPECT_EQ(Panelizer.ErrorMsg(), c.Text) << c.What;
        EXPECT_EQ(Snapshot(), Before) << c.What;
    }
    // The good wall still cuts as before.
    Restore();
    ASSERT_TRUE(BoundedPanelize("the good wall"));
    Wall->SavePanels();
    EXPECT_EQ(Snapshot(), Before);
}

// Guards the cut making walls the project file reader refuses: a 210 m wall
// of 0.2 m units gave panels of 1,050 courses, a long wall of alternating
// tops 42,001 panels. A wall past either limit is refused and keeps the
// panels it had, in memory and in the database.
TEST_F(PanelizeHostileTest, AWallPastALimitIsRefusedAndKeepsItsPanels) {
    const auto level = [this](double top) {
        Restore();
        SetUnit(utBlock, 0.2, 0.0, 1.0);
        Wall->Stations().clear();
        AddStation(0, top, 0.0);
        AddStation(2, top, 0.0);
    };
    // 200 m of 0.2 m units without embedment: 1000 courses, the most a panel holds.
    level(200.0);
    ASSERT_TRUE(BoundedPanelize("at the limit"));
    Wall->SavePanels();
    ASSERT_EQ(Wall->WallPanels().size(), 1u);
    EXPECT_EQ(LiveCourses(P(0)), 1000);
    EXPECT_EQ(RowCount("Course"), 1000);
    const std::string atLimit = Snapshot();

    const char* const courses =
        "Panelize: A panel holds at most 1000 courses; lower the wall, or use a taller facing unit or less embedment";
    const char* const panels =
        "Panelize: A wall holds at most 10000 panels; divide it into shorter walls or use fewer changes of height "
        "along it";
    struct TCase {
        const char* What;
        std::function<void()> Make;
        const char* Text;
    };
    const TCase cases[] = {
        {"one course more", [&] { level(200.2); }, courses},
        {"a 210 m wall", [&] { level(210.0); }, courses},
        {"a wall at the limit needing embedment",
         [&] {
             level(200.0);
             Wall->SetMinEmbedCourses(0.3);
         },
         courses},
        // Stations in the middle of each half unit, 3 m and 4 m high in turn:
        // no two neighbouring steps share a top, so each is a panel.
        {"10,050 half units of alternating tops",
         [&] {
             level(3.0);
             Wall->Stations().clear();
             constexpr int kSteps = 10050;
             AddStation(0, 3.0, 0.0);
             for (int k = 0; k < kSteps; ++k) AddStation((k + 0.5) * 0.5, k % 2 ? 4.0 : 3.0, 0.0);
             AddStation(kSteps * 0.5, 3.0, 0.0);
         },
         panels},
    };
    for (const TCase& c : cases) {
        c.Make();
        EXPECT_FALSE(BoundedPanelize(c.What)) << c.What;
        EXPECT_EQ(Panelizer.ErrorMsg(), c.Text) << c.What;
        Wall->SavePanels();
        EXPECT_EQ(Snapshot(), atLimit) << c.What;
    }
}

// Every input the cut reads, spoilt with a value that is not a number, is
// infinite, negative, zero or tiny: the cut answers, and either refuses and
// changes nothing or makes panels of finite numbers with as many courses of
// positive height as it counts.
TEST_F(PanelizeHostileTest, EveryInputOverHostileValuesAnswersWithARefusalOrSoundPanels) {
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             -1.0,
                             0.0,
                             1e-300};
    using Set = std::function<void(double)>;
    const auto crest = [this] { Wall->SetUseStationCrestInput(true); };
    const auto toe = [this] { Wall->SetUseStationToeInput(true); };
    const std::pair<const char*, Set> inputs[] = {
        {"unit height", [this](double v) { Wall->WallSRWUnit()->SetHeight(v); }},
        {"short height", [this](double v) { Wall->WallSRWUnit()->SetShortHeight(v); }},
        {"unit width", [this](double v) { Wall->WallSRWUnit()->SetWidth(v); }},
        {"coping height", [this](double v) { Wall->WallSRWUnit()->SetCopingHeight(v); }},
        {"coping height outside the height",
         [this](double v) {
             Wall->SetCopingInHeight(false);
             Wall->WallSRWUnit()->SetCopingHeight(v);
         }},
        {"batter", [this](double v) { Wall->WallSRWUnit()->SetBatter(v); }},
        {"vertical base adjustment", [this](double v) { Wall->SetVerticalBaseAdjust(v); }},
        {"poured coping depth",
         [this](double v) {
             Wall->SetPouredCoping(true);
             Wall->SetMinCopingDepth(v);
         }},
        {"minimum embedment", [this](double v) { Wall->SetMinEmbedCourses(v); }},
        {"embedment percentage", [this](double v) { Wall->SetPercentEmbedCourses(v); }},
        {"Hemb", [this](double v) { SetFactor("Hemb", v); }},
        {"MinHemb", [this](double v) { SetFactor("MinHemb", v, mcmeter); }},
        {"Hemb2",
         [this, toe](double v) {
             toe();
             SetFactor("Hemb2", v);
         }},
        {"base step courses",
         [this](double v) {
             Wall->SetBaseStepCourses(std::isfinite(v) && std::fabs(v) < 2e9 ? static_cast<std::int32_t>(v)
                                                                             : (v > 0 ? 2000000000 : -2000000000));
         }},
        {"first origin", [this](double v) { Wall->Stations().First()->SetOrigin(v); }},
        {"last origin", [this](double v) { Wall->Stations().Last()->SetOrigin(v); }},
        {"station top", [this](double v) { Wall->Stations()[1]->SetTop(v); }},
        {"station bottom", [this](double v) { Wall->Stations()[1]->SetBottom(v); }},
        {"crest elevation",
         [this, crest](double v) {
             crest();
             Wall->Stations()[1]->SetCrestElev(v);
         }},
        {"crest offset",
         [this, crest](double v) {
             crest();
             Wall->Stations()[1]->SetCrestOfs(v);
         }},
        {"toe elevation",
         [this, toe](double v) {
             toe();
             Wall->Stations()[1]->SetToeElev(v);
         }},
        {"toe offset",
         [this, toe](double v) {
             toe();
             Wall->Stations()[1]->SetToeOfs(v);
         }},
    };
    for (const auto& [name, set] : inputs) {
        for (double v : values) {
            std::ostringstream what;
            what << name << " = " << v;
            SCOPED_TRACE(what.str());
            Restore();
            set(v);
            const bool cut = BoundedPanelize(what.str());
            if (!cut && Panelizer.ErrorMsg() != "Slope Above the Wall Exceeds 34.0 degree Limit\r\nPlease Revise") {
                EXPECT_EQ(Snapshot(), Before);
                continue;
            }
            // The next case starts from the good wall's stored panels again.
            const auto recut = [this] {
                Restore();
                ASSERT_TRUE(Panelizer.Panelize(*Wall));
                Wall->SavePanels();
            };
            ASSERT_FALSE(Wall->WallPanels().empty());
            for (const auto& p : Wall->WallPanels()) {
                for (double x : {p->LeftSide(), p->RightSide(), p->Top(), p->Bottom(), p->EmbeddedCourses(),
                                 p->BottomLeftBase(), p->BottomRightBase(), p->TopGrade(), p->BottomGrade(),
                                 p->PercentEmbedCourses(), p->MinEmbedCourses()})
                    EXPECT_TRUE(std::isfinite(x)) << x;
                EXPECT_GE(p->HalfUnitWidth(), 1);
                EXPECT_GE(p->TotalCourses(), 1);
                EXPECT_EQ(p->TotalCourses(), LiveCourses(*p));
                for (double c : Heights(*p)) EXPECT_TRUE(std::isfinite(c) && c > 0) << c;
            }
            recut();
        }
    }
}

TEST_F(PanelizeInputTest, AWallWithoutHembRaisesBeforeAnythingChanges) {
    DropFactor("Hemb");
    try {
        Panelizer.Panelize(*Wall);
        FAIL() << "no exception";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "Unable to find criteria Hemb");
    }
    EXPECT_EQ(Snapshot(), Before);
    EXPECT_THROW(Panelizer.SetEmbeddedCourses(*Wall, &P(0), 0, 0), TKeltoException);
    EXPECT_EQ(Snapshot(), Before);
}

TEST_F(PanelizeInputTest, PanelsComeBackFromTheDatabaseAsTheyWereCut) {
    TWallPanelList loaded;
    TWallPanel::LoadList(Wall, loaded);
    ASSERT_EQ(loaded.size(), Wall->WallPanels().size());
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        const TWallPanel& a = P(i);
        const TWallPanel& b = *loaded[i];
        EXPECT_EQ(b.LeftSide(), a.LeftSide());
        EXPECT_EQ(b.RightSide(), a.RightSide());
        EXPECT_EQ(b.Top(), a.Top());
        EXPECT_EQ(b.Bottom(), a.Bottom());
        EXPECT_EQ(b.HalfUnitWidth(), a.HalfUnitWidth());
        EXPECT_EQ(b.TotalCourses(), a.TotalCourses());
        EXPECT_EQ(b.EmbeddedCourses(), a.EmbeddedCourses());
        EXPECT_EQ(Numbers(b), Numbers(a));
        EXPECT_EQ(Heights(b), Heights(a));
    }
    // A second cut replaces the stored panels.
    ASSERT_TRUE(Panelizer.Panelize(*Wall));
    EXPECT_EQ(RowCount("WallPanel"), 0);
    EXPECT_EQ(RowCount("Course"), 0);
}

TEST_F(PanelizeCasesTest, RenumberingSkipsDeletedCourses) {
    SetUnit(utBlock, 0.2, 0.1, 1.0);
    TWallPanel& p = *Wall->AddPanel();
    for (int i = 0; i < 4; ++i) p.AddCourse(i)->SetHeight(0.2);
    p.Courses()[1]->SetCourse(7);
    p.Courses()[1]->SetDeleted(true);
    TOpenPanelizer::RenumberCourses(p);
    EXPECT_EQ(p.Courses()[0]->Course(), 1);
    EXPECT_EQ(p.Courses()[1]->Course(), 7);
    EXPECT_EQ(p.Courses()[2]->Course(), 2);
    EXPECT_EQ(p.Courses()[3]->Course(), 3);
}

} // namespace panelize_cases_test
} // namespace kelto::test
