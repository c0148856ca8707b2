// The panels page's commands on a stored wall with the real panelizer
// (this binary links the engines); boxes recorded, questions scripted.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/wall.h"
#include "engines/panelize/panelize.h"
#include "tests/engines/panelize/panelizer_fixture.h"
#include "ui/logic/panels/panels_controller.h"

namespace kelto::test {
namespace panels_controller_test {

using ui::TPanelsController;
using ui::TWallSettingsInput;

// The real panelizer, except that it refuses every edge move of one panel.
class TRefusingPanelizer : public TPanelizer {
public:
    // Each edge move on the panel that Refused points to goes to Refuse and leaves the wall alone.
    // Every other panel goes on to the real TPanelizer, so a command over several marked panels
    // meets exactly one refusal.
    bool AdjustTop(TWall& wall, TWallPanel* pnl, VertAdjust dir) override {
        return pnl == Refused ? Refuse() : TPanelizer::AdjustTop(wall, pnl, dir);
    }
    bool AdjustBottom(TWall& wall, TWallPanel* pnl, VertAdjust dir) override {
        return pnl == Refused ? Refuse() : TPanelizer::AdjustBottom(wall, pnl, dir);
    }
    // This is compared by address with each panel the controller hands in. A test sets it only
    // after the panels exist, because panelizing creates new panel objects.
    const TWallPanel* Refused = nullptr;

private:
    // FErrorMsg is the text the edge test expects as the one posted box. Returning false marks the
    // move as refused.
    bool Refuse() {
        FErrorMsg = "This panel keeps its courses";
        return false;
    }
};

class PanelsControllerTest : public TPanelizerFixture {
protected:
    // Stores a wall of three stations with a unit 0.5 m high, an Hemb of 0.1, a minimum embedment
    // of 0.3 and coping left out of the height. The wall and its stations are saved first, so that
    // every test can compare memory against a fresh load from the database.
    void SetUp() override {
        TPanelizerFixture::SetUp();
        SetUnit(0, 0.5, 0.0, 2.0);
        AddStation(0.0, 2.0, 0.0);
        AddStation(2.0, 2.0, 0.0);
        AddStation(3.5, 3.5, 0.5);
        SetFactor("Hemb", 0.1);
        Wall->SetMinEmbedCourses(0.3);
        Wall->SetCopingInHeight(false);
        Wall->Save();
        Wall->SaveStations();
    }
    void TearDown() override {
        // ImperialUnits is a global that the Generate cases switch on. Resetting it here keeps a
        // failing case from leaving later tests in inches.
        ImperialUnits = false;
        TPanelizerFixture::TearDown();
    }

    // Builds a controller on the fixture's wall and refusing panelizer, with three callbacks in
    // order: post a box, beep, and ask a question. The question callback records the text and
    // returns Answer, so a test sets Answer before any command that may ask.
    TPanelsController Controller() {
        return TPanelsController(*Wall, &Panelizer,
                                 {[this](const std::string& t) { Posted.push_back(t); }, [this] { ++Beeps; },
                                  [this](const std::string& t) {
                                      Asked.push_back(t);
                                      return Answer;
                                  }});
    }

    // Turns row indexes into one flag per current panel, which is the selection form the commands
    // take. For example, with four panels Marks({0, 2}) gives true, false, true, false. Each index
    // must be below the panel count.
    std::vector<bool> Marks(std::vector<int> rows) {
        std::vector<bool> m(Wall->WallPanels().size(), false);
        for (int r : rows) m[r] = true;
        return m;
    }

    // The statuses of a fresh load, in panel order.
    std::vector<std::string> StoredStatuses() {
        // A separate list is loaded so that the statuses come from the database, not from the
        // panels in memory.
        TWallPanelList stored;
        TWallPanel::LoadList(Wall, stored);
        std::vector<std::string> out;
        for (const auto& p : stored) out.push_back(p->Status());
        return out;
    }

    // Memory and the database agree panel by panel.
    void ExpectStoredAsInMemory() {
        TWallPanelList stored;
        TWallPanel::LoadList(Wall, stored);
        // The ASSERT stops the comparison when the counts differ, so the loop below never indexes
        // past either list.
        ASSERT_EQ(stored.size(), Wall->WallPanels().size());
        for (std::size_t i = 0; i < stored.size(); ++i) {
            SCOPED_TRACE(i);
            const TWallPanel& s = *stored[i];
            const TWallPanel& m = P(i);
            EXPECT_EQ(s.LeftSide(), m.LeftSide());
            EXPECT_EQ(s.RightSide(), m.RightSide());
            EXPECT_EQ(s.Top(), m.Top());
            EXPECT_EQ(s.Bottom(), m.Bottom());
            EXPECT_EQ(s.TotalCourses(), m.TotalCourses());
            EXPECT_EQ(s.MinEmbedCourses(), m.MinEmbedCourses());
            EXPECT_EQ(s.PercentEmbedCourses(), m.PercentEmbedCourses());
            EXPECT_EQ(s.Status(), m.Status());
        }
    }

    // Posted collects every box text and Asked every question, in order. Beeps counts beeps, and
    // Answer is returned to every question.
    TRefusingPanelizer Panelizer;
    std::vector<std::string> Posted;
    std::vector<std::string> Asked;
    int Beeps = 0;
    bool Answer = true;
};

// AutoPanelize takes the embedment from the MinHemb criterion, 0.25 in millimetre form, and
// replaces the wall's stored 0.3 in memory and in the Wall row. A second call on a wall that
// already has panels returns false and changes nothing.
TEST_F(PanelsControllerTest, FirstDisplayPanelizesWithTheCriteriaEmbedmentAndStores) {
    SetFactor("MinHemb", 0.25, mcmm);
    TPanelsController c = Controller();
    ASSERT_TRUE(c.AutoPanelize());
    EXPECT_EQ(Wall->MinEmbedCourses(), 0.25);
    EXPECT_DOUBLE_EQ(Wall->PercentEmbedCourses(), 10.0);
    ASSERT_FALSE(Wall->WallPanels().empty());
    ExpectStoredAsInMemory();
    // The wall's own settings were once left in memory only: a reopened
    // wall showed the 0.3 it was stored with beside panels made with 0.25.
    const auto row = IOMgr->QueryOne<TWall>(GuidParam("oid", Wall->OID()));
    // The row is read through IOMgr, so this checks what was written, not the wall object in
    // memory.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->MinEmbedCourses(), 0.25);
    EXPECT_DOUBLE_EQ(row->PercentEmbedCourses(), 10.0);
    // A wall with panels is left as it is.
    const std::string before = Snapshot();
    EXPECT_FALSE(c.AutoPanelize());
    EXPECT_EQ(Snapshot(), before);
}

// With one station top unresolved, AutoPanelize makes no panels and posts nothing. Generate posts
// kUnresolvedText as its only box.
TEST_F(PanelsControllerTest, UnresolvedStationsAreNotPanelizedAndGenerateSaysWhy) {
    Wall->Stations()[1]->SetTop(UnresolvedStationMeasure);
    TPanelsController c = Controller();
    EXPECT_FALSE(c.AutoPanelize());
    EXPECT_TRUE(Wall->WallPanels().empty());
    std::optional<double> shown;
    EXPECT_FALSE(c.Generate({"0", "0.3", "0", "0", false}, shown));
    EXPECT_EQ(Posted, std::vector<std::string>{ui::kUnresolvedText});
}

// Every rejected input must leave the snapshot, the stored panels, a base step of 0 and a vertical
// adjustment of 0 as they were. Only the last case passes all the checks; it reaches the
// regenerate question and is answered no. Asked is cleared on each pass, so after the loop it
// holds that last question alone.
TEST_F(PanelsControllerTest, GenerateChecksEverythingBeforeItWrites) {
    TPanelsController c = Controller();
    ASSERT_TRUE(c.AutoPanelize());
    const std::string before = Snapshot();
    struct TCase {
        TWallSettingsInput input;
        bool imperial;
        bool answer;
        std::vector<std::string> posted;
        std::size_t asked;
    };
    // The fields read, by the messages, are base step, minimum embedment, an unnamed third field,
    // vertical adjustment and a flag. The 500 mm and 19.69 inch cases both sit at the unit height
    // of 0.5 m, which is 19.685 in, shown as 19.69. The last case, "100", passes every check.
    const TCase cases[] = {
        {{"", "0.3", "0", "0", false},
         false,
         true,
         {"Please enter a whole number 0 or above for Base stepping courses"},
         0},
        {{"1.5", "0.3", "0", "0", false},
         false,
         true,
         {"Please enter a whole number 0 or above for Base stepping courses"},
         0},
        // A mistyped embedment or adjustment once read as 0 and went on.
        {{"1", "0..3", "0", "0", false}, false, true, {"Please enter a valid number for Min. embedment"}, 0},
        {{"1", "", "0", "0", false}, false, true, {"Please enter a valid number for Min. embedment"}, 0},
        {{"1", "0.3", "0", "1..5", false}, false, true, {"Please enter a valid number for Base vertical adj."}, 0},
        // The unit is 0.5 m high: an adjustment of 500 mm is refused.
        {{"1", "0.3", "0", "500", false}, false, true, {"Vertical Adjustment must be less than 500.00 mm"}, 0},
        {{"1", "0.3", "0", "19.69", false}, true, true, {"Vertical Adjustment must be less than 19.69 inch"}, 0},
        // A number no layout takes was once stored as typed, without a word.
        {{"-1", "0.3", "0", "0", false}, false, true, {"Please enter a Base Step Count 0 or above"}, 0},
        {{"1", "-0.3", "0", "0", false}, false, true, {"Please enter a Min. Embedment 0 or above"}, 0},
        {{"1", "0.3", "0", "-1", false}, false, true, {"Please enter a Base Vertical Adjustment 0 or above"}, 0},
        {{"1", "0.3", "0", "100", false}, false, false, {}, 1},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.input.BaseStep + " " + k.input.VertAdj);
        // ImperialUnits switches both how the input is read and the unit named in the message, as
        // the 19.69 inch case shows.
        ImperialUnits = k.imperial;
        Posted.clear();
        Asked.clear();
        Answer = k.answer;
        std::optional<double> shown;
        EXPECT_FALSE(c.Generate(k.input, shown));
        EXPECT_EQ(Posted, k.posted);
        EXPECT_EQ(Asked.size(), k.asked);
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(Wall->BaseStepCourses(), 0);
        EXPECT_EQ(Wall->VerticalBaseAdjust(), 0.0);
        ExpectStoredAsInMemory();
    }
    ImperialUnits = false;
    EXPECT_EQ(Asked.front(), ui::kRegenerateText);
}

// Generate raises the typed 0.05 to the minimum of 0.1 and returns the raised value in shown. It
// sets the percent embedment to 0 and posts kAdjustedText only after panelizing. The question is
// answered yes by the default Answer.
TEST_F(PanelsControllerTest, GenerateRaisesTheEmbedmentAndReportsItAfterThePanelization) {
    TPanelsController c = Controller();
    ASSERT_TRUE(c.AutoPanelize());
    std::optional<double> shown;
    // Without MinHemb the field is in metres and Hemb (0.1) is its minimum.
    ASSERT_TRUE(c.Generate({"1", "0.05", "0", "100", false}, shown));
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_EQ(shown, 0.1);
    EXPECT_EQ(Wall->MinEmbedCourses(), 0.1);
    EXPECT_EQ(Wall->PercentEmbedCourses(), 0.0);
    EXPECT_EQ(Wall->BaseStepCourses(), 1);
    // The typed "100" is in millimetres and is stored as 0.1 m.
    EXPECT_DOUBLE_EQ(Wall->VerticalBaseAdjust(), 0.1);
    EXPECT_EQ(Posted, std::vector<std::string>{ui::kAdjustedText});
    ExpectStoredAsInMemory();
}

// Two marks post kMergeSingleText. No marks with a null panel gives one beep and no box. Merging
// the last panel leaves the panel count as it was. Merging the first removes one panel and stores
// the result.
TEST_F(PanelsControllerTest, MergeRefusesManyBeepsWithoutAPanelAndStoresOtherwise) {
    TPanelsController c = Controller();
    ASSERT_TRUE(c.AutoPanelize());
    ASSERT_GE(Wall->WallPanels().size(), 2u);
    const std::size_t n = Wall->WallPanels().size();
    c.Merge(Marks({0, 1}), &P(0));
    EXPECT_EQ(Posted, std::vector<std::string>{ui::kMergeSingleText});
    c.Merge(Marks({}), nullptr);
    EXPECT_EQ(Beeps, 1);
    EXPECT_EQ(Posted.size(), 1u);
    c.Merge(Marks({static_cast<int>(n) - 1}), &P(n - 1));
    EXPECT_EQ(Wall->WallPanels().size(), n);
    c.Merge(Marks({0}), &P(0));
    EXPECT_EQ(Wall->WallPanels().size(), n - 1);
    ExpectStoredAsInMemory();
}

// Only panel 0, two half units wide, can be cut; it becomes two panels of one half unit each, and
// the second of them keeps the old right side. Panels 1 and 2 refuse, yet those refusals yield a
// single posted box.
TEST_F(PanelsControllerTest, SplitCutsEverySelectedPanelAndReportsARefusalOnce) {
    TPanelsController c = Controller();
    ASSERT_TRUE(c.AutoPanelize());
    const std::size_t n = Wall->WallPanels().size();
    // Panel 1 is two half units wide, panels 2 and 3 one: those refuse.
    ASSERT_EQ(P(0).HalfUnitWidth(), 2);
    ASSERT_EQ(P(1).HalfUnitWidth(), 1);
    const double right = P(0).RightSide();
    c.Split(Marks({0, 1, 2}), &P(0));
    ASSERT_EQ(Wall->WallPanels().size(), n + 1);
    EXPECT_EQ(P(0).HalfUnitWidth(), 1);
    EXPECT_EQ(P(1).HalfUnitWidth(), 1);
    EXPECT_DOUBLE_EQ(P(1).RightSide(), right);
    EXPECT_EQ(Posted.size(), 1u);
    ExpectStoredAsInMemory();
}

// With two marks, each side command posts its single-selection text in call order and changes
// nothing.
TEST_F(PanelsControllerTest, SideEdgesNeedASingleSelection) {
    TPanelsController c = Controller();
    ASSERT_TRUE(c.AutoPanelize());
    const std::string before = Snapshot();
    c.AdjustLeft(Marks({0, 1}), &P(0), haRight);
    c.AdjustRight(Marks({0, 1}), &P(0), haLeft);
    EXPECT_EQ(Posted, (std::vector<std::string>{ui::kLeftSingleText, ui::kRightSingleText}));
    EXPECT_EQ(Snapshot(), before);
}

// Raising the top on every panel either adds one course to each panel with no box, or posts at
// most one box. The check on each panel's courses therefore runs only when nothing was posted.
TEST_F(PanelsControllerTest, TopEdgeOnEverySelectedPanelWithAtMostOneBox) {
    TPanelsController c = Controller();
    ASSERT_TRUE(c.AutoPanelize());
    std::vector<int> all;
    std::vector<int> courses;
    for (std::size_t i = 0; i < Wall->WallPanels().size(); ++i) {
        all.push_back(static_cast<int>(i));
        courses.push_back(P(i).TotalCourses());
    }
    c.AdjustTop(Marks(all), &P(0), vaUp);
    EXPECT_LE(Posted.size(), 1u);
    for (std::size_t i = 0; i < courses.size(); ++i) {
        if (Posted.empty()) {
            EXPECT_EQ(P(i).TotalCourses(), courses[i] + 1);
        }
    }
    ExpectStoredAsInMemory();
    // Without a current panel nothing changes.
    const std::string before = Snapshot();
    c.AdjustTop(Marks(all), nullptr, vaUp);
    EXPECT_EQ(Snapshot(), before);
}

// One edge command: top or bottom, the direction, and the course change on each panel that accepts
// it. For example, AddAtBottom is the bottom edge moved vaDown, which adds one course.
struct TEdgeCommand {
    const char* name;
    bool top;
    VertAdjust dir;
    int courses; // change on a panel that takes the command
};
// The minimum embedment fields are in millimetres where the standard states
// the embedment as a ratio, in metres otherwise; the edge commands do the
// same on both.
struct TEmbedVariant {
    // Standard code, the measure Hemb is set in, and the units the controller must report for the
    // embedment fields. AASHTO with mcnop expects mm, and BS8006 with mcmeter expects metres.
    const char* code;
    mcEnum hembMeasure;
    mcEnum fieldUnits;
};

// These let gtest print a parameter in failure output by its name or code instead of as raw bytes.
void PrintTo(const TEdgeCommand& k, std::ostream* os) { *os << k.name; }
void PrintTo(const TEmbedVariant& v, std::ostream* os) { *os << v.code; }

class PanelsEdgeTest : public PanelsControllerTest,
                       public ::testing::WithParamInterface<std::tuple<TEdgeCommand, TEmbedVariant>> {};

// Panel 1 refuses the command. Panels 0 and 2 change by k.courses, go from PASS to PEND and keep
// their minimum embedment. Panel 1 keeps its courses and stays PASS. Exactly one box is posted,
// with the refusal text.
TEST_P(PanelsEdgeTest, ThreeSelectedPanelsShowOneBoxWhenOneRefuses) {
    const auto& [k, v] = GetParam();
    Project->SetStandard(NewStandard(v.code));
    SetFactor("Hemb", 0.1, v.hembMeasure);
    TPanelsController c = Controller();
    EXPECT_EQ(c.EmbedUnits(), v.fieldUnits);
    ASSERT_TRUE(c.AutoPanelize());
    ASSERT_GE(Wall->WallPanels().size(), 3u);
    // A course more at both ends, so that every command has room.
    c.AdjustTop(Marks({0, 1, 2}), &P(0), vaUp);
    c.AdjustBottom(Marks({0, 1, 2}), &P(0), vaDown);
    ASSERT_TRUE(Posted.empty());
    // Marking every panel PASS and saving means a later PEND shows exactly which panels the
    // command changed.
    for (auto& p : Wall->WallPanels()) p->SetStatus("PASS");
    Wall->SavePanels();
    const int courses[] = {P(0).TotalCourses(), P(1).TotalCourses(), P(2).TotalCourses()};
    const double embed[] = {P(0).MinEmbedCourses(), P(2).MinEmbedCourses()};

    // This is set after the preparatory moves, so those moves are not refused.
    Panelizer.Refused = &P(1);
    if (k.top)
        c.AdjustTop(Marks({0, 1, 2}), &P(0), k.dir);
    else
        c.AdjustBottom(Marks({0, 1, 2}), &P(0), k.dir);

    EXPECT_EQ(Posted, std::vector<std::string>{"This panel keeps its courses"});
    EXPECT_EQ(P(0).TotalCourses(), courses[0] + k.courses);
    EXPECT_EQ(P(1).TotalCourses(), courses[1]);
    EXPECT_EQ(P(2).TotalCourses(), courses[2] + k.courses);
    EXPECT_EQ(P(0).Status(), "PEND");
    EXPECT_EQ(P(1).Status(), "PASS");
    EXPECT_EQ(P(0).MinEmbedCourses(), embed[0]);
    EXPECT_EQ(P(2).MinEmbedCourses(), embed[1]);
    // The course lists were read back from the database.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(LiveCourses(P(i)), P(i).TotalCourses()) << i;
    ExpectStoredAsInMemory();
}

// Combine gives four commands times two standards, eight cases. Each is named by joining the
// command and the standard, for example AddAtTopAASHTO.
INSTANTIATE_TEST_SUITE_P(EdgesAndStandards, PanelsEdgeTest,
                         ::testing::Combine(::testing::Values(TEdgeCommand{"AddAtTop", true, vaUp, +1},
                                                              TEdgeCommand{"DeleteAtTop", true, vaDown, -1},
                                                              TEdgeCommand{"AddAtBottom", false, vaDown, +1},
                                                              TEdgeCommand{"DeleteAtBottom", false, vaUp, -1}),
                                            ::testing::Values(TEmbedVariant{"AASHTO", mcnop, mcmm},
                                                              TEmbedVariant{"BS8006", mcmeter, mcmeter})),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).code;
                         });

// The two texts are the minimum embedment and the embedment percent. The four rejected pairs post
// their boxes in call order and change nothing. The valid pair "1" and "10" returns true, with at
// most one box.
TEST_F(PanelsControllerTest, ApplyRefusesANonNumberAndStoresEveryPanelOtherwise) {
    TPanelsController c = Controller();
    ASSERT_TRUE(c.AutoPanelize());
    const std::string before = Snapshot();
    EXPECT_FALSE(c.Apply(Marks({0}), &P(0), "", "10"));
    EXPECT_FALSE(c.Apply(Marks({0}), &P(0), "0.3", "x"));
    // Once applied as typed without a word.
    EXPECT_FALSE(c.Apply(Marks({0}), &P(0), "-0.3", "10"));
    EXPECT_FALSE(c.Apply(Marks({0}), &P(0), "0.3", "100.01"));
    EXPECT_EQ(Posted, (std::vector<std::string>{"Please enter a valid number for Min. Embed",
                                                "Please enter a valid number for Min Embed %",
                                                "Please enter a Min. Embedment 0 or above",
                                                "Please enter a Min. Embedment % from 0 to 100"}));
    EXPECT_EQ(Snapshot(), before);
    Posted.clear();
    EXPECT_TRUE(c.Apply(Marks({0}), &P(0), "1", "10"));
    EXPECT_LE(Posted.size(), 1u);
    ExpectStoredAsInMemory();
}

// Passing false, the current value, leaves panel 0 PASS. Passing true writes 1 to the Wall row at
// once and stores every panel as PEND.
TEST_F(PanelsControllerTest, CopingInHeightIsStoredAtOnceAndPutsEveryPanelBackToPending) {
    TPanelsController c = Controller();
    ASSERT_TRUE(c.AutoPanelize());
    for (const auto& p : Wall->WallPanels()) p->SetStatus("PASS");
    Wall->SavePanels();
    // No change, nothing written.
    c.SetCopingInHeight(false);
    EXPECT_EQ(P(0).Status(), "PASS");
    c.SetCopingInHeight(true);
    EXPECT_TRUE(Wall->CopingInHeight());
    EXPECT_EQ(
        std::get<std::int64_t>(Mgr->FirstValue("SELECT \"CopingInHeight\" FROM \"Wall\" WHERE oid = ?", {Wall->OID()})),
        1);
    EXPECT_EQ(StoredStatuses(), std::vector<std::string>(Wall->WallPanels().size(), "PEND"));
    ExpectStoredAsInMemory();
}

TEST_F(PanelsControllerTest, ApplyPutsBackToPendingOnlyThePanelsItChanged) {
    TPanelsController c = Controller();
    ASSERT_TRUE(c.AutoPanelize());
    for (const auto& p : Wall->WallPanels()) p->SetStatus("PASS");
    Wall->SavePanels();
    // A deeper minimum on panel 1 alone (metres: the wall has no MinHemb).
    EXPECT_TRUE(c.Apply(Marks({0}), &P(0), "1.5", "10"));
    std::vector<std::string> expected(Wall->WallPanels().size(), "PASS");
    expected[0] = "PEND";
    EXPECT_EQ(StoredStatuses(), expected);
    ExpectStoredAsInMemory();
}

// Without an Hemb criterion, both AutoPanelize and Generate throw TKeltoException. The wall keeps
// no panels and its 0.3 minimum, and the embedment fields fall back to metres.
TEST_F(PanelsControllerTest, WithoutAHembCriterionNothingIsPanelized) {
    DropFactor("Hemb");
    TPanelsController c = Controller();
    EXPECT_EQ(c.EmbedUnits(), mcmeter);
    const std::string before = Snapshot();
    // try and catch are used instead of EXPECT_THROW so that the exception's message text can be
    // checked.
    try {
        c.AutoPanelize();
        ADD_FAILURE() << "no exception";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "Unable to find criteria Hemb");
    }
    std::optional<double> shown;
    EXPECT_THROW(c.Generate({"0", "0.3", "0", "0", false}, shown), TKeltoException);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(Wall->WallPanels().empty());
    EXPECT_EQ(Wall->MinEmbedCourses(), 0.3);
}

} // namespace panels_controller_test
} // namespace kelto::test
