// The reinforcement dialog on the seeded catalogue: LTDS timing, display
// units, read-only products and their editable copies.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "domain/catalogue/connection.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/project.h"
#include "domain/srw_global_data.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/dialogs/geo_maint/geo_maint_form.h"

namespace kelto::test {
namespace geo_maint_form_test {

using namespace kelto::ui;

class GeoMaint : public TMainWindowTest {
protected:
    // A product under supplier "Zeta" is saved and added to the global catalogue, which returns
    // the pointer it holds. Its NCMA LTDS is Tult/(RFid*RFcr*RFd), for example 50/(1.25*2*1.1) =
    // 18.18.
    TReinforcement* AddProduct(const std::string& code, bool readOnly) {
        auto rein = std::make_unique<TReinforcement>();
        rein->SetSupplier("Zeta");
        rein->SetCode(code);
        rein->SetName("Grid " + code);
        rein->SetncTult(50);
        rein->SetncRFcr(2);
        rein->SetncRFd(1.1);
        rein->SetncRFid1(1.25);
        rein->SetncRFid2(1.1);
        rein->SetncRFid3(1.05);
        rein->SetncRFid4(1.2);
        rein->SetbsTult(30);
        rein->SetReadOnly(readOnly);
        rein->Save();
        return SRWGlobalData().Reinforcements().Add(std::move(rein));
    }
    // Choosing the supplier "Zeta" makes the form show that supplier's product.
    void Choose(TGeoMaintForm& form) { form.ChooseSupplier(form.SupplierCombo()->findText("Zeta")); }
};

TEST_F(GeoMaint, LTDSFollowsTheShownProductAndTabButNotTyping) {
    AddProduct("G1", false);
    TGeoMaintForm form(nullptr);
    Choose(form);
    // The four boxes use RFid 1.25, 1.1, 1.05 and 1.2 against RFcr*RFd = 2.2. That gives 50/2.75 =
    // 18.18, 50/2.42 = 20.66, 50/2.31 = 21.65 and 50/2.64 = 18.94.
    EXPECT_EQ(form.LTDSEdit(0)->text(), "18.18");
    EXPECT_EQ(form.LTDSEdit(1)->text(), "20.66");
    EXPECT_EQ(form.LTDSEdit(2)->text(), "21.65");
    EXPECT_EQ(form.LTDSEdit(3)->text(), "18.94");
    // An edit marks the form Edited, but LTDS is recomputed only on a change of tab or product.
    form.Field("ncTult")->setText("100");
    EXPECT_EQ(form.State(), TEditState::Edited);
    EXPECT_EQ(form.LTDSEdit(0)->text(), "18.18") << "not while typing";
    form.PageControl()->setCurrentIndex(rtBS8006);
    EXPECT_EQ(form.LTDSEdit(0)->text(), "30.00") << "BS8006 with RFid 0 shows Tult";
    form.PageControl()->setCurrentIndex(rtNCMA);
    // Back on NCMA the typed Tult of 100 is used: 100/2.75 = 36.36.
    EXPECT_EQ(form.LTDSEdit(0)->text(), "36.36");
    EXPECT_TRUE(form.findChild<QWidget*>("LTDSBox")->isVisibleTo(&form));
    EXPECT_FALSE(form.PageControl()->isTabVisible(rtWelvane));
}

TEST_F(GeoMaint, ImperialDisplayShowsForcesConverted) {
    AddProduct("G1", false);
    // The global flag is set before the form is built, so the fields are filled in imperial units.
    ImperialUnits = true;
    TGeoMaintForm form(nullptr);
    Choose(form);
    const std::string tult = form.Field("ncTult")->text().toStdString();
    const std::string ltds = form.LTDSEdit(0)->text().toStdString();
    // The expected texts are formatted while the flag is still on, the same way the form formats
    // them.
    const std::string expectedTult = FormatMeasure(mcper, 2, false, 50.0);
    const std::string expectedLtds = FormatMeasure(mcper, 2, false, 50.0 / (1.25 * 2 * 1.1));
    // The flag is cleared before any assertion, so later tests run in metric.
    ImperialUnits = false;
    EXPECT_EQ(tult, expectedTult);
    EXPECT_NE(tult, "50.00");
    EXPECT_EQ(ltds, expectedLtds);
}

TEST_F(GeoMaint, ReadOnlyProductIsLockedAndItsCopyIsTheUsersOwn) {
    // A read-only product gets a connection to the first facing unit with capacity 12.5. The copy
    // is expected to take over that connection.
    TReinforcement* source = AddProduct("RO", true);
    TSRWUnit* unit = SRWGlobalData().SRWUnits().First();
    ASSERT_NE(unit, nullptr);
    TConnection conn;
    conn.SetReinforcement(source);
    conn.SetSRWUnit(unit);
    conn.SetConnectCapacity(12.5);
    conn.Save();

    TGeoMaintForm form(nullptr);
    Choose(form);
    ASSERT_EQ(form.Reinforcement(), source);
    EXPECT_FALSE(form.findChild<QWidget*>("GeneralPanel")->isEnabled());
    EXPECT_FALSE(form.findChild<QWidget*>("NCMAPanel")->isEnabled());
    EXPECT_FALSE(form.findChild<QPushButton*>("DeleteButton")->isEnabled());
    EXPECT_TRUE(form.findChild<QPushButton*>("CopyButton")->isEnabled());

    const std::size_t before = SRWGlobalData().Reinforcements().size();
    // Copying adds one product under "User defined" that is not read-only and is stored at once.
    // Its connection is duplicated under a new OID.
    form.CopyClick();
    ASSERT_EQ(SRWGlobalData().Reinforcements().size(), before + 1);
    TReinforcement* copy = form.Reinforcement();
    ASSERT_NE(copy, source);
    EXPECT_EQ(copy->Supplier(), "User defined");
    EXPECT_FALSE(copy->ReadOnly());
    EXPECT_EQ(copy->ncTult(), 50);
    EXPECT_EQ(form.SupplierCombo()->currentText(), "User defined");
    EXPECT_EQ(form.State(), TEditState::New);
    EXPECT_TRUE(form.findChild<QWidget*>("GeneralPanel")->isEnabled());
    // The copy is read back from the store to prove it was saved, not only held in memory.
    auto stored = IOMgr->QueryGuid<TReinforcement>(copy->OID());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->ncRFid4(), 1.2);
    EXPECT_FALSE(stored->ReadOnly());
    auto copied = TConnection::GetConnection(copy, unit);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->ConnectCapacity(), 12.5);
    EXPECT_NE(copied->OID(), conn.OID());

    // The copy is edited and saved as the user's own product.
    form.findChild<QLineEdit*>("CodeEdit")->setText("MINE");
    // Saving updates the copy in place, so the count stays before+1. The user's own product can
    // then be deleted.
    form.SaveClick();
    EXPECT_EQ(SRWGlobalData().Reinforcements().size(), before + 1);
    EXPECT_EQ(IOMgr->QueryGuid<TReinforcement>(copy->OID())->Code(), "MINE");
    EXPECT_TRUE(form.findChild<QPushButton*>("DeleteButton")->isEnabled());
}

// The dialog kept a refused RFcr on screen after its box, so the next Save
// asked again of a value the product never held: the field shows the
// product's value, as the pages do, and nothing is stored.
TEST_F(GeoMaint, AFactorOutOfItsRangeIsRefusedAndTheFieldShowsTheProductsValue) {
    TReinforcement* rein = AddProduct("G1", false);
    TGeoMaintForm form(nullptr);
    Choose(form);
    ASSERT_EQ(form.Reinforcement(), rein);
    const QString shown = form.Field("ncRFcr")->text();
    Messages.Shown.clear();
    form.Field("ncRFcr")->setText("0.5");
    // RFcr 0.5 is below its minimum of 1. Save shows one message, puts the product's value back in
    // the field and stores nothing, so RFcr stays 2.0.
    form.SaveClick();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Please enter a RFcr 1 or above");
    EXPECT_EQ(form.Field("ncRFcr")->text(), shown);
    EXPECT_EQ(IOMgr->QueryGuid<TReinforcement>(rein->OID())->ncRFcr(), 2.0);
}

} // namespace geo_maint_form_test
} // namespace kelto::test
