/*
 * Tests TWallReinforcement, a wall's copy of a catalogue reinforcement product. They cover its
 * column layout and defaults, how CopyFrom picks strength and reduction columns for each design
 * standard, and how CopyFromForSoil picks the columns of one soil class. They also check that
 * copies needing a current project refuse without one, how one wall's copy is taken into another,
 * how connection values come from TConnection rows found through SRW units, and how LoadList reads
 * a wall's rows. Small helpers read any column by name as a double, or snapshot every field, so
 * whole objects can be compared column by column.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "domain/catalogue/connection.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/support/srw_const.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/project/wall.h"
#include "domain/project/wall_reinforcement.h"
#include "tests/support/column_values.h"
#include "tests/support/database_test.h"
#include "tests/support/global_data_scope.h"

namespace kelto::test {
namespace wall_reinforcement_test {

// Linear search by column name where the first match wins; a misspelt name in the tables below
// throws logic_error naming it, so the test fails instead of silently reading another field.
const TIOField& FieldNamed(const TLmDomain& obj, std::string_view name) {
    for (std::size_t i = 0; i < obj.FieldCount(); ++i)
        if (obj.Field(i).Name() == name) return obj.Field(i);
    throw std::logic_error("no column " + std::string(name));
}

// Any numeric column as a double (Booleans 0/1).
double Num(const TLmDomain& obj, std::string_view name) {
    const TIOField& f = FieldNamed(obj, name);
    // Picks the accessor from the field's IOType, so a date column such as VersionDate in
    // kSameNamed is read through the AsFloat branch.
    switch (f.IOType()) {
    case ioInteger: return f.AsInteger();
    case ioBoolean: return f.AsBoolean() ? 1 : 0;
    default: return f.AsFloat();
    }
}

// Snapshot of every field value in field order, so before and after vectors compare element by
// element and can be indexed by column constants such as colSoilIndex.
std::vector<TIOValue> Values(const TLmDomain& obj) {
    std::vector<TIOValue> values;
    for (std::size_t i = 0; i < obj.FieldCount(); ++i) values.push_back(obj.Field(i).Value());
    return values;
}

// The catalogue product's columns a wall's copy takes over under the same
// names; the strength and reduction columns of each standard are mapped by
// kCodes below.
const char* const kSameNamed[] = {"aaTlot",     "aaAlphaCorrection", "bsRFw",       "bsfs",        "auphiup",
                                  "auphirc",    "auphiue",           "auphirt",     "auphirs",     "auphirst",
                                  "auphiud",    "auphislide",        "auphiupull1", "auphiupull2", "auphiuconn",
                                  "RFcr60Y20C", "RFcr60Y30C",        "RFcr120Y20C", "RFcr120Y30C", "RFd60Y",
                                  "RFd120Y",    "UseMultiRFcrd",     "ReadOnly",    "VersionDate"};

// The eight columns a connection row supplies, in the order Connect sets them to base+1 through
// base+8; ExpectConnection depends on this order.
const char* const kConnectionColumns[] = {
    "MinConnectCapacity", "MaxConnectCapacity", "ConnectCapacity", "LoadIP1", "LoadIP2",
    "ShearCapacity",      "ShearAngle",         "MaxShearCapacity"};

// One design standard code with the product columns its values are taken from.
struct TCodeCase {
    const char* code;
    // Product columns for Tult, Creep, Durability, then the prefixes of the
    // per-class installation damage, sliding and pullout columns.
    std::array<const char*, 3> six;
    // Soil class numbers 1 to 4 are appended to these prefixes, so "aaRFid" plus "1" names the
    // first class's installation damage column.
    std::array<const char*, 3> perClass;
};

// For AS4678, Creep and Durability come from auphirc and auphiud, which kSameNamed also copies
// under their own names, so those two product columns feed two columns each.
const TCodeCase kCodes[] = {
    {"NCMA3", {"ncTult", "ncRFcr", "ncRFd"}, {"ncRFid", "ncCds", "ncCi"}},
    {"AASHTO", {"aaTult", "aaRFcr", "aaRFd"}, {"aaRFid", "aaCds", "aaCi"}},
    {"BS8006", {"bsTult", "bsRFcr", "bsRFch"}, {"bsRFid", "bsCds", "bsCi"}},
    {"AS4678", {"auTult", "auphirc", "auphiud"}, {"auphiri", "aukslide", "aukpull"}},
};

// Checks field order, IO types and numeric defaults; the non-zero defaults, such as
// aaAlphaCorrection 0.8 or auphiue 0.91, must come out of a freshly built object.
TEST(WallReinforcement, ColumnsAndDefaults) {
    struct TCol {
        const char* name;
        TIOType kind;
        double def;
    };
    // The table order is the expected field order: entry i is compared with field i, so oid is
    // field 0 and WallRef the last field.
    const TCol expected[] = {
        {"oid", ioGUID, 0},
        {"Code", ioString, 0},
        {"Name", ioString, 0},
        {"Supplier", ioString, 0},
        {"VersionDate", ioDate, 0},
        {"ReadOnly", ioBoolean, 0},
        {"SoilIndex", ioInteger, 0},
        {"aaTlot", ioFloat, 0},
        {"aaTlotReduction", ioFloat, 1},
        {"aaAlphaCorrection", ioFloat, 0.8},
        {"aaCreepReduction", ioFloat, 1},
        {"bsRFw", ioFloat, 0},
        {"bsfs", ioFloat, 0},
        {"auphiup", ioFloat, 1},
        {"auphirc", ioFloat, 0.5},
        {"auphiue", ioFloat, 0.91},
        {"auphirt", ioFloat, 0.9},
        {"auphirs", ioFloat, 0.7},
        {"auphirst", ioFloat, 1},
        {"auphiud", ioFloat, 0.8},
        {"auphislide", ioFloat, 0.8},
        {"auphiupull1", ioFloat, 0.8},
        {"auphiupull2", ioFloat, 0.75},
        {"auphiuconn", ioFloat, 0.75},
        {"MinConnectCapacity", ioFloat, 0},
        {"MaxConnectCapacity", ioFloat, 0},
        {"ConnectCapacity", ioFloat, 0},
        {"LoadIP1", ioFloat, 0},
        {"LoadIP2", ioFloat, 0},
        {"ShearCapacity", ioFloat, 0},
        {"ShearAngle", ioFloat, 0},
        {"MaxShearCapacity", ioFloat, 0},
        {"UserModified", ioBoolean, 0},
        {"bsUseAtBase", ioBoolean, 0},
        {"Tult", ioFloat, 0},
        {"Creep", ioFloat, 0},
        {"Durability", ioFloat, 0},
        {"InstallDamage", ioFloat, 0},
        {"SlidingCoeff", ioFloat, 0},
        {"PulloutCoeff", ioFloat, 0},
        {"UseMultiRFcrd", ioBoolean, 0},
        {"RFcr60Y20C", ioFloat, 0},
        {"RFcr60Y30C", ioFloat, 0},
        {"RFcr120Y20C", ioFloat, 0},
        {"RFcr120Y30C", ioFloat, 0},
        {"RFd60Y", ioFloat, 0},
        {"RFd120Y", ioFloat, 0},
        {"WallRef", ioGUID, 0},
    };
    TWallReinforcement rein;
    TFieldList fields;
    rein.GetFieldList(fields);
    // The size check comes first so the loop below cannot index past the table.
    ASSERT_EQ(fields.size(), std::size(expected));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(fields[i]->Name(), expected[i].name);
        EXPECT_EQ(fields[i]->IOType(), expected[i].kind);
        // GUID and string columns have no numeric default, and Num would read them through
        // AsFloat.
        if (expected[i].kind != ioGUID && expected[i].kind != ioString) {
            EXPECT_EQ(Num(rein, expected[i].name), expected[i].def);
        }
    }
    // A freshly built copy starts unmodified and without an owning wall.
    EXPECT_FALSE(rein.Modified());
    EXPECT_EQ(rein.Wall(), nullptr);
}

TEST(WallReinforcement, CatalogueCopyTakesTheSixValuesOfTheStandard) {
    TReinforcement product;
    FillDistinctValues(product);
    for (const TCodeCase& c : kCodes) {
        SCOPED_TRACE(c.code);
        // These values are set beforehand because CopyFrom must leave them alone; clearing
        // Modified afterwards lets the later check show that CopyFrom itself marks the copy
        // modified.
        TWallReinforcement copy; // a scratch copy: no wall, so no connection values
        copy.SetaaTlotReduction(0.9);
        copy.SetbsUseAtBase(true);
        copy.SetUserModified(true);
        copy.SetSoilIndex(2);
        copy.SetConnectCapacity(7);
        copy.SetModified(false);
        // With an empty unit list no unit can match, so ConnectCapacity keeps the 7 set above.
        TObjectList<TSRWUnit> noUnits;
        copy.CopyFrom(product, c.code, noUnits);

        EXPECT_EQ(copy.Tult(), Num(product, c.six[0]));
        EXPECT_EQ(copy.Creep(), Num(product, c.six[1]));
        EXPECT_EQ(copy.Durability(), Num(product, c.six[2]));
        // A catalogue copy takes the first soil class, hence the "1" suffix on every per-class
        // column.
        EXPECT_EQ(copy.InstallDamage(), Num(product, std::string(c.perClass[0]) + "1"));
        EXPECT_EQ(copy.SlidingCoeff(), Num(product, std::string(c.perClass[1]) + "1"));
        EXPECT_EQ(copy.PulloutCoeff(), Num(product, std::string(c.perClass[2]) + "1"));

        EXPECT_EQ(copy.Code(), product.Code());
        EXPECT_EQ(copy.Name(), product.Name());
        EXPECT_EQ(copy.Supplier(), product.Supplier());
        for (const char* name : kSameNamed) EXPECT_EQ(Num(copy, name), Num(product, name)) << name;
        // SoilIndex goes back to 0 although 2 was set: class column 1 belongs to index 0, as the
        // index+1 suffix in the next test shows.
        EXPECT_EQ(copy.SoilIndex(), 0);
        // Left alone: the wall's own choices and the connection values.
        EXPECT_EQ(copy.aaTlotReduction(), 0.9);
        EXPECT_TRUE(copy.bsUseAtBase());
        EXPECT_TRUE(copy.UserModified());
        EXPECT_EQ(copy.ConnectCapacity(), 7.0);
        // aaCreepReduction is still its default 1 because no connection row was read.
        EXPECT_EQ(copy.aaCreepReduction(), 1.0);
        EXPECT_TRUE(copy.Modified());
        // CopyFrom changes the object only in memory; nothing is saved.
        EXPECT_FALSE(copy.InDB());
    }
}

TEST(WallReinforcement, StrengthFollowsTheCodeAndUnknownCodesLeaveTheSix) {
    TReinforcement product;
    product.SetaaTult(50);
    product.SetncTult(40);
    TObjectList<TSRWUnit> noUnits;
    TWallReinforcement copy;
    // The same object is copied twice: Tult becomes 50 for AASHTO, then 40 for NCMA3, so a later
    // copy replaces what an earlier one took.
    copy.CopyFrom(product, "AASHTO", noUnits);
    EXPECT_EQ(copy.Tult(), 50.0);
    copy.CopyFrom(product, "NCMA3", noUnits);
    EXPECT_EQ(copy.Tult(), 40.0);

    // Codes compare exactly: anything else keeps what the copy held.
    for (const char* code : {"", "aashto", "NCMA3 ", "EC7"}) {
        // The cases are empty, lower case, a trailing space and a code missing from kCodes; none
        // may touch the six values.
        SCOPED_TRACE(code);
        TWallReinforcement other;
        // Six distinct held values, so overwriting any one of them shows up.
        const double held[] = {11, 12, 13, 14, 15, 16};
        other.SetTult(held[0]);
        other.SetCreep(held[1]);
        other.SetDurability(held[2]);
        other.SetInstallDamage(held[3]);
        other.SetSlidingCoeff(held[4]);
        other.SetPulloutCoeff(held[5]);
        other.CopyFrom(product, code, noUnits);
        EXPECT_EQ(other.Tult(), held[0]);
        EXPECT_EQ(other.Creep(), held[1]);
        EXPECT_EQ(other.Durability(), held[2]);
        EXPECT_EQ(other.InstallDamage(), held[3]);
        EXPECT_EQ(other.SlidingCoeff(), held[4]);
        EXPECT_EQ(other.PulloutCoeff(), held[5]);
    }
}

TEST(WallReinforcement, FillClassNTakesTheColumnsEndingNPlusOne) {
    TReinforcement product;
    FillDistinctValues(product);
    for (const TCodeCase& c : kCodes) {
        // Indexes 0 to 3 select the columns ending 1 to 4.
        for (int index = 0; index <= 3; ++index) {
            SCOPED_TRACE(std::string(c.code) + " class " + std::to_string(index));
            TWallReinforcement copy;
            TObjectList<TSRWUnit> noUnits;
            copy.CopyFrom(product, c.code, noUnits);
            // Tult is kept so the check below shows CopyFromForSoil changes only the per-class
            // columns.
            const double tult = copy.Tult();
            // Set true so the expectation below proves CopyFromForSoil clears it.
            copy.SetUserModified(true);
            copy.CopyFromForSoil(index, product, c.code);
            const std::string n = std::to_string(index + 1);
            EXPECT_EQ(copy.InstallDamage(), Num(product, c.perClass[0] + n));
            EXPECT_EQ(copy.SlidingCoeff(), Num(product, c.perClass[1] + n));
            EXPECT_EQ(copy.PulloutCoeff(), Num(product, c.perClass[2] + n));
            EXPECT_EQ(copy.SoilIndex(), index);
            EXPECT_FALSE(copy.UserModified());
            EXPECT_EQ(copy.Tult(), tult);
        }
    }
}

TEST(WallReinforcement, ClassOutsideTheRangeOrUnknownCodeChangesOnlyIndexAndUserFlag) {
    TReinforcement product;
    FillDistinctValues(product);
    // Indexes 4 and -1 lie outside 0 to 3 with known codes; "BS 8006" with a space and "" are
    // unknown codes with valid indexes.
    const std::pair<int, const char*> cases[] = {{4, "AASHTO"}, {-1, "NCMA3"}, {1, "BS 8006"}, {2, ""}};
    for (const auto& [index, code] : cases) {
        SCOPED_TRACE(std::to_string(index) + " " + code);
        TWallReinforcement copy;
        // Distinct values in the copy make any column the call changes detectable.
        FillDistinctValues(copy);
        std::vector<TIOValue> before = Values(copy);
        copy.CopyFromForSoil(index, product, code);
        std::vector<TIOValue> after = Values(copy);
        // The index is stored as given even when it selects no columns, for example 4 or -1.
        EXPECT_EQ(copy.SoilIndex(), index);
        EXPECT_FALSE(copy.UserModified());
        // The two columns expected to change are copied from after into before, so the vector
        // comparison checks that every other column stayed as it was.
        before[TBaseWallReinforcement::colSoilIndex] = after[TBaseWallReinforcement::colSoilIndex];
        before[TBaseWallReinforcement::colUserModified] = after[TBaseWallReinforcement::colUserModified];
        EXPECT_EQ(after, before);
    }
}

// The overloads without a code argument take the standard from the current project and must throw,
// leaving the object untouched, when there is none.
TEST(WallReinforcement, CopiesUnderTheCurrentProjectRefuseWithoutOne) {
    TReinforcement product;
    product.SetaaTult(50);
    TWallReinforcement copy;
    const std::vector<TIOValue> before = Values(copy);

    // Precondition for the first throw: no global data exists yet.
    ASSERT_FALSE(HasSRWGlobalData());
    EXPECT_THROW(copy.CopyFrom(product), TKeltoException);

    // Inside the scope the call still throws, now with a message saying there is no current
    // project.
    TGlobalDataScope scope;
    try {
        copy.CopyFrom(product);
        ADD_FAILURE() << "copied with no current project";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "There is no current project");
    }
    EXPECT_THROW(copy.CopyFromForSoil(1, product), TKeltoException);
    // The current standard code cannot be read either.
    EXPECT_THROW(CurrentStandardCode(), TKeltoException);
    // The failed calls left every value and the Modified flag as they were.
    EXPECT_EQ(Values(copy), before);
    EXPECT_FALSE(copy.Modified());
}

// Copies one wall's reinforcement into another wall's, comparing every field after oid.
TEST(WallReinforcement, WallToWallCopyTakesEveryValueButTheIdentityAndOwner) {
    TWall source;
    source.SetOID(NewID());
    TWall target;
    target.SetOID(NewID());
    TWallReinforcement from(&source);
    from.SetOID(NewID());
    FillDistinctValues(from);
    // The fill must move aaTlotReduction away from 1, or the reset checked below would pass
    // trivially.
    ASSERT_NE(from.aaTlotReduction(), 1.0);

    TWallReinforcement to(&target);
    to.CopyFrom(from);
    // Starting at 1 skips oid, field 0, which is checked separately to be empty.
    for (std::size_t i = 1; i < to.FieldCount(); ++i) {
        const std::string name = to.Field(i).Name();
        SCOPED_TRACE(name);
        // A plain copy resets aaTlotReduction to 1 and points WallRef at its own wall, not the
        // source's.
        if (name == "aaTlotReduction")
            EXPECT_EQ(to.aaTlotReduction(), 1.0);
        else if (name == "WallRef")
            EXPECT_EQ(to.WallRef(), target.OID());
        else
            EXPECT_EQ(to.Field(i).Value(), from.Field(i).Value());
    }
    EXPECT_EQ(to.OID(), "");
    EXPECT_EQ(to.Wall(), &target);

    // A whole wall is copied with its reductions, so it analyses as its source.
    TWallReinforcement whole(&target);
    // CopyForWallCopy keeps aaTlotReduction too, unlike CopyFrom.
    whole.CopyForWallCopy(from);
    // The loop skips oid, the first field, and WallRef, the last, which is checked next to point
    // at the target wall.
    for (std::size_t i = 1; i < whole.FieldCount() - 1; ++i)
        EXPECT_EQ(whole.Field(i).Value(), from.Field(i).Value()) << whole.Field(i).Name();
    EXPECT_EQ(whole.WallRef(), target.OID());
}

class WallReinforcementDbTest : public TDatabaseTest {
protected:
    // Both products are saved before any connection row refers to them.
    void SetUp() override {
        TDatabaseTest::SetUp();
        Product.Save();
        Other.Save();
    }

    // Creates, names and saves a unit and appends it to Units, so list order is creation order;
    // the last-match rule tested below depends on that order.
    TSRWUnit* Unit(const char* supplier, const char* name) {
        TSRWUnit* unit = Units.Add(std::make_unique<TSRWUnit>());
        unit->SetSupplier(supplier);
        unit->SetName(name);
        unit->Save();
        return unit;
    }

    // A row whose nine values are base+1 .. base+9, in the order of kConnectionColumns then CreepReduction.
    void Connect(TReinforcement& rein, TSRWUnit* unit, double base) {
        // Each row ties one product to one unit; CreepReduction goes into the copy's
        // aaCreepReduction.
        TConnection row;
        row.SetReinforcement(&rein);
        row.SetSRWUnit(unit);
        row.SetMinConnectCapacity(base + 1);
        row.SetMaxConnectCapacity(base + 2);
        row.SetConnectCapacity(base + 3);
        row.SetLoadIP1(base + 4);
        row.SetLoadIP2(base + 5);
        row.SetShearCapacity(base + 6);
        row.SetShearAngle(base + 7);
        row.SetMaxShearCapacity(base + 8);
        row.SetCreepReduction(base + 9);
        row.Save();
    }

    // Column i must hold base+i+1: for base 300 that is MinConnectCapacity 301 up to
    // MaxShearCapacity 308, then aaCreepReduction 309.
    static void ExpectConnection(const TWallReinforcement& rein, double base) {
        for (std::size_t i = 0; i < std::size(kConnectionColumns); ++i)
            EXPECT_EQ(Num(rein, kConnectionColumns[i]), base + static_cast<double>(i) + 1) << kConnectionColumns[i];
        EXPECT_EQ(rein.aaCreepReduction(), base + 9);
    }

    // Saved in SetUp; Other gives rows for a second product so rows are shown to be matched by
    // product.
    TReinforcement Product;
    TReinforcement Other;
    TObjectList<TSRWUnit> Units;
};

TEST_F(WallReinforcementDbTest, ConnectionValuesComeFromTheLastMatchingUnitWithARow) {
    // Units in order: [0] North/Standard row 100, [1] North/standard row 200, [2] North/Standard
    // row 300, [3] North/Standard no row, [4] South/Standard row 400.
    Connect(Product, Unit("North Block", "Standard"), 100);
    Connect(Product, Unit("North Block", "standard"), 200); // names compare exactly
    Connect(Product, Unit("North Block", "Standard"), 300);
    Unit("North Block", "Standard"); // matches, but has no row
    Connect(Product, Unit("South Block", "Standard"), 400);
    Connect(Other, Units[0], 500);

    TWallReinforcement rein;
    // Expect 300: unit 2 is the last exact supplier and name match with a Product row; unit 3
    // matches with no row, unit 1 differs in case, unit 4 in supplier.
    rein.CopyConnectionValues(Product, "North Block", "Standard", Units);
    ExpectConnection(rein, 300);

    // Only the first unit has a row with the other product: later matches
    // without a row do not undo it.
    TWallReinforcement first;
    // Other's only row is on Units[0], so its values, base 500, survive the later matches that
    // have none.
    first.CopyConnectionValues(Other, "North Block", "Standard", Units);
    ExpectConnection(first, 500);
}

TEST_F(WallReinforcementDbTest, WithoutAConnectionRowTheNineValuesStay) {
    Connect(Product, Unit("North Block", "Standard"), 100);
    Unit("East Block", "Standard"); // no row with any product

    // A unit with no rows, a supplier with no units, and an empty name; none finds a row.
    const std::pair<const char*, const char*> misses[] = {
        {"East Block", "Standard"}, {"West Block", "Standard"}, {"North Block", ""}};
    for (const auto& [supplier, name] : misses) {
        SCOPED_TRACE(std::string(supplier) + "/" + name);
        TWallReinforcement rein;
        rein.SetLoadIP1(2.5);
        rein.SetaaCreepReduction(0.95);
        // Cleared so the final check shows a miss does not mark the object modified.
        rein.SetModified(false);
        rein.CopyConnectionValues(Product, supplier, name, Units);
        for (const char* column : kConnectionColumns)
            EXPECT_EQ(Num(rein, column), std::string_view(column) == "LoadIP1" ? 2.5 : 0.0) << column;
        EXPECT_EQ(rein.aaCreepReduction(), 0.95);
        EXPECT_FALSE(rein.Modified());
    }
}

// Units holds a unit with a row for Product, yet a copy with no wall takes only the catalogue
// values: ConnectCapacity stays 0 and aaCreepReduction stays its default 1.
TEST_F(WallReinforcementDbTest, AScratchCatalogueCopyTakesNoConnectionValues) {
    Connect(Product, Unit("North Block", "Standard"), 100);
    Product.SetaaTult(35);
    TWallReinforcement scratch;
    scratch.CopyFrom(Product, "AASHTO", Units);
    EXPECT_EQ(scratch.Tult(), 35.0);
    EXPECT_EQ(scratch.ConnectCapacity(), 0.0);
    EXPECT_EQ(scratch.aaCreepReduction(), 1.0);
}

TEST_F(WallReinforcementDbTest, LoadListGivesTheWallsRowsWithTheirWallSet) {
    TWall wall;
    wall.Save();
    TWall other;
    other.Save();
    TWallReinforcement stored(&wall);
    FillDistinctValues(stored);
    stored.Save();
    // A row owned by a different wall, which must not appear in the first wall's list.
    TWallReinforcement(&other).Save();

    TWallReinforcementList list;
    TWallReinforcement::LoadList(&wall, list);
    ASSERT_EQ(list.Count(), 1u);
    // The loaded row matches the saved one column for column.
    EXPECT_EQ(Values(*list[0]), Values(stored));
    EXPECT_EQ(list[0]->Wall(), &wall);
    // Rows read back report Modified true and InDB true.
    EXPECT_TRUE(list[0]->Modified());
    EXPECT_TRUE(list[0]->InDB());

    TWall empty;
    empty.Save();
    // The same list is reused: loading a wall with no rows leaves it empty, so LoadList does not
    // keep earlier entries.
    TWallReinforcement::LoadList(&empty, list);
    EXPECT_TRUE(list.empty());
}

} // namespace wall_reinforcement_test
} // namespace kelto::test
