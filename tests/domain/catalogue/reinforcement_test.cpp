/*
 * Tests the reinforcement product row. They cover its 87 columns in stored order with their types
 * and defaults, a full round trip, and the catalogue's order by supplier then name. They also
 * cover CopyFrom, which turns a product into a saved, editable user copy of a source's values and
 * re-creates the source's connection rows for the units it is handed. The fixture keeps its saved
 * units in Units. Connect stores a connection row filled with distinct values, and StoredSource
 * stores a read-only product whose every field is distinct.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "domain/catalogue/connection.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/catalogue/srw_unit.h"
#include "tests/support/column_values.h"
#include "tests/support/database_test.h"

namespace kelto::test {
namespace reinforcement_test {

// Inclusive on both ends, so Names("ncCi", 1, 4) gives ncCi1 to ncCi4. It is empty when first
// exceeds last.
std::vector<std::string> Names(const char* prefix, int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) names.push_back(prefix + std::to_string(i));
    return names;
}

// The product's columns as the stored model lists them.
std::vector<std::string> ExpectedColumns() {
    // The groups are joined in order: 10, 12, 3, 12, 3, 8, 2, 4, 2, 12, 12 and 7 names, which
    // makes the 87 the test expects.
    std::vector<std::vector<std::string>> groups = {
        {"oid", "Code", "Name", "Supplier", "VersionDate", "ReadOnly", "Comments", "ncTult", "ncRFcr", "ncRFd"},
        Names("ncRFid", 1, 4),
        Names("ncCds", 1, 4),
        Names("ncCi", 1, 4),
        {"aaTult", "aaRFcr", "aaRFd"},
        Names("aaRFid", 1, 4),
        Names("aaCds", 1, 4),
        Names("aaCi", 1, 4),
        {"aaTlot", "aaAlphaCorrection", "bsTult"},
        Names("bsCds", 1, 4),
        Names("bsCi", 1, 4),
        {"bsRFw", "bsRFch"},
        Names("bsRFid", 1, 4),
        {"bsRFcr", "bsfs"},
        {"auTult", "auphiup", "auphirc", "auphiue", "auphirt", "auphirs", "auphirst", "auphiud", "auphislide",
         "auphiupull1", "auphiupull2", "auphiuconn"},
        Names("auphiri", 1, 4),
        Names("aukslide", 1, 4),
        Names("aukpull", 1, 4),
        {"UseMultiRFcrd", "RFcr60Y20C", "RFcr60Y30C", "RFcr120Y20C", "RFcr120Y30C", "RFd60Y", "RFd120Y"},
    };
    std::vector<std::string> all;
    for (const auto& g : groups) all.insert(all.end(), g.begin(), g.end());
    return all;
}

TEST(Reinforcement, ColumnsAndDefaults) {
    TReinforcement product;
    TFieldList fields;
    product.GetFieldList(fields);
    std::vector<std::string> names;
    for (const TIOField* f : fields) names.push_back(f->Name());
    ASSERT_EQ(names.size(), 87u);
    EXPECT_EQ(names, ExpectedColumns());

    // Starts at index 7, ncTult, which skips oid through Comments. Every later column is a float
    // defaulting to 0, except aaAlphaCorrection at 0.8 and UseMultiRFcrd, a boolean defaulting to
    // false.
    for (std::size_t i = 7; i < fields.size(); ++i) {
        SCOPED_TRACE(names[i]);
        if (names[i] == "UseMultiRFcrd") {
            EXPECT_EQ(fields[i]->IOType(), ioBoolean);
            EXPECT_FALSE(fields[i]->AsBoolean());
        } else {
            EXPECT_EQ(fields[i]->IOType(), ioFloat);
            EXPECT_EQ(fields[i]->AsFloat(), names[i] == "aaAlphaCorrection" ? 0.8 : 0.0);
        }
    }
    // A new product is unsaved, so it has an empty OID and is not yet marked modified.
    EXPECT_FALSE(product.ReadOnly());
    EXPECT_EQ(product.VersionDate(), 0.0);
    EXPECT_TRUE(product.OID().empty());
    EXPECT_FALSE(product.Modified());
    EXPECT_TRUE(product.Connections().empty());
}

class ReinforcementTest : public TDatabaseTest {
protected:
    // The unit is saved before Units takes it, so the returned reference is owned by Units and
    // already has an OID.
    TSRWUnit& AddUnit(const std::string& name) {
        auto unit = std::make_unique<TSRWUnit>();
        unit->SetName(name);
        unit->Save();
        return *Units.Add(std::move(unit));
    }

    // A stored connection row with distinct values for the pair.
    std::unique_ptr<TConnection> Connect(TReinforcement& rein, TSRWUnit& unit, double base) {
        auto connection = std::make_unique<TConnection>();
        FillDistinctValues(*connection);
        // The base value tells rows apart, for example 11 and 33 for the source's rows and 99 for
        // the other product's.
        connection->SetMinConnectCapacity(base);
        connection->SetReinforcement(&rein);
        connection->SetSRWUnit(&unit);
        connection->Save();
        return connection;
    }

    // Every field holds a distinct value, so a round trip or copy that drops or swaps any column
    // fails a comparison.
    std::unique_ptr<TReinforcement> StoredSource() {
        auto source = std::make_unique<TReinforcement>();
        FillDistinctValues(*source);
        source->SetCode("GX40");
        source->SetName("Grid 40/40");
        source->SetSupplier("Acme Geo");
        source->SetVersionDate(EncodeDateTime(2011, 5, 4));
        source->SetReadOnly(true);
        source->SetComments("source notes");
        source->Save();
        return source;
    }

    // Counts stored rows by the product's OID. count(*) comes back as a 64-bit integer.
    long long ConnectionsOf(const TReinforcement& rein) {
        return std::get<std::int64_t>(
            Mgr->FirstValue("SELECT count(*) FROM \"Connection\" WHERE \"ReinforcementRef\" = ?", {rein.OID()}));
    }

    TObjectList<TSRWUnit> Units;
};

TEST_F(ReinforcementTest, RoundTripsAndTheCatalogueLoadsBySupplierThenName) {
    auto source = StoredSource();
    // Inserted out of supplier order. The expected list puts both Beta rows after Alpha, with A
    // before B, so the name breaks ties within a supplier.
    for (auto [supplier, name] : {std::pair{"Beta", "B"}, std::pair{"Alpha", "Z"}, std::pair{"Beta", "A"}}) {
        TReinforcement product;
        product.SetSupplier(supplier);
        product.SetName(name);
        product.Save();
    }
    TObjectList<TReinforcement> products;
    TReinforcement::LoadList(products);
    std::vector<std::string> order;
    for (const auto& p : products) order.push_back(p->Supplier() + "/" + p->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"Acme Geo/Grid 40/40", "Alpha/Z", "Beta/A", "Beta/B"}));

    // The source sorts first. Comparing every field by index, the OID included, shows nothing was
    // lost in the round trip.
    const TReinforcement& loaded = *products[0];
    for (std::size_t i = 0; i < loaded.FieldCount(); ++i) {
        SCOPED_TRACE(loaded.Field(i).Name());
        EXPECT_EQ(loaded.Field(i).Value(), source->Field(i).Value());
    }
    EXPECT_TRUE(loaded.Connections().empty());
}

TEST_F(ReinforcementTest, CopyFromMakesAStoredEditableUserCopyWithTheSourcesConnections) {
    auto source = StoredSource();
    TSRWUnit& first = AddUnit("First");
    TSRWUnit& without = AddUnit("Without");
    TSRWUnit& third = AddUnit("Third");
    const auto toFirst = Connect(*source, first, 11);
    const auto toThird = Connect(*source, third, 33);
    TReinforcement other;
    other.Save();
    // This row belongs to another product, so the copy must not pick it up.
    Connect(other, without, 99); // another product's row is not the source's

    // The copy is saved with its own comments first. The check below shows CopyFrom leaves
    // Comments alone.
    TReinforcement copy;
    copy.SetComments("my own notes");
    copy.Save();
    copy.CopyFrom(*source, Units);

    // CopyFrom sets the supplier to "User defined", dates the copy today with no time part and
    // clears ReadOnly, while Code and Name come from the source.
    EXPECT_EQ(copy.Supplier(), "User defined");
    EXPECT_EQ(copy.VersionDate(), Date());
    EXPECT_EQ(copy.VersionDate(), std::floor(copy.VersionDate())); // no time part
    EXPECT_EQ(copy.Code(), "GX40");
    EXPECT_EQ(copy.Name(), "Grid 40/40");
    EXPECT_FALSE(copy.ReadOnly());
    EXPECT_EQ(copy.Comments(), "my own notes");
    // Every value column from colncTult to colRFd120Y is copied unchanged.
    for (int col = TBaseReinforcement::colncTult; col <= TBaseReinforcement::colRFd120Y; ++col) {
        SCOPED_TRACE(copy.Field(col).Name());
        EXPECT_EQ(copy.Field(col).Value(), source->Field(col).Value());
    }

    // Stored as it is now.
    EXPECT_FALSE(copy.Modified());
    // Rereading from the database shows the copy was saved as it stands.
    auto stored = Mgr->QueryGuid<TReinforcement>(copy.OID());
    ASSERT_NE(stored, nullptr);
    for (std::size_t i = 0; i < copy.FieldCount(); ++i) EXPECT_EQ(stored->Field(i).Value(), copy.Field(i).Value());

    // Only the source's rows are copied, one for each unit in Units that has one, which makes 2.
    // The unit "Without" gets none.
    EXPECT_EQ(ConnectionsOf(copy), 2);
    EXPECT_FALSE(TConnection::ConnectionExists(&copy, &without));
    for (auto [unit, original] : {std::pair{&first, toFirst.get()}, std::pair{&third, toThird.get()}}) {
        SCOPED_TRACE(unit->Name());
        auto copied = TConnection::GetConnection(&copy, unit);
        ASSERT_NE(copied, nullptr);
        // Each copied row is new, with its own OID, and its values match the original's.
        EXPECT_NE(copied->OID(), original->OID());
        EXPECT_EQ(copied->MinConnectCapacity(), original->MinConnectCapacity());
        EXPECT_EQ(copied->MaxConnectCapacity(), original->MaxConnectCapacity());
        EXPECT_EQ(copied->ConnectCapacity(), original->ConnectCapacity());
        EXPECT_EQ(copied->LoadIP1(), original->LoadIP1());
        EXPECT_EQ(copied->LoadIP2(), original->LoadIP2());
        EXPECT_EQ(copied->ShearCapacity(), original->ShearCapacity());
        EXPECT_EQ(copied->ShearAngle(), original->ShearAngle());
        EXPECT_EQ(copied->MaxShearCapacity(), original->MaxShearCapacity());
        EXPECT_EQ(copied->CreepReduction(), original->CreepReduction());
        // The original rows carry UserDefined from their fill, but the copies are stored with it
        // false.
        EXPECT_TRUE(original->UserDefined());
        EXPECT_FALSE(copied->UserDefined());
    }
    // The copies are only stored. The copy's in-memory Connections list stays empty, and the
    // source keeps its own two rows.
    EXPECT_TRUE(copy.Connections().empty());
    EXPECT_EQ(ConnectionsOf(*source), 2); // the source keeps its own
}

TEST_F(ReinforcementTest, CopyFromWithoutUnitsStoresTheCopyAndNoConnections) {
    auto source = StoredSource();
    TSRWUnit& unit = AddUnit("Unit");
    Connect(*source, unit, 1);

    // Never saved, yet CopyFrom stores it, so the table then holds the source and the copy. An
    // empty unit list copies no connections even though the source has one.
    TReinforcement copy; // never stored before
    copy.CopyFrom(*source, TObjectList<TSRWUnit>());
    EXPECT_TRUE(copy.InDB());
    EXPECT_EQ(RowCount("Reinforcement"), 2);
    EXPECT_EQ(ConnectionsOf(copy), 0);
}

TEST_F(ReinforcementTest, ADatabaseErrorDuringTheConnectionCopyKeepsWhatWasStored) {
    auto source = StoredSource();
    Connect(*source, AddUnit("First"), 1);
    Connect(*source, AddUnit("Second"), 2);
    Connect(*source, AddUnit("Third"), 3);
    TReinforcement copy;
    copy.Save();
    // Refuse the copy's second connection row.
    Mgr->Execute("CREATE TEMP TRIGGER refuse BEFORE INSERT ON \"Connection\" "
                 "WHEN (SELECT count(*) FROM \"Connection\" WHERE \"ReinforcementRef\" = NEW.\"ReinforcementRef\") = 1 "
                 "BEGIN SELECT RAISE(ABORT, 'connection refused'); END");

    // The database error reaches the caller. The copy's row and its first connection stay stored,
    // and no transaction is left open.
    EXPECT_THROW(copy.CopyFrom(*source, Units), EDatabaseError);
    EXPECT_EQ(Mgr->QueryGuid<TReinforcement>(copy.OID())->Supplier(), "User defined");
    EXPECT_EQ(ConnectionsOf(copy), 1);
    // Units keeps the order of AddUnit, so the one row that went in is for the unit "First".
    EXPECT_TRUE(TConnection::ConnectionExists(&copy, Units[0]));
    EXPECT_EQ(Mgr->TransactionDepth(), 0);
}

} // namespace reinforcement_test
} // namespace kelto::test
