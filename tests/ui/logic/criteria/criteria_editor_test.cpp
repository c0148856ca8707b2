// The criteria page's decisions on a wall held in memory: which rows each
// grid shows, their texts in both unit systems, and input that changes
// nothing. Stored changes are tested on the seeded database with the page.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "domain/project/wall.h"
#include "ui/logic/criteria/criteria_editor.h"

namespace kelto::test {
namespace criteria_editor_test {

using namespace kelto::ui;

// Tests change the global ImperialUnits and NumberFormat, so SetUp saves them and TearDown puts
// them back for the next test.
class CriteriaEditor : public ::testing::Test {
protected:
    void SetUp() override {
        FImperial = ImperialUnits;
        FFormat = NumberFormat;
        // Rows in the wall's order; two analysis types.
        Add(ctEmpirical, atConventional, false, "", "EmbedMin", mcmeter, 1.0, 2);
        // RSTOP and rsbottom are added to prove the empirical grid drops them in any case, while
        // FSGlobal and fsglobal show that the factors grid drops only the exact spelling.
        Add(ctEmpirical, atConventional, false, "", "RSTOP", mcmeter, 1.0, 2);
        Add(ctEmpirical, atReinforced, false, "", "rsbottom", mcmeter, 1.0, 2);
        Add(ctEmpirical, atReinforced, false, "", "EmbedMin", mcmeter, 1.0, 2);
        // Three decimals here make the factors grid show "1.125" rather than a rounded value.
        Add(ctAnalysis, atReinforced, false, "External", "FSSliding", mcnop, 1.5, 2);
        Add(ctAnalysis, atReinforced, true, "External", "FSSlidingSeis", mcnop, 1.125, 3);
        Add(ctAnalysis, atReinforced, false, "Internal", "FSGlobal", mcnop, 1.3, 2);
        Add(ctAnalysis, atReinforced, false, "Internal", "fsglobal", mcnop, 1.3, 2);
        Add(ctFactor, atReinforced, true, "", "EQ", mcnop, 1.0, 2);
        // One decimal and a value over a thousand check the grouping separator, "1,234.5".
        Add(ctDesign, atReinforced, false, "", "Surcharge", mcwgt, 1234.5, 1);
        Add(ctDesign, atReinforced, true, "", "SeisIn", mcnop, 0.5, 2);
        // The editor is loaded after every row is added; the out-of-range test adds more rows and
        // loads again.
        Editor.Load(&Wall);
        // Every message is recorded and answered with its default button, so no box waits for a
        // user and tests read Shown.
        Editor.Messages.SetSink([this](const TMessage& m) {
            Shown.push_back(m);
            return m.DefaultButton();
        });
    }
    void TearDown() override {
        ImperialUnits = FImperial;
        NumberFormat = FFormat;
    }

    void Add(ECriteriaType type, EAnalysisType at, bool seismic, const char* cat, const char* term, mcEnum kind,
             double value, int decimals) {
        // The term doubles as the description, which is why messages read "Term (Term)"; the
        // criterion's value and the wall row's test value start equal.
        auto c = std::make_shared<TCriteria>(nullptr, type, at, seismic, cat, term, term, value, ">=", kind);
        c->SetDecimals(decimals);
        Wall.WallCriterias().push_back(std::make_shared<TWallCriteria>(&Wall, c, value));
    }

    static std::vector<std::string> Terms(const std::vector<TCriteriaRow>& rows) {
        std::vector<std::string> terms;
        for (const auto& row : rows) terms.push_back(row.WallCriteria->Criteria()->Term());
        return terms;
    }

    TWall Wall;
    TCriteriaEditor Editor;
    std::vector<TMessage> Shown;

private:
    bool FImperial = false;
    TNumberFormat FFormat;
};

TEST_F(CriteriaEditor, EachGridListsItsRowsForTheAnalysisTypeAndSwitch) {
    using V = std::vector<std::string>;
    struct TCase {
        TCriteriaGrid Grid;
        int Type;
        bool Seismic;
        V Terms;
    };
    const TCase cases[] = {
        {cgEmpirical, atConventional, false, V{"EmbedMin"}},
        {cgEmpirical, atReinforced, false, V{"EmbedMin"}},
        // Only the exact "FSGlobal" is left out of the factors.
        {cgFactors, atReinforced, false, V{"FSSliding", "fsglobal"}},
        {cgFactors, atReinforced, true, V{"FSSlidingSeis"}},
        {cgLoadResistance, atReinforced, false, V{}},
        {cgLoadResistance, atReinforced, true, V{"EQ"}},
        // Inputs ignore the switch.
        {cgInputs, atReinforced, false, V{"Surcharge", "SeisIn"}},
        {cgInputs, atReinforced, true, V{"Surcharge", "SeisIn"}},
        {cgInputs, atConventional, false, V{}},
    };
    // On failure the streamed grid, type and seismic switch name the failing case.
    for (const TCase& c : cases)
        EXPECT_EQ(Terms(Editor.Rows(c.Grid, c.Type, c.Seismic)), c.Terms)
            << "grid " << c.Grid << " type " << c.Type << " seismic " << c.Seismic;
}

// Empirical cells run term, description, default, used and unit; the factors grid puts the
// category first.
TEST_F(CriteriaEditor, CellsShowDisplayUnitsWithDecimalsSeparatorsAndUnit) {
    ImperialUnits = false;
    auto rows = Editor.Rows(cgEmpirical, atConventional, false);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Cells, (std::vector<std::string>{"EmbedMin", "EmbedMin", "1.00", "1.00", "m"}));
    rows = Editor.Rows(cgInputs, atReinforced, false);
    EXPECT_EQ(rows[0].Cells[2], "1,234.5");
    rows = Editor.Rows(cgFactors, atReinforced, true);
    EXPECT_EQ(rows[0].Cells,
              (std::vector<std::string>{"External", "FSSlidingSeis", "FSSlidingSeis", "1.125", "1.125"}));

    // In imperial units 1 m shows as 3.28 ft: 1 / 0.3048 = 3.2808, cut to two decimals.
    ImperialUnits = true;
    rows = Editor.Rows(cgEmpirical, atConventional, false);
    EXPECT_EQ(rows[0].Cells[3], "3.28");
    EXPECT_EQ(rows[0].Cells[4], "ft");
}

TEST_F(CriteriaEditor, NotANumberIsRefusedAndEmptyOrUnchangedTextChangesNothing) {
    ImperialUnits = true;
    const auto row = Editor.Rows(cgEmpirical, atConventional, false)[0];
    // The last argument is the text the cell showed before editing, which lets SetUsed tell an
    // unchanged cell from a new value.
    EXPECT_FALSE(Editor.SetUsed(cgEmpirical, row.WallCriteria, "abc", row.Cells[3]));
    ASSERT_EQ(Shown.size(), 1u);
    // The box says it is no number, then names the row and its range.
    const TCriteria& c = *row.WallCriteria->Criteria();
    EXPECT_EQ(Shown[0].Text, "\"abc\" is not a number. Please enter a value 0 or above for " + c.Term() + " (" +
                                 c.Description() + ")");
    EXPECT_EQ(Shown[0].Kind, TMsgKind::Information);
    EXPECT_EQ(Shown[0].Beep, TBeep::Warning);
    // "3.28" as shown would be 0.99974 m if read back.
    EXPECT_TRUE(Editor.SetUsed(cgEmpirical, row.WallCriteria, "", row.Cells[3]));
    EXPECT_TRUE(Editor.SetUsed(cgEmpirical, row.WallCriteria, row.Cells[3], row.Cells[3]));
    EXPECT_EQ(row.WallCriteria->TestValue(), 1.0);
    EXPECT_EQ(Shown.size(), 1u);
}

// Guards a factor typed out of its range: the engines passed every check
// a vanished or negative demand left. Refused with the range, nothing
// changed.
TEST_F(CriteriaEditor, AFactorOutOfItsRangeIsRefusedWithTheRange) {
    // Rows added after SetUp's Load are seen only after Load runs again below.
    Add(ctDesign, atReinforced, false, "", "RC", mcnop, 1.0, 2);
    Add(ctFactor, atReinforced, false, "", "EVMAX", mcnop, 1.35, 2);
    Add(ctFactor, atReinforced, false, "", "Glr", mcnop, 0.0, 2);
    Add(ctAnalysis, atReinforced, false, "Internal", "CDRpo", mcnop, 1.0, 2);
    Editor.Load(&Wall);
    struct TCase {
        TCriteriaGrid Grid;
        const char* Term;
        const char* Typed;
        const char* Message;
    };
    // RC must lie above 0 and at most 1, EVMAX above 0, Glr 0 or above, FSSliding and CDRpo 1 or
    // above, and EmbedMin 0 or above; each message names that range.
    const TCase cases[] = {
        {cgInputs, "RC", "-0.8", "Please enter a value above 0 and at most 1 for RC (RC)"},
        {cgInputs, "RC", "0", "Please enter a value above 0 and at most 1 for RC (RC)"},
        {cgInputs, "RC", "1.2", "Please enter a value above 0 and at most 1 for RC (RC)"},
        {cgLoadResistance, "EVMAX", "-1.35", "Please enter a value above 0 for EVMAX (EVMAX)"},
        {cgLoadResistance, "EVMAX", "0", "Please enter a value above 0 for EVMAX (EVMAX)"},
        // A factor the standard itself sets to 0 may be 0, never below.
        {cgLoadResistance, "Glr", "-0.5", "Please enter a value 0 or above for Glr (Glr)"},
        {cgFactors, "FSSliding", "-1.5", "Please enter a value 1 or above for FSSliding (FSSliding)"},
        // Text that is no number was once told only the range.
        {cgFactors, "FSSliding", "1,5",
         "\"1,5\" is not a number. Please enter a value 1 or above for FSSliding (FSSliding)"},
        // A minimum capacity demand ratio or factor of safety below 1 passed
        // walls whose demand exceeds what resists it.
        {cgFactors, "CDRpo", "0.99", "Please enter a value 1 or above for CDRpo (CDRpo)"},
        {cgFactors, "FSSliding", "0.99", "Please enter a value 1 or above for FSSliding (FSSliding)"},
        {cgEmpirical, "EmbedMin", "-1", "Please enter a value 0 or above for EmbedMin (EmbedMin)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Term) + " " + c.Typed);
        std::shared_ptr<TWallCriteria> row;
        std::string shown;
        // Both analysis types are searched and the last match kept; EmbedMin exists in both, so
        // the reinforced row is used.
        for (int type : {atConventional, atReinforced})
            for (const auto& r : Editor.Rows(c.Grid, type, false))
                if (r.WallCriteria->Criteria()->Term() == c.Term) {
                    row = r.WallCriteria;
                    // The shown text comes from the grid's used column, whose index differs
                    // between grids, so SetUsed compares against the right cell.
                    shown = r.Cells[static_cast<std::size_t>(UsedColumn(c.Grid))];
                }
        ASSERT_NE(row, nullptr);
        const double before = row->TestValue();
        // Cleared for each case, so every refusal must produce exactly one message and nothing
        // else.
        Shown.clear();
        // A refusal must return false and leave the test value as captured before the call.
        EXPECT_FALSE(Editor.SetUsed(c.Grid, row, c.Typed, shown));
        ASSERT_EQ(Shown.size(), 1u);
        EXPECT_EQ(Shown[0].Text, c.Message);
        EXPECT_EQ(row->TestValue(), before);
    }
}

// Only NCMA3 gets "Factors of Safety" and hides load resistance; every other code tried, the empty
// one included, gets "Capacity Demand Ratios" and shows it.
TEST(CriteriaTexts, CaptionsAndNotesByStandard) {
    EXPECT_EQ(FactorsCaption("NCMA3"), "Factors of Safety");
    EXPECT_FALSE(ShowsLoadResistance("NCMA3"));
    for (const char* code : {"AASHTO", "BS8006", "AS4678", ""}) {
        EXPECT_EQ(FactorsCaption(code), "Capacity Demand Ratios");
        EXPECT_TRUE(ShowsLoadResistance(code));
    }
    EXPECT_EQ(CriteriaNote("AS4678"),
              "The Design Guidelines currently selected are taken from the CMAA Design Guidelines and AS 4678.");
    EXPECT_EQ(CriteriaNote("BS8006"), "The Design Guidelines currently selected are based on the applicable "
                                      "sections of the British Standard 8006-1:2010.");
    // The longer NCMA3 and AASHTO notes are checked by fragments, including the CRLF paragraph
    // break in NCMA3.
    EXPECT_EQ(CriteriaNote("NCMA3").substr(0, 40), "The Design Guidelines currently selected");
    EXPECT_NE(CriteriaNote("NCMA3").find("Edition.\r\n\r\nThis section of the Design Criteria"), std::string::npos);
    EXPECT_NE(CriteriaNote("AASHTO").find("from AASHTO, FHWA, or within the Industry."), std::string::npos);
}

// A null wall and a wall with no criteria both give no analysis types and no rows.
TEST(CriteriaTexts, EmptyWallOrNoneShowsNothing) {
    TCriteriaEditor editor;
    editor.Load(nullptr);
    EXPECT_TRUE(editor.AnalysisTypes().empty());
    TWall wall;
    editor.Load(&wall);
    EXPECT_TRUE(editor.AnalysisTypes().empty());
    EXPECT_TRUE(editor.Rows(cgEmpirical, 0, false).empty());
}

} // namespace criteria_editor_test
} // namespace kelto::test
