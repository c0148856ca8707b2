/*
 * Tests a wall in a project revision. AddWall stores the wall row, then the five soils in use
 * order from their defaults, then one criterion row per standard criterion in a single list save.
 * Later tests cover reopening: a missing base soil is replaced, and a second Load reloads soils
 * and criteria but not stations, markers or reinforcements. Save writes the wall row, its unit
 * before the unit's panel types, and edited criteria and soils only, while a deleted wall takes
 * every child row first. The rest cover assigning a facing unit, lookups by term and panel type,
 * copying soils between walls, copying catalogue reinforcements, and inserting panels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "domain/catalogue/connection.h"
#include "domain/project/marker.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/support/srw_const.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/domain/project/project_fixture.h"
#include "tests/support/statement_trace.h"

namespace kelto::test {
namespace wall_test {

// The order in which AddWall inserts soils. Index i also picks the matching entry of
// kDefaultSoils.
const std::vector<std::string> kUses = {"REINFORCED", "RETAINED", "FOUNDATION", "BASE", "DRAINAGE"};

// A default soil has the default's use, code and values, a description of the code plus " fill",
// and class 0.
void ExpectDefaultValues(const TBaseWallSoil& soil, const TDefaultSoilValues& v) {
    EXPECT_EQ(soil.UseType(), v.Use);
    EXPECT_EQ(soil.Code(), v.Code);
    EXPECT_EQ(soil.Description(), std::string(v.Code) + " fill");
    EXPECT_EQ(soil.FrictionAngle(), v.FrictionAngle);
    EXPECT_EQ(soil.FrictionFactor(), v.FrictionFactor);
    EXPECT_EQ(soil.UnitWeight(), v.UnitWeight);
    EXPECT_EQ(soil.Cohesion(), v.Cohesion);
    EXPECT_EQ(soil.BSCohesion(), v.BSCohesion);
    EXPECT_EQ(soil.AusClass(), 0);
}

class WallTest : public TProjectFixture {
protected:
    // The project fixture's active revision. Every wall these tests add lives in it.
    TRevision& Revision() { return *Project->ActiveRevision(); }

    // The wall as opening the project gives it: its row reloaded, then Load.
    std::unique_ptr<TWall> Reopened(const TWall& wall) {
        // LoadList reads every wall of the revision. Extract moves the matching one out of the
        // list, so it outlives the list, and its Load then fills its children.
        TObjectList<TWall> walls;
        TWall::LoadList(&Revision(), walls);
        for (std::size_t i = 0; i < walls.size(); ++i) {
            if (walls[i]->OID() != wall.OID()) continue;
            std::unique_ptr<TWall> out = walls.Extract(walls[i]);
            out->Load();
            return out;
        }
        ADD_FAILURE() << "wall not stored";
        return nullptr;
    }
};

TEST_F(WallTest, AddWallStoresTheWallWithItsSoilsAndCriteria) {
    OpenProject(Std);
    Revision().AddWall("First");
    // The trace starts after the first wall, so Changes holds only the second wall's statements.
    // Sequence 2 shows that numbering goes on from the first wall.
    TStatementTrace trace(Mgr->Handle());
    TWall* wall = Revision().AddWall("Second");

    EXPECT_EQ(wall->Sequence(), 2);
    EXPECT_EQ(wall->Title(), "Second");
    EXPECT_EQ(wall->Revision(), &Revision());
    EXPECT_EQ(Rows("Wall", "oid", wall->OID()), 1);
    EXPECT_EQ(Reopened(*wall)->Sequence(), 2);

    const auto changes = trace.Changes();
    ASSERT_FALSE(changes.empty());
    // The wall row is the first write, ahead of the child rows that refer to it.
    EXPECT_EQ(changes[0].rfind("INSERT INTO \"Wall\"", 0), 0u) << changes[0];

    // The five soils, inserted one by one in use order from their defaults.
    std::vector<std::string> soilInserts;
    for (const std::string& sql : changes)
        if (sql.rfind("INSERT INTO \"WallSoil\"", 0) == 0) soilInserts.push_back(sql);
    ASSERT_EQ(soilInserts.size(), 5u);
    // The i-th soil insert carries the i-th use as a quoted literal, which checks the use order of
    // the inserts.
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NE(soilInserts[i].find("'" + kUses[i] + "'"), std::string::npos) << soilInserts[i];
    ASSERT_EQ(wall->WallSoils().size(), 5u);
    TWallSoilList stored;
    TWallSoil::LoadList(wall, stored);
    ASSERT_EQ(stored.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(kUses[i]);
        ExpectDefaultValues(*wall->WallSoils()[i], kDefaultSoils[i]);
        const TWallSoil* back = nullptr;
        for (const auto& s : stored)
            if (s->UseType() == kUses[i]) back = s.get();
        ASSERT_NE(back, nullptr);
        ExpectDefaultValues(*back, kDefaultSoils[i]);
    }
    // Each named soil accessor returns the list entry at its kUses position.
    EXPECT_EQ(wall->ReinforcedWallSoil(), wall->WallSoils()[0]);
    EXPECT_EQ(wall->RetainedWallSoil(), wall->WallSoils()[1]);
    EXPECT_EQ(wall->FoundationWallSoil(), wall->WallSoils()[2]);
    EXPECT_EQ(wall->BaseWallSoil(), wall->WallSoils()[3]);
    EXPECT_EQ(wall->DrainageWallSoil(), wall->WallSoils()[4]);

    // One wall criterion per criterion at its used value, in one list save.
    EXPECT_TRUE(InOneListSave(trace.Statements(), "INSERT INTO \"WallCriteria\"", Std->Criterias().size()));
    ASSERT_EQ(wall->WallCriterias().size(), Std->Criterias().size());
    for (const auto& row : wall->WallCriterias()) {
        ASSERT_NE(row->Criteria(), nullptr);
        EXPECT_EQ(row->TestValue(), row->Criteria()->UsedValue()) << row->Criteria()->Term();
        EXPECT_EQ(row->WallRef(), wall->OID());
    }
    EXPECT_EQ(StoredCriteria(wall->OID(), *Std),
              (std::vector<std::string>{"FSbr=2.500000", "FSpo=1.600000", "FSsl=1.750000", "LHratio=0.700000",
                                        "MinHemb=0.450000", "RC=0.800000"}));

    // 0.45 is the MinHemb criterion's stored value. The vertical forces flag and the two counts
    // come from the Options at creation.
    EXPECT_EQ(wall->MinEmbedCourses(), 0.45);
    EXPECT_TRUE(wall->VerticalForces());
    EXPECT_EQ(wall->ICSWedges(), 35);
    EXPECT_EQ(wall->ICSEntryPoints(), 27);
    EXPECT_TRUE(wall->Stations().empty());
    EXPECT_TRUE(wall->Markers().empty());
    EXPECT_TRUE(wall->WallReinforcements().empty());
    EXPECT_EQ(wall->WallSRWUnit(), nullptr);
}

TEST_F(WallTest, MinimumEmbedmentComesFromMinHembElseHemb) {
    struct TCase {
        const char* name;
        bool minHemb;
        bool hemb;
        double expected;
    };
    const TCase cases[] = {
        {"both", true, true, 0.6},
        {"Hemb only", false, true, 0.3},
        {"neither", false, false, 0.1523999}, // the column default stays
    };
    TStandard* other = NewStandard("AS4678");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same standard is refilled on each pass. Only the terms named in the case are added,
        // besides FSsl and the decoy.
        other->Criterias().clear();
        AddCriterion(*other, ctAnalysis, "External", "FSsl", "Sliding", 1.5, 1.5);
        if (c.hemb) AddCriterion(*other, ctEmpirical, "", "Hemb", "Embedment", 0.2, 0.3);
        if (c.minHemb) AddCriterion(*other, ctEmpirical, "", "MinHemb", "Minimum embedment", 0.5, 0.6);
        // The lowercase "hemb" criterion, worth 0.9, is present in every case and never chosen, so
        // the term must match exactly.
        AddCriterion(*other, ctEmpirical, "", "hemb", "Not the term", 0.9, 0.9);
        other->Save();
        OpenProject(other);
        TWall* wall = Revision().AddWall("W");
        // MinHemb's second value, 0.6, wins when present. Without it Hemb's 0.3 is used, and with
        // neither the column default stays.
        EXPECT_EQ(wall->MinEmbedCourses(), c.expected);
    }
}

TEST_F(WallTest, AWallMissingItsBaseSoilGetsExactlyOneNewOne) {
    OpenProject(Std);
    TWall* wall = Revision().AddWall("W");
    std::vector<std::string> keptOids;
    for (const auto& soil : wall->WallSoils())
        if (soil->UseType() != "BASE") keptOids.push_back(soil->OID());
    wall->BaseWallSoil()->SetCode("EDITED");
    wall->Save();
    // The BASE row is removed behind the in-memory wall, so the code edited to EDITED is lost.
    Mgr->Execute("DELETE FROM \"WallSoil\" WHERE \"UseType\" = 'BASE'");

    // Reopening creates exactly one default BASE soil and stores it at once. The wall is back to
    // five rows, one of them BASE, with default values rather than EDITED.
    auto reopened = Reopened(*wall);
    EXPECT_EQ(Rows("WallSoil", "WallRef", wall->OID()), 5);
    EXPECT_EQ(Rows("WallSoil", "UseType", "BASE"), 1);
    ASSERT_EQ(reopened->WallSoils().size(), 5u);
    ASSERT_NE(reopened->BaseWallSoil(), nullptr);
    ExpectDefaultValues(*reopened->BaseWallSoil(), kDefaultSoils[3]);
    EXPECT_TRUE(reopened->BaseWallSoil()->InDB());
    EXPECT_EQ(reopened->WallSoils()[4], reopened->BaseWallSoil()); // appended after the four kept
    // The four soils kept from before reload in their original order with their original OIDs.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(reopened->WallSoils()[i]->OID(), keptOids[i]);
}

TEST_F(WallTest, ASecondLoadReloadsSoilsAndCriteriaButNotTheLazyLists) {
    OpenProject(Std);
    TWall* wall = Revision().AddWall("W");
    wall->AddStation();
    wall->SaveStations();
    wall->AddMarker()->SetName("M1");
    wall->SaveMarkers();
    wall->AddReinforcement()->SetName("Grid");
    wall->SaveReinforcements();
    auto reopened = Reopened(*wall);
    ASSERT_EQ(reopened->Stations().size(), 1u);
    ASSERT_EQ(reopened->Markers().size(), 1u);
    ASSERT_EQ(reopened->WallReinforcements().size(), 1u);

    // Behind the loaded wall: new rows of each kind and edited soil and criteria rows.
    wall->AddStation();
    wall->SaveStations();
    wall->AddMarker()->SetName("M2");
    wall->SaveMarkers();
    wall->AddReinforcement()->SetName("Strip");
    wall->SaveReinforcements();
    Mgr->Execute("UPDATE \"WallSoil\" SET \"Code\" = 'CHANGED' WHERE \"UseType\" = 'RETAINED'");
    Mgr->Execute("UPDATE \"WallCriteria\" SET \"TestValue\" = 0.9 WHERE \"CriteriaRef\" = ?",
                 {CriterionOf(*Std, "MinHemb")->OID()});
    // The Options change too, so the test can show that the wall's copies of them do not follow.
    Scope.Data.SetVerticalForcesOption(false);
    Scope.Data.SetICSWedges(12);
    Scope.Data.SetICSEntryPoints(14);

    reopened->Load();
    // Stations, markers and reinforcements keep the single row each from the first load, though
    // two of each are now stored.
    EXPECT_EQ(reopened->Stations().size(), 1u);
    EXPECT_EQ(reopened->Markers().size(), 1u);
    EXPECT_EQ(reopened->WallReinforcements().size(), 1u);
    ASSERT_NE(reopened->RetainedWallSoil(), nullptr);
    // The soils are read again and show the edit made in the database.
    EXPECT_EQ(reopened->RetainedWallSoil()->Code(), "CHANGED");
    EXPECT_EQ(reopened->WallSoils().size(), 5u);
    EXPECT_EQ(reopened->FindFactor("MinHemb")->TestValue(), 0.9);
    EXPECT_EQ(reopened->WallCriterias().size(), Std->Criterias().size());
    // The minimum embedment follows the reloaded MinHemb value of 0.9.
    EXPECT_EQ(reopened->MinEmbedCourses(), 0.9);
    // The copies of the Options are the wall's as stored, whatever the
    // Options say now: a load changes nothing of them.
    EXPECT_TRUE(reopened->VerticalForces());
    EXPECT_EQ(reopened->ICSWedges(), 35);
    EXPECT_EQ(reopened->ICSEntryPoints(), 27);
}

TEST_F(WallTest, SaveStoresTheWallUnitCriteriaAndSoilsOnly) {
    OpenProject(Std);
    TWall* wall = Revision().AddWall("W");
    wall->AddStation();
    wall->SaveStations();
    wall->AddMarker()->SetName("M1");
    wall->SaveMarkers();
    wall->AddReinforcement()->SetName("Grid");
    wall->SaveReinforcements();
    // The unit is new and unstored, so the wall's Save must insert both it and its panel type.
    auto unit = std::make_unique<TWallSRWUnit>();
    unit->SetName("Block");
    wall->SetWallSRWUnit(std::move(unit));
    wall->WallSRWUnit()->WallSRWPanels().Add(std::make_unique<TWallSRWPanel>(wall->WallSRWUnit()))->SetPanelType("B1");

    // Edits are made to every kind of child. Only the title, the retained soil and FSsl are
    // expected to be written by the wall's Save.
    wall->SetTitle("Renamed");
    wall->Stations()[0]->SetTop(2.5);
    wall->Markers()[0]->SetName("M9");
    wall->WallReinforcements()[0]->SetName("Changed");
    wall->RetainedWallSoil()->SetCode("EDITED");
    wall->FindFactor("FSsl")->SetTestValue(1.9);

    TStatementTrace trace(Mgr->Handle());
    wall->Save();
    const auto changes = trace.Changes();
    // The row, the unit before its panel types (their foreign key), then the
    // one edited criterion and the one edited soil.
    ASSERT_EQ(changes.size(), 5u);
    EXPECT_EQ(changes[0].rfind("UPDATE \"Wall\"", 0), 0u) << changes[0];
    EXPECT_EQ(changes[1].rfind("INSERT INTO \"WallSRWUnit\"", 0), 0u) << changes[1];
    EXPECT_EQ(changes[2].rfind("INSERT INTO \"WallSRWPanel\"", 0), 0u) << changes[2];
    EXPECT_EQ(changes[3].rfind("UPDATE \"WallCriteria\"", 0), 0u) << changes[3];
    EXPECT_EQ(changes[4].rfind("UPDATE \"WallSoil\"", 0), 0u) << changes[4];

    auto reopened = Reopened(*wall);
    EXPECT_EQ(reopened->Title(), "Renamed");
    EXPECT_EQ(reopened->WallSRWUnitRef(), wall->WallSRWUnit()->OID());
    ASSERT_NE(reopened->WallSRWUnit(), nullptr);
    EXPECT_EQ(reopened->WallSRWUnit()->Name(), "Block");
    ASSERT_EQ(reopened->WallSRWUnit()->WallSRWPanels().size(), 1u);
    EXPECT_EQ(reopened->RetainedWallSoil()->Code(), "EDITED");
    EXPECT_EQ(reopened->FindFactor("FSsl")->TestValue(), 1.9);
    // The station edit was never saved. The station comes back as stored when it was added, with
    // its top unresolved.
    EXPECT_EQ(reopened->Stations()[0]->Top(), kUnresolvedStation);
    EXPECT_EQ(reopened->Markers()[0]->Name(), "M1");
    // Markers and reinforcements also reload with their last saved names, not the edited ones.
    EXPECT_EQ(reopened->WallReinforcements()[0]->Name(), "Grid");

    // A deleted wall takes every row under it, its own row last.
    wall->SetDeleted(true);
    trace.Clear();
    wall->Save();
    ASSERT_FALSE(trace.Changes().empty());
    // The wall row is deleted last, after all the rows that refer to it.
    EXPECT_EQ(trace.Changes().back().rfind("DELETE FROM \"Wall\"", 0), 0u);
    // No soil, criterion, reinforcement, station or marker rows remain for the wall, and the unit
    // and its panel types are gone from their tables.
    for (const char* table : {"WallSoil", "WallCriteria", "WallReinforcement", "Station", "Marker"})
        EXPECT_EQ(Rows(table, "WallRef", wall->OID()), 0) << table;
    EXPECT_EQ(RowCount("WallSRWUnit"), 0);
    EXPECT_EQ(RowCount("WallSRWPanel"), 0);
}

TEST(WallUnit, AssigningAUnitFillsABaseSizeThatIsNotPositive) {
    struct TCase {
        double width, thickness, height;
        double expectedWidth, expectedThickness;
    };
    const TCase cases[] = {
        {0.0, 0.3, 0.2, 0.2, 0.3},           {0.0, 0.3, 0.1, 0.1525, 0.3}, // never below the nominal base
        {-0.1, 0.0, 0.1525, 0.1525, 0.1525},                               // negative counts as missing
        {0.0, 0.0, 0.0, 0.1525, 0.1525},     {0.4, 0.25, 0.2, 0.4, 0.25},  // positive values stay
    };
    // Traced cases. A missing width takes the unit's height of 0.2 but never goes below 0.1525, so
    // a height of 0.1 gives 0.1525. A missing thickness becomes 0.1525, while a positive width of
    // 0.4 or thickness of 0.25 is kept.
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "/" << c.thickness << " height " << c.height);
        TWall wall;
        wall.SetBaseWidth(c.width);
        wall.SetBaseThickness(c.thickness);
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetHeight(c.height);
        const TWallSRWUnit* raw = unit.get();
        wall.SetWallSRWUnit(std::move(unit));
        EXPECT_EQ(wall.WallSRWUnit(), raw);
        // Assigning a unit also sets the wall's reference to the unit's OID.
        EXPECT_EQ(wall.WallSRWUnitRef(), raw->OID());
        EXPECT_EQ(wall.BaseWidth(), c.expectedWidth);
        EXPECT_EQ(wall.BaseThickness(), c.expectedThickness);
    }

    // Taking the unit away leaves the sizes alone.
    TWall wall;
    wall.SetBaseWidth(0);
    wall.SetWallSRWUnit(std::make_unique<TWallSRWUnit>());
    // The width is set back to 0 after the assignment filled it, so the removal below can show
    // that it does not refill or change a size.
    wall.SetBaseWidth(0);
    wall.SetWallSRWUnit(nullptr);
    EXPECT_EQ(wall.WallSRWUnit(), nullptr);
    // With no unit the reference is empty.
    EXPECT_EQ(wall.WallSRWUnitRef(), "");
    EXPECT_EQ(wall.BaseWidth(), 0.0);
}

TEST(WallQueries, FindFactorTakesTheFirstExactTerm) {
    TStandard std;
    auto criterion = [&std](const char* term) {
        return std::make_shared<TCriteria>(&std, ctAnalysis, atCommon, false, "External", term, term, 1.0, ">=", mcnop);
    };
    TWall wall;
    auto& rows = wall.WallCriterias();
    // A row with no criterion is passed over even though it comes first.
    rows.push_back(std::make_shared<TWallCriteria>(&wall, nullptr, 9.0)); // unlinked: skipped
    rows.push_back(std::make_shared<TWallCriteria>(&wall, criterion("fssl"), 1.0));
    rows.push_back(std::make_shared<TWallCriteria>(&wall, criterion("FSsl"), 2.0));
    rows.push_back(std::make_shared<TWallCriteria>(&wall, criterion("FSsl"), 3.0));
    rows.push_back(std::make_shared<TWallCriteria>(&wall, criterion("FSsl "), 4.0));

    // The match is exact and case-sensitive. "FSsl" gives the first of the two equal terms,
    // rows[2] rather than rows[3], and a trailing space makes "FSsl " a different term.
    EXPECT_EQ(wall.FindFactor("FSsl"), rows[2]);
    EXPECT_EQ(wall.FindFactor("fssl"), rows[1]);
    EXPECT_EQ(wall.FindFactor("FSsl "), rows[4]);
    // A prefix such as "FS" finds nothing, and neither does the empty string.
    EXPECT_EQ(wall.FindFactor("FS"), nullptr);
    EXPECT_EQ(wall.FindFactor(""), nullptr);
}

TEST(WallQueries, FindPanelTypeNeedsAFacingUnit) {
    TWall wall;
    try {
        // With no facing unit the lookup raises a TKeltoException with the message checked below,
        // rather than returning null.
        wall.FindPanelType("B1");
        ADD_FAILURE() << "found a panel type with no unit";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "The wall has no facing unit");
    }
    auto unit = std::make_unique<TWallSRWUnit>();
    auto* b2r = unit->WallSRWPanels().Add(std::make_unique<TWallSRWPanel>(unit.get()));
    b2r->SetPanelType("B2R");
    wall.SetWallSRWUnit(std::move(unit));
    // Once a unit is set, the lookup goes through it and ignores case like the unit's own lookup.
    EXPECT_EQ(wall.FindPanelType("b2r"), b2r);
    EXPECT_EQ(wall.FindPanelType("B2"), nullptr);
}

TEST(WallQueries, StationsResolvedOnceNoTopOrBottomIsUnresolved) {
    TWall wall;
    // A wall with no stations counts as resolved.
    EXPECT_TRUE(wall.StationsResolved());
    TStation* station = wall.AddStation();
    // A new station is unresolved. Giving it a top alone is not enough; it needs a bottom as well.
    EXPECT_FALSE(wall.StationsResolved());
    station->SetTop(3.0);
    EXPECT_FALSE(wall.StationsResolved());
    station->SetBottom(0.0);
    EXPECT_TRUE(wall.StationsResolved()); // the other measures still read 9999
    EXPECT_EQ(station->ToeOfs(), kUnresolvedStation);
}

TEST_F(WallTest, CopySoilsTakesTheSourcesValuesAndClassButKeepsTheUse) {
    OpenProject(Std);
    TWall* source = Revision().AddWall("Source");
    TWall* target = Revision().AddWall("Target");
    int n = 0;
    for (const auto& soil : source->WallSoils()) {
        ++n;
        soil->SetCode("S" + std::to_string(n));
        soil->SetDescription("Source " + std::to_string(n));
        soil->SetFrictionAngle(20 + n);
        soil->SetFrictionFactor(0.1 * n);
        soil->SetUnitWeight(15.0 + n);
        soil->SetCohesion(1.0 + n);
        soil->SetBSCohesion(7.0 + n);
        // The classes run 1, 2, 3, 0, 1, so each soil's class differs from its neighbour's and the
        // copied class is visible.
        soil->SetAusClass(n % 4);
    }
    source->Save();
    // A target freshly opened has no soils loaded: the copy loads them.
    auto stored = IOMgr->QueryGuid<TWall>(target->OID());
    ASSERT_NE(stored, nullptr);
    stored->SetRevision(&Revision());
    // No soils are loaded yet, so the reinforced soil accessor returns null.
    ASSERT_EQ(stored->ReinforcedWallSoil(), nullptr);

    TStatementTrace trace(Mgr->Handle());
    stored->CopySoils(*source);
    // The copy makes no database writes. The values stay in memory until a save.
    EXPECT_TRUE(trace.Changes().empty());
    for (std::size_t i = 0; i < kUses.size(); ++i) {
        SCOPED_TRACE(kUses[i]);
        const TWallSoil* from = source->WallSoils()[i];
        const TWallSoil* to = nullptr;
        // Each target soil is found by its use, so the check does not depend on the order in which
        // the soils were loaded.
        for (const auto& s : stored->WallSoils())
            if (s->UseType() == kUses[i]) to = s.get();
        ASSERT_NE(to, nullptr);
        EXPECT_EQ(to->Code(), from->Code());
        EXPECT_EQ(to->Description(), from->Description());
        EXPECT_EQ(to->FrictionAngle(), from->FrictionAngle());
        EXPECT_EQ(to->FrictionFactor(), from->FrictionFactor());
        EXPECT_EQ(to->UnitWeight(), from->UnitWeight());
        EXPECT_EQ(to->Cohesion(), from->Cohesion());
        EXPECT_EQ(to->BSCohesion(), from->BSCohesion());
        EXPECT_EQ(to->AusClass(), from->AusClass());
        // The copied soils belong to the target wall, not to the source.
        EXPECT_EQ(to->Wall(), stored.get());
    }
}

class WallReinforcementCopyTest : public WallTest {
protected:
    // The product is saved in SetUp so every test can copy from a stored catalogue reinforcement
    // with Tult 55.
    void SetUp() override {
        WallTest::SetUp();
        Product.SetName("Grid 55");
        Product.SetncTult(55.0);
        Product.Save();
    }
    TReinforcement Product;
};

TEST_F(WallReinforcementCopyTest, ACatalogueCopyUnderNoStandardRaises) {
    NewStandard("AASHTO"); // with several standards an empty reference links none
    OpenProject(nullptr);
    ASSERT_EQ(Project->Standard(), nullptr);
    TWall* wall = Revision().AddWall("W");
    TWallReinforcement* rein = wall->AddReinforcement();
    // The flag is cleared so the test can show that a failed copy leaves the reinforcement
    // untouched and unmodified.
    rein->SetModified(false);
    const double tult = rein->Tult();

    // Both copy forms raise the same TKeltoException before any value changes.
    for (int form = 0; form < 2; ++form) {
        try {
            if (form == 0)
                rein->CopyFrom(Product);
            else
                rein->CopyFromForSoil(1, Product);
            ADD_FAILURE() << "copied under no standard";
        } catch (const TKeltoException& e) {
            EXPECT_STREQ(e.what(), "The current project has no design standard");
        }
    }
    EXPECT_EQ(rein->Name(), "");
    EXPECT_EQ(rein->Tult(), tult);
    EXPECT_FALSE(rein->Modified());
}

TEST_F(WallReinforcementCopyTest, ConnectionValuesComeThroughTheWallsFacingUnit) {
    OpenProject(Std); // "NCMA3"
    // The catalogue unit is added to the global data and stored, so the connection row below can
    // refer to it.
    auto* catalogueUnit = Scope.Data.SRWUnits().Add(std::make_unique<TSRWUnit>());
    catalogueUnit->SetSupplier("North Block");
    catalogueUnit->SetName("Standard");
    catalogueUnit->Save();
    // A connection row ties the product to the catalogue unit and holds the four values that a
    // copy should bring in.
    TConnection row;
    row.SetReinforcement(&Product);
    row.SetSRWUnit(catalogueUnit);
    row.SetConnectCapacity(12.5);
    row.SetLoadIP1(3.25);
    row.SetShearAngle(31);
    row.SetCreepReduction(0.85);
    row.Save();

    TWall* wall = Revision().AddWall("W");
    // The wall's unit is matched by supplier and name, not by identity.
    auto unit = std::make_unique<TWallSRWUnit>();
    unit->SetSupplier("North Block");
    unit->SetName("Standard");
    wall->SetWallSRWUnit(std::move(unit));

    TWallReinforcement* rein = wall->AddReinforcement();
    // The copy takes the product's name and Tult, then the connection values from the row that
    // matches the wall's unit by supplier and name.
    rein->CopyFrom(Product);
    EXPECT_EQ(rein->Name(), "Grid 55");
    EXPECT_EQ(rein->Tult(), 55.0);
    EXPECT_EQ(rein->ConnectCapacity(), 12.5);
    EXPECT_EQ(rein->LoadIP1(), 3.25);
    EXPECT_EQ(rein->ShearAngle(), 31);
    EXPECT_EQ(rein->aaCreepReduction(), 0.85);

    // Another unit on the wall: no row, the values stay as they were.
    auto other = std::make_unique<TWallSRWUnit>();
    other->SetSupplier("North Block");
    other->SetName("Tall");
    // "Tall" matches no connection row. Tult still comes from the product, while the connection
    // values stay at the new reinforcement's own 0 and 1.0.
    wall->SetWallSRWUnit(std::move(other));
    TWallReinforcement* second = wall->AddReinforcement();
    second->CopyFrom(Product);
    EXPECT_EQ(second->Tult(), 55.0);
    EXPECT_EQ(second->ConnectCapacity(), 0.0);
    EXPECT_EQ(second->aaCreepReduction(), 1.0);
}

} // namespace wall_test
} // namespace kelto::test

namespace kelto::test {
namespace wall_test {

TEST(WallPanelInsertTest, InsertsRightAfterTheGivenPanelOrAppends) {
    TWall wall;
    TWallPanel* a = wall.AddPanel();
    TWallPanel* c = wall.AddPanel();
    TWallPanel* b = wall.InsertPanelAfter(a);
    TWallPanel* d = wall.InsertPanelAfter(c);
    TWallPanel stranger;
    // A panel the wall does not hold cannot be found, so the new panel is appended at the end.
    TWallPanel* e = wall.InsertPanelAfter(&stranger);
    ASSERT_EQ(wall.WallPanels().size(), 5u);
    EXPECT_EQ(wall.WallPanels()[0], a);
    EXPECT_EQ(wall.WallPanels()[1], b);
    EXPECT_EQ(wall.WallPanels()[2], c);
    EXPECT_EQ(wall.WallPanels()[3], d);
    EXPECT_EQ(wall.WallPanels()[4], e);
    // An inserted panel is linked to the wall but not yet stored.
    EXPECT_EQ(b->Wall(), &wall);
    EXPECT_FALSE(b->InDB());
}

} // namespace wall_test
} // namespace kelto::test
