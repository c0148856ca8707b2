// The precast panel layout engine with the scripted engine.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/support/srw_const.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "engines/layout/panel_reinforce_engine.h"
#include "engines/layout/reinforce_manager.h"
#include "tests/analysis/ncma/ncma3_fixture.h"
#include "tests/engines/fake_analysis_engine.h"

namespace kelto::test {
namespace panel_reinforce_test {

class PanelReinforceTest : public NCMA3Fixture {
protected:
    // Three 1.0 m courses of types B1, F2, F2 (attach points in mm).
    void SetUp() override {
        NCMA3Fixture::SetUp();
        ImperialUnits = false;
        Rein->SetTult(10);
        TWallSRWUnit& unit = *Wall->WallSRWUnit();
        unit.SetUnitType(utPanel);
        unit.SetHeight(1.0);
        AddType("B1", "500");
        AddType("B2", "250,750");
        AddType("F2", "300,900");
        AddType("F4", "200,400,600,800");
        P = Wall->AddPanel();
        P->SetBottom(0.0);
        P->SetTop(3.0);
        P->SetTopLeftGrade(3.0);
        P->SetTopRightGrade(3.0);
        P->SetTotalCourses(3);
        const char* types[] = {"B1", "F2", "F2"};
        for (int i = 0; i < 3; ++i) {
            TCourse* c = P->AddCourse(i);
            c->SetHeight(1.0);
            c->SetPanelType(types[i]);
        }
        P->Save();
    }
    void AddType(const char* code, const char* points) {
        auto t = std::make_unique<TWallSRWPanel>();
        t->SetPanelType(code);
        t->SetAttachpoints(points);
        Wall->WallSRWUnit()->WallSRWPanels().Add(std::move(t));
    }
    // The layers the panel keeps: a grid edit marks the ones it removes,
    // and the panel's save drops them.
    std::vector<double> Elevations() const {
        std::vector<double> out;
        for (const auto& l : P->Layers())
            if (!l->Deleted()) out.push_back(l->Elevation());
        return out;
    }
    std::vector<double> StoredElevations() {
        std::vector<double> out;
        for (const auto& row : Mgr->Rows(
                 "SELECT \"Elevation\" FROM \"Layer\" WHERE \"WallPanelRef\" = ? ORDER BY \"Elevation\"", {P->OID()}))
            out.push_back(std::get<double>(row[0]));
        return out;
    }
    std::string StoredStatus() {
        return std::get<std::string>(
            Mgr->FirstValue("SELECT \"Status\" FROM \"WallPanel\" WHERE \"oid\" = ?", {P->OID()}));
    }
    static void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << i;
    }
    std::string Type(int index) const { return P->Courses()[static_cast<std::size_t>(index)]->PanelType(); }
    int StoredLayers() {
        return static_cast<int>(std::get<std::int64_t>(
            Mgr->FirstValue("SELECT COUNT(*) FROM \"Layer\" WHERE \"WallPanelRef\" = ?", {P->OID()})));
    }

    TFakeAnalysisEngine Fake;
    TReinforceManager Manager{[this]() -> TAnalysisEngine& { return Fake; }};
    TPanelReinforceEngine& Engine = Manager.PanelEngine();
    TWallPanel* P = nullptr;
};

// One layer per attach point above each course base: 0.5; 1.3, 1.9; 2.3,
// 2.9. With the lowest grade at 2.8 (0.8 above the top course's base) the
// 2.9 point lies more than 0.001 above it and is skipped.
TEST_F(PanelReinforceTest, LayersAtTheAttachPointsBelowTheGrade) {
    EXPECT_TRUE(Engine.ReinforceWall(Wall, P, 1, 0));
    ExpectNear(Elevations(), {0.5, 1.3, 1.9, 2.3, 2.9});
    P->SetTopRightGrade(2.8);
    EXPECT_TRUE(Engine.ReinforceWall(Wall, P, 1, 0));
    ExpectNear(Elevations(), {0.5, 1.3, 1.9, 2.3});
}

// One product, tensile needs more: every failing layer's course is upgraded
// along its pair (B1 → B2, F2 → F4) and laid out again; next pass nothing
// can be upgraded, so the loop stops without a warning, the layers saved.
TEST_F(PanelReinforceTest, UpgradesAlongThePairsThenStopsSilently) {
    Fake.TensileStrength = 20;
    // Every pass saves its layers: the next analysis finds them stored.
    std::vector<std::pair<int, int>> storedAndListed;
    Fake.Extra = [&](TFakeAnalysisEngine&, TWallPanel& p) {
        storedAndListed.emplace_back(StoredLayers(), static_cast<int>(p.Layers().size()));
    };
    EXPECT_FALSE(Engine.ReinforceWall(Wall, P, 1, 0));
    ASSERT_EQ(storedAndListed.size(), 2u);
    EXPECT_EQ(storedAndListed[1], std::pair(10, 10));
    EXPECT_EQ(Type(0), "B2");
    EXPECT_EQ(Type(1), "F4");
    EXPECT_EQ(Type(2), "F4");
    ExpectNear(Elevations(), {0.25, 0.75, 1.2, 1.4, 1.6, 1.8, 2.2, 2.4, 2.6, 2.8});
    EXPECT_EQ(P->Status(), PanelFail);
    EXPECT_EQ(StoredLayers(), 10);
}

// Bias 2 with a stronger product: only the top layer fails while it has
// the weak product. Each pass gives the first weak layer from the bottom the
// stronger product (the failing one last): five passes strengthen layers 1
// to 5, the sixth passes. No course changes type.
TEST_F(PanelReinforceTest, StrongerProductsFirstWorksUpFromTheBottom) {
    TWallReinforcement* strong = Wall->AddReinforcement();
    strong->SetTult(20);
    Fake.Extra = [](TFakeAnalysisEngine& e, TWallPanel& p) {
        const int top = static_cast<int>(p.Layers().size()) - 1;
        if (p.Layers().Last()->WallReinforcement()->Tult() < 20)
            e.AddTestResult(atReinforced, "Internal", "FSto", 0.5, false, top, 0);
    };
    EXPECT_TRUE(Engine.ReinforceWall(Wall, P, 2, 0));
    EXPECT_EQ(Type(0), "B1");
    EXPECT_EQ(Type(1), "F2");
    EXPECT_EQ(Type(2), "F2");
    for (const auto& l : P->Layers()) EXPECT_EQ(l->WallReinforcement(), strong);
    EXPECT_EQ(Fake.Analyses, 6);
}

TEST_F(PanelReinforceTest, AddGridAndRemoveGridChangeTheCourseType) {
    ASSERT_TRUE(Engine.ReinforceWall(Wall, P, 1, 0));
    // Course index 1 (F2, two layers) becomes F4 with four layers on its
    // attach points above the course base at 1.0.
    EXPECT_TRUE(Engine.AddGrid(*P, 1, Rein, 0));
    EXPECT_EQ(Type(1), "F4");
    std::vector<double> course2;
    for (const auto& l : P->Layers())
        if (l->Course() == 2) course2.push_back(l->Elevation());
    ExpectNear(course2, {1.2, 1.4, 1.6, 1.8});

    // Back to F2: its two points.
    EXPECT_TRUE(Engine.RemoveGrid(*P, 1));
    EXPECT_EQ(Type(1), "F2");
    ExpectNear(Elevations(), {0.5, 1.3, 1.9, 2.3, 2.9});

    // B1 course: remove leaves the type (no partner) and lays its point again.
    P->Courses()[0]->SetPanelType("B2");
    EXPECT_TRUE(Engine.RemoveGrid(*P, 0));
    EXPECT_EQ(Type(0), "B1");
    EXPECT_FALSE(Engine.AddGrid(*P, 3, Rein, 0));
    EXPECT_FALSE(Engine.RemoveGrid(*P, -1));
}

// The grid edits once deleted layer rows themselves, ahead of the rest of
// the edit: when storing the rest failed, the panel stayed stored as PASS
// without those layers. They now only mark the layers, and the panel's
// save stores the whole edit with its status.
TEST_F(PanelReinforceTest, GridEditsStoreNothingBeforeThePanelsSave) {
    P->Courses()[1]->SetPanelType("F4");
    ASSERT_TRUE(Engine.ReinforceWall(Wall, P, 1, 0));
    ASSERT_EQ(StoredStatus(), PanelPass);
    const std::vector<double> before = StoredElevations();
    ExpectNear(before, {0.5, 1.2, 1.4, 1.6, 1.8, 2.3, 2.9});

    // Ctrl+Up on course 2: back to F2 and its two points, then course 3,
    // which has layers, up to F4.
    EXPECT_TRUE(Engine.RemoveGrid(*P, 1));
    EXPECT_TRUE(Engine.AddGrid(*P, 2, Rein, 0));
    ExpectNear(StoredElevations(), before);
    EXPECT_EQ(StoredStatus(), PanelPass);
    EXPECT_EQ(P->Status(), PanelPending);

    P->Save();
    ExpectNear(StoredElevations(), {0.5, 1.3, 1.9, 2.2, 2.4, 2.6, 2.8});
    EXPECT_EQ(StoredStatus(), PanelPending);
    EXPECT_EQ(P->Layers().size(), 7u) << "the marked layers leave the list with the save";
}

TEST_F(PanelReinforceTest, RemoveGridOnACourseWithoutLayersChangesNothing) {
    P->Courses()[0]->SetPanelType("B2");
    EXPECT_FALSE(Engine.RemoveGrid(*P, 0));
    EXPECT_EQ(Type(0), "B2");
}

TEST_F(PanelReinforceTest, UnknownPanelTypeAndUnhandledFailure) {
    ASSERT_TRUE(Engine.ReinforceWall(Wall, P, 1, 0));
    P->Courses()[2]->SetPanelType("X9");
    try {
        Engine.ReinforceWall(Wall, P, 1, 0);
        FAIL() << "no warning";
    } catch (const TKeltoWarning& e) {
        EXPECT_STREQ(e.what(), "Facing unit has no panel type X9");
    }
    EXPECT_EQ(P->Layers().size(), 5u);
    // A course cut without a panel type once gave a text with no name in it.
    P->Courses()[2]->SetPanelType("");
    try {
        Engine.ReinforceWall(Wall, P, 1, 0);
        FAIL() << "no warning";
    } catch (const TKeltoWarning& e) {
        EXPECT_STREQ(e.what(),
                     "Course 3 of this panel has no panel type: generate the wall's panels again on the Panels page");
    }
    EXPECT_EQ(P->Layers().size(), 5u);

    // Connection strength has no remedy here: the repeated pass ends the loop.
    P->Courses()[2]->SetPanelType("F2");
    Fake.ConnectionFailsLayer = 1;
    try {
        Engine.ReinforceWall(Wall, P, 1, 0);
        FAIL() << "no warning";
    } catch (const TKeltoWarning& e) {
        EXPECT_STREQ(e.what(), GenerationFailedMessage);
    }
}

// Every course "F4" (no four-point partner to go to): twelve layers, four
// per course. Pass 1 fails tensile on list position 5 (course 2), with the
// products 10 and 20:
//   bias 1: the upgrade fails, so the failing layer takes 20, and so does the
//           first weaker layer below it in list order, position 0;
//   bias 2: only the first weaker layer at or below course 2, position 0.
// Pass 2 passes. With product 10 alone, bias 2 must upgrade the course, "F4"
// cannot be, so the first pass stops: no warning, the panel failing.
TEST_F(PanelReinforceTest, FixLayerFailureByBias) {
    for (const auto& c : P->Courses()) c->SetPanelType("F4");
    Fake.Extra = [](TFakeAnalysisEngine& e, TWallPanel&) {
        if (e.Analyses == 1) e.AddTestResult(atReinforced, "Internal", "FSto", 0.5, false, 5, 0);
    };
    TWallReinforcement* strong = Wall->AddReinforcement();
    strong->SetTult(20);
    struct TCase {
        int Bias;
        std::vector<int> Strengthened;
    } cases[] = {{1, {0, 5}}, {2, {0}}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Bias);
        Fake.Analyses = 0;
        EXPECT_TRUE(Engine.ReinforceWall(Wall, P, c.Bias, 0));
        ASSERT_EQ(P->Layers().size(), 12u);
        std::vector<int> strengthened;
        for (std::size_t i = 0; i < 12; ++i)
            if (P->Layers()[i]->WallReinforcement() == strong) strengthened.push_back(static_cast<int>(i));
        EXPECT_EQ(strengthened, c.Strengthened);
        EXPECT_EQ(Fake.Analyses, 2);
    }

    Wall->ClearReinforcements();
    Rein = Wall->AddReinforcement();
    Rein->SetTult(10);
    Fake.Analyses = 0;
    EXPECT_FALSE(Engine.ReinforceWall(Wall, P, 2, 0));
    EXPECT_EQ(Fake.Analyses, 1);
    EXPECT_EQ(P->Status(), PanelFail);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Type(i), "F4");
    EXPECT_EQ(StoredLayers(), 12);
}

// Layers AddGrid cannot place are deleted from the database too, with the
// panel's save, so they do not come back on reload.
TEST_F(PanelReinforceTest, AddGridDeletesTheLayersItCannotPlace) {
    // Course index 1 laid out as F4 (four layers at 1.2 to 1.8), then named
    // B1: AddGrid moves it to B2, whose two points take the first two
    // layers (1.25, 1.75); the other two have no attach point.
    P->Courses()[1]->SetPanelType("F4");
    ASSERT_TRUE(Engine.ReinforceWall(Wall, P, 1, 0));
    ASSERT_EQ(StoredLayers(), 7);
    P->Courses()[1]->SetPanelType("B1");
    EXPECT_TRUE(Engine.AddGrid(*P, 1, Rein, 0));
    EXPECT_EQ(Type(1), "B2");
    ExpectNear(Elevations(), {0.5, 1.25, 1.75, 2.3, 2.9});
    P->Save();
    EXPECT_EQ(StoredLayers(), 5);

    // The grade lowered to 2.1 after the layout: the top course's stored
    // layers, moved to the F4 points 2.2 to 2.8, all lie above it.
    P->SetTopLeftGrade(2.1);
    EXPECT_TRUE(Engine.AddGrid(*P, 2, Rein, 0));
    EXPECT_EQ(Type(2), "F4");
    ExpectNear(Elevations(), {0.5, 1.25, 1.75});
    P->Save();
    EXPECT_EQ(StoredLayers(), 3);
}

// F2 courses of 499 attach points and F4 of 500 (1 to 500 mm): the
// first layout is 1 + 499 + 499 = 999 layers. With 500 on F2 it would be
// 1001, and is refused before the earlier layers go. With one product too
// weak every layer fails: course 3 turns F4 (1000 layers), while course 2
// to F4 and course 1 to B2 would each make 1001, so both keep their types
// and the log says so once each, however many layers asked.
TEST_F(PanelReinforceTest, LayoutsAndUpgradesStopAtTheLayerLimit) {
    const auto points = [this](const char* code, int n) {
        std::string list;
        for (int mm = 1; mm <= n; ++mm) list += (mm > 1 ? "," : "") + std::to_string(mm);
        for (const auto& t : Wall->WallSRWUnit()->WallSRWPanels())
            if (t->PanelType() == code) t->SetAttachpoints(list);
    };
    points("F2", 499);
    points("F4", 500);
    ASSERT_TRUE(Engine.ReinforceWall(Wall, P, 1, 0));
    ASSERT_EQ(StoredLayers(), 999);
    const int analyses = Fake.Analyses;

    points("F2", 500);
    try {
        Engine.ReinforceWall(Wall, P, 1, 0);
        ADD_FAILURE() << "laid out past the limit";
    } catch (const TKeltoWarning& w) {
        EXPECT_STREQ(w.what(), "A panel holds at most 1000 reinforcement layers, and this would give it 1001. Use "
                               "panel types with fewer attach points.");
    }
    EXPECT_EQ(Fake.Analyses, analyses);
    EXPECT_EQ(P->Layers().size(), 999u);
    EXPECT_EQ(StoredLayers(), 999);

    points("F2", 499);
    Fake.TensileStrength = 20;
    EXPECT_FALSE(Engine.ReinforceWall(Wall, P, 1, 0));
    EXPECT_EQ(Type(0), "B1");
    EXPECT_EQ(Type(1), "F2");
    EXPECT_EQ(Type(2), "F4");
    EXPECT_EQ(StoredLayers(), 1000);
    EXPECT_EQ(Fake.ReinforceLog(),
              (std::vector<std::string>{"Panel 1: course 2 stays F2, as F4 would take the panel past the 1000 "
                                        "reinforcement layers it holds",
                                        "Panel 1: course 1 stays B1, as B2 would take the panel past the 1000 "
                                        "reinforcement layers it holds"}));
}

// The grid edits count as the layout does. Course 2 turning F4 takes the
// 999 layers to 1000; course 3 then stays F2 with its layers, refused. A
// move from course 2 to course 3 (course 2 back to its 499 F2 points,
// course 3 up to 500) stays at 1000.
TEST_F(PanelReinforceTest, GridEditsPastTheLayerLimitChangeNothing) {
    for (const auto& t : Wall->WallSRWUnit()->WallSRWPanels()) {
        std::string list;
        const int n = t->PanelType() == "F2" ? 499 : t->PanelType() == "F4" ? 500 : 0;
        for (int mm = 1; mm <= n; ++mm) list += (mm > 1 ? "," : "") + std::to_string(mm);
        if (n > 0) t->SetAttachpoints(list);
    }
    ASSERT_TRUE(Engine.ReinforceWall(Wall, P, 1, 0));
    ASSERT_EQ(P->Layers().size(), 999u);
    EXPECT_EQ(Engine.LayersAfterGridEdit(*P, {}, {1, 2}), 1001u);

    EXPECT_TRUE(Engine.AddGrid(*P, 1, Rein, 0));
    EXPECT_EQ(Type(1), "F4");
    EXPECT_EQ(P->Layers().size(), 1000u);
    EXPECT_THROW(Engine.AddGrid(*P, 2, Rein, 0), TKeltoWarning);
    EXPECT_EQ(Type(2), "F2");
    EXPECT_EQ(P->Layers().size(), 1000u);
    EXPECT_EQ(Engine.LayersAfterGridEdit(*P, {1}, {2}), 1000u);
}

} // namespace panel_reinforce_test
} // namespace kelto::test
