/*
 * Tests the wall soil rows that hang under a wall. The database fixture covers saving them, then
 * reloading them into a list for one wall. A plain test covers copying the seven soil values from
 * a catalogue soil or from another wall's soil, while the use, the class and the wall link stay as
 * they are. A fixture that installs default soils into the global data checks that SetDefault
 * takes the first default whose use matches exactly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "domain/catalogue/default_soil.h"
#include "domain/catalogue/soil.h"
#include "domain/project/wall.h"
#include "domain/project/wall_soil.h"
#include "tests/support/column_values.h"
#include "tests/support/database_test.h"
#include "tests/support/global_data_scope.h"

namespace kelto::test {
namespace wall_soil_test {

// The seven columns every soil copy must carry over, compared by name so the check holds whatever
// order the two classes declare them in. UseType, AusClass and the wall link are left out on
// purpose and checked on their own.
const std::vector<std::string> kCopiedColumns = {"Code",       "Description", "FrictionAngle", "FrictionFactor",
                                                 "UnitWeight", "Cohesion",    "BSCohesion"};

// Scans the fields by name and gives the first match's value. A missing name fails the test but
// returns an empty value, so the calling loop goes on and reports every other column too.
TIOValue Column(const TLmDomain& obj, const std::string& name) {
    for (std::size_t i = 0; i < obj.FieldCount(); ++i)
        if (obj.Field(i).Name() == name) return obj.Field(i).Value();
    ADD_FAILURE() << "no column " << name;
    return {};
}

class WallSoilTest : public TDatabaseTest {};

TEST_F(WallSoilTest, LoadListGivesTheWallsRowsLinkedAndModified) {
    TWall wall;
    wall.Save();
    TWall other;
    other.Save();

    // A soil made for a wall is modified at once and already carries the wall's OID as its
    // reference, so it can be saved with nothing more set.
    TWallSoil soil(&wall, "RETAINED");
    EXPECT_TRUE(soil.Modified());
    EXPECT_EQ(soil.Wall(), &wall);
    EXPECT_EQ(soil.WallRef(), wall.OID());
    FillDistinctValues(soil);
    soil.Save();
    // Two more rows, one on each wall, so of the three stored rows only two belong to the wall and
    // LoadList must filter by wall.
    TWallSoil(&wall, "BASE").Save();
    TWallSoil(&other, "BASE").Save();

    TWallSoilList list;
    list.Add(std::make_unique<TWallSoil>()); // whatever the list held goes
    TWallSoil::LoadList(&wall, list);
    ASSERT_EQ(list.size(), 2u);
    for (const auto& loaded : list) {
        EXPECT_EQ(loaded->Wall(), &wall);
        EXPECT_EQ(loaded->WallRef(), wall.OID());
        EXPECT_TRUE(loaded->InDB());
        EXPECT_TRUE(loaded->Modified()); // rewritten by the next save, as every loaded child is
    }
    // The test does not rely on the order the rows come back in, so the soil with distinct values
    // is picked out by its OID.
    const TWallSoil& back = list[0]->OID() == soil.OID() ? *list[0] : *list[1];
    ASSERT_EQ(back.OID(), soil.OID());
    // Field 0 is left out of the loop. Every other column must come back exactly as it was saved.
    for (std::size_t i = 1; i < soil.FieldCount(); ++i) {
        SCOPED_TRACE(soil.Field(i).Name());
        EXPECT_EQ(back.Field(i).Value(), soil.Field(i).Value());
    }

    // A wall never stored has no soils, and the GUID condition matches none.
    TWall unsaved;
    TWallSoil::LoadList(&unsaved, list);
    EXPECT_TRUE(list.empty());
}

TEST(WallSoilCopy, TakesTheSevenValuesAndKeepsUseAndClass) {
    TSoil catalogue;
    FillDistinctValues(catalogue);
    // The friction angle is set after the fill, so one copied value is also checked against a
    // plain number, 32.
    catalogue.SetFrictionAngle(32);

    TWall wall;
    TWallSoil fromCatalogue(&wall, "FOUNDATION");
    // The class is set before the copy so the test can show that a catalogue copy leaves it at 3.
    fromCatalogue.SetAusClass(3);
    fromCatalogue.CopyFrom(catalogue);
    for (const std::string& name : kCopiedColumns) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Column(fromCatalogue, name), Column(catalogue, name));
    }
    EXPECT_EQ(fromCatalogue.FrictionAngle(), 32);
    EXPECT_EQ(fromCatalogue.UseType(), "FOUNDATION");
    EXPECT_EQ(fromCatalogue.AusClass(), 3);
    EXPECT_EQ(fromCatalogue.Wall(), &wall);

    // Another wall's soil: "Apply Soils to All Walls" keeps the target's use
    // and class; the whole-wall copy takes the class as well.
    TWallSoil source(nullptr, "REINFORCED");
    FillDistinctValues(source);
    source.SetUseType("REINFORCED");
    source.SetAusClass(1);
    // Each form of the copy gets a fresh target with class 2. CopyFrom keeps that 2, while
    // CopyFromWithClass takes the source's 1.
    for (bool withClass : {false, true}) {
        SCOPED_TRACE(withClass ? "whole-wall copy" : "soil copy");
        TWallSoil target(&wall, "RETAINED");
        target.SetAusClass(2);
        if (withClass)
            target.CopyFromWithClass(source);
        else
            target.CopyFrom(source);
        for (const std::string& name : kCopiedColumns) {
            SCOPED_TRACE(name);
            EXPECT_EQ(Column(target, name), Column(source, name));
        }
        EXPECT_EQ(target.UseType(), "RETAINED");
        EXPECT_EQ(target.AusClass(), withClass ? 1 : 2);
        EXPECT_EQ(target.Wall(), &wall);
    }
}

TEST(WallSoilCopy, CopyingEqualValuesLeavesTheSoilUnmodified) {
    TSoil catalogue;
    TWallSoil soil;
    // Both objects are fresh with equal values, so the copy changes nothing and must not mark the
    // soil modified.
    soil.CopyFrom(catalogue);
    EXPECT_FALSE(soil.Modified());
    // One differing value, cohesion 5, is enough to make the next copy mark the soil modified.
    catalogue.SetCohesion(5);
    soil.CopyFrom(catalogue);
    EXPECT_TRUE(soil.Modified());
}

class WallSoilDefaultTest : public ::testing::Test {
protected:
    // Builds a catalogue soil whose friction factor and both cohesions are fixed and whose code,
    // angle and weight vary. It hands it to Soils and returns a reference that stays valid for the
    // whole test.
    TSoil& Soil(const std::string& code, int angle, double weight) {
        auto soil = std::make_unique<TSoil>();
        soil->SetCode(code);
        soil->SetDescription(code + " fill");
        soil->SetFrictionAngle(angle);
        soil->SetFrictionFactor(0.5);
        soil->SetUnitWeight(weight);
        soil->SetCohesion(1.5);
        soil->SetBSCohesion(4.25);
        return *Soils.Add(std::move(soil));
    }

    // Registers a default for a use in the scoped global data. The soil may be null, and a null
    // one still takes its place in the list.
    void Default(const std::string& use, TBaseSoil* soil) {
        auto deflt = std::make_unique<TDefaultSoil>(use);
        deflt->SetSoil(soil);
        Scope.Data.DefaultSoils().Add(std::move(deflt));
    }

    // Declared before Scope, so Soils is destroyed after it and the soils that the defaults point
    // to outlive the defaults.
    TObjectList<TSoil> Soils;
    TGlobalDataScope Scope;
};

TEST_F(WallSoilDefaultTest, FirstDefaultOfTheUseDecidesEvenWithoutASoil) {
    TSoil& gravel = Soil("GRAVEL", 36, 21);
    TSoil& clay = Soil("CLAY", 26, 18);
    TSoil& sand = Soil("SAND", 32, 19);
    Default("retained", &gravel); // another use: the comparison is exact
    Default("RETAINED", &clay);
    Default("RETAINED", &sand);
    // The first REINFORCED default has no soil. It still wins over the sand default added after
    // it, so SetDefault copies nothing for that use.
    Default("REINFORCED", nullptr);
    Default("REINFORCED", &sand);

    TWallSoil retained(nullptr, "RETAINED");
    retained.SetDefault();
    // RETAINED matches the clay default, which comes before sand, and the lowercase "retained"
    // entry is passed over. Every value below is clay's, and the class stays 0.
    EXPECT_EQ(retained.Code(), "CLAY");
    EXPECT_EQ(retained.Description(), "CLAY fill");
    EXPECT_EQ(retained.FrictionAngle(), 26);
    EXPECT_EQ(retained.FrictionFactor(), 0.5);
    EXPECT_EQ(retained.UnitWeight(), 18.0);
    EXPECT_EQ(retained.Cohesion(), 1.5);
    EXPECT_EQ(retained.BSCohesion(), 4.25);
    EXPECT_EQ(retained.AusClass(), 0);
    EXPECT_EQ(retained.UseType(), "RETAINED");

    for (const char* use : {"REINFORCED", "DRAINAGE"}) {
        SCOPED_TRACE(use);
        TWallSoil soil(nullptr, use);
        soil.SetCode("OWN");
        soil.SetFrictionAngle(30);
        // The modified flag is cleared so the check below can show that SetDefault wrote nothing,
        // both when the first default has no soil and when the use has no default at all.
        soil.SetModified(false);
        soil.SetDefault();
        EXPECT_EQ(soil.Code(), "OWN");
        EXPECT_EQ(soil.FrictionAngle(), 30);
        EXPECT_FALSE(soil.Modified());
    }
}

} // namespace wall_soil_test
} // namespace kelto::test
