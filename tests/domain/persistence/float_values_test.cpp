// Float columns and values that are not numbers. SQLite stores NaN as NULL;
// a computed value must come back as NaN (never as a 0 that could pass a
// check), and an entered value that is not a number is refused at save.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "domain/catalogue/soil.h"
#include "domain/project/analysis_result.h"
#include "domain/project/calc_detail.h"
#include "domain/project/stability_result.h"
#include "domain/project/station.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "tests/support/database_test.h"

namespace kelto::test {
namespace float_values_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TIOField& FieldOf(TLmDomain& obj, const char* column) {
    for (std::size_t i = 0; i < obj.FieldCount(); ++i)
        if (std::string(obj.Field(i).Name()) == column) return obj.Field(i);
    throw std::logic_error(std::string("no column ") + column);
}

// One float column of one class, with a way to load a stored object back.
struct TFloatColumn {
    const char* Name;
    const TTableDef* Table;
    const char* Column;
    std::function<std::unique_ptr<TLmDomain>(TSqliteMgr&, const std::string&)> Load;
    std::string Refusal; // empty for a computed value
};

template <class T>
TFloatColumn Column(const char* name, const char* column, std::string refusal = {}) {
    return {name, &T::TableDef, column,
            [](TSqliteMgr& mgr, const std::string& oid) -> std::unique_ptr<TLmDomain> { return mgr.QueryGuid<T>(oid); },
            std::move(refusal)};
}

class FloatValuesTest : public TDatabaseTest, public ::testing::WithParamInterface<TFloatColumn> {
protected:
    std::unique_ptr<TLmDomain> Stored(double value) {
        auto obj = GetParam().Table->Create();
        FieldOf(*obj, GetParam().Column).SetFloat(value);
        Mgr->Save(*obj);
        return obj;
    }

    double Reloaded(const TLmDomain& obj) {
        auto back = GetParam().Load(*Mgr, obj.OID());
        if (!back) throw std::logic_error("no row");
        return FieldOf(*back, GetParam().Column).AsFloat();
    }

    std::string TableName() const { return std::string(GetParam().Table->TableName()); }
};

// Guards against a refused or failed result reading back as 0.
class ComputedValueTest : public FloatValuesTest {};

TEST_P(ComputedValueTest, RoundTripsNaNAndReadsANullAsNaN) {
    EXPECT_TRUE(std::isnan(Reloaded(*Stored(kNaN))));
    EXPECT_EQ(Reloaded(*Stored(kInf)), kInf);
    EXPECT_EQ(Reloaded(*Stored(1.25)), 1.25);
    // SQLite keeps no sign on a zero in a REAL column: -0 reads back as 0.
    const double zero = Reloaded(*Stored(-0.0));
    EXPECT_FALSE(std::isnan(zero));
    EXPECT_EQ(zero, 0.0);

    // A NULL written by anything else (an older store) is no number either.
    auto obj = Stored(2.5);
    Mgr->Execute("UPDATE \"" + TableName() + "\" SET \"" + GetParam().Column + "\" = NULL WHERE oid = ?", {obj->OID()});
    EXPECT_TRUE(std::isnan(Reloaded(*obj)));
}

INSTANTIATE_TEST_SUITE_P(Columns, ComputedValueTest,
                         ::testing::Values(Column<TAnalysisResult>("AnalysisResult", "TestResult"),
                                           Column<TStabilityResult>("StabilityResult", "TestResult"),
                                           Column<TCalcDetail>("CalcDetail", "Value"),
                                           Column<TWallPanel>("PanelFSTarget", "FSTarget"),
                                           Column<TWallPanel>("PanelFSSeismic", "FSSeismic")),
                         [](const auto& info) { return std::string(info.param.Name); });

// Guards against an entered value that is not a number being stored as NULL
// and read back as 0 without a word.
class EnteredValueTest : public FloatValuesTest {};

TEST_P(EnteredValueTest, RefusesNaNByColumnAndStoresNothing) {
    const TFloatColumn& c = GetParam();
    auto fresh = c.Table->Create();
    FieldOf(*fresh, c.Column).SetFloat(kNaN);
    try {
        Mgr->Save(*fresh);
        ADD_FAILURE() << "a NaN was inserted";
    } catch (const TKeltoException& e) {
        EXPECT_EQ(std::string(e.what()), c.Refusal);
    }
    EXPECT_FALSE(fresh->InDB());
    EXPECT_EQ(RowCount(TableName()), 0);

    auto stored = Stored(1.5);
    FieldOf(*stored, c.Column).SetFloat(kNaN);
    stored->SetModified(true);
    EXPECT_THROW(Mgr->Save(*stored), TKeltoException);
    // Nothing was stored: the object reads its row back.
    EXPECT_FALSE(stored->Modified());
    EXPECT_EQ(FieldOf(*stored, c.Column).AsFloat(), 1.5);
    EXPECT_EQ(Reloaded(*stored), 1.5);
    EXPECT_EQ(Mgr->TransactionDepth(), 0);

    // A NULL an older store holds in an entered value still reads as 0.
    Mgr->Execute("UPDATE \"" + TableName() + "\" SET \"" + c.Column + "\" = NULL WHERE oid = ?", {stored->OID()});
    EXPECT_EQ(Reloaded(*stored), 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, EnteredValueTest,
    ::testing::Values(
        Column<TSoil>("SoilUnitWeight", "UnitWeight",
                      "The soil value \"UnitWeight\" is not a number; nothing was saved"),
        Column<TWallPanel>("PanelDeadLoad", "DeadLoad",
                           "The wall panel value \"DeadLoad\" is not a number; nothing was saved"),
        Column<TWallCriteria>("CriterionTestValue", "TestValue",
                              "The wall criterion value \"TestValue\" is not a number; nothing was saved"),
        Column<TStation>("StationTop", "Top", "The station value \"Top\" is not a number; nothing was saved")),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace float_values_test
} // namespace kelto::test
