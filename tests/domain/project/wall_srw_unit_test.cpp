/*
 * Tests the wall's copy of an SRW unit (TWallSRWUnit) and its panel types (TWallSRWPanel). It
 * checks new-object defaults, saving and loading, and the rule that panel rows are stored only
 * through their unit and only after the unit's own row. It covers copying from a catalogue
 * TSRWUnit or from another wall unit, the case-blind panel lookup, and weight. Above all it covers
 * the outlines that the static PolyPoints builds from a text of points or from a default
 * rectangle, in both integer and floating points. Helpers at the top turn points and fields into
 * forms that gtest can compare and print.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "domain/catalogue/srw_panel.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/support/column_values.h"
#include "tests/support/database_test.h"
#include "tests/support/statement_trace.h"

namespace kelto::test {
namespace wall_srw_unit_test {

using PolyType = TWallSRWUnit::PolyType;
using TXY = std::pair<int, int>;
using TFXY = std::pair<double, double>;

// Turns integer points into pairs, so EXPECT_EQ can compare whole outlines and print both lists
// when they differ.
std::vector<TXY> XY(const PointArray& points) {
    std::vector<TXY> out;
    for (const TPoint& p : points) out.emplace_back(p.X, p.Y);
    return out;
}

// Checks the size first with ASSERT, so the index loop never reads past either list. A tolerance
// of 1e-12 absorbs rounding from the millimetre-to-metre arithmetic.
void ExpectPoints(const PointFArray& points, const std::vector<TFXY>& expected) {
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(points[i].X, expected[i].first, 1e-12);
        EXPECT_NEAR(points[i].Y, expected[i].second, 1e-12);
    }
}

// Returns the first field with that name, or null when the object has no such column.
const TIOField* FieldNamed(const TLmDomain& obj, const std::string& name) {
    for (std::size_t i = 0; i < obj.FieldCount(); ++i)
        if (obj.Field(i).Name() == name) return &obj.Field(i);
    return nullptr;
}

// Every value column of to that from also has, compared by name; skip names
// the copy is not meant to take.
void ExpectCopiedByName(const TLmDomain& to, const TLmDomain& from, const std::vector<std::string>& skip,
                        int expectedCount) {
    // The count guards against columns silently dropping out of the comparison. It must match
    // expectedCount exactly, so a renamed or removed column fails here rather than passing
    // unnoticed.
    int copied = 0;
    // Starts at index 1, so the first field is never compared.
    for (std::size_t i = 1; i < to.FieldCount(); ++i) {
        const std::string name = to.Field(i).Name();
        const TIOField* source = FieldNamed(from, name);
        // A column the source lacks, or one named in skip, is neither compared nor counted.
        if (!source || std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
        SCOPED_TRACE(name);
        EXPECT_EQ(to.Field(i).Value(), source->Value());
        ++copied;
    }
    EXPECT_EQ(copied, expectedCount);
}

class WallSRWUnitTest : public TDatabaseTest {
protected:
    // Adds an unsaved panel type linked to the unit. The returned pointer is owned by the unit's
    // list.
    TBaseWallSRWPanel* AddPanel(TWallSRWUnit& unit, const std::string& type) {
        auto* panel = unit.WallSRWPanels().Add(std::make_unique<TWallSRWPanel>(&unit));
        panel->SetPanelType(type);
        return panel;
    }

    // Counts the stored panel rows for the unit's OID straight from the table, apart from whatever
    // the in-memory list holds. The count comes back as a 64-bit integer in the value variant.
    long long PanelRows(const TLmDomain& unit) {
        return std::get<std::int64_t>(
            Mgr->FirstValue("SELECT count(*) FROM \"WallSRWPanel\" WHERE \"WallSRWUnitRef\" = ?", {unit.OID()}));
    }
};

TEST_F(WallSRWUnitTest, NewUnitHasItsIdentifierAndDefaults) {
    TWallSRWUnit unit;
    // A new unit gets a canonical GUID at once, and a second new unit gets a different one.
    EXPECT_TRUE(IsCanonicalGuid(unit.OID()));
    EXPECT_NE(TWallSRWUnit().OID(), unit.OID());
    EXPECT_FALSE(unit.Modified());
    EXPECT_FALSE(unit.InDB());
    // Three rules cover every value column of a new unit: the three ratio columns start at 1 and
    // FullWidthOnBase starts true. Every other text column starts empty and every other number
    // starts at 0.
    for (std::size_t i = 1; i < unit.FieldCount(); ++i) {
        const TIOField& field = unit.Field(i);
        const std::string name = field.Name();
        SCOPED_TRACE(name);
        if (name == "WidthRatio" || name == "Width2Ratio" || name == "Width3Ratio")
            EXPECT_EQ(field.AsInteger(), 1);
        else if (name == "FullWidthOnBase")
            EXPECT_TRUE(field.AsBoolean());
        else if (field.IsText())
            EXPECT_EQ(field.AsString(), "");
        else
            EXPECT_EQ(field.AsFloat(), 0.0);
    }
    EXPECT_EQ(unit.Weight(), 0.0);

    // A panel type created at once already points at the unit's identifier.
    TWallSRWPanel panel(&unit);
    EXPECT_EQ(panel.WallSRWUnitRef(), unit.OID());
}

TEST_F(WallSRWUnitTest, UnitAndPanelTypesRoundTripAndLoadLinked) {
    TWallSRWUnit unit;
    FillDistinctValues(unit);
    unit.Save();
    // FillDistinctValues overwrites PanelType as well, so the two types are set again below and
    // FindPanelType can match them later.
    for (const char* type : {"B1", "B2R"}) FillDistinctValues(*AddPanel(unit, type));
    unit.WallSRWPanels()[0]->SetPanelType("B1");
    unit.WallSRWPanels()[1]->SetPanelType("B2R");
    unit.SaveWallSRWPanels();
    // A second unit with its own panel type, so Load must bring back only the rows that point at
    // the loaded unit.
    TWallSRWUnit other;
    other.Save();
    AddPanel(other, "X9");
    other.SaveWallSRWPanels();

    auto loaded = Mgr->QueryGuid<TWallSRWUnit>(unit.OID());
    ASSERT_NE(loaded, nullptr);
    for (std::size_t i = 0; i < unit.FieldCount(); ++i) {
        SCOPED_TRACE(unit.Field(i).Name());
        EXPECT_EQ(loaded->Field(i).Value(), unit.Field(i).Value());
    }
    EXPECT_TRUE(loaded->WallSRWPanels().empty()); // panel types come with Load only

    // A stray in-memory panel is added before Load. The size of 2 afterwards shows that Load
    // replaces the list rather than adding to it.
    loaded->WallSRWPanels().Add(std::make_unique<TWallSRWPanel>());
    loaded->Load();
    ASSERT_EQ(loaded->WallSRWPanels().size(), 2u);
    for (const auto& panel : loaded->WallSRWPanels()) {
        EXPECT_EQ(panel->WallSRWUnit(), loaded.get());
        EXPECT_TRUE(panel->InDB());
        // Loaded panel types count as modified, just as loaded wall soils do.
        EXPECT_TRUE(panel->Modified());
        EXPECT_NE(dynamic_cast<TWallSRWPanel*>(panel.get()), nullptr);
        // The order of loaded panels is not relied on, so each one is matched to its original
        // through its type.
        const TBaseWallSRWPanel* original = unit.FindPanelType(panel->PanelType());
        ASSERT_NE(original, nullptr);
        for (std::size_t i = 0; i < panel->FieldCount(); ++i) {
            SCOPED_TRACE(panel->Field(i).Name());
            EXPECT_EQ(panel->Field(i).Value(), original->Field(i).Value());
        }
    }
}

TEST_F(WallSRWUnitTest, PanelTypesGoWithTheirUnitAndAreNeverSavedAlone) {
    TWallSRWUnit unit;
    AddPanel(unit, "B1");
    // The unit's row must come first: the owner reference is a foreign key.
    EXPECT_ANY_THROW(unit.SaveWallSRWPanels());
    unit.Save();
    unit.SaveWallSRWPanels();
    EXPECT_EQ(PanelRows(unit), 1);
    // Saving a single panel type on its own raises logic_error, even after its unit is stored.
    EXPECT_THROW(unit.WallSRWPanels()[0]->Save(), std::logic_error);

    // Only the unit row is deleted here. No panel rows remain afterwards, so the database removes
    // them together with their owner.
    Mgr->Execute("DELETE FROM \"WallSRWUnit\" WHERE \"oid\" = ?", {unit.OID()});
    EXPECT_EQ(PanelRows(unit), 0);

    TWallSRWUnit cleared;
    cleared.Save();
    AddPanel(cleared, "B1");
    AddPanel(cleared, "B2");
    cleared.SaveWallSRWPanels();
    TWallSRWUnit kept;
    kept.Save();
    AddPanel(kept, "K1");
    kept.SaveWallSRWPanels();
    // Clearing empties the list and deletes this unit's stored rows. The other unit's single row
    // stays.
    cleared.ClearWallSRWPanels();
    EXPECT_TRUE(cleared.WallSRWPanels().empty());
    EXPECT_EQ(PanelRows(cleared), 0);
    EXPECT_EQ(PanelRows(kept), 1);
}

TEST_F(WallSRWUnitTest, CatalogueCopyDeletesTheOldPanelTypesAtOnceAndLeavesTheNewOnesUnsaved) {
    TSRWUnit catalogue;
    FillDistinctValues(catalogue);
    for (const char* type : {"B1", "F4L"}) {
        auto panel = std::make_unique<TSRWPanel>(&catalogue);
        FillDistinctValues(*panel);
        panel->SetPanelType(type);
        catalogue.SRWPanels().Add(std::move(panel));
    }

    TWallSRWUnit unit;
    // The flag is set before the copy so the test can show that a catalogue copy turns it off
    // again.
    unit.SetUserModified(true);
    unit.Save();
    for (const char* type : {"A", "B", "C"}) AddPanel(unit, type);
    unit.SaveWallSRWPanels();
    ASSERT_EQ(PanelRows(unit), 3);
    const std::string oid = unit.OID();

    TStatementTrace trace(Mgr->Handle());
    // The copy issues exactly three writes, one delete per stored old panel type. The unit's own
    // row is not written.
    unit.CopyFrom(catalogue);
    const std::vector<std::string> changes = trace.Changes();
    ASSERT_EQ(changes.size(), 3u);
    for (const std::string& sql : changes)
        EXPECT_NE(sql.find("DELETE FROM \"WallSRWPanel\""), std::string::npos) << sql;
    EXPECT_EQ(PanelRows(unit), 0);

    EXPECT_EQ(unit.OID(), oid);
    EXPECT_TRUE(unit.Modified());
    EXPECT_FALSE(unit.UserModified());
    // Every catalogue value the wall copy has a column for; the catalogue's
    // ReportRef has none here, and UserModified is the wall's own.
    ExpectCopiedByName(unit, catalogue, {"UserModified"}, 27);

    ASSERT_EQ(unit.WallSRWPanels().size(), 2u);
    for (std::size_t p = 0; p < 2; ++p) {
        const TBaseWallSRWPanel& to = *unit.WallSRWPanels()[p];
        EXPECT_FALSE(to.InDB());
        EXPECT_EQ(to.WallSRWUnit(), &unit);
        EXPECT_EQ(to.WallSRWUnitRef(), oid);
        // Each new panel type takes nine columns from its catalogue panel, in the same order. It
        // is linked to the unit but not yet stored.
        ExpectCopiedByName(to, *catalogue.SRWPanels()[p], {}, 9);
    }

    // The new panel types reach the table only when the unit's panels are saved: 3 were deleted,
    // now 2 are inserted.
    unit.Save();
    unit.SaveWallSRWPanels();
    EXPECT_EQ(PanelRows(unit), 2);
}

TEST_F(WallSRWUnitTest, CopyFromAnotherWallUnitTakesItsUserModifiedAndPanelTypes) {
    TWallSRWUnit source;
    FillDistinctValues(source);
    // FillDistinctValues leaves UserModified true, so the copy below must carry it over.
    ASSERT_TRUE(source.UserModified());
    for (const char* type : {"B1", "B2R", "T1"}) {
        auto* panel = AddPanel(source, type);
        FillDistinctValues(*panel);
        panel->SetPanelType(type);
    }

    TWallSRWUnit unit;
    AddPanel(unit, "OLD"); // never stored: freed, nothing to delete
    unit.CopyFrom(source);
    // With another wall unit as the source, UserModified is copied too, which gives 28 columns
    // against the catalogue copy's 27.
    ExpectCopiedByName(unit, source, {}, 28);
    ASSERT_EQ(unit.WallSRWPanels().size(), 3u);
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_EQ(unit.WallSRWPanels()[p]->WallSRWUnit(), &unit);
        // WallSRWUnitRef is skipped because each copy points at its new owner, not at the source.
        ExpectCopiedByName(*unit.WallSRWPanels()[p], *source.WallSRWPanels()[p], {"WallSRWUnitRef"}, 9);
    }
    // The source keeps its three panel types, so the copy duplicates them rather than moving them.
    EXPECT_EQ(source.WallSRWPanels().size(), 3u);

    // Copying onto itself must not lose the panel types.
    unit.CopyFrom(static_cast<const TBaseWallSRWUnit&>(unit));
    EXPECT_EQ(unit.WallSRWPanels().size(), 3u);
}

TEST(WallSRWUnitFind, PanelTypeLookupIgnoresCaseAndTakesTheFirst) {
    TWallSRWUnit unit;
    auto add = [&unit](const char* type) {
        auto* panel = unit.WallSRWPanels().Add(std::make_unique<TWallSRWPanel>(&unit));
        panel->SetPanelType(type);
        return panel;
    };
    auto* first = add("B2R");
    add("b2r");
    auto* top = add("T1");
    // "b2R" finds the first of the two entries that differ only in case. A bare prefix such as
    // "B2" and the empty string find nothing.
    EXPECT_EQ(unit.FindPanelType("b2R"), first);
    EXPECT_EQ(unit.FindPanelType("t1"), top);
    EXPECT_EQ(unit.FindPanelType("B2"), nullptr);
    EXPECT_EQ(unit.FindPanelType(""), nullptr);
}

TEST(WallSRWUnitWeight, IsMassOverVolumeInKilonewtonsPerCubicMetre) {
    TWallSRWUnit unit;
    // The unit's volume is 0.2 × 0.45 × 0.3 = 0.027 m³.
    unit.SetHeight(0.2);
    unit.SetWidth(0.45);
    unit.SetDepth(0.3);
    unit.SetMass(50);
    // 50 kg / 0.027 m³ = 1851.85 kg/m³; x 9.81/1000 would give 18.166, 9.8 gives:
    EXPECT_NEAR(unit.Weight(), 18.148148148148, 1e-9);
    // A depth of zero or less gives a weight of 0 rather than a division by a non-positive volume.
    unit.SetDepth(0);
    EXPECT_EQ(unit.Weight(), 0.0);
    unit.SetDepth(-0.3);
    EXPECT_EQ(unit.Weight(), 0.0);

    // A 1.5 m x 0.75 m panel on a 0.2 m deep unit: 500 kg / 0.225 m³.
    unit.SetDepth(0.2);
    TWallSRWPanel panel(&unit);
    panel.SetWidth(1.5);
    panel.SetHeight(0.75);
    panel.SetMass(500);
    // The panel's depth comes from its unit: 1.5 × 0.75 × 0.2 = 0.225 m³, and 500 / 0.225 × 9.8 /
    // 1000 = 21.778. A panel with no unit has no depth, and its Weight raises TKeltoException.
    EXPECT_NEAR(panel.Weight(), 21.777777777778, 1e-9);
    panel.SetHeight(0);
    EXPECT_EQ(panel.Weight(), 0.0);
    TWallSRWPanel orphan;
    EXPECT_THROW(orphan.Weight(), TKeltoException);
}

// One row of the outline table. Pt picks which of the unit's three texts holds Text, Before is
// what the list holds before the call, and Raw is passed straight on.
struct TOutlineCase {
    const char* Title;
    PolyType Pt;
    const char* Text;
    bool Raw;
    double XScale, YScale;
    TPoint Start;
    PointArray Before;
    std::vector<TXY> Expected;
};

TEST(WallSRWUnitOutline, IntegerPointsFollowTheTextOrTheDefaultRectangle) {
    // A unit 200 mm high, 300 mm deep, 100 mm short, 50 mm coping, 5° batter:
    // tan 5° x 200 = 17.497, so the coping's default sits back by 17 mm.
    const std::vector<TOutlineCase> cases = {
        {"five points, scaled and moved",
         PolyType::Normal,
         "0,0|300,0|300,200|0,200|0,0",
         false,
         0.5,
         -0.5,
         {10, 100},
         {},
         {{10, 100}, {160, 100}, {160, 0}, {10, 0}, {10, 100}}},
        {"trailing bar counts as a fourth entry, then drops",
         PolyType::Normal,
         "0,0|300,0|300,200|",
         false,
         1,
         1,
         {0, 0},
         {},
         {{0, 0}, {300, 0}, {300, 200}}},
        {"three entries: default rectangle",
         PolyType::Normal,
         "0,0|300,0|300,200",
         false,
         1,
         1,
         {0, 0},
         {},
         {{0, 0}, {300, 0}, {300, 200}, {0, 200}, {0, 0}}},
        {"short default, scaled",
         PolyType::Short,
         "",
         false,
         0.1,
         0.1,
         {5, 5},
         {},
         {{5, 5}, {35, 5}, {35, 15}, {5, 15}, {5, 5}}},
        {"coping default set back by the batter",
         PolyType::Coping,
         "",
         false,
         1,
         1,
         {0, 0},
         {},
         {{-17, 0}, {283, 0}, {283, 50}, {-17, 50}, {-17, 0}}},
        {"coping text: no set-back",
         PolyType::Coping,
         "0,0|300,0|300,50|0,50",
         false,
         1,
         1,
         {0, 0},
         {},
         {{0, 0}, {300, 0}, {300, 50}, {0, 50}}},
        {"raw default: the start point alone", PolyType::Coping, "", true, 1, 1, {7, 8}, {{1, 1}, {2, 2}}, {{7, 8}}},
        {"halves round to even",
         PolyType::Normal,
         "0.5,1|2.5,3|-1.5,5|-2.5,7",
         false,
         1,
         0.5,
         {0, 0},
         {},
         {{0, 0}, {2, 2}, {-2, 2}, {-2, 4}}},
        {"an empty entry stops reading; held points stay, added ones are zero",
         PolyType::Normal,
         "10,10||300,0|300,200|1,1",
         false,
         1,
         1,
         {5, 5},
         {{91, 91}, {92, 92}, {93, 93}},
         {{15, 15}, {92, 92}, {93, 93}, {0, 0}, {0, 0}}},
        {"a longer list is cut to the entries",
         PolyType::Normal,
         "1,2|3,4|5,6|7,8",
         false,
         1,
         1,
         {0, 0},
         {{9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}},
         {{1, 2}, {3, 4}, {5, 6}, {7, 8}}},
        {"unreadable coordinates read 0",
         PolyType::Normal,
         "abc,100|300,x|3e2,nan|40",
         false,
         1,
         1,
         {0, 0},
         {},
         {{0, 100}, {300, 0}, {300, 0}, {0, 40}}},
    };
    // Each case gets a fresh unit sized 200, 100 and 50 mm high and 300 mm deep with a 5° batter.
    // Only the text for the case's type is set, so the other two are empty.
    for (const TOutlineCase& c : cases) {
        SCOPED_TRACE(c.Title);
        TWallSRWUnit unit;
        unit.SetHeight(0.2);
        unit.SetShortHeight(0.1);
        unit.SetCopingHeight(0.05);
        unit.SetDepth(0.3);
        unit.SetBatter(5);
        unit.SetPolyNormal(c.Pt == PolyType::Normal ? c.Text : "");
        unit.SetPolyShort(c.Pt == PolyType::Short ? c.Text : "");
        unit.SetPolyCoping(c.Pt == PolyType::Coping ? c.Text : "");
        PointArray points = c.Before;
        // Traces of several cases. Scaled by 0.5 and −0.5 from (10, 100), (300, 200) becomes (160,
        // 0). In the halves case 0.5, 2.5 and −2.5 round to 0, 2 and −2. The short default scaled
        // by 0.1 is 300 × 0.1 = 30 wide and 100 × 0.1 = 10 high from (5, 5). In the unreadable
        // case "3e2" reads as 300 and a lone "40" gives (0, 40).
        TWallSRWUnit::PolyPoints(unit, c.Pt, c.XScale, c.YScale, c.Start, points, c.Raw);
        // When an empty entry stops reading, the list is still sized to the number of entries.
        // Points held before the call stay at the indices that were never reached, and points the
        // resize adds are zero.
        EXPECT_EQ(XY(points), c.Expected);
    }
}

TEST(WallSRWUnitOutline, FloatingPointsAreMetresFromTheStart) {
    TWallSRWUnit unit;
    unit.SetHeight(0.2);
    unit.SetCopingHeight(0.05);
    unit.SetDepth(0.3);
    unit.SetBatter(5);
    unit.SetPolyNormal("0,0|300,0|300,200|0,200|0,0");
    unit.SetPolyShort("0,0|150,0||0,100");

    PointFArray points;
    // Even with scales of 0.5, the text's 300 and 200 land 0.3 m and 0.2 m from the start.
    TWallSRWUnit::PolyPoints(unit, PolyType::Normal, 0.5, 0.5, TFPoint{2.0, 1.0}, points, false);
    ExpectPoints(points, {{2.0, 1.0}, {2.3, 1.0}, {2.3, 1.2}, {2.0, 1.2}, {2.0, 1.0}});

    // The coping default: the rectangle from 0, no set-back, raw or not.
    for (bool raw : {false, true}) {
        SCOPED_TRACE(raw);
        // In floating points the coping default has no batter set-back: raw or not, it is the 0.3
        // m × 0.05 m rectangle from the start.
        TWallSRWUnit::PolyPoints(unit, PolyType::Coping, 1, 1, TFPoint{1.0, 2.0}, points, raw);
        ExpectPoints(points, {{1.0, 2.0}, {1.3, 2.0}, {1.3, 2.05}, {1.0, 2.05}, {1.0, 2.0}});
    }

    points = {{9, 9}, {9, 9}, {9, 9}};
    // The short text has four entries with an empty third, so reading stops after two. The list
    // grows from three to four: its held third point stays at (9, 9) and the added fourth is zero.
    TWallSRWUnit::PolyPoints(unit, PolyType::Short, 1, 1, TFPoint{}, points, false);
    ExpectPoints(points, {{0, 0}, {0.15, 0}, {9, 9}, {0, 0}});
}

TEST(WallSRWPanelOutline, TwelveNotchedPointsInMetresTimesTheScale) {
    TWallSRWUnit unit;
    TWallSRWPanel panel(&unit);
    panel.SetWidth(1.5);
    panel.SetHeight(0.75);
    panel.SetLeftWidth(0.05);
    panel.SetRightWidth(0.1);
    panel.SetTopHeight(0.02);
    panel.SetBottomHeight(0.03);

    // x: L 5, W-R 140, W 150; y (scale -100): B -3, H-T -73, H -75.
    const std::vector<TXY> plain = {{15, 20},   {150, 20}, {150, 17}, {160, 17}, {160, -53}, {150, -53},
                                    {150, -55}, {15, -55}, {15, -53}, {10, -53}, {10, 17},   {15, 17}};
    // A lowercase code and one with a trailing space both give the plain outline. Reaching it
    // takes only a code other than exactly "B2R".
    for (const char* type : {"B1", "b2r", "B2R "}) {
        SCOPED_TRACE(type);
        panel.SetPanelType(type);
        // The list starts with 20 points and is cut to the outline's 12.
        PointArray points(20, TPoint{1, 1});
        TWallSRWPanel::PolyPoints(panel, 100, -100, TPoint{10, 20}, points, false);
        EXPECT_EQ(XY(points), plain);
    }
    // Only the exact code "B2R" moves right by RightWidth (0.1 x 100).
    panel.SetPanelType("B2R");
    PointArray points;
    // Raw is true here, and the result is still the plain outline shifted by 10.
    TWallSRWPanel::PolyPoints(panel, 100, -100, TPoint{10, 20}, points, true);
    std::vector<TXY> shifted = plain;
    for (TXY& p : shifted) p.first += 10;
    EXPECT_EQ(XY(points), shifted);

    PointFArray fpoints(3);
    // In floating points the scale of 100 does not enlarge anything; values stay in metres from
    // (2, 1). With the B2R shift of 0.1, the left edge moves to 2.1, the inner point to 2.0 + 0.05
    // + 0.1 = 2.15, and the right edge to 2.0 + 1.5 + 0.1 = 3.6.
    TWallSRWPanel::PolyPoints(panel, 100, 100, TFPoint{2.0, 1.0}, fpoints, false);
    ExpectPoints(fpoints, {{2.15, 1.0},
                           {3.5, 1.0},
                           {3.5, 1.03},
                           {3.6, 1.03},
                           {3.6, 1.73},
                           {3.5, 1.73},
                           {3.5, 1.75},
                           {2.15, 1.75},
                           {2.15, 1.73},
                           {2.1, 1.73},
                           {2.1, 1.03},
                           {2.15, 1.03}});
}

} // namespace wall_srw_unit_test
} // namespace kelto::test
