/*
 * Tests the catalogue row that links a reinforcement product to an SRW unit with a capacity. The
 * fixture saves a unit and two products in SetUp. Store then builds, saves and keeps each
 * connection row in Rows. The tests check the stored reference columns, lookup by pair with its
 * pointers and flags, null and never-saved partners, duplicate pairs, and the column type of the
 * shear angle.
 */
#include <gtest/gtest.h>

#include <string>

#include "domain/catalogue/connection.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/srw_unit.h"
#include "tests/support/database_test.h"

namespace kelto::test {
namespace connection_test {

class ConnectionTest : public TDatabaseTest {
protected:
    // The partners are saved before any connection so that they have OIDs. A connection stores its
    // partner's OID, which stays empty for a product never saved.
    void SetUp() override {
        TDatabaseTest::SetUp();
        Unit.Save();
        Product.Save();
        OtherProduct.Save();
    }

    // Rows owns each row, so the returned reference stays valid for the rest of the test. Each row
    // is saved at once.
    TConnection& Store(TReinforcement* rein, TSRWUnit* unit, double capacity) {
        auto& connection = *Rows.Add(std::make_unique<TConnection>());
        connection.SetReinforcement(rein);
        connection.SetSRWUnit(unit);
        connection.SetConnectCapacity(capacity);
        connection.Save();
        return connection;
    }

    TSRWUnit Unit;
    TReinforcement Product;
    TReinforcement OtherProduct;
    TObjectList<TConnection> Rows;
};

TEST_F(ConnectionTest, ANewConnectionStoresBothReferences) {
    TConnection& row = Store(&Product, &Unit, 12.5);
    // Saving assigns the row a GUID in canonical form.
    EXPECT_TRUE(IsCanonicalGuid(row.OID()));
    const auto stored =
        Mgr->Rows("SELECT \"ReinforcementRef\", \"SRWUnitRef\", \"ConnectCapacity\" FROM \"Connection\"");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(std::get<std::string>(stored[0][0]), Product.OID());
    EXPECT_EQ(std::get<std::string>(stored[0][1]), Unit.OID());
    EXPECT_EQ(std::get<double>(stored[0][2]), 12.5);
}

TEST_F(ConnectionTest, LookupFindsThePairsRowWithItsPointersSet) {
    Store(&Product, &Unit, 12.5);

    EXPECT_TRUE(TConnection::ConnectionExists(&Product, &Unit));
    auto found = TConnection::GetConnection(&Product, &Unit);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Reinforcement(), &Product);
    EXPECT_EQ(found->SRWUnit(), &Unit);
    EXPECT_EQ(found->ConnectCapacity(), 12.5);
    // A row fresh from the lookup is unmodified and marked as stored.
    EXPECT_FALSE(found->Modified());
    EXPECT_TRUE(found->InDB());

    // The same unit with a product that has no row.
    EXPECT_FALSE(TConnection::ConnectionExists(&OtherProduct, &Unit));
    EXPECT_EQ(TConnection::GetConnection(&OtherProduct, &Unit), nullptr);
}

TEST_F(ConnectionTest, MissingOrNeverStoredPartnersFindNothing) {
    Store(&Product, &Unit, 1);
    TReinforcement unsaved;
    // The stored row has an empty product reference, yet the lookups below with the unsaved
    // product still find nothing, and neither do lookups with a null partner.
    Store(&unsaved, &Unit, 2); // a row whose product reference is empty

    EXPECT_FALSE(TConnection::ConnectionExists(nullptr, &Unit));
    EXPECT_FALSE(TConnection::ConnectionExists(&Product, nullptr));
    EXPECT_EQ(TConnection::GetConnection(nullptr, &Unit), nullptr);
    EXPECT_EQ(TConnection::GetConnection(&Product, nullptr), nullptr);
    EXPECT_FALSE(TConnection::ConnectionExists(&unsaved, &Unit));
    EXPECT_EQ(TConnection::GetConnection(&unsaved, &Unit), nullptr);
}

// Two rows for one pair: the lookup returns the first stored, with capacity 1 rather than 2.
TEST_F(ConnectionTest, TwoRowsForOnePairGiveTheFirst) {
    Store(&Product, &Unit, 1);
    Store(&Product, &Unit, 2);
    auto found = TConnection::GetConnection(&Product, &Unit);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->ConnectCapacity(), 1.0);
}

TEST(Connection, ShearAngleKeepsFractionsUnlikeTheUnits) {
    TConnection connection;
    connection.SetShearAngle(27.5);
    EXPECT_EQ(connection.ShearAngle(), 27.5);
    // Column constants are one more than their index in TableDef.Columns. The connection stores
    // the shear angle as a float, so 27.5 survives, while the unit's column is an integer.
    EXPECT_EQ(TConnection::TableDef.Columns[TBaseConnection::colShearAngle - 1].IOType, ioFloat);
    EXPECT_EQ(TSRWUnit::TableDef.Columns[TBaseSRWUnit::colShearAngle - 1].IOType, ioInteger);
}

} // namespace connection_test
} // namespace kelto::test
