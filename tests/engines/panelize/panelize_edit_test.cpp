// The panel and course edits of the standard panelizer, their refusals and
// what they leave behind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/support/srw_const.h"
#include "domain/project/wall_reinforcement.h"
#include "engines/panelize/panelize.h"
#include "tests/engines/panelize/panelizer_fixture.h"

namespace kelto::test {
namespace panelize_edit_test {

const std::vector<double> kCut = {0.1, 0.1, 0.2, 0.2, 0.2, 0.2, 0.2};

// Block units H 0.2, SH 0.1, W 1.0 over flat grades (top 1.0, bottom 0).
// Panels A [0,2], B [2,3], C [3,3.5], each from -0.2 to 1.0 on two short
// and five full courses, last checked "PASS".
class PanelEditTest : public TPanelizerFixture {
protected:
    void SetUp() override {
        TPanelizerFixture::SetUp();
        SetUnit(utBlock, 0.2, 0.1, 1.0);
        AddStation(0, 1.0, 0.0);
        AddStation(10, 1.0, 0.0);
        Reset();
    }

    // The three panels as they were cut, the embedment criteria as the
    // fixture set them.
    void Reset() {
        Wall->WallPanels().clear();
        DropFactor("MinHemb");
        SetFactor("Hemb", 0.0);
        A = &MakePanel(0, 4, kCut);
        B = &MakePanel(2, 2, kCut);
        C = &MakePanel(3, 1, kCut);
    }

    TWallPanel& MakePanel(double left, int halves, const std::vector<double>& heights, double bottom = -0.2) {
        TWallPanel& p = *Wall->AddPanel();
        p.SetLeftSide(left);
        p.SetRightSide(left + halves * 0.5);
        p.SetHalfUnitWidth(halves);
        p.SetBottom(bottom);
        double top = bottom;
        for (std::size_t i = 0; i < heights.size(); ++i) {
            p.AddCourse(static_cast<int>(i))->SetHeight(heights[i]);
            top += heights[i];
        }
        p.SetTop(top);
        p.SetTotalCourses(static_cast<int>(heights.size()));
        p.SetStatus("PASS");
        return p;
    }

    TLayer& AddLayer(TWallPanel& p, int course, double elevation, double width = 2.0) {
        TLayer& l = *p.AddLayer();
        l.SetCourse(course);
        l.SetElevation(elevation);
        l.SetWidth(width);
        p.SetStatus("PASS");
        return l;
    }

    // Runs op, which must raise the warning text and change nothing.
    template <class Op>
    void ExpectWarning(Op op, const std::string& text) {
        const std::string before = Snapshot();
        try {
            op();
            ADD_FAILURE() << "no warning, expected " << text;
        } catch (const TKeltoWarning& e) {
            EXPECT_EQ(e.what(), text);
        }
        EXPECT_EQ(Snapshot(), before) << text;
    }

    TPanelizer Panelizer;
    TWallPanel* A = nullptr;
    TWallPanel* B = nullptr;
    TWallPanel* C = nullptr;
};

TEST_F(PanelEditTest, SplitGivesTheLeftPartTheLargerHalfAndRefusesASingleHalfUnit) {
    B->SetHalfUnitWidth(3);
    B->SetRightSide(3.5);
    C->SetLeftSide(3.5);
    C->SetRightSide(4.0);
    AddLayer(*B, 3, 0.4);
    ASSERT_TRUE(Panelizer.Split(*Wall, B));
    ASSERT_EQ(Wall->WallPanels().size(), 4u);
    TWallPanel& right = P(2);
    EXPECT_EQ(B->HalfUnitWidth(), 2);
    EXPECT_EQ(B->RightSide(), 3.0);
    EXPECT_EQ(right.HalfUnitWidth(), 1);
    EXPECT_EQ(right.LeftSide(), 3.0);
    EXPECT_EQ(right.RightSide(), 3.5);
    EXPECT_EQ(right.Top(), 1.0);
    EXPECT_EQ(right.Bottom(), -0.2);
    EXPECT_EQ(right.TotalCourses(), 7);
    EXPECT_EQ(Heights(right), kCut);
    EXPECT_EQ(Numbers(right), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(right.Layers().empty());
    EXPECT_EQ(B->Status(), "PEND");
    EXPECT_EQ(P(3).LeftSide(), 3.5) << "the panel after stays where it was";

    const std::string before = Snapshot();
    EXPECT_FALSE(Panelizer.Split(*Wall, C));
    EXPECT_EQ(Panelizer.ErrorMsg(), "Panelize: Cannot split, panel width already a single 1/2 unit");
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(Panelizer.Split(*Wall, nullptr));
    EXPECT_EQ(Snapshot(), before);
}

// B stands one full course higher (1.2): A is raised first, by a short
// course and then by making it full.
TEST_F(PanelEditTest, MergeRaisesTheLeftPanelAndRemovesTheRightOneWithItsRows) {
    B->AddCourse(7)->SetHeight(0.2);
    B->SetTop(1.2);
    B->SetTotalCourses(8);
    B->SetMinEmbedCourses(0.7);
    B->SetBottomRightBase(0.25);
    AddLayer(*B, 3, 0.4);
    Wall->SavePanels();
    const std::string oid = B->OID();
    ASSERT_EQ(Rows("Course", "WallPanelRef", oid), 8);

    ASSERT_TRUE(Panelizer.Merge(*Wall, A, B));
    ASSERT_EQ(Wall->WallPanels().size(), 2u);
    EXPECT_TRUE(Near(A->Top(), 1.2));
    EXPECT_EQ(A->TotalCourses(), 8);
    EXPECT_EQ(Heights(*A), (std::vector<double>{0.1, 0.1, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2}));
    EXPECT_EQ(A->RightSide(), 3.0);
    EXPECT_EQ(A->HalfUnitWidth(), 6);
    EXPECT_EQ(A->MinEmbedCourses(), 0.7);
    EXPECT_EQ(A->BottomRightBase(), 0.25);
    EXPECT_EQ(A->Status(), "PEND");
    Wall->SavePanels();
    EXPECT_EQ(Rows("WallPanel", "oid", oid), 0);
    EXPECT_EQ(Rows("Course", "WallPanelRef", oid), 0);
    EXPECT_EQ(Rows("Layer", "WallPanelRef", oid), 0);
}

TEST_F(PanelEditTest, MergeRefusesAnythingButTheRightHandNeighbour) {
    const std::string before = Snapshot();
    const std::pair<TWallPanel*, TWallPanel*> pairs[] = {{A, C}, {B, A}, {A, A}};
    for (const auto& [p1, p2] : pairs) {
        EXPECT_FALSE(Panelizer.Merge(*Wall, p1, p2));
        EXPECT_EQ(Panelizer.ErrorMsg(), "Panelize: Can only merge a panel with its right-hand neighbour");
        EXPECT_EQ(Snapshot(), before);
    }
    EXPECT_FALSE(Panelizer.Merge(*Wall, A, nullptr));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(PanelEditTest, MovingASharedEdgeByHalfAUnit) {
    struct TCase {
        bool LeftSide;
        int Panel;
        HorzAdjust Dir;
        const char* Refusal; // null when the edge moves
        int Halves[3];
        double Edges[2]; // A.Right = B.Left, B.Right = C.Left
    };
    const TCase cases[] = {
        {true, 0, haLeft, "Adjust Left Side: left edge of wall cannot be adjusted", {}, {}},
        {true, 2, haRight, "Adjust Left Side: this or adjacent panel already only 1/2 unit wide", {}, {}},
        {true, 1, haLeft, nullptr, {3, 3, 1}, {1.5, 3.0}},
        {true, 2, haLeft, nullptr, {4, 1, 2}, {2.0, 2.5}},
        {false, 2, haLeft, "Adjust Right Side: right edge of wall cannot be adjusted", {}, {}},
        {false, 1, haRight, "Adjust Right Side: this or adjacent panel already only 1/2 unit wide", {}, {}},
        {false, 1, haLeft, nullptr, {4, 1, 2}, {2.0, 2.5}},
        {false, 0, haRight, nullptr, {5, 1, 1}, {2.5, 3.0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.LeftSide ? "left" : "right") + " side of panel " + std::to_string(c.Panel));
        Reset();
        const std::string before = Snapshot();
        TWallPanel* p = &P(c.Panel);
        const bool done =
            c.LeftSide ? Panelizer.AdjustLeftSide(*Wall, p, c.Dir) : Panelizer.AdjustRightSide(*Wall, p, c.Dir);
        if (c.Refusal) {
            EXPECT_FALSE(done);
            EXPECT_EQ(Panelizer.ErrorMsg(), c.Refusal);
            EXPECT_EQ(Snapshot(), before);
            continue;
        }
        EXPECT_TRUE(done);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(P(i).HalfUnitWidth(), c.Halves[i]) << i;
        EXPECT_EQ(A->RightSide(), c.Edges[0]);
        EXPECT_EQ(B->LeftSide(), c.Edges[0]);
        EXPECT_EQ(B->RightSide(), c.Edges[1]);
        EXPECT_EQ(C->LeftSide(), c.Edges[1]);
        // Both panels of the edge are pending; tops and courses stay.
        const int other = c.LeftSide ? c.Panel - 1 : c.Panel + 1;
        EXPECT_EQ(P(c.Panel).Status(), "PEND");
        EXPECT_EQ(P(other).Status(), "PEND");
        EXPECT_EQ(P(c.Panel).Top(), 1.0);
    }
}

// A sequence of top and bottom moves on A (grade top 1.0, bottom 0).
TEST_F(PanelEditTest, TopAndBottomMoveByShortAndFullCoursesAndKeepTheGradesCovered) {
    struct TStep {
        bool Top;
        VertAdjust Dir;
        const char* Refusal;
        double ExpectTop, ExpectBottom;
        std::vector<double> Heights;
    };
    const TStep steps[] = {
        {true, vaDown, "Adjust Top: panel must cover top grade", 1.0, -0.2, kCut},
        // A full top course: a short course goes on top.
        {true, vaUp, nullptr, 1.1, -0.2, {0.1, 0.1, 0.2, 0.2, 0.2, 0.2, 0.2, 0.1}},
        // A short top course becomes full.
        {true, vaUp, nullptr, 1.2, -0.2, {0.1, 0.1, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2}},
        {true, vaDown, nullptr, 1.1, -0.2, {0.1, 0.1, 0.2, 0.2, 0.2, 0.2, 0.2, 0.1}},
        {true, vaDown, nullptr, 1.0, -0.2, kCut},
        // The second course is short: it goes.
        {false, vaUp, nullptr, 1.0, -0.1, {0.1, 0.2, 0.2, 0.2, 0.2, 0.2}},
        // Now it is full: it becomes short.
        {false, vaUp, nullptr, 1.0, 0.0, {0.1, 0.1, 0.2, 0.2, 0.2, 0.2}},
        {false, vaUp, "Adjust Bottom: panel must cover bottom grade", 1.0, 0.0, {0.1, 0.1, 0.2, 0.2, 0.2, 0.2}},
        {false, vaDown, nullptr, 1.0, -0.1, {0.1, 0.2, 0.2, 0.2, 0.2, 0.2}},
        // A full second course: a short course goes in below.
        {false, vaDown, nullptr, 1.0, -0.2, {0.1, 0.1, 0.2, 0.2, 0.2, 0.2, 0.2}},
    };
    int n = 0;
    for (const TStep& s : steps) {
        SCOPED_TRACE("step " + std::to_string(++n));
        const std::string before = Snapshot();
        A->SetStatus("PASS");
        const bool done = s.Top ? Panelizer.AdjustTop(*Wall, A, s.Dir) : Panelizer.AdjustBottom(*Wall, A, s.Dir);
        if (s.Refusal) {
            EXPECT_FALSE(done);
            EXPECT_EQ(Panelizer.ErrorMsg(), s.Refusal);
            EXPECT_EQ(A->Status(), "PASS");
        } else {
            EXPECT_TRUE(done);
            EXPECT_EQ(A->Status(), "PEND");
        }
        EXPECT_TRUE(Near(A->Top(), s.ExpectTop));
        EXPECT_TRUE(Near(A->Bottom(), s.ExpectBottom));
        EXPECT_EQ(A->TotalCourses(), static_cast<int>(s.Heights.size()));
        ASSERT_EQ(Heights(*A).size(), s.Heights.size());
        for (std::size_t i = 0; i < s.Heights.size(); ++i) EXPECT_TRUE(Near(Heights(*A)[i], s.Heights[i])) << i;
        std::vector<int> numbers;
        for (int i = 1; i <= static_cast<int>(s.Heights.size()); ++i) numbers.push_back(i);
        if (!s.Top) {
            EXPECT_EQ(Numbers(*A), numbers);
        }
    }
}

TEST_F(PanelEditTest, ToggleCourseHeightCarriesTheLayerOnTopOfTheCourse) {
    for (int bad : {-1, 0, 6, 7, 300})
        ExpectWarning([&] { Panelizer.ToggleCourseHeight(*Wall, A, bad); },
                      "Cannot change height of top or bottom course");

    TLayer& layer = AddLayer(*A, 4, 0.6); // on top of index 3
    Panelizer.ToggleCourseHeight(*Wall, A, 3);
    // Short course: Top 0.9, then a short course on the full top: 1.0.
    EXPECT_EQ(Heights(*A), (std::vector<double>{0.1, 0.1, 0.2, 0.1, 0.2, 0.2, 0.2, 0.1}));
    EXPECT_TRUE(Near(A->Top(), 1.0));
    EXPECT_EQ(A->TotalCourses(), 8);
    EXPECT_TRUE(Near(layer.StoredElevation(), 0.5));
    EXPECT_EQ(A->Status(), "PEND");

    // Back to full: Top 1.1, and the short top course goes again.
    Panelizer.ToggleCourseHeight(*Wall, A, 3);
    EXPECT_EQ(Heights(*A), kCut);
    EXPECT_TRUE(Near(A->Top(), 1.0));
    EXPECT_EQ(A->TotalCourses(), 7);
    EXPECT_TRUE(Near(layer.StoredElevation(), 0.6));

    // Only block units with a short course toggle.
    SetUnit(utWireMesh, 0.2, 0.1, 1.0);
    const std::string before = Snapshot();
    Panelizer.ToggleCourseHeight(*Wall, A, 3);
    EXPECT_EQ(Snapshot(), before);
}

// A: courses 0.1 0.1 0.2 0.2 0.2 0.2 0.2 (numbers 1..7), layers on courses
// 3 (0.4) and 5 (0.8). Splitting index 2 gives 0.1 x 4 then 0.2 x 4; the
// layer of course 3 moves onto the new course (top 0.3), the one of course
// 5 keeps its place on what is now course 6. Top: 1.0 - 0.2 + 0.2 = 1.0,
// and the AdjustTop down that follows is refused silently.
TEST_F(PanelEditTest, SplitAndMergeCoursesKeepLayersOnTheirCourses) {
    TLayer& l3 = AddLayer(*A, 3, 0.4);
    TLayer& l5 = AddLayer(*A, 5, 0.8);
    Panelizer.SplitCourse(*Wall, A, 2);
    EXPECT_EQ(Heights(*A), (std::vector<double>{0.1, 0.1, 0.1, 0.1, 0.2, 0.2, 0.2, 0.2}));
    EXPECT_EQ(Numbers(*A), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(A->TotalCourses(), 8);
    EXPECT_TRUE(Near(A->Top(), 1.0));
    EXPECT_EQ(Panelizer.ErrorMsg(), "Adjust Top: panel must cover top grade");
    EXPECT_EQ(l3.Course(), 3);
    EXPECT_TRUE(Near(l3.StoredElevation(), 0.3));
    EXPECT_EQ(l5.Course(), 6);
    EXPECT_TRUE(Near(A->ElevationAt(6), l5.StoredElevation()));
    EXPECT_EQ(A->Status(), "PEND");

    TLayer& l4 = AddLayer(*A, 4, 0.4);
    Panelizer.MergeCourses(*Wall, A, 2, 3);
    EXPECT_EQ(Heights(*A), kCut);
    EXPECT_EQ(Numbers(*A), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(A->TotalCourses(), 7);
    EXPECT_TRUE(Near(A->Top(), 1.0));
    EXPECT_EQ(l3.Course(), 3);
    EXPECT_TRUE(Near(l3.StoredElevation(), 0.4));
    EXPECT_TRUE(l4.Deleted());
    // Course 5 is the sixth list entry now: the merged-away course stays in
    // the list, marked deleted, until the panel is saved.
    EXPECT_EQ(l5.Course(), 5);
    EXPECT_TRUE(Near(l5.StoredElevation(), 0.8));
    EXPECT_TRUE(Near(A->ElevationAt(6), 0.8));
}

TEST_F(PanelEditTest, CourseSplitAndMergeRefusals) {
    ExpectWarning([&] { Panelizer.SplitCourse(*Wall, A, 1); }, "Course is already short height, cannot be split");
    ExpectWarning([&] { Panelizer.SplitCourse(*Wall, A, 7); }, "Cannot change height of top or bottom course");
    ExpectWarning([&] { Panelizer.MergeCourses(*Wall, A, 2, 4); }, "Can only merge two consecutive course numbers");
    ExpectWarning([&] { Panelizer.MergeCourses(*Wall, A, 7, 8); }, "Can only merge two consecutive course numbers");
    ExpectWarning([&] { Panelizer.MergeCourses(*Wall, A, 1, 0); }, "Cannot merge bottom course");
    ExpectWarning([&] { Panelizer.MergeCourses(*Wall, A, 1, 2); },
                  "A selected course is already full height, cannot merge");
}

// From A (0.1 0.1 0.2 x 5) onto B (0.1 0.2 0.2 0.2 0.2 0.2 0.1), both from
// -0.2 to 1.0. Alignment: k = 1 (B's first course not short), B's line 1
// (-0.1) is at A's line 1, so j = 1 and m = 1; the heights there differ
// (0.1 against 0.2): B's course 1 is toggled short, which makes B's short
// top course full. The rest agrees. Then every layer of A comes over at its
// absolute elevation except the one at B's top.
TEST_F(PanelEditTest, CopyPanelAlignsCoursesAndCopiesLayersByElevation) {
    TWallPanel& to = *B;
    to.Courses().clear();
    for (int i = 0; i < 7; ++i) to.AddCourse(i)->SetHeight(i == 0 || i == 6 ? 0.1 : 0.2);
    AddLayer(to, 2, 0.3, 9.0);
    TWallReinforcement* rein = Wall->AddReinforcement();
    AddLayer(*A, 3, 0.4, 2.0).SetWallReinforcement(rein);
    AddLayer(*A, 5, 0.8, 2.5).SetWallReinforcement(rein);
    AddLayer(*A, 7, 1.2, 3.0); // at B's top: not copied
    AddLayer(*A, 3, 0.2, 3.5); // at the base of its course: not copied
    A->SetUseConcreteRein(true);
    A->SetConcreteUnitWeight(23.0);
    A->SetConcreteDepth(0.4);
    A->SetShearPercent(60);
    Wall->SetAutoGroup(true);
    for (const auto& p : Wall->WallPanels()) p->SetGeoGroup(3);

    ASSERT_TRUE(Panelizer.CopyPanel(*Wall, A, &to));
    EXPECT_EQ(Heights(to), kCut);
    EXPECT_TRUE(Near(to.Top(), 1.0));
    ASSERT_EQ(to.Layers().size(), 2u);
    EXPECT_EQ(to.Layers()[0]->Course(), 3);
    EXPECT_TRUE(Near(to.Layers()[0]->StoredElevation(), 0.4));
    EXPECT_EQ(to.Layers()[0]->Width(), 2.0);
    EXPECT_EQ(to.Layers()[0]->WallReinforcement(), rein);
    EXPECT_EQ(to.Layers()[1]->Course(), 5);
    EXPECT_TRUE(Near(to.Layers()[1]->StoredElevation(), 0.8));
    EXPECT_EQ(to.Layers()[1]->Width(), 2.5);
    EXPECT_TRUE(to.UseConcreteRein());
    EXPECT_EQ(to.ConcreteUnitWeight(), 23.0);
    EXPECT_EQ(to.ConcreteDepth(), 0.4);
    EXPECT_EQ(to.ShearPercent(), 60);
    for (const auto& p : Wall->WallPanels()) EXPECT_EQ(p->GeoGroup(), 0);
    EXPECT_EQ(to.Status(), "PEND");

    const std::string before = Snapshot();
    EXPECT_TRUE(Panelizer.CopyPanel(*Wall, A, A));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(Panelizer.CopyPanel(*Wall, nullptr, A));
    EXPECT_EQ(Snapshot(), before);
}

// A: Top 1.0, Bottom -0.2, grade 0; Hemb 0.1 as a plain ratio unless the
// row says otherwise. d = RequiredEmbedment, and the bottom then moves by
// whole 0.2 courses to within 1e-5 of -d.
TEST_F(PanelEditTest, SetEmbeddedCoursesRaisesLowValuesAndMovesTheBottom) {
    struct TCase {
        const char* What;
        double MinHemb; // < 0: none
        mcEnum HembMeasure;
        double MinCourses, Percent;
        bool Result;
        double ExpectPercent, ExpectMin, ExpectBottom;
    };
    const TCase cases[] = {
        // Both raised: 10 % from Hemb, 0.3 m from MinHemb; d = max(0.3, 0.1) -> -0.4.
        {"raised", 0.3, mcnop, 200, 5, false, 10, 0.3, -0.4},
        // 400 mm and 20 %: d = max(0.4, 0.2) -> -0.4.
        {"accepted", 0.3, mcnop, 400, 20, true, 20, 0.4, -0.4},
        // Without MinHemb the depth is metres against Hemb's 0.1:
        // d = max(0.5, 0.1) = 0.5: -0.2 -> -0.4 -> -0.6.
        {"metres against Hemb", -1, mcnop, 0.5, 0, false, 10, 0.5, -0.6},
        // A depth as Hemb: no ratio; d = 0.3 -> -0.4; the percentage stays.
        {"depth criterion", 0.3, mcmeter, 300, 50, true, 10, 0.3, -0.4},
        // A deep panel comes up: d = 0.1 (ratio 10 % of 1.0 m)... -> -0.2.
        {"raised bottom", 0.05, mcnop, 50, 10, true, 10, 0.05, -0.2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        Reset();
        SetFactor("Hemb", 0.1, c.HembMeasure);
        if (c.MinHemb >= 0) SetFactor("MinHemb", c.MinHemb);
        if (std::string(c.What) == "raised bottom") {
            for (int i = 0; i < 3; ++i) A->AddCourse(0)->SetHeight(0.2);
            A->SetBottom(-0.8);
            A->SetTotalCourses(10);
        }
        A->SetStatus("PASS");
        EXPECT_EQ(Panelizer.SetEmbeddedCourses(*Wall, A, c.MinCourses, c.Percent), c.Result);
        EXPECT_TRUE(Near(A->PercentEmbedCourses(), c.ExpectPercent));
        EXPECT_TRUE(Near(A->MinEmbedCourses(), c.ExpectMin));
        EXPECT_TRUE(Near(A->Bottom(), c.ExpectBottom));
        EXPECT_EQ(LiveCourses(*A), A->TotalCourses());
        EXPECT_EQ(A->Status(), "PASS") << "results are kept";
    }
}

// A minimum depth typed in metres where millimetres are meant (2,000 km)
// would add ten million course objects.
TEST_F(PanelEditTest, SetEmbeddedCoursesRefusesADepthBeyondTheCourseLimitAndChangesNothing) {
    Reset();
    SetFactor("Hemb", 0.1);
    SetFactor("MinHemb", 0.3);
    const auto before = Snapshot();
    const double percent = A->PercentEmbedCourses(), minimum = A->MinEmbedCourses();
    EXPECT_FALSE(Panelizer.SetEmbeddedCourses(*Wall, A, 2e9, 5));
    EXPECT_EQ(Panelizer.ErrorMsg(), "Panelize: A panel holds at most 1000 courses; lower the wall, or use a taller "
                                    "facing unit or less embedment");
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(A->PercentEmbedCourses(), percent);
    EXPECT_EQ(A->MinEmbedCourses(), minimum);
}

// Guards the panel edits growing a panel or a wall past what the project
// file reader takes: the course that would be the 1001st, and the panel that
// would be the 10001st, are refused and nothing stored changes.
TEST_F(PanelEditTest, EditsRefuseToGrowAPanelOrAWallPastTheLimits) {
    Wall->WallPanels().clear();
    TWallPanel& full = MakePanel(0, 4, std::vector<double>(1000, 0.2));
    Wall->SavePanels();
    const std::string before = Snapshot();
    const std::string courses =
        "Panelize: A panel holds at most 1000 courses; lower the wall, or use a taller facing unit or less embedment";
    EXPECT_FALSE(Panelizer.AdjustTop(*Wall, &full, vaUp));
    EXPECT_EQ(Panelizer.ErrorMsg(), courses);
    EXPECT_FALSE(Panelizer.AdjustBottom(*Wall, &full, vaDown));
    EXPECT_EQ(Panelizer.ErrorMsg(), courses);
    ExpectWarning([&] { Panelizer.SplitCourse(*Wall, &full, 5); }, courses);
    ExpectWarning([&] { Panelizer.ToggleCourseHeight(*Wall, &full, 5); }, courses);
    TWallPanel& low = MakePanel(2, 2, std::vector<double>(10, 0.2), 198.0);
    EXPECT_FALSE(Panelizer.Merge(*Wall, &full, &low)) << "reaching the neighbour's higher top takes a course more";
    EXPECT_EQ(Panelizer.ErrorMsg(), courses);
    Wall->WallPanels().Remove(&low);
    Wall->SavePanels();
    EXPECT_EQ(Snapshot(), before);

    while (Wall->WallPanels().size() < 10000) MakePanel(200, 1, {0.2});
    EXPECT_FALSE(Panelizer.Split(*Wall, &full));
    EXPECT_EQ(Panelizer.ErrorMsg(), "Panelize: A wall holds at most 10000 panels; divide it into shorter walls or use "
                                    "fewer changes of height along it");
    EXPECT_EQ(Wall->WallPanels().size(), 10000u);
}

TEST_F(PanelEditTest, FindGridMatchesWithinATenthOfAMillimetre) {
    TLayer& layer = AddLayer(*A, 3, 0.4);
    EXPECT_EQ(Panelizer.FindGrid(A, 0.40009), &layer);
    EXPECT_EQ(Panelizer.FindGrid(A, 0.39991), &layer);
    EXPECT_EQ(Panelizer.FindGrid(A, 0.40011), nullptr);
    EXPECT_EQ(Panelizer.FindGrid(nullptr, 0.4), nullptr);
    layer.SetDeleted(true);
    EXPECT_EQ(Panelizer.FindGrid(A, 0.4), nullptr);
}

} // namespace panelize_edit_test
} // namespace kelto::test

namespace kelto::test {
namespace panelize_edit_test {

// A non-block unit with a short height: the top moves by the short height,
// the bottom by whole courses.
TEST_F(PanelEditTest, OnlyTheTopUsesTheShortHeightOfANonBlockUnit) {
    SetUnit(utWireMesh, 0.2, 0.1, 1.0);
    Wall->WallPanels().clear();
    TWallPanel& p = MakePanel(0, 2, std::vector<double>(6, 0.2));
    ASSERT_TRUE(Panelizer.AdjustBottom(*Wall, &p, vaDown));
    EXPECT_TRUE(Near(p.Bottom(), -0.4));
    EXPECT_EQ(Heights(p), std::vector<double>(7, 0.2));
    ASSERT_TRUE(Panelizer.AdjustTop(*Wall, &p, vaUp));
    EXPECT_TRUE(Near(p.Top(), 1.1));
    EXPECT_EQ(Heights(p).back(), 0.1);
    EXPECT_EQ(p.TotalCourses(), 8);
}

} // namespace panelize_edit_test
} // namespace kelto::test
