/*
 * Tests the soil catalogue and the default-soil links that point into it, against a test database.
 * Soils are stored through the fixture and read back with TSoil::LoadList. That list is then
 * handed to TDefaultSoil::LoadList, which links each stored default to the loaded soil whose
 * identifier matches its reference. The fixture owns every stored object in its two lists, so the
 * references that StoreSoil and StoreDefault return stay valid, and stay editable, for the whole
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/catalogue/default_soil.h"
#include "domain/catalogue/soil.h"
#include "tests/support/database_test.h"

namespace kelto::test {
namespace soil_test {

class SoilTest : public TDatabaseTest {
protected:
    // Saves the soil before moving it into Stored; the reference returned points into that list,
    // so a test may keep changing the soil and save it again.
    TSoil& StoreSoil(const std::string& code) {
        auto soil = std::make_unique<TSoil>();
        soil->SetCode(code);
        soil->Save();
        return *Stored.Add(std::move(soil));
    }

    // A null soil is accepted and stores a default with no reference, as the second default in
    // WithoutSoilsNoDefaultIsLinked does.
    TDefaultSoil& StoreDefault(const std::string& use, TBaseSoil* soil) {
        auto deflt = std::make_unique<TDefaultSoil>(use);
        deflt->SetSoil(soil);
        deflt->Save();
        return *Defaults.Add(std::move(deflt));
    }

    TObjectList<TSoil> Stored;
    TObjectList<TDefaultSoil> Defaults;
};

std::vector<std::string> Codes(const TObjectList<TSoil>& soils) {
    std::vector<std::string> codes;
    for (const auto& soil : soils) codes.push_back(soil->Code());
    return codes;
}

TEST_F(SoilTest, RoundTripsAndLoadsByCodeInByteOrder) {
    TSoil& sand = StoreSoil("SAND");
    sand.SetDescription("Well graded sand");
    sand.SetFrictionAngle(34);
    sand.SetFrictionFactor(0.67);
    sand.SetUnitWeight(19.5);
    sand.SetCohesion(2.5);
    sand.SetBSCohesion(7.25);
    sand.Save();
    StoreSoil("clay");
    StoreSoil("GRAVEL");

    TObjectList<TSoil> soils;
    TSoil::LoadList(soils);
    // Codes come back in byte order, so capitals sort before lower case: GRAVEL, SAND, clay, not
    // the order they were stored in.
    EXPECT_EQ(Codes(soils), (std::vector<std::string>{"GRAVEL", "SAND", "clay"}));
    // SAND is second in that order, hence index 1.
    const TSoil& loaded = *soils[1];
    EXPECT_EQ(loaded.OID(), sand.OID());
    EXPECT_EQ(loaded.Description(), "Well graded sand");
    EXPECT_EQ(loaded.FrictionAngle(), 34);
    EXPECT_EQ(loaded.FrictionFactor(), 0.67);
    EXPECT_EQ(loaded.UnitWeight(), 19.5);
    EXPECT_EQ(loaded.Cohesion(), 2.5);
    EXPECT_EQ(loaded.BSCohesion(), 7.25);
    EXPECT_TRUE(loaded.InDB());
    // A soil freshly read from its row counts as unchanged.
    EXPECT_FALSE(loaded.Modified());
}

TEST_F(SoilTest, SetterMarksModifiedOnlyOnChange) {
    TSoil soil;
    // A new soil's unit weight is already 0, so setting 0 is no change and leaves it unmodified.
    soil.SetUnitWeight(0);
    EXPECT_FALSE(soil.Modified());
    soil.SetUnitWeight(18);
    EXPECT_TRUE(soil.Modified());
    soil.Save();
    soil.SetUnitWeight(18);
    EXPECT_FALSE(soil.Modified());
}

TEST_F(SoilTest, DefaultSoilsLinkToTheirSoilAndComeBackModified) {
    TSoil& sand = StoreSoil("SAND");
    TSoil& clay = StoreSoil("CLAY");
    StoreDefault("REINFORCED", &sand);
    StoreDefault("RETAINED", &clay);
    StoreDefault("REINFORCED", &clay); // a second default for one use is kept too
    TDefaultSoil& orphan = StoreDefault("BASE", &StoreSoil("GONE"));
    // Removing the soil row directly leaves this default referring to an identifier that no loaded
    // soil has.
    Mgr->Execute("DELETE FROM \"Soil\" WHERE \"Code\" = 'GONE'");

    TObjectList<TSoil> soils;
    TSoil::LoadList(soils);
    TObjectList<TDefaultSoil> defaults;
    // Defaults come back in the order they were stored, each linked by matching its stored
    // reference against the soils passed in.
    TDefaultSoil::LoadList(soils, defaults);
    ASSERT_EQ(defaults.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"REINFORCED", "SAND"}, {"RETAINED", "CLAY"}, {"REINFORCED", "CLAY"}, {"BASE", ""}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const TDefaultSoil& deflt = *defaults[i];
        EXPECT_EQ(deflt.UseType(), expected[i].first);
        // A default whose soil is gone keeps its stored reference and stays unmodified, while a
        // linked one is marked modified.
        if (expected[i].second.empty()) {
            EXPECT_EQ(deflt.Soil(), nullptr);
            EXPECT_EQ(deflt.SoilRef(), orphan.SoilRef()); // kept as stored
            EXPECT_FALSE(deflt.Modified());
        } else {
            ASSERT_NE(deflt.Soil(), nullptr);
            EXPECT_EQ(deflt.Soil()->Code(), expected[i].second);
            // In byte order CLAY is at 0 and SAND at 1, so the linked pointer is the very object
            // held in soils.
            EXPECT_EQ(deflt.Soil(), soils[expected[i].second == "SAND" ? 1 : 0]); // the catalogue's own object
            EXPECT_TRUE(deflt.Modified());
        }
    }
}

TEST_F(SoilTest, WithoutSoilsNoDefaultIsLinked) {
    StoreDefault("DRAINAGE", &StoreSoil("STONE"));
    StoreDefault("FOUNDATION", nullptr);
    // With every soil row gone the list is empty and nothing can be linked, yet the first
    // default's stored reference survives.
    Mgr->Execute("DELETE FROM \"Soil\"");

    TObjectList<TSoil> soils;
    TSoil::LoadList(soils);
    EXPECT_TRUE(soils.empty());
    TObjectList<TDefaultSoil> defaults;
    TDefaultSoil::LoadList(soils, defaults);
    ASSERT_EQ(defaults.size(), 2u);
    for (const auto& deflt : defaults) EXPECT_EQ(deflt->Soil(), nullptr);
    EXPECT_FALSE(defaults[0]->SoilRef().empty());
    EXPECT_TRUE(defaults[1]->SoilRef().empty());
}

TEST_F(SoilTest, SettingNoSoilEmptiesTheReference) {
    TSoil& sand = StoreSoil("SAND");
    TDefaultSoil deflt("RETAINED");
    deflt.SetSoil(&sand);
    EXPECT_EQ(deflt.SoilRef(), sand.OID());
    deflt.Save();
    deflt.SetSoil(nullptr);
    EXPECT_TRUE(deflt.Modified());
    EXPECT_TRUE(deflt.SoilRef().empty());
    deflt.Save();
    // IS NULL yields 1, so an emptied reference is written as NULL rather than as an empty string.
    EXPECT_EQ(std::get<std::int64_t>(Mgr->FirstValue("SELECT \"SoilRef\" IS NULL FROM \"DefaultSoil\"")), 1);
}

} // namespace soil_test
} // namespace kelto::test
