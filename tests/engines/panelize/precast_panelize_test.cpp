// The panelizers of the two precast systems.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "domain/project/srw_comparers.h"
#include "domain/support/srw_const.h"
#include "engines/panelize/panelize.h"
#include "engines/panelize/undalith_panelize.h"
#include "engines/panelize/welvane_panelize.h"
#include "tests/engines/panelize/panelizer_fixture.h"

namespace kelto::test {
namespace precast_panelize_test {

class TOpenWVPanelizer : public TWVPanelizer {
public:
    using TWVPanelizer::FillBaseSteps;
};

// Pieces 3.0 wide with 0.5 overlaps on each side. The top pieces of each
// table rise from 0.5 to 4.0 in steps of 0.5; fillers F2, F2R, F2L are 2.0
// high, the base pieces B1, B1L, B1R, B2L, B2R 0.5.
class WelvaneTest : public TPanelizerFixture {
protected:
    void SetUp() override {
        TPanelizerFixture::SetUp();
        TWallSRWUnit& unit = SetUnit(utPanel, 2.0, 0, 3.0);
        const char* tops[3][8] = {{"D1A", "D1", "D2B", "T2", "F2C", "F2T", "F3B", "F3C"},
                                  {"D1AL", "D1L", "D2BL", "T2L", "F2CL", "F2TL", "F3BL", "F3CL"},
                                  {"D1AR", "D1R", "D2BR", "T2R", "F2CR", "F2TR", "F3BR", "F3CR"}};
        for (const auto& table : tops)
            for (int i = 0; i < 8; ++i) AddPiece(unit, table[i], 0.5 * (i + 1));
        for (const char* code : {"F2", "F2R", "F2L"}) AddPiece(unit, code, 2.0);
        for (const char* code : {"B1", "B1L", "B1R", "B2L", "B2R"}) AddPiece(unit, code, 0.5);
        AddStation(0, 3.0, 0.0);
        AddStation(12, 3.0, 0.0);
        Wall->SetMinEmbedCourses(0.4);
    }

    static void AddPiece(TWallSRWUnit& unit, const char* code, double height) {
        auto piece = std::make_unique<TWallSRWPanel>(&unit);
        piece->SetPanelType(code);
        piece->SetHeight(height);
        piece->SetWidth(3.0);
        piece->SetLeftWidth(0.5);
        piece->SetRightWidth(0.5);
        unit.WallSRWPanels().Add(std::move(piece));
    }

    static std::vector<std::string> Pieces(const TWallPanel& p) {
        std::vector<std::string> out;
        for (const auto& c : p.Courses()) out.push_back(c->PanelType());
        return out;
    }

    struct TExpect {
        double Left, Right, Top, Bottom;
        int Embedded;
        std::vector<std::string> Pieces;
    };

    void ExpectPanels(const std::vector<TExpect>& expected) {
        ASSERT_EQ(Wall->WallPanels().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("panel " + std::to_string(i + 1));
            const TWallPanel& p = P(i);
            EXPECT_TRUE(Near(p.LeftSide(), expected[i].Left));
            EXPECT_TRUE(Near(p.RightSide(), expected[i].Right));
            EXPECT_TRUE(Near(p.Top(), expected[i].Top));
            EXPECT_TRUE(Near(p.Bottom(), expected[i].Bottom));
            EXPECT_EQ(Pieces(p), expected[i].Pieces);
            EXPECT_EQ(p.TotalCourses(), static_cast<int>(expected[i].Pieces.size()));
            EXPECT_EQ(p.EmbeddedCourses(), expected[i].Embedded);
            std::vector<int> numbers;
            for (int n = 1; n <= p.TotalCourses(); ++n) numbers.push_back(n);
            EXPECT_EQ(Numbers(p), numbers);
            EXPECT_TRUE(Near(p.Top() - p.Bottom(), p.ElevationAt(p.TotalCourses())));
        }
    }

    TOpenWVPanelizer Panelizer;
};

// Flat grades: top 3.0, bottom 0, from 0 to 12; depth d = 0.4 (the wall's
// minimum; Hemb 0).
// First panel [0, 3.0]: equal end tops, so t = 3.0 - 0.05 = 2.95.
//   r = 2.95 - 0 + 0.4 - 0.5 (B1L) = 2.85, less one whole F2L: 0.85; the
//   first right piece at least 0.849 high is D1R (1.0, pos 1): Bottom 1.95.
// Middle panels, spans [right, right + 2.5]; the phase starts true:
//   P2 [2.5, 5.5]: P1's top 2.95 fits (<= 2.951, >= 2.749): pos 1, phase
//     true: F2T (3.0) on 1.95 - 1.0 = 0.95: Top 3.95; phase false.
//   P3 [5.0, 8.0]: 3.95 too high (not <= 2.95): pos 0, D1A (0.5) on
//     0.95 + 1.0 = 1.95: Top 2.45; phase true.
//   P4 [7.5, 10.5]: 2.45 too low (below 2.749, <= 2.95): pos 1, F2T on
//     1.95 - 1.0 = 0.95: Top 3.95; phase false. The span ends at 10.5, not
//     below 12 - 3 - 1e-4: no more middle panels.
// Last panel [10.0, 13.0]: phase false: D1L (1.0) on 0.95 + 1.0 = 1.95.
// Fillers while Bottom > 0 - 0.4 + 0.5 + 0.001: one each (F2R, F2, F2, F2,
//   F2L), every one ending below the grade: 1 embedded course each.
//   Bottoms: -0.05, -1.05, -0.05, -1.05, -0.05.
// Base pieces: P1 B1R (-0.55); P2: P3 (-0.05) is not level with P1 (-0.55);
//   P3: P4 level with P2 (-1.05) and P3 above it: B1 (-0.55); P4: no; P5
//   (last) above P4: B1L (-0.55). FillBaseSteps: P3's neighbours are level.
TEST_F(WelvaneTest, HandWorkedWallOfStaggeredPieces) {
    ASSERT_TRUE(Panelizer.Panelize(*Wall)) << Panelizer.ErrorMsg();
    ExpectPanels({
        {0.0, 3.0, 2.95, -0.55, 1, {"B1R", "F2R", "D1R"}},
        {2.5, 5.5, 3.95, -1.05, 1, {"F2", "F2T"}},
        {5.0, 8.0, 2.45, -0.55, 1, {"B1", "F2", "D1A"}},
        {7.5, 10.5, 3.95, -1.05, 1, {"F2", "F2T"}},
        {10.0, 13.0, 2.95, -0.55, 1, {"B1L", "F2L", "D1L"}},
    });
}

// The same wall over a ground line that dips to -1.0 at 4.0 (stations at
// 3.0 and 5.0 keep the rest at 0): only P2's span [2.5, 5.5] holds the dip,
// so its lowest bottom grade is -1.0 and its required bottom -1.4.
// Tops and stagger are as above. P2's fillers stop at the first bottom not
// above -1.0 - 0.4 + 0.5 + 0.001 = -0.899: one F2, 0.95 -> -1.05, embedded.
// The base pieces are decided as above (P2 gets none: P3 at -0.05 is not
// level with P1 at -0.55), which leaves P2 0.05 into the ground against a
// depth of 0.4. One more F2 takes it to -3.05 (2 embedded courses); no
// other panel changes, and P3's neighbours are no longer level but its
// base piece was laid before P2 was filled.
TEST_F(WelvaneTest, APanelLeftWithoutABasePieceIsFilledToItsDepth) {
    AddStation(3.0, 3.0, 0.0);
    AddStation(4.0, 3.0, -1.0);
    AddStation(5.0, 3.0, 0.0);
    Wall->Stations().Sort(TStationComparer());
    ASSERT_TRUE(Panelizer.Panelize(*Wall)) << Panelizer.ErrorMsg();
    ExpectPanels({
        {0.0, 3.0, 2.95, -0.55, 1, {"B1R", "F2R", "D1R"}},
        {2.5, 5.5, 3.95, -3.05, 2, {"F2", "F2", "F2T"}},
        {5.0, 8.0, 2.45, -0.55, 1, {"B1", "F2", "D1A"}},
        {7.5, 10.5, 3.95, -1.05, 1, {"F2", "F2T"}},
        {10.0, 13.0, 2.95, -0.55, 1, {"B1L", "F2L", "D1L"}},
    });
    const double grades[] = {0.0, -1.0, 0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < std::size(grades); ++i) {
        EXPECT_TRUE(Near(P(i).BottomGrade(), grades[i])) << "panel " << i + 1;
        EXPECT_GE(P(i).BottomGrade() - P(i).Bottom(), 0.4 - 1e-9) << "panel " << i + 1 << " short of its depth";
    }
}

// A middle panel standing on a B1 piece between neighbours at different
// levels gets a B2 piece on the side of the lower one.
TEST_F(WelvaneTest, BaseStepsGetTheSecondBasePiece) {
    ASSERT_TRUE(Panelizer.Panelize(*Wall));
    struct TCase {
        double Prev, Mid, Next;
        const char* Added; // null: none
    };
    const TCase cases[] = {
        {0.0, 1.0, -1.0, "B2R"},                             // the previous is higher: 1.0 - (-1.0) >= 0.5
        {-1.0, 1.0, 0.0, "B2L"},                             // the previous is lower: 1.0 - (-1.0) >= 0.5
        {0.0, 0.3, -1.0, "B2R"},   {0.8, 0.3, 0.0, nullptr}, // the previous is higher, but 0.3 - 0.0 < 0.5
        {0.0, 1.0, 0.0, nullptr},                            // level neighbours
        {-0.2, 0.2, 0.0, nullptr},                           // the previous is lower by only 0.4
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Prev) + " " + std::to_string(c.Mid) + " " + std::to_string(c.Next));
        Wall->WallPanels().clear();
        const double bottoms[] = {c.Prev, c.Mid, c.Next};
        for (int i = 0; i < 3; ++i) {
            TWallPanel& p = *Wall->AddPanel();
            p.SetBottom(bottoms[i]);
            TCourse* course = p.AddCourse(0);
            course->SetPanelType(i == 1 ? "B1" : "F2");
            course->SetHeight(0.5);
        }
        Panelizer.FillBaseSteps();
        const TWallPanel& mid = P(1);
        if (c.Added) {
            ASSERT_EQ(mid.Courses().size(), 2u);
            EXPECT_EQ(mid.Courses()[0]->PanelType(), c.Added);
            EXPECT_TRUE(Near(mid.Bottom(), c.Mid - 0.5));
            EXPECT_EQ(Numbers(mid), (std::vector<int>{1, 2}));
        } else {
            EXPECT_EQ(mid.Courses().size(), 1u);
            EXPECT_EQ(mid.Bottom(), c.Mid);
        }
        EXPECT_EQ(mid.TotalCourses(), static_cast<int>(mid.Courses().size()));
    }
}

TEST_F(WelvaneTest, AMissingOrUnusablePieceIsRefusedBeforeAnythingChanges) {
    ASSERT_TRUE(Panelizer.Panelize(*Wall));
    Wall->SavePanels();
    const std::string before = Snapshot();
    auto& pieces = Wall->WallSRWUnit()->WallSRWPanels();

    EXPECT_EQ(Panelizer.UnitRefusal(*Wall), "");
    pieces[0]->SetPanelType("XX"); // D1A
    EXPECT_FALSE(Panelizer.Panelize(*Wall));
    EXPECT_EQ(Panelizer.ErrorMsg(), "Panelize: Facing unit has no usable panel type D1A");
    EXPECT_EQ(Snapshot(), before);
    // What the pages say before they panelize names every piece missing.
    Wall->FindPanelType("B2L")->SetWidth(0);
    EXPECT_EQ(Panelizer.UnitRefusal(*Wall),
              "Facing unit \"" + Wall->WallSRWUnit()->Name() +
                  "\" has no usable panel types D1A, B2L: a precast panel wall is cut from these pieces, so this "
                  "wall cannot be panelized. Import a block definition file that brings them (Settings, Import "
                  "Block Definition File), then choose the unit again on the Wall Unit page.");
    Wall->FindPanelType("B2L")->SetWidth(3.0);
    pieces[0]->SetPanelType("D1A");

    Wall->FindPanelType("B2R")->SetHeight(0);
    EXPECT_FALSE(Panelizer.Panelize(*Wall));
    EXPECT_EQ(Panelizer.ErrorMsg(), "Panelize: Facing unit has no usable panel type B2R");
    EXPECT_EQ(Snapshot(), before);
    Wall->FindPanelType("B2R")->SetHeight(0.5);

    // Middle panels that would not move along the wall.
    Wall->FindPanelType("F2")->SetLeftWidth(3.0);
    EXPECT_FALSE(Panelizer.Panelize(*Wall));
    EXPECT_EQ(Panelizer.ErrorMsg(), "Panelize: Facing unit has no usable panel type F2");
    EXPECT_EQ(Snapshot(), before);
    // ... or would advance by a hair, needing millions of panels.
    Wall->FindPanelType("F2")->SetLeftWidth(Wall->FindPanelType("F2")->Width() - 1e-9);
    EXPECT_FALSE(Panelizer.Panelize(*Wall));
    EXPECT_EQ(Panelizer.ErrorMsg(), "Panelize: A wall holds at most 10000 panels; divide it into shorter walls or use "
                                    "fewer changes of height along it");
    EXPECT_EQ(Snapshot(), before);

    Wall->FindPanelType("F2")->SetLeftWidth(0.5);

    // Filler pieces a micrometre high: the cut stops at the course limit
    // with a message instead of filling memory, and the wall keeps its panels.
    for (const char* code : {"F2", "F2L", "F2R"}) Wall->FindPanelType(code)->SetHeight(1e-6);
    EXPECT_FALSE(Panelizer.Panelize(*Wall));
    EXPECT_EQ(Panelizer.ErrorMsg(), "Panelize: A panel holds at most 1000 courses; lower the wall, or use a taller "
                                    "facing unit or less embedment");
    EXPECT_EQ(Snapshot(), before);

    Wall->Stations().Delete(1);
    EXPECT_FALSE(Panelizer.Panelize(*Wall));
    EXPECT_EQ(Panelizer.ErrorMsg(), "Panelize: At least two stations must be defined");
}

// Every edit of both precast panelizers raises its text or does nothing.
template <class TPanelizerClass>
void ExpectNoEdits(TWall& wall, TWallPanel* a, TWallPanel* b, const std::function<std::string()>& snapshot) {
    TPanelizerClass p;
    const std::string before = snapshot();
    const std::pair<std::function<void()>, const char*> raising[] = {
        {[&] { p.Split(wall, a); }, "Panels cannot be split"},
        {[&] { p.SplitCourse(wall, a, 1); }, "Panels cannot be split"},
        {[&] { p.Merge(wall, a, b); }, "Panels cannot be merged"},
        {[&] { p.MergeCourses(wall, a, 1, 2); }, "Panels cannot be merged"},
        {[&] { p.AdjustLeftSide(wall, b, haLeft); }, "Panel widths can not be adjusted"},
        {[&] { p.AdjustRightSide(wall, a, haRight); }, "Panel widths can not be adjusted"},
        {[&] { p.ToggleCourseHeight(wall, a, 1); }, "Panel heights cannot be changed"},
    };
    for (const auto& [op, text] : raising) {
        try {
            op();
            ADD_FAILURE() << "no warning: " << text;
        } catch (const TKeltoWarning& e) {
            EXPECT_STREQ(e.what(), text);
        }
    }
    EXPECT_FALSE(p.AdjustTop(wall, a, vaUp));
    EXPECT_FALSE(p.AdjustBottom(wall, a, vaDown));
    EXPECT_TRUE(p.SetEmbeddedCourses(wall, a, 500, 50));
    EXPECT_FALSE(p.CopyPanel(wall, a, b));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(WelvaneTest, PanelsCannotBeEditedInEitherPrecastSystem) {
    ASSERT_TRUE(Panelizer.Panelize(*Wall));
    TWallPanel* a = &P(0);
    TWallPanel* b = &P(1);
    b->AddLayer()->SetElevation(0.5);
    const auto snapshot = [this] { return Snapshot(); };
    ExpectNoEdits<TWVPanelizer>(*Wall, a, b, snapshot);
    ExpectNoEdits<TUDPanelizer>(*Wall, a, b, snapshot);
}

class UndalithTest : public TPanelizerFixture {
protected:
    TUDPanelizer Panelizer;
};

// b = H + 0.0381 + 0.01905/2; c = 0.762 for a name with "N", else 0.771525.
TEST_F(UndalithTest, PieceHeightsAndAWallLeftWithoutPanels) {
    AddStation(0, 2, 0);
    AddStation(5, 2, 0);
    SetUnit(utBlock, 0.5, 0, 1.0);
    TPanelizer standard;
    ASSERT_TRUE(standard.Panelize(*Wall));
    Wall->SavePanels();
    ASSERT_FALSE(Wall->WallPanels().empty());

    struct TCase {
        const char* Name;
        std::vector<double> Bottoms;
    };
    const double b = 0.5 + 0.0381 + 0.009525;
    const TCase cases[] = {
        {"Unit", {b, b - 0.771525, b - 0.771525 / 2, b + 0.771525 / 2}}, // a small "n" does not count
        {"N-Series", {b, b - 0.762, b - 0.381, b + 0.381}},
    };
    for (const TCase& c : cases) {
        Wall->WallSRWUnit()->SetName(c.Name);
        ASSERT_TRUE(Panelizer.Panelize(*Wall));
        EXPECT_TRUE(Wall->WallPanels().empty());
        EXPECT_EQ(RowCount("WallPanel"), 0);
        ASSERT_EQ(Panelizer.BotHeights().size(), 4u);
        for (int j = 0; j < 4; ++j) {
            EXPECT_TRUE(Near(Panelizer.BotHeights()[static_cast<std::size_t>(j)],
                             c.Bottoms[static_cast<std::size_t>(j)], 1e-12))
                << c.Name << " " << j;
            EXPECT_EQ(Panelizer.BotHeights()[static_cast<std::size_t>(j)], Panelizer.CalcBotHeight(j));
        }
    }
    ASSERT_EQ(Panelizer.TopHeights().size(), 11u);
    for (int i = 0; i <= 10; ++i) {
        // 0.6096 - 0.0381 + 0.009525 = 0.581025.
        EXPECT_TRUE(Near(Panelizer.TopHeights()[static_cast<std::size_t>(i)], 0.581025 + i * 0.1524, 1e-12)) << i;
        EXPECT_EQ(Panelizer.TopHeights()[static_cast<std::size_t>(i)], Panelizer.CalcTopHeight(i));
    }
    try {
        Panelizer.CalcBotHeight(4);
        FAIL() << "no warning";
    } catch (const TKeltoWarning& e) {
        EXPECT_STREQ(e.what(), "CalcBotHeight index out of range");
    }
    EXPECT_THROW(Panelizer.CalcBotHeight(-1), TKeltoWarning);

    Wall->WallSRWUnit()->SetWidth(0);
    EXPECT_FALSE(Panelizer.Panelize(*Wall));
    EXPECT_EQ(Panelizer.ErrorMsg(), "Panelize: Must assign an SRW Unit");
}

} // namespace precast_panelize_test
} // namespace kelto::test
