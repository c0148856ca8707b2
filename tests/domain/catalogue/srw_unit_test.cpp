/*
 * Tests SRW units and their panel types: storage, load order, field defaults, copying, weight from
 * mass and size, and the integer outlines that PolyPoints builds. Units are saved through the
 * fixture, while panels go straight through the manager because a panel's own Save throws.
 * TSRWUnit::LoadList reads only unit rows; a unit's panel types arrive when Load is called on that
 * unit, each linked back to it. The outline cases all use one set of unit dimensions and check the
 * points written for each text, scale, start point and raw flag.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "domain/catalogue/srw_panel.h"
#include "domain/catalogue/srw_unit.h"
#include "tests/support/column_values.h"
#include "tests/support/database_test.h"

namespace kelto::test {
namespace srw_unit_test {

using PolyType = TSRWUnit::PolyType;
using TXY = std::pair<int, int>;

// Turns points into pairs so that whole outlines compare with one EXPECT_EQ and print readably
// when they differ.
std::vector<TXY> XY(const std::vector<TPoint>& points) {
    std::vector<TXY> out;
    for (const TPoint& p : points) out.emplace_back(p.X, p.Y);
    return out;
}

class SRWUnitTest : public TDatabaseTest {
protected:
    // Saves a unit with only supplier and name set; the caller owns it, and it must outlive any
    // panel stored against it.
    std::unique_ptr<TSRWUnit> StoredUnit(const std::string& supplier, const std::string& name) {
        auto unit = std::make_unique<TSRWUnit>();
        unit->SetSupplier(supplier);
        unit->SetName(name);
        unit->Save();
        return unit;
    }

    // Catalogue panel types come with the database; the program never writes them.
    void StorePanel(TSRWUnit& unit, const std::string& type) {
        // Saving through the manager gets past TSRWPanel::Save, which throws logic_error as
        // CopyFromTakesValuesNotTheUnitAndSaveIsRefused shows.
        TSRWPanel panel(&unit);
        panel.SetPanelType(type);
        Mgr->Save(panel);
    }
};

TEST_F(SRWUnitTest, NewUnitHasItsIdentifierAndDefaults) {
    TSRWUnit unit;
    // A new unit has its identifier from construction, and every construction gets a different
    // one.
    EXPECT_TRUE(IsCanonicalGuid(unit.OID()));
    EXPECT_NE(TSRWUnit().OID(), unit.OID());
    EXPECT_FALSE(unit.Modified());
    EXPECT_FALSE(unit.InDB());
    // This loop and the later loops over fields start at index 1, leaving field 0 out of the
    // checks.
    for (std::size_t i = 1; i < unit.FieldCount(); ++i) {
        const TIOField& field = unit.Field(i);
        SCOPED_TRACE(field.Name());
        const std::string name = field.Name();
        // The three width ratios start at 1 and FullWidthOnBase at true; every other text field
        // starts empty and every other field at 0.
        if (name == "WidthRatio" || name == "Width2Ratio" || name == "Width3Ratio")
            EXPECT_EQ(field.AsInteger(), 1);
        else if (name == "FullWidthOnBase")
            EXPECT_TRUE(field.AsBoolean());
        else if (field.IsText())
            EXPECT_EQ(field.AsString(), "");
        else
            EXPECT_EQ(field.AsFloat(), 0.0);
    }

    const std::string oid = unit.OID();
    // Saving keeps the identifier the unit was created with and uses it for the new row.
    unit.Save(); // the identifier it was born with is the row's
    EXPECT_EQ(unit.OID(), oid);
    EXPECT_NE(Mgr->QueryGuid<TSRWUnit>(oid), nullptr);
}

TEST_F(SRWUnitTest, ColumnsRoundTripAndTheCatalogueLoadsBySupplierThenName) {
    TSRWUnit unit;
    // With every field holding a value, each column is compared one by one after the round trip
    // below.
    FillDistinctValues(unit);
    unit.SetSupplier("Beta");
    unit.SetName("Kestrel");
    unit.Save();
    StoredUnit("Alpha", "Wall 2");
    StoredUnit("Beta", "Alpine");
    StoredUnit("Alpha", "Wall 10");

    TObjectList<TSRWUnit> units;
    TSRWUnit::LoadList(units);
    std::vector<std::string> order;
    for (const auto& u : units) order.push_back(u->Supplier() + "/" + u->Name());
    // Within a supplier, names sort as text, so "Wall 10" comes before "Wall 2".
    EXPECT_EQ(order, (std::vector<std::string>{"Alpha/Wall 10", "Alpha/Wall 2", "Beta/Alpine", "Beta/Kestrel"}));

    // Beta/Kestrel is last in that order, hence index 3.
    const TSRWUnit& loaded = *units[3];
    EXPECT_EQ(loaded.OID(), unit.OID()); // the stored identifier replaces the one it was born with
    for (std::size_t i = 1; i < unit.FieldCount(); ++i) {
        SCOPED_TRACE(unit.Field(i).Name());
        EXPECT_EQ(loaded.Field(i).Value(), unit.Field(i).Value());
    }
    // LoadList reads unit rows only; panel types wait for Load.
    EXPECT_TRUE(loaded.SRWPanels().empty());
}

TEST_F(SRWUnitTest, LoadGivesThePanelTypesLinkedAndModified) {
    auto unit = StoredUnit("Alpha", "Panel system");
    auto other = StoredUnit("Alpha", "Other");
    StorePanel(*unit, "B1");
    StorePanel(*unit, "F2R");
    StorePanel(*other, "X9");

    TObjectList<TSRWUnit> units;
    TSRWUnit::LoadList(units);
    // "Other" sorts before "Panel system" under the same supplier, so the unit with two panels is
    // at index 1.
    TSRWUnit& loaded = *units[1];
    ASSERT_EQ(loaded.Name(), "Panel system");
    // Load fetches only this unit's rows, so the X9 panel of the other unit stays out.
    loaded.Load();
    ASSERT_EQ(loaded.SRWPanels().size(), 2u);
    for (const auto& panel : loaded.SRWPanels()) {
        EXPECT_EQ(panel->SRWUnit(), &loaded);
        EXPECT_EQ(panel->SRWUnitRef(), loaded.OID());
        // Panels read from rows are linked through the unit setter, which marks them modified even
        // though they are already in the database.
        EXPECT_TRUE(panel->Modified());
        EXPECT_TRUE(panel->InDB());
        EXPECT_NE(dynamic_cast<TSRWPanel*>(panel.get()), nullptr);
    }

    // A unit without panel types ends with none, whatever it held before.
    TSRWUnit& bare = *units[0];
    // The added panel was never saved and the delete removes any rows, so the list can only end
    // empty if Load drops what it held.
    bare.SRWPanels().Add(std::make_unique<TSRWPanel>(&bare));
    Mgr->Execute("DELETE FROM \"SRWPanel\" WHERE \"SRWUnitRef\" = ?", {bare.OID()});
    bare.Load();
    EXPECT_TRUE(bare.SRWPanels().empty());
}

TEST_F(SRWUnitTest, CopyFromCopiesValuesAndPanelTypesButNotReferenceTextReadOnlyOrConnections) {
    TSRWUnit source;
    FillDistinctValues(source);
    // Each panel gets its own values and a type of its own, so the copied panels can be told apart
    // and checked in order.
    for (const char* type : {"B1", "F4L"}) {
        auto panel = std::make_unique<TSRWPanel>(&source);
        FillDistinctValues(*panel);
        panel->SetPanelType(type);
        source.SRWPanels().Add(std::move(panel));
    }
    // A connection on the source shows that CopyFrom leaves connections out of the copy.
    source.Connections().Add(std::make_unique<TConnection>());

    TSRWUnit copy;
    const std::string oid = copy.OID();
    copy.CopyFrom(source);
    EXPECT_TRUE(copy.Modified());
    // Copying keeps the target's own identifier.
    EXPECT_EQ(copy.OID(), oid);
    int copied = 0;
    for (std::size_t i = 1; i < copy.FieldCount(); ++i) {
        const std::string name = copy.Field(i).Name();
        SCOPED_TRACE(name);
        // ReportRef and ReadOnly keep a new unit's values; the other 26 fields from index 1 on
        // come from the source.
        if (name == "ReportRef" || name == "ReadOnly") {
            EXPECT_EQ(copy.Field(i).Value(), TSRWUnit().Field(i).Value());
        } else {
            EXPECT_EQ(copy.Field(i).Value(), source.Field(i).Value());
            ++copied;
        }
    }
    EXPECT_EQ(copied, 26);
    EXPECT_TRUE(copy.Connections().empty());

    ASSERT_EQ(copy.SRWPanels().size(), 2u);
    for (std::size_t p = 0; p < 2; ++p) {
        const TBaseSRWPanel& from = *source.SRWPanels()[p];
        const TBaseSRWPanel& to = *copy.SRWPanels()[p];
        // Copied panels are new objects linked to the copy, so their unit reference is the copy's
        // identifier, not the source's.
        EXPECT_EQ(to.SRWUnit(), &copy);
        EXPECT_EQ(to.SRWUnitRef(), copy.OID());
        for (std::size_t i = 1; i < to.FieldCount(); ++i) {
            // SRWUnitRef is left out of the comparison since the lines above already check that it
            // names the copy.
            if (std::string(to.Field(i).Name()) != "SRWUnitRef") {
                EXPECT_EQ(to.Field(i).Value(), from.Field(i).Value());
            }
        }
    }

    // A unit that has panel types keeps its own.
    TSRWUnit withPanels;
    withPanels.SRWPanels().Add(std::make_unique<TSRWPanel>(&withPanels))->SetPanelType("OWN");
    // Panel types are copied only into a unit that has none; here the one panel already held stays
    // and none of the source's are added.
    withPanels.CopyFrom(source);
    ASSERT_EQ(withPanels.SRWPanels().size(), 1u);
    EXPECT_EQ(withPanels.SRWPanels()[0]->PanelType(), "OWN");
}

TEST(SRWUnitWeight, IsMassOverVolumeInKilonewtonsPerCubicMetre) {
    // 50 kg over 0.45 x 0.2 x 0.3 = 0.027 m³ is 1851.85 kg/m³, times 0.0098.
    const double expected = 50.0 / 0.027 * 0.0098; // 18.148148...
    // Arguments go height, width, depth, mass, matching the setters used on the unit further down.
    EXPECT_NEAR(TSRWUnit::CalcWeight(0.2, 0.45, 0.3, 50), 18.148148148148, 1e-9);
    EXPECT_NEAR(TSRWUnit::CalcWeight(0.2, 0.45, 0.3, 50), expected, 1e-12);
    EXPECT_NEAR(TSRWUnit::CalcWeight(-0.2, 0.45, -0.3, 50), expected, 1e-12); // two negatives: positive volume
    // A zero dimension or a single negative one makes the volume 0 or less, and the weight is then
    // 0.
    EXPECT_EQ(TSRWUnit::CalcWeight(0.2, 0.45, 0, 50), 0.0);
    EXPECT_EQ(TSRWUnit::CalcWeight(0.2, -0.45, 0.3, 50), 0.0);

    TSRWUnit unit;
    unit.SetHeight(0.2);
    unit.SetWidth(0.45);
    unit.SetDepth(0.3);
    unit.SetMass(50);
    EXPECT_NEAR(unit.Weight(), expected, 1e-12);
}

// One outline case: which kind of text is set, the text itself, whether raw output is asked for,
// the two scales, the start point and the integer points expected.
struct TOutlineCase {
    const char* Title;
    PolyType Pt;
    const char* Text;
    bool Raw;
    double XScale, YScale;
    TPoint Start;
    std::vector<TXY> Expected;
};

TEST(SRWUnitOutline, PointsFollowTheTextOrTheDefaultRectangle) {
    // A 200 mm unit, 300 mm deep, 100 mm short, 50 mm coping, 5° batter:
    // the coping's default sits back by -Round(tan 5° x 200) = -Round(17.497) = -17.
    const std::vector<TOutlineCase> cases = {
        {"five points, scaled and moved",
         PolyType::Normal,
         "0,0|300,0|300,200|0,200|0,0",
         false,
         0.5,
         0.25,
         {10, 20},
         {{10, 20}, {160, 20}, {160, 70}, {10, 70}, {10, 20}}},
        {"trailing bar: four entries, three points",
         PolyType::Normal,
         "0,0|300,0|300,200|",
         false,
         1,
         1,
         {0, 0},
         {{0, 0}, {300, 0}, {300, 200}}},
        {"three entries: default rectangle",
         PolyType::Normal,
         "0,0|300,0|300,200",
         false,
         1,
         1,
         {0, 0},
         {{0, 0}, {300, 0}, {300, 200}, {0, 200}, {0, 0}}},
        {"empty text: default rectangle, scaled",
         PolyType::Normal,
         "",
         false,
         0.1,
         0.1,
         {5, 5},
         {{5, 5}, {35, 5}, {35, 25}, {5, 25}, {5, 5}}},
        {"short default", PolyType::Short, "", false, 1, 1, {0, 0}, {{0, 0}, {300, 0}, {300, 100}, {0, 100}, {0, 0}}},
        {"coping default set back by the batter",
         PolyType::Coping,
         "",
         false,
         1,
         1,
         {0, 0},
         {{-17, 0}, {283, 0}, {283, 50}, {-17, 50}, {-17, 0}}},
        {"raw default: one point, no set-back", PolyType::Coping, "", true, 1, 1, {7, 8}, {{7, 8}}},
        {"raw leaves a real outline alone",
         PolyType::Short,
         "0,0|300,0|300,100|0,100",
         true,
         1,
         1,
         {0, 0},
         {{0, 0}, {300, 0}, {300, 100}, {0, 100}}},
        {"halves round to even, after scaling",
         PolyType::Normal,
         "0.5,1|2.5,3|-1.5,5|-2.5,7",
         false,
         1,
         0.5,
         {0, 0},
         {{0, 0}, {2, 2}, {-2, 2}, {-2, 4}}},
        {"unreadable coordinates read 0",
         PolyType::Normal,
         "abc,100|300,x|3e2,inf|12,|;",
         false,
         1,
         1,
         {0, 0},
         {{0, 100}, {300, 0}, {300, 0}, {12, 0}, {0, 0}}},
        {"blanks around numbers and a plus sign",
         PolyType::Normal,
         " 300 , +200|0,0|0,0|0,0",
         false,
         1,
         1,
         {0, 0},
         {{300, 200}, {0, 0}, {0, 0}, {0, 0}}},
        {"an empty entry stops reading",
         PolyType::Normal,
         "10,10||300,0|300,200",
         false,
         1,
         1,
         {5, 5},
         {{15, 15}, {0, 0}, {0, 0}, {0, 0}}},
    };
    // Dimensions are in metres and outlines in millimetres, so the default rectangle is 300 by
    // 200, 300 by 100 short, or 300 by 50 for the coping.
    for (const TOutlineCase& c : cases) {
        SCOPED_TRACE(c.Title);
        TSRWUnit unit;
        unit.SetHeight(0.2);
        unit.SetShortHeight(0.1);
        unit.SetCopingHeight(0.05);
        unit.SetDepth(0.3);
        unit.SetBatter(5);
        if (c.Pt == PolyType::Normal) unit.SetPolyNormal(c.Text);
        if (c.Pt == PolyType::Short) unit.SetPolyShort(c.Text);
        if (c.Pt == PolyType::Coping) unit.SetPolyCoping(c.Text);
        // The vector starts with a stray point to show that PolyPoints replaces its contents
        // rather than appending.
        std::vector<TPoint> points{{99, 99}};
        // For the first case, 300 x 0.5 + 10 = 160 and 200 x 0.25 + 20 = 70; for the scaled
        // default, 300 x 0.1 + 5 = 35. Text of three entries falls back to the default rectangle,
        // four or more are used as given, a trailing bar adds no point, and points after an empty
        // middle entry stay at 0,0 without the start offset.
        TSRWUnit::PolyPoints(unit, c.Pt, c.XScale, c.YScale, c.Start, points, c.Raw);
        EXPECT_EQ(XY(points), c.Expected);
    }
}

TEST(SRWUnitOutline, EachKindReadsItsOwnText) {
    TSRWUnit unit;
    unit.SetPolyNormal("1,1|1,1|1,1|1,1");
    unit.SetPolyCoping("2,2|2,2|2,2|2,2");
    unit.SetPolyShort("3,3|3,3|3,3|3,3");
    std::vector<TPoint> points;
    for (auto [pt, v] :
         {std::pair{PolyType::Normal, 1}, std::pair{PolyType::Coping, 2}, std::pair{PolyType::Short, 3}}) {
        // The same vector is reused, so each call must replace what the previous kind left.
        TSRWUnit::PolyPoints(unit, pt, 1, 1, {0, 0}, points, false);
        EXPECT_EQ(XY(points), std::vector<TXY>(4, TXY{v, v}));
    }
}

TEST(SRWUnitOutline, CoordinatesBeyondTheIntegerRangeStopAtItsEnds) {
    TSRWUnit unit;
    unit.SetPolyNormal("1e300,-1e300|0,0|0,0|0,0");
    std::vector<TPoint> points;
    TSRWUnit::PolyPoints(unit, PolyType::Normal, 1, 1, {0, 0}, points, false);
    // Coordinates of 1e300 and -1e300 clamp to the largest and smallest int.
    EXPECT_EQ(XY(points)[0], TXY(std::numeric_limits<int>::max(), std::numeric_limits<int>::min()));
}

TEST(SRWPanel, OutlineIsTwelvePointsWithNotchedCorners) {
    TSRWPanel panel;
    panel.SetWidth(1.5);
    panel.SetHeight(1.5);
    panel.SetLeftWidth(0.1);
    panel.SetRightWidth(0.2);
    panel.SetTopHeight(0.15);
    panel.SetBottomHeight(0.05);
    // Metres to millimetres, times 0.1, from (100, 200).
    const std::vector<TXY> expected = {{110, 200}, {230, 200}, {230, 205}, {250, 205}, {250, 335}, {230, 335},
                                       {230, 350}, {110, 350}, {110, 335}, {100, 335}, {100, 205}, {110, 205}};
    std::vector<TPoint> points{{1, 1}};
    TSRWPanel::PolyPoints(panel, 0.1, 0.1, {100, 200}, points, false);
    // Width 1.5 m is 1500 mm, times 0.1 is 150, so the right edge is at 100 + 150 = 250; the 0.1 m
    // left width puts the notch at 110 and the 0.05 m bottom height the step at 205.
    EXPECT_EQ(XY(points), expected);
    // The raw flag changes nothing in a panel's outline.
    TSRWPanel::PolyPoints(panel, 0.1, 0.1, {100, 200}, points, true);
    EXPECT_EQ(XY(points), expected);

    // Each axis has its own scale.
    TSRWPanel::PolyPoints(panel, 1, 0.5, {0, 0}, points, false);
    // Point 4 is the right edge at the top notch: 1500 x 1, and (1500 - 150) x 0.5 = 675.
    EXPECT_EQ(XY(points)[4], TXY(1500, 675));
}

TEST(SRWPanel, WeightUsesTheUnitsDepthAndThePanelsFace) {
    TSRWUnit unit;
    unit.SetDepth(0.2);
    // The unit's width and height are set large to show that they play no part; only its depth is
    // used.
    unit.SetWidth(9);
    unit.SetHeight(9);
    TSRWPanel panel(&unit);
    panel.SetWidth(1.5);
    panel.SetHeight(0.75);
    panel.SetMass(500);
    // 500 kg over 0.2 x 1.5 x 0.75 = 0.225 m³ is 2222.2 kg/m³: 21.777... kN/m³ (196/9).
    EXPECT_NEAR(panel.Weight(), 196.0 / 9.0, 1e-12);
    // The weight reads the unit's depth each time, so a depth of 0 now gives 0.
    unit.SetDepth(0);
    EXPECT_EQ(panel.Weight(), 0.0);

    TSRWPanel orphan;
    // A panel with no unit has no depth to use and throws logic_error.
    EXPECT_THROW(orphan.Weight(), std::logic_error);
}

TEST(SRWPanel, CopyFromTakesValuesNotTheUnitAndSaveIsRefused) {
    TSRWUnit unit;
    TSRWPanel source(&unit);
    FillDistinctValues(source);
    TSRWPanel copy;
    copy.CopyFrom(source);
    // The loop stops one short of the last field, and the unit link is checked on its own below.
    for (std::size_t i = 1; i + 1 < copy.FieldCount(); ++i) EXPECT_EQ(copy.Field(i).Value(), source.Field(i).Value());
    EXPECT_EQ(copy.SRWUnit(), nullptr);
    EXPECT_EQ(copy.SRWUnitRef(), "");
    // A panel refuses its own Save with logic_error, so panels reach the database only through the
    // manager.
    EXPECT_THROW(copy.Save(), std::logic_error);
}

TEST_F(SRWUnitTest, DeletingASupplierLeavesItsPanelTypesForTheReimportedUnit) {
    auto first = StoredUnit("O'Neil Blocks", "A");
    auto second = StoredUnit("O'Neil Blocks", "B");
    auto kept = StoredUnit("O'Neil", "A");
    StorePanel(*first, "B1");
    StorePanel(*first, "B2");
    StorePanel(*kept, "K1");

    // The supplier name must match whole, apostrophe included: the unit whose supplier is a
    // shorter name survives, and all three panel rows remain.
    TSRWUnit::DeleteSupplier("O'Neil Blocks");
    EXPECT_EQ(RowCount("SRWUnit"), 1);
    EXPECT_NE(Mgr->QueryGuid<TSRWUnit>(kept->OID()), nullptr);
    EXPECT_EQ(RowCount("SRWPanel"), 3);

    TSRWUnit reimported;
    // A unit given the deleted unit's identifier finds the two panel types left behind.
    reimported.SetOID(first->OID());
    reimported.Load();
    EXPECT_EQ(reimported.SRWPanels().size(), 2u);
}

} // namespace srw_unit_test
} // namespace kelto::test
