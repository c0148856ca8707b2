// The facing unit dialog on the seeded catalogue.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "domain/catalogue/connection.h"
#include "domain/catalogue/srw_panel.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/project.h"
#include "domain/srw_global_data.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/dialogs/srw_maint/srw_maint_form.h"

namespace kelto::test {
namespace srw_maint_form_test {

using namespace kelto::ui;

class SRWMaint : public TMainWindowTest {
protected:
    TSRWUnit* AddUnit(const std::string& supplier, const std::string& name, bool readOnly) {
        auto unit = std::make_unique<TSRWUnit>();
        unit->SetSupplier(supplier);
        unit->SetName(name);
        unit->SetHeight(0.2);
        unit->SetWidth(0.45);
        unit->SetDepth(0.3);
        unit->SetMass(40);
        unit->SetMaxLayerSeparation(2);
        unit->SetReadOnly(readOnly);
        unit->Save();
        return SRWGlobalData().SRWUnits().Add(std::move(unit));
    }
    void Choose(TSRWMaintForm& form, const std::string& supplier) {
        form.ChooseSupplier(form.SupplierCombo()->findText(QString::fromStdString(supplier)));
    }
};

// Starting from an empty catalogue with no "User defined" supplier, a new unit typed in mm is
// saved under that supplier, stored in metres and given a separation of 1, although its separation
// field was never set.
TEST_F(SRWMaint, NewUnitIsFiledUnderUserDefinedWithSeparationAtLeastOne) {
    TSRWMaintForm form(nullptr);
    EXPECT_EQ(form.ListView()->topLevelItemCount(), 0) << "empty until a supplier is chosen";
    // The supplier is not in the combo before the save, so the currentText check after SaveClick
    // proves that the save added it and selected it.
    EXPECT_EQ(form.SupplierCombo()->findText("User defined"), -1);
    form.NewClick();
    form.Field("HeightEdit")->setText("200");
    form.Field("WidthEdit")->setText("450");
    form.Field("DepthEdit")->setText("300");
    form.Field("MassEdit")->setText("40");
    // The name goes in as simulated keystrokes instead of setText, so it passes through the edit's
    // key handling the way a user's typing does.
    QTest::keyClicks(form.findChild<QLineEdit*>("NameEdit"), "Mine");
    form.SaveClick();
    EXPECT_EQ(form.SupplierCombo()->currentText(), "User defined");
    ASSERT_NE(form.Unit(), nullptr);
    EXPECT_EQ(form.Unit()->Supplier(), "User defined");
    EXPECT_EQ(form.Unit()->MaxLayerSeparation(), 1);
    EXPECT_EQ(form.ListView()->currentItem()->text(0), "Mine");
    // Reads the row back by OID from the database rather than from the unit in memory, so 200
    // typed shows up as 0.2 only if Save converted the value and wrote it.
    auto stored = IOMgr->QueryGuid<TSRWUnit>(form.Unit()->OID());
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->Height(), 0.2);
    // No message at all means Save found nothing to refuse.
    EXPECT_TRUE(Messages.Shown.empty());
}

// The dialog once stored a unit with no name and zero sizes.
TEST_F(SRWMaint, AnEmptyNameADuplicateOrANonPositiveSizeIsRefusedAndNothingIsStored) {
    // A stored unit named "Taken" under User defined makes the duplicate case fail; every other
    // case changes one field from a sound entry of 200, 450 and 300.
    AddUnit("User defined", "Taken", false);
    struct TCase {
        const char* name;
        const char* height;
        const char* width;
        const char* depth;
        const char* text;
    };
    // Only the first failing field is named: the blank-name case has valid sizes, so its message
    // concerns the name alone.
    const TCase cases[] = {
        {"", "200", "450", "300", "Please enter a Name for the facing unit"},
        {"Taken", "200", "450", "300",
         "The Name Taken is already used by another unit of User defined, please enter another Name"},
        {"Mine", "0", "450", "300", "Please enter a Face Height above 0"},
        {"Mine", "200", "", "300", "Please enter a Face Width above 0"},
        {"Mine", "200", "450", "0", "Please enter a Depth above 0"},
    };
    TSRWMaintForm form(nullptr);
    // Both counts are taken once before any attempt, so each case proves that a refused save added
    // nothing to the list in memory or to the table.
    const std::size_t units = SRWGlobalData().SRWUnits().size();
    const auto rows = std::get<std::int64_t>(IOMgr->FirstValue("SELECT count(*) FROM \"SRWUnit\"", {}));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Messages collects every message shown, so clearing it for each case lets the size check
        // of 1 count only this save's refusal.
        Messages.Shown.clear();
        // NewClick starts a fresh entry for each case, so a value typed in one case cannot carry
        // into the next.
        form.NewClick();
        form.findChild<QLineEdit*>("NameEdit")->setText(c.name);
        form.Field("HeightEdit")->setText(c.height);
        form.Field("WidthEdit")->setText(c.width);
        form.Field("DepthEdit")->setText(c.depth);
        form.SaveClick();
        // Exactly one message is expected, so a refusal stops at the first bad field and does not
        // list several.
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, c.text);
        EXPECT_EQ(SRWGlobalData().SRWUnits().size(), units);
        EXPECT_EQ(std::get<std::int64_t>(IOMgr->FirstValue("SELECT count(*) FROM \"SRWUnit\"", {})), rows);
        // Cancel takes the form out of the new entry before the next case begins.
        form.CancelClick();
    }
}

// Guards "abc", a blank or "1,5" saved as 0, a batter of 90, and a maximum
// shear below the initial one: each is refused naming the field and its
// range, the field shows what the unit holds again, and nothing is
// stored.
TEST_F(SRWMaint, AFieldNoUnitCanHoldIsRefusedWithItsRangeAndShowsTheStoredValueAgain) {
    // A batter of 7, a shear capacity of 10 and a max shear of 20 are saved, so each refused field
    // has a stored value it must show again.
    TSRWUnit* unit = AddUnit("User defined", "Held", false);
    unit->SetBatter(7);
    unit->SetShearCapacity(10);
    unit->SetMaxShearCapacity(20);
    unit->Save();
    TSRWMaintForm form(nullptr);
    form.show();
    Choose(form, "User defined");
    // User defined holds only this unit, so choosing the supplier selects it.
    ASSERT_EQ(form.Unit(), unit);
    struct TCase {
        const char* Field;
        const char* Typed;
        const char* Message;
    };
    // Each case types one bad value into one field: the three mass cases are letters, a blank and
    // a comma, the batter case is its bound of 90, the angle case is 91, and the max shear case is
    // 5, which is below the initial 10.
    const TCase cases[] = {
        {"MassEdit", "abc", "Please enter a SRW Mass above 0"},
        {"MassEdit", "", "Please enter a SRW Mass above 0"},
        {"MassEdit", "1,5", "Please enter a SRW Mass above 0"},
        {"BatterEdit", "90", "Please enter a Facia Batter 0 or above and below 90"},
        {"ShearAngleEdit", "91", "Please enter an Apparent Shear Angle from 0 to 89"},
        {"MaxShearEdit", "5", "Please enter a Max. Shear Capacity not below the Initial Shear Capacity"},
    };
    // Queries the database on every call, so each check sees what is stored now and not an object
    // loaded earlier.
    const auto stored = [unit] { return IOMgr->QueryGuid<TSRWUnit>(unit->OID()); };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " \"" + c.Typed + "\"");
        QLineEdit* edit = form.Field(c.Field);
        // The text before typing is the stored value as the form formats it; after the refusal the
        // edit must show this text again.
        const QString shown = edit->text();
        Messages.Shown.clear();
        edit->setText(c.Typed);
        form.SaveClick();
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, c.Message);
        EXPECT_EQ(edit->text(), shown);
        // The stored mass, batter and max shear stay as they were, and so does the mass in memory,
        // so a refused save writes neither the row nor the unit.
        EXPECT_EQ(stored()->Mass(), 40.0);
        EXPECT_EQ(stored()->Batter(), 7.0);
        EXPECT_EQ(stored()->MaxShearCapacity(), unit->MaxShearCapacity());
        EXPECT_EQ(unit->Mass(), 40.0) << "memory as stored";
    }
    // What the unit can hold is taken.
    Messages.Shown.clear();
    // 89.5 is just below the batter's bound of 90 and 41.5 is a valid mass, so this save goes
    // through with no message and both values reach the row.
    form.Field("BatterEdit")->setText("89.5");
    form.Field("MassEdit")->setText("41.5");
    form.SaveClick();
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(stored()->Batter(), 89.5);
    EXPECT_EQ(stored()->Mass(), 41.5);
}

// Two units under Zeta, one read-only: the form comes up on Locked, shows its values, and disables
// the edit panel and Delete until the selection moves to the editable unit.
TEST_F(SRWMaint, ReadOnlyUnitShowsButCannotBeEditedOrDeleted) {
    AddUnit("Zeta", "Locked", true);
    AddUnit("Zeta", "Open", false);
    TSRWMaintForm form(nullptr);
    Choose(form, "Zeta");
    ASSERT_EQ(form.ListView()->topLevelItemCount(), 2);
    EXPECT_EQ(form.Unit()->Name(), "Locked");
    // 0.2 m shows as 200.000, which is mm with three decimals.
    EXPECT_EQ(form.Field("HeightEdit")->text(), "200.000");
    EXPECT_FALSE(form.findChild<QWidget*>("EditPanel")->isEnabled());
    EXPECT_FALSE(form.findChild<QPushButton*>("DeleteButton")->isEnabled());
    // Moving the current row to Open turns both widgets back on, so their enabled state follows
    // the selected row.
    form.ListView()->setCurrentItem(form.ListView()->topLevelItem(1));
    EXPECT_TRUE(form.findChild<QWidget*>("EditPanel")->isEnabled());
    EXPECT_TRUE(form.findChild<QPushButton*>("DeleteButton")->isEnabled());
}

// Deleting a unit once left its library panel types and connections
// behind, pointing at no unit.
TEST_F(SRWMaint, DeletingAUnitDeletesItsPanelTypesAndConnections) {
    // Two units under one supplier each get one panel type and one connection, so the rows of the
    // unit that is deleted can be checked against the rows of the unit that is kept.
    TSRWUnit* gone = AddUnit("Zeta", "Gone", false);
    TSRWUnit* kept = AddUnit("Zeta", "Kept", false);
    const std::string goneOid = gone->OID(), keptOid = kept->OID();
    for (TSRWUnit* unit : {gone, kept}) {
        // The panel is built from the unit and the connection is set to it; once saved, both carry
        // the unit's OID in SRWUnitRef, which the counts below query.
        TSRWPanel panel(unit);
        IOMgr->Save(panel);
        TConnection connection;
        connection.SetSRWUnit(unit);
        IOMgr->Save(connection);
    }
    // Counts the rows of the named table whose SRWUnitRef equals the given OID; the OID is passed
    // as a bound parameter.
    const auto rows = [](const char* table, const std::string& unit) {
        return std::get<std::int64_t>(
            IOMgr->FirstValue(std::string("SELECT count(*) FROM \"") + table + "\" WHERE \"SRWUnitRef\" = ?", {unit}));
    };
    ASSERT_EQ(rows("SRWPanel", goneOid), 1);
    ASSERT_EQ(rows("Connection", goneOid), 1);
    TSRWMaintForm form(nullptr);
    Choose(form, "Zeta");
    // Gone was added first and is the unit the form selects on choosing Zeta.
    ASSERT_EQ(form.Unit(), gone);
    // The queued Yes answers the confirmation that DeleteClick asks for before it deletes.
    Messages.Answers = {mbYes};
    form.DeleteClick();
    EXPECT_EQ(IOMgr->QueryGuid<TSRWUnit>(goneOid), nullptr);
    EXPECT_EQ(rows("SRWPanel", goneOid), 0);
    EXPECT_EQ(rows("Connection", goneOid), 0);
    // Kept still has its panel and its connection, so the delete removes only rows that refer to
    // the deleted OID.
    EXPECT_EQ(rows("SRWPanel", keptOid), 1);
    EXPECT_EQ(rows("Connection", keptOid), 1);
}

TEST_F(SRWMaint, MassChangeUpdatesTheWeightAtOnce) {
    AddUnit("Zeta", "Open", false);
    TSRWMaintForm form(nullptr);
    Choose(form, "Zeta");
    // Typing a mass alone puts the form in Edited and recomputes the weight field at once, without
    // any save.
    form.Field("MassEdit")->setText("54");
    EXPECT_EQ(form.State(), TEditState::Edited);
    // 54 kg / (0.2 x 0.45 x 0.3 m³) x 0.0098 = 19.6 kN/m³
    EXPECT_EQ(form.Field("WeightEdit")->text(), "19.600");
}

// A separation of 4 is saved with no message; 5 is cut to 4 with a message, and both the unit in
// memory and its row hold 4, so the clamped value is saved rather than refused.
TEST_F(SRWMaint, SeparationOverTheLimitIsClampedWithItsMessage) {
    TSRWUnit* unit = AddUnit("Zeta", "Open", false);
    TSRWMaintForm form(nullptr);
    Choose(form, "Zeta");
    form.Field("MaxLayerSepEdit")->setText("4");
    form.SaveClick();
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(unit->MaxLayerSeparation(), 4);
    form.Field("MaxLayerSepEdit")->setText("5");
    form.SaveClick();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Maximum allowed separation exceeded, setting to 4");
    EXPECT_EQ(unit->MaxLayerSeparation(), 4);
    EXPECT_EQ(IOMgr->QueryGuid<TSRWUnit>(unit->OID())->MaxLayerSeparation(), 4);
}

// Grabs the outline as an image and counts silver pixels inside and outside the unit's box, then
// checks that choosing no supplier clears the unit.
TEST_F(SRWMaint, OutlineIsSilverInsideTheUnitBoxAndNowhereElse) {
    AddUnit("Zeta", "Open", false);
    TSRWMaintForm form(nullptr);
    form.show();
    Choose(form, "Zeta");
    TUnitOutline* paint = form.PaintBox();
    // At 200 wide the box is 200 * 200 / 300 = 133 high, with its top at (200 - 133) / 2 = 33.
    paint->resize(200, 200);
    const QImage image = paint->grab().toImage();
    const QColor silver(192, 192, 192);
    int inside = 0, outside = 0;
    // 0.3 m deep, 0.2 m high: the box fills the width less the margins and
    // is centred in height.
    const int boxHeight = image.width() * 200 / 300;
    // The rect spans the full width; it is grown by 3 pixels above and below so that an outline
    // drawn on the box's edge still counts as inside.
    const QRect box(0, (image.height() - boxHeight) / 2, image.width(), boxHeight);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == silver) (box.adjusted(0, -3, 0, 3).contains(x, y) ? inside : outside)++;
    // More than half the box's area must be silver, and not one silver pixel may fall outside the
    // widened box.
    EXPECT_GT(inside, image.width() * boxHeight / 2);
    EXPECT_EQ(outside, 0);
    // -1 is the index Choose passes for a supplier the combo lacks; with it the form holds no
    // unit.
    form.ChooseSupplier(-1);
    EXPECT_EQ(form.Unit(), nullptr);
}

// Face Height and Short Height once showed no unit where Coping Height
// did: every measured field now has its own, the three face widths one
// after the third; counts and ratios have none.
TEST_F(SRWMaint, EveryMeasuredFieldShowsItsUnit) {
    TSRWMaintForm form(nullptr);
    // Each measured field has a QLabel named after the field plus "Unit", and its text must equal
    // MeasureUnitLabel for the field's kind with false as the second argument.
    const std::pair<const char*, mcEnum> measured[] = {
        {"HeightEdit", mcmm}, {"ShortHeightEdit", mcmm}, {"CopingHeightEdit", mcmm}, {"Width3Edit", mcmm},
        {"DepthEdit", mcmm},  {"MassEdit", mcwgt},       {"WeightEdit", mcper3},     {"BatterEdit", mcdeg},
        {"CoGEdit", mcmm},    {"ShearEdit", mcper},      {"MaxShearEdit", mcper},    {"ShearAngleEdit", mcdeg},
    };
    for (const auto& [name, kind] : measured) {
        SCOPED_TRACE(name);
        const QLabel* unit = form.findChild<QLabel*>(QString(name) + "Unit");
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->text().toStdString(), MeasureUnitLabel(kind, false));
    }
    // findChild returns nullptr when no child has that name, so these fields must have no unit
    // label at all.
    for (const char* name : {"WidthEdit", "Width2Edit", "RatioEdit", "HollowPCEdit", "MaxLayerSepEdit"})
        EXPECT_EQ(form.findChild<QLabel*>(QString(name) + "Unit"), nullptr) << name;
}

} // namespace srw_maint_form_test
} // namespace kelto::test
