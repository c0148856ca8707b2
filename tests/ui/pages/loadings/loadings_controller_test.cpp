// The loadings page's edits on a stored, panelized wall: refusals,
// corrections, copies and clears, and which panels each one stores.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "domain/catalogue/input_ranges.h"
#include "domain/project/wall_panel.h"
#include "engines/panelize/panelize.h"
#include "tests/support/commit_counter.h"
#include "tests/engines/panelize/panelizer_fixture.h"
#include "ui/logic/loadings/loadings_controller.h"
#include "ui/logic/panels/panels_controller.h"

namespace kelto::test {
namespace loadings_controller_test {

using ui::TLoadingsController;

// What the page says of a negative value (or one past a top): the words of
// the value's row, as every page says them.
std::string RowWords(const char* key) { return *InputRefusal(key, -1); }

class LoadingsControllerTest : public TPanelizerFixture {
protected:
    void SetUp() override {
        TPanelizerFixture::SetUp();
        SetUnit(0, 0.5, 0.0, 2.0);
        // Seven stations for i = 0 to 6: the first argument runs 0, 2, ..., 12 and the second 2.0,
        // 2.5, ..., 5.0.
        for (int i = 0; i <= 6; ++i) AddStation(2.0 * i, 2.0 + 0.5 * i, 0.0);
        SetFactor("Hemb", 0.1);
        Wall->Save();
        Wall->SaveStations();
        // Its callbacks drop their text, and the one returning a bool always answers true, so
        // AutoPanelize runs without stopping on a question.
        ui::TPanelsController pc(*Wall, &Panelizer,
                                 {[](const std::string&) {}, [] {}, [](const std::string&) { return true; }});
        ASSERT_TRUE(pc.AutoPanelize());
        // The tests below address panels 0, 1 and 2 directly, so at least three must exist.
        ASSERT_GE(Wall->WallPanels().size(), 3u);
        // Every panel starts as "PASS" in memory and database; ExpectChanged reads "PEND" as the
        // mark of a panel the edit under test stored.
        for (auto& p : Wall->WallPanels()) {
            p->SetStatus("PASS");
            p->Save();
        }
    }

    // A fresh controller whose callbacks record into the fixture: refusal text into Refused,
    // completions into Done, each question into Asked (answered with Answer), and page reloads
    // into Reloads.
    TLoadingsController Controller() {
        return TLoadingsController(*Wall, {[this](const std::string& t) { Refused.push_back(t); }, [this] { ++Done; },
                                           [this](const std::string& t) {
                                               Asked.push_back(t);
                                               return Answer;
                                           },
                                           [this] { ++Reloads; }});
    }
    // One flag per panel, true at each listed row; with four panels, Marks({0, 2}) gives {true,
    // false, true, false}.
    std::vector<bool> Marks(std::vector<int> rows) {
        std::vector<bool> m(Wall->WallPanels().size(), false);
        for (int r : rows) m[r] = true;
        return m;
    }
    TWallPanel* Pn(int i) { return Wall->WallPanels()[i]; }

    // Exactly the listed panels are pending; memory and database agree.
    void ExpectChanged(std::vector<int> rows) {
        TWallPanelList stored;
        TWallPanel::LoadList(Wall, stored);
        // A fresh load from the database must hold the same number of panels as the wall in
        // memory, or the index-by-index comparison below is meaningless.
        ASSERT_EQ(stored.size(), Wall->WallPanels().size());
        for (std::size_t i = 0; i < stored.size(); ++i) {
            SCOPED_TRACE(i);
            // A linear search over rows, so listing a row twice changes nothing.
            const bool changed = std::find(rows.begin(), rows.end(), static_cast<int>(i)) != rows.end();
            EXPECT_EQ(Pn(i)->Status(), changed ? "PEND" : "PASS");
            // Each stored field is compared with memory, which catches an edit that changed a
            // panel on screen without writing it.
            EXPECT_EQ(stored[i]->Status(), Pn(i)->Status());
            EXPECT_EQ(stored[i]->UpperSlopeAngle(), Pn(i)->UpperSlopeAngle());
            EXPECT_EQ(stored[i]->UpperSlopeCrest(), Pn(i)->UpperSlopeCrest());
            EXPECT_EQ(stored[i]->LiveLoad(), Pn(i)->LiveLoad());
            EXPECT_EQ(stored[i]->LiveOffset(), Pn(i)->LiveOffset());
            EXPECT_EQ(stored[i]->DeadLoad(), Pn(i)->DeadLoad());
            EXPECT_EQ(stored[i]->DeadOffset(), Pn(i)->DeadOffset());
            EXPECT_EQ(stored[i]->Heq(), Pn(i)->Heq());
            EXPECT_EQ(stored[i]->IncludeHeq(), Pn(i)->IncludeHeq());
        }
    }

    TPanelizer Panelizer;
    std::vector<std::string> Refused;
    std::vector<std::string> Asked;
    int Done = 0;
    int Reloads = 0;
    // Defaults to true, so Paste goes ahead unless a test sets it false.
    bool Answer = true;
};

TEST_F(LoadingsControllerTest, SlopeLimits) {
    struct TCase {
        double slope;
        bool accepted;
    };
    // The engines refuse a stored slope past 34 degrees, so the field does too.
    for (const TCase& c :
         {TCase{35, false}, TCase{-5, false}, TCase{34.00005, false}, TCase{34, true}, TCase{20, true}}) {
        SCOPED_TRACE(c.slope);
        Refused.clear();
        TLoadingsController lc = Controller();
        const double before = Pn(0)->UpperSlopeAngle();
        EXPECT_EQ(lc.SetSlope(Marks({0, 1}), Pn(0), c.slope), c.accepted);
        // A refused slope leaves the angle the panel had before the call.
        EXPECT_EQ(Pn(0)->UpperSlopeAngle(), c.accepted ? c.slope : before);
        EXPECT_EQ(Refused, c.accepted ? std::vector<std::string>{} : std::vector<std::string>{RowWords("slope.angle")});
    }
    // The accepted cases (34 and 20) leave panels 0 and 1 pending; the refused ones add nothing.
    ExpectChanged({0, 1});
}

TEST_F(LoadingsControllerTest, ZeroSlopeZeroesTheCrestOfEverySelectedPanel) {
    for (int i : {0, 1, 2}) Pn(i)->SetUpperSlopeCrest(1.5);
    TLoadingsController lc = Controller();
    // Only panels 0 and 2 are marked, so panel 1 keeps its crest of 1.5.
    lc.SetSlope(Marks({0, 2}), Pn(0), 0);
    EXPECT_EQ(Pn(0)->UpperSlopeCrest(), 0);
    EXPECT_EQ(Pn(1)->UpperSlopeCrest(), 1.5);
    EXPECT_EQ(Pn(2)->UpperSlopeCrest(), 0);
}

TEST_F(LoadingsControllerTest, CrestOffsetRules) {
    TLoadingsController lc = Controller();
    // A negative crest is refused with the crest row's words, and no panel is stored.
    EXPECT_FALSE(lc.SetCrestOffset(Marks({0}), Pn(0), -1, false));
    EXPECT_EQ(Refused, std::vector<std::string>{RowWords("slope.crest")});
    ExpectChanged({});
    // Non-AASHTO: offsets above zero rise to the crest, zero ones stay.
    Pn(0)->SetLiveOffset(0.5);
    Pn(0)->SetDeadOffset(3.0);
    Pn(1)->SetLiveOffset(0);
    // Panel 0's live offset of 0.5 sits below the crest of 1.2 and is raised to it; its dead
    // offset of 3.0 is already past the crest and stays.
    EXPECT_TRUE(lc.SetCrestOffset(Marks({0, 1}), Pn(0), 1.2, false));
    EXPECT_EQ(Pn(0)->LiveOffset(), 1.2);
    EXPECT_EQ(Pn(0)->DeadOffset(), 3.0);
    EXPECT_EQ(Pn(1)->LiveOffset(), 0);
    // AASHTO: the crest becomes every selected panel's live offset.
    EXPECT_TRUE(lc.SetCrestOffset(Marks({1, 2}), Pn(1), 0.8, true));
    EXPECT_EQ(Pn(1)->LiveOffset(), 0.8);
    EXPECT_EQ(Pn(2)->LiveOffset(), 0.8);
    // Panels 0 and 1 became pending through the non-AASHTO edit, and panel 2 through the AASHTO
    // one.
    ExpectChanged({0, 1, 2});
}

TEST_F(LoadingsControllerTest, OffsetRulesRoundHalfAwayFromZero) {
    struct TCase {
        bool live;
        double crest, offset;
        bool accepted;
    };
    // Live cases: 1.23 is neither 0 nor the crest and is refused; with a crest of 1.50004 an
    // offset of 1.5 still matches, but 1.50005 rounds half away to 1.5001 and no longer does.
    for (const TCase& c : {TCase{true, 1.5, 1.23, false}, TCase{true, 1.5, 0, true}, TCase{true, 1.5, 1.5, true},
                           TCase{true, 1.50004, 1.5, true}, TCase{true, 1.50005, 1.5, false},
                           TCase{false, 1.5, 1.23, false}, TCase{false, 1.5, 0, true}, TCase{false, 1.50004, 1.5, true},
                           TCase{false, 1.50004, 1.49999, false}, TCase{false, 1.50005, 1.50004, false}}) {
        SCOPED_TRACE(testing::Message() << c.live << " " << c.crest << " " << c.offset);
        Refused.clear();
        // The crest is set in memory only, just before a fresh controller is built for the case.
        Pn(0)->SetUpperSlopeCrest(c.crest);
        TLoadingsController lc = Controller();
        const bool ok =
            c.live ? lc.SetLiveOffset(Marks({0}), Pn(0), c.offset) : lc.SetDeadOffset(Marks({0}), Pn(0), c.offset);
        EXPECT_EQ(ok, c.accepted);
        // A refused case calls the refusal callback exactly once.
        EXPECT_EQ(Refused.size(), c.accepted ? 0u : 1u);
    }
    // Half a unit in the fifth decimal rounds away from zero on both sides, so -1.00005 goes to
    // -1.0001, not -1.0000.
    EXPECT_EQ(ui::Round4(-1.00005), -1.0001);
    EXPECT_EQ(ui::Round4(1.00005), 1.0001);
}

TEST_F(LoadingsControllerTest, LoadsAndHeq) {
    TLoadingsController lc = Controller();
    Pn(1)->SetDeadOffset(2.0);
    // A dead load of 0 also zeroes that panel's dead offset of 2.0.
    lc.SetDeadLoad(Marks({1}), 0);
    EXPECT_EQ(Pn(1)->DeadOffset(), 0);
    lc.SetLiveLoad(Marks({0, 1, 2}), 12.5);
    for (int i : {0, 1, 2}) EXPECT_EQ(Pn(i)->LiveLoad(), 12.5);
    double heq = 0;
    // No HEQ factor is set yet, so there is no criterion and heq stays untouched.
    EXPECT_FALSE(lc.HeqCriterion(heq));
    SetFactor("HEQ", 0.61);
    ASSERT_TRUE(lc.HeqCriterion(heq));
    EXPECT_EQ(heq, 0.61);
    lc.StoreHeq(Marks({0}), true, heq);
    EXPECT_TRUE(Pn(0)->IncludeHeq());
    // Including Heq stores a live load of heq times 19.67 on the marked panel.
    EXPECT_EQ(Pn(0)->LiveLoad(), 0.61 * 19.67);
    // Unchecking Heq zeroes both the Heq and the live load it produced.
    lc.StoreHeq(Marks({0}), false, heq);
    EXPECT_EQ(Pn(0)->Heq(), 0);
    EXPECT_EQ(Pn(0)->LiveLoad(), 0);
    // Panel 1 is pending from the dead load, and panels 0 to 2 from the live load.
    ExpectChanged({0, 1, 2});
}

TEST_F(LoadingsControllerTest, CopyLoadsFollowsStationCrestInputAndLeavesTheAbutment) {
    Pn(0)->SetUpperSlopeAngle(20);
    Pn(0)->SetUpperSlopeCrest(1.0);
    Pn(0)->SetLiveLoad(10);
    Pn(0)->SetLiveOffset(0.5);
    Pn(0)->SetDeadLoad(5);
    Pn(0)->SetDeadOffset(2);
    Pn(2)->SetBSAbutmentWidth(1.25);
    TLoadingsController lc = Controller();
    // Copies panel 0's loads onto every other panel and reports completion once.
    lc.Extend(Pn(0), false);
    EXPECT_EQ(Done, 1);
    for (int i = 1; i < static_cast<int>(Wall->WallPanels().size()); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Pn(i)->UpperSlopeAngle(), 20);
        EXPECT_EQ(Pn(i)->LiveOffset(), 1.0); // raised to the target's crest
        // A dead offset of 2 is already past the crest of 1.0 and is copied unchanged.
        EXPECT_EQ(Pn(i)->DeadOffset(), 2);
    }
    // Panel 2's abutment width of 1.25 survives the copy.
    EXPECT_EQ(Pn(2)->BSAbutmentWidth(), 1.25);
    // Station crest input keeps the target's slope.
    Wall->SetUseStationCrestInput(true);
    Pn(1)->SetUpperSlopeAngle(5);
    Pn(1)->SetUpperSlopeCrest(0);
    Pn(1)->Save();
    lc.CopyToSide(Pn(1), true);
    EXPECT_EQ(Pn(0)->UpperSlopeAngle(), 20);
}

TEST_F(LoadingsControllerTest, PasteAndClearSkipTheCopiedPanel) {
    const int n = static_cast<int>(Wall->WallPanels().size());
    Pn(1)->SetLiveLoad(7);
    Pn(1)->Save();
    std::vector<int> all;
    for (int i = 0; i < n; ++i) all.push_back(i);
    TLoadingsController lc = Controller();
    // Declining the question must leave every panel as stored.
    Answer = false;
    lc.Paste(Marks(all), Pn(1));
    EXPECT_EQ(Asked, std::vector<std::string>{ui::kPasteQuestionText});
    ExpectChanged({});
    Answer = true;
    // Once answered yes, every marked panel except the copied panel 1 takes its live load of 7.
    lc.Paste(Marks(all), Pn(1));
    std::vector<int> others;
    for (int i = 0; i < n; ++i)
        if (i != 1) others.push_back(i);
    for (int i : others) EXPECT_EQ(Pn(i)->LiveLoad(), 7);
    ExpectChanged(others);
    // Clear with panel 1 as the copied panel zeroes the others and leaves panel 1 at 7 and "PASS".
    lc.Clear(Marks(all), Pn(1));
    for (int i : others) EXPECT_EQ(Pn(i)->LiveLoad(), 0);
    EXPECT_EQ(Pn(1)->LiveLoad(), 7);
    EXPECT_EQ(Pn(1)->Status(), "PASS");
}

TEST_F(LoadingsControllerTest, AbutmentTextsAndCorrections) {
    TLoadingsController lc = Controller();
    // On an infinite slope the abutment is switched off and its values zeroed.
    Pn(0)->SetUpperSlopeAngle(20);
    Pn(0)->SetUpperSlopeCrest(0);
    Pn(0)->Save();
    // The values are width, offset, strip load and a fourth; with a crest of 0 the abutment is
    // refused with kAbutSlopeText, switched off, and its width and strip load zeroed.
    ui::TAbutmentValues shown = lc.SetAbutment(Pn(0), true, {1.0, 2.0, 10, 1});
    EXPECT_EQ(Refused, std::vector<std::string>{ui::kAbutSlopeText});
    EXPECT_FALSE(Pn(0)->BSAbutment());
    EXPECT_EQ(shown.Width, 0);
    EXPECT_EQ(Pn(0)->BSStripLoad(), 0);
    // An offset short of half the pad past the crest is pushed out to it.
    Refused.clear();
    Pn(1)->SetUpperSlopeAngle(20);
    Pn(1)->SetUpperSlopeCrest(1.5);
    // Crest 1.5 plus half of the 1.0 pad is 2.0, so the typed offset of 1.8 is pushed out to 2.0
    // with kAbutOffsetText, while the strip load of 10 is kept.
    shown = lc.SetAbutment(Pn(1), true, {1.0, 1.8, 10, 1});
    EXPECT_EQ(Refused, std::vector<std::string>{ui::kAbutOffsetText});
    EXPECT_EQ(shown.Offset, 2.0);
    EXPECT_EQ(Pn(1)->BSAbutmentOffset(), 2.0);
    EXPECT_EQ(Pn(1)->BSStripLoad(), 10);
    // Leaving the width moves the offset first, so no box.
    Refused.clear();
    // A width of 3.0 gives 1.5 + 3.0 / 2 = 3.0, so the offset moves to 3.0 before it is judged and
    // no refusal is raised.
    shown = lc.SetAbutmentWidth(Pn(1), {3.0, 2.0, 10, 1});
    EXPECT_TRUE(Refused.empty());
    EXPECT_EQ(shown.Offset, 3.0);
    ExpectChanged({1});
}

// Guards a width of -1 and an offset of -2 stored without a word (the offset
// was judged only with a width above 0): the strip load then helped the wall.
TEST_F(LoadingsControllerTest, ANegativeAbutmentWidthOrOffsetIsRefusedAndNothingChanges) {
    TLoadingsController lc = Controller();
    // A baseline of width 1.0 and offset 2.0 is stored on panel 1, and each refused case must
    // leave exactly these.
    lc.SetAbutment(Pn(1), true, {1.0, 2.0, 10, 1});
    ExpectChanged({1});
    const std::string widthText = *InputRefusal("abutment.width", -1);
    const std::string offsetText = *InputRefusal("abutment.offset", -2);
    EXPECT_EQ(widthText, "Please enter an Abutment Width above 0");
    struct TCase {
        ui::TAbutmentValues typed;
        bool widthLeft; // typed in the width field, else in another
        std::string text;
    };
    for (const TCase& c : {TCase{{-1.0, 2.0, 10, 1}, true, widthText}, TCase{{-1.0, 2.0, 10, 1}, false, widthText},
                           // A pad of no width spreads its load over nothing: refused first.
                           TCase{{0.0, -2.0, 10, 1}, false, widthText}, TCase{{1.0, -2.0, 10, 1}, false, offsetText}}) {
        SCOPED_TRACE(c.text + " " + std::to_string(c.typed.Width));
        Refused.clear();
        const ui::TAbutmentValues shown =
            c.widthLeft ? lc.SetAbutmentWidth(Pn(1), c.typed) : lc.CheckAbutment(Pn(1), c.typed);
        EXPECT_EQ(Refused, std::vector<std::string>{c.text});
        // Whichever field was left, the values handed back to the page are the stored ones, not
        // the typed ones.
        EXPECT_EQ(shown.Width, 1.0);
        EXPECT_EQ(shown.Offset, 2.0);
        TWallPanelList stored;
        TWallPanel::LoadList(Wall, stored);
        EXPECT_EQ(stored[1]->BSAbutmentWidth(), 1.0);
        EXPECT_EQ(stored[1]->BSAbutmentOffset(), 2.0);
        EXPECT_EQ(Pn(1)->BSAbutmentWidth(), 1.0);
        EXPECT_EQ(Pn(1)->BSAbutmentOffset(), 2.0);
        EXPECT_TRUE(Pn(1)->BSAbutment());
    }
}

TEST_F(LoadingsControllerTest, ImpactStoresOnlyARealChange) {
    TLoadingsController lc = Controller();
    // The panels already have no barrier impact, so setting false is no change and nothing is
    // stored.
    lc.SetImpact(Marks({0, 1}), false);
    ExpectChanged({});
    lc.SetImpact(Marks({0, 1}), true);
    EXPECT_TRUE(Pn(0)->IncludeBarrierImpact());
    ExpectChanged({0, 1});
}

// One edit with every panel marked once committed panel by panel: on a long
// wall each keystroke's edit took seconds of disk syncs.
TEST_F(LoadingsControllerTest, AnEditOfEveryMarkedPanelIsOneCommit) {
    TLoadingsController c = Controller();
    const int n = static_cast<int>(Wall->WallPanels().size());
    std::vector<int> all, but0;
    for (int i = 0; i < n; ++i) {
        all.push_back(i);
        if (i > 0) but0.push_back(i);
    }
    const auto marks = Marks(all);
    struct TCase {
        const char* Name;
        std::function<void()> Edit;
        std::vector<int> Changed;
    };
    // Paste and Extend take panel 0 as their source and leave it alone; Clear with no copied panel
    // reaches every panel.
    const TCase cases[] = {
        {"slope", [&] { EXPECT_TRUE(c.SetSlope(marks, Pn(0), 10)); }, all},
        {"crest", [&] { EXPECT_TRUE(c.SetCrestOffset(marks, Pn(0), 0.5, false)); }, all},
        {"copy crest offsets", [&] { c.CopyCrestOffsets(marks); }, all},
        {"live load", [&] { c.SetLiveLoad(marks, 12); }, all},
        {"traffic surcharge", [&] { c.StoreHeq(marks, true, 0.6); }, all},
        {"impact", [&] { c.SetImpact(marks, true); }, all},
        {"paste", [&] { c.Paste(marks, Pn(0)); }, but0},
        {"extend", [&] { c.Extend(Pn(0), false); }, but0},
        {"clear", [&] { c.Clear(marks, nullptr); }, all},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        // Each case starts from all panels "PASS", so ExpectChanged sees only that case's edit;
        // these saves happen outside the counter's scope.
        for (auto& p : Wall->WallPanels()) {
            p->SetStatus("PASS");
            p->Save();
        }
        {
            // The counter lives only for the edit, so exactly the edit's commits are counted.
            const TCommitCounter counter(*Mgr);
            k.Edit();
            EXPECT_EQ(counter.Commits(), 1);
        }
        ExpectChanged(k.Changed);
    }
    // The message is shown only if the last panel still holds an offset, which would mean the
    // clear stopped early.
    EXPECT_EQ(Pn(n - 1)->LiveOffset(), 0.0) << "the clear reached the last panel";
}

// An edit whose store failed once left its values and "PEND" on the panels
// in memory, and so on screen, while the database kept the old inputs and
// their "PASS".
TEST_F(LoadingsControllerTest, AnEditThatFailsToStoreLeavesEveryPanelAsStored) {
    const int n = static_cast<int>(Wall->WallPanels().size());
    std::vector<int> all;
    for (int i = 0; i < n; ++i) {
        all.push_back(i);
        // A crest for Copy Crest Offsets to copy.
        Pn(i)->SetUpperSlopeCrest(0.5);
        Pn(i)->Save();
    }
    Pn(0)->SetLiveLoad(7);
    Pn(0)->Save();
    // The last panel's row refuses, after the others were written.
    Mgr->Execute("CREATE TEMP TRIGGER refuse_last BEFORE UPDATE ON \"WallPanel\" WHEN NEW.oid = '" + Pn(n - 1)->OID() +
                 "' BEGIN SELECT RAISE(ABORT, 'panel refused'); END");
    TLoadingsController c = Controller();
    const auto marks = Marks(all);
    struct TCase {
        const char* Name;
        std::function<void()> Edit;
    };
    const TCase cases[] = {
        {"slope", [&] { c.SetSlope(marks, Pn(0), 10); }},
        {"crest", [&] { c.SetCrestOffset(marks, Pn(0), 1.5, true); }},
        {"copy crest offsets", [&] { c.CopyCrestOffsets(marks); }},
        {"live load", [&] { c.SetLiveLoad(marks, 12); }},
        {"paste", [&] { c.Paste(marks, Pn(0)); }},
        {"extend", [&] { c.Extend(Pn(0), false); }},
        {"clear", [&] { c.Clear(marks, nullptr); }},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        Reloads = 0;
        // Each edit must throw and must not swallow the store's failure.
        EXPECT_THROW(k.Edit(), std::exception);
        EXPECT_EQ(Reloads, 1) << "the page is told once, when all of it has rolled back";
        // After the rollback every panel is "PASS" with its stored values, panel 0 keeps its load
        // of 7, the last panel keeps its crest of 0.5, and no panel is left marked modified.
        ExpectChanged({});
        EXPECT_EQ(Pn(0)->LiveLoad(), 7);
        EXPECT_EQ(Pn(n - 1)->UpperSlopeCrest(), 0.5);
        for (int i = 0; i < n; ++i) EXPECT_FALSE(Pn(i)->Modified()) << i;
    }
}

TEST_F(LoadingsControllerTest, NothingChangesWithoutACurrentPanelOrANeighbour) {
    Pn(1)->SetLiveLoad(9);
    Pn(1)->Save();
    const int last = static_cast<int>(Wall->WallPanels().size()) - 1;
    TLoadingsController lc = Controller();
    // With no current panel the edits that need one return false.
    EXPECT_FALSE(lc.SetSlope(Marks({0, 1}), nullptr, 10));
    EXPECT_FALSE(lc.SetCrestOffset(Marks({0, 1}), nullptr, 1, false));
    EXPECT_FALSE(lc.SetLiveOffset(Marks({0, 1}), nullptr, 1));
    lc.CopyFromSide(nullptr, true);
    lc.Extend(nullptr, false);
    lc.CopyToSide(nullptr, false);
    lc.CopyFromSide(Pn(0), true);     // no left neighbour
    lc.CopyToSide(Pn(last), false);   // no right neighbour
    lc.Paste(Marks({0, 1}), nullptr); // nothing copied: no question either
    EXPECT_TRUE(Asked.empty());
    // None of these calls reached completion, so Done stays at 0.
    EXPECT_EQ(Done, 0);
    ExpectChanged({});
    // Copy From Left takes the neighbour's loads into the current panel only.
    lc.CopyFromSide(Pn(2), true);
    EXPECT_EQ(Pn(2)->LiveLoad(), 9);
    ExpectChanged({2});
}

} // namespace loadings_controller_test
} // namespace kelto::test
