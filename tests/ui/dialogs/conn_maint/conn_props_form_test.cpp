// The connection properties dialog: one supplier listed at once, zeros and
// a new row for a pair without one, the read-only rule and the warning.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTreeWidget>

#include <set>

#include "domain/catalogue/connection.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/project/project.h"
#include "domain/srw_global_data.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/dialogs/conn_maint/conn_props_form.h"
#include "ui/logic/catalogue/connection_edit.h"

namespace kelto::test {
namespace conn_props_form_test {

using namespace kelto::ui;

// Helpers add units and products straight to the database and the in-memory lists, and select rows
// by the object each row holds.
class ConnProps : public TMainWindowTest {
protected:
    std::set<std::string> UnitSuppliers() {
        std::set<std::string> s;
        for (const auto& u : SRWGlobalData().SRWUnits()) s.insert(u->Supplier());
        return s;
    }
    TSRWUnit* AddUnit(const std::string& supplier, bool readOnly) {
        auto unit = std::make_unique<TSRWUnit>();
        unit->SetSupplier(supplier);
        // std::to_string(bool) promotes the bool to int, so a read-only unit is named "U1" and an
        // editable one "U0".
        unit->SetName("U" + std::to_string(readOnly));
        unit->SetReadOnly(readOnly);
        unit->Save();
        // The unit is saved first, then added to the in-memory list. The returned pointer is the
        // value the form keeps in each row's data.
        return SRWGlobalData().SRWUnits().Add(std::move(unit));
    }
    // Every product goes to supplier "Zeta", matching the units from AddUnit("Zeta", ...).
    TReinforcement* AddProduct(const std::string& code, bool readOnly) {
        auto rein = std::make_unique<TReinforcement>();
        rein->SetSupplier("Zeta");
        rein->SetCode(code);
        rein->SetReadOnly(readOnly);
        rein->Save();
        return SRWGlobalData().Reinforcements().Add(std::move(rein));
    }
    // Rows keep their object's address under Qt::UserRole, so matching on it selects the right row
    // regardless of text or order. If no row matches, the selection is left unchanged.
    static void Select(QTreeWidget* list, const void* object) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, Qt::UserRole).value<quintptr>() == reinterpret_cast<quintptr>(object))
                list->setCurrentItem(list->topLevelItem(i));
    }
    bool GroupsEnabled(TConnPropsForm& form) {
        // True only when both the first group box found and the parent of ShearEdit are enabled.
        return form.findChild<QGroupBox*>()->isEnabled() && form.Field("ShearEdit")->parentWidget()->isEnabled();
    }
};

TEST_F(ConnProps, ASingleUnitSupplierIsListedAtOnce) {
    ASSERT_EQ(UnitSuppliers().size(), 1u) << "the seeded catalogue has one unit supplier";
    TConnPropsForm form(nullptr);
    // With one supplier, it is preselected and its units are listed, while the reinforcement
    // supplier starts unselected (-1).
    EXPECT_EQ(form.SRWSupplierCombo()->currentIndex(), 0);
    EXPECT_GT(form.SRWListView()->topLevelItemCount(), 0);
    EXPECT_EQ(form.GeoSupplierCombo()->currentIndex(), -1);
}

TEST_F(ConnProps, APairWithoutARowShowsZerosAndSaveCreatesItWithItsMark) {
    TSRWUnit* unit = AddUnit("Zeta", false);
    TReinforcement* rein = AddProduct("G1", false);
    TConnPropsForm form(nullptr);
    // Saving with nothing selected only warns and stores nothing.
    form.SaveClick();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Please select an SRW Unit and Reinforcement type");
    EXPECT_EQ(Messages.Shown[0].Kind, TMsgKind::Warning);

    form.ChooseSRWSupplier(form.SRWSupplierCombo()->findText("Zeta"));
    form.ChooseGeoSupplier(form.GeoSupplierCombo()->findText("Zeta"));
    Select(form.SRWListView(), unit);
    Select(form.GeoListView(), rein);
    // A pair with no stored row shows zeros, formatted to two decimal places.
    EXPECT_EQ(form.Field("CapacityEdit")->text(), "0.00");
    // The row is not marked until a stored connection exists.
    EXPECT_FALSE(TConnPropsForm::RowMarked(form.GeoListView()->topLevelItem(0)));
    form.Field("CapacityEdit")->setText("12.5");
    form.Field("CreepReductionEdit")->setText("1.2");
    form.SaveClick();
    auto stored = TConnection::GetConnection(rein, unit);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->ConnectCapacity(), 12.5);
    EXPECT_EQ(stored->CreepReduction(), 1.2);
    EXPECT_TRUE(TConnPropsForm::RowMarked(form.GeoListView()->topLevelItem(0)));
    EXPECT_EQ(Messages.Shown.size(), 1u);

    // Saving again updates the same row.
    form.Field("CapacityEdit")->setText("14");
    form.SaveClick();
    // The same OID shows that the second save updated the row rather than adding a new one.
    EXPECT_EQ(TConnection::GetConnection(rein, unit)->OID(), stored->OID());
    EXPECT_EQ(TConnection::GetConnection(rein, unit)->ConnectCapacity(), 14);
}

TEST_F(ConnProps, APairOfTwoReadOnlyItemsCannotBeEdited) {
    TSRWUnit* lockedUnit = AddUnit("Zeta", true);
    TSRWUnit* openUnit = AddUnit("Zeta", false);
    TReinforcement* lockedRein = AddProduct("L", true);
    TConnPropsForm form(nullptr);
    form.ChooseSRWSupplier(form.SRWSupplierCombo()->findText("Zeta"));
    form.ChooseGeoSupplier(form.GeoSupplierCombo()->findText("Zeta"));
    Select(form.GeoListView(), lockedRein);
    EXPECT_FALSE(GroupsEnabled(form)) << "no unit selected";
    Select(form.SRWListView(), lockedUnit);
    // Both the unit and the product are read-only, so the groups stay disabled.
    EXPECT_FALSE(GroupsEnabled(form));
    EXPECT_TRUE(form.Field("CreepReductionEdit")->isEnabled()) << "outside the groups";
    Select(form.SRWListView(), openUnit);
    // An editable unit paired with the read-only product enables the groups.
    EXPECT_TRUE(GroupsEnabled(form));
    EXPECT_TRUE(ConnectionGroupsEnabled(true, true, false, true));
    EXPECT_FALSE(ConnectionGroupsEnabled(true, false, false, false));
}

} // namespace conn_props_form_test
} // namespace kelto::test
