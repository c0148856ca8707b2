// The soil dialogs on the seeded catalogue: the editing machine's wiring,
// input filtering, the checked Save, deletes, and the default soils.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <string>

#include "domain/catalogue/default_soil.h"
#include "domain/catalogue/soil.h"
#include "domain/project/project.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/srw_global_data.h"
#include "tests/ui/support/probe_page.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/dialogs/soil_maint/soil_maint_form.h"
#include "ui/dialogs/system_defaults/system_defaults_form.h"
#include "ui/logic/catalogue/strict_number.h"
#include "ui/wall_editor/walls_frame.h"

namespace kelto::test {
namespace soil_maint_form_test {

using namespace kelto::ui;

// Helpers find widgets by object name and reach the global soil catalogue. AddSoil saves the soil
// and then adds it to the catalogue, with friction angle 30 and the unit weight left at its
// default.
class SoilMaint : public TMainWindowTest {
protected:
    QLineEdit* Edit(QWidget& form, const char* name) { return form.findChild<QLineEdit*>(name); }
    QPushButton* Button(QWidget& form, const char* name) { return form.findChild<QPushButton*>(name); }
    // Looks up a soil by its exact code, and returns nullptr when no soil in the catalogue has it.
    TSoil* Soil(const std::string& code) {
        for (const auto& s : SRWGlobalData().Soils())
            if (s->Code() == code) return s.get();
        return nullptr;
    }
    TSoil* AddSoil(const std::string& code) {
        auto soil = std::make_unique<TSoil>();
        soil->SetCode(code);
        soil->SetDescription("Test " + code);
        soil->SetFrictionAngle(30);
        soil->Save();
        return SRWGlobalData().Soils().Add(std::move(soil));
    }
};

// One soil is walked through New, Save, Edit, Cancel and Delete. It checks the edit state, the
// catalogue size and the stored row at each step.
TEST_F(SoilMaint, NewSavesEditsAndDeletesThroughTheCatalogue) {
    TSoilMaintForm form(nullptr);
    EXPECT_EQ(form.State(), TEditState::Browse);
    ASSERT_GT(form.ListView()->topLevelItemCount(), 0);
    EXPECT_TRUE(Button(form, "NewButton")->isEnabled());
    EXPECT_FALSE(Button(form, "SaveButton")->isEnabled());

    form.NewClick();
    EXPECT_EQ(form.State(), TEditState::New);
    EXPECT_EQ(Edit(form, "CodeEdit")->text(), "");
    // A new soil shows the angle as the integer "0" and the other numbers with two decimals.
    EXPECT_EQ(Edit(form, "AngleEdit")->text(), "0");
    for (const char* name : {"FactorEdit", "WeightEdit", "CohesionEdit", "BSCohesionEdit"})
        EXPECT_EQ(Edit(form, name)->text(), "0.00") << name;
    EXPECT_FALSE(Button(form, "DeleteButton")->isEnabled());

    const std::size_t before = SRWGlobalData().Soils().size();
    // The code is typed key by key, so the field's input filter sees it as it would a user's
    // typing.
    QTest::keyClicks(Edit(form, "CodeEdit"), "ZZ");
    Edit(form, "DescEdit")->setText("Test clay");
    Edit(form, "AngleEdit")->setText("28");
    Edit(form, "WeightEdit")->setText("18.5");
    form.SaveClick();
    ASSERT_EQ(SRWGlobalData().Soils().size(), before + 1);
    TSoil* soil = form.Soil();
    ASSERT_NE(soil, nullptr);
    EXPECT_EQ(soil->Code(), "ZZ");
    // After the save, the new soil is the current list row and the state is back to Browse.
    EXPECT_EQ(form.ListView()->currentItem()->text(0), "ZZ");
    EXPECT_EQ(form.State(), TEditState::Browse);
    auto stored = IOMgr->QueryGuid<TSoil>(soil->OID());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->FrictionAngle(), 28);
    EXPECT_DOUBLE_EQ(stored->UnitWeight(), 18.5);

    // Any field change switches the state to Edited, and Cancel brings back the saved values.
    Edit(form, "DescEdit")->setText("Changed");
    EXPECT_EQ(form.State(), TEditState::Edited);
    form.CancelClick();
    EXPECT_EQ(Edit(form, "DescEdit")->text(), "Test clay");

    // The first delete gets No and changes nothing. The second gets Yes and removes the soil from
    // both the catalogue and the store.
    Messages.Answers = {mbNo, mbYes};
    form.DeleteClick();
    EXPECT_EQ(SRWGlobalData().Soils().size(), before + 1);
    // The OID is read before the confirmed delete, so the stored row can still be looked up
    // afterwards.
    const std::string oid = soil->OID();
    form.DeleteClick();
    ASSERT_EQ(Messages.Shown.size(), 2u);
    EXPECT_EQ(Messages.Shown[1].Text, "Are you sure you wish to delete soil ZZ?");
    EXPECT_EQ(Messages.Shown[1].Buttons, mbYes | mbNo);
    EXPECT_EQ(SRWGlobalData().Soils().size(), before);
    EXPECT_FALSE(IOMgr->QueryGuid<TSoil>(oid));
    // After the delete, the form shows the first row again rather than nothing.
    EXPECT_NE(form.Soil(), nullptr) << "the first row is shown again";
}

// The dialog once stored a soil with an empty code and zero unit weight,
// and a second soil under a code already taken.
TEST_F(SoilMaint, AnEmptyOrTakenCodeOrNoUnitWeightIsRefusedAndNothingIsStored) {
    // ZT gets a valid weight, so only its code can clash.
    TSoil* taken = AddSoil("ZT");
    taken->SetUnitWeight(18);
    taken->Save();
    struct TCase {
        const char* code;
        const char* weight;
        const char* text;
    };
    // Each case breaks exactly one rule (empty code, duplicate code, zero weight) and must produce
    // exactly one message.
    const TCase cases[] = {
        {"", "18", "Please enter a Code for the soil"},
        {"ZT", "18", "The Code ZT is already used by another soil, please enter another Code"},
        {"ZN", "0", "Please enter a Unit Weight above 0 and at most 30 kN/m\u00B3"},
    };
    TSoilMaintForm form(nullptr);
    const std::size_t soils = SRWGlobalData().Soils().size();
    // The Soil table row count shows that no refused save wrote a row.
    const auto rows = std::get<std::int64_t>(IOMgr->FirstValue("SELECT count(*) FROM \"Soil\"", {}));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        Messages.Shown.clear();
        form.NewClick();
        Edit(form, "CodeEdit")->setText(c.code);
        Edit(form, "AngleEdit")->setText("30");
        Edit(form, "WeightEdit")->setText(c.weight);
        form.SaveClick();
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, c.text);
        EXPECT_EQ(SRWGlobalData().Soils().size(), soils);
        EXPECT_EQ(std::get<std::int64_t>(IOMgr->FirstValue("SELECT count(*) FROM \"Soil\"", {})), rows);
        // Cancel returns to Browse, so the next NewClick starts from fresh defaults.
        form.CancelClick();
    }
    // Editing a soil keeps its own code.
    form.ListView()->setCurrentItem(form.ListView()->findItems("ZT", Qt::MatchExactly)[0]);
    Messages.Shown.clear();
    Edit(form, "DescEdit")->setText("still ZT");
    form.SaveClick();
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(IOMgr->QueryGuid<TSoil>(taken->OID())->Description(), "still ZT");
}

// Guards a soil of 90° stored by the dialog: the engines took it for an
// endless pullout. A weight or angle no soil can have is refused, the soil
// keeps its values, and the field shows them again.
TEST_F(SoilMaint, AWeightOrAngleNoSoilCanHaveIsRefusedAndTheFieldShowsTheSoilsAgain) {
    // ZA starts at angle 32 and weight 18, so every refusal must leave those values both stored
    // and in memory.
    TSoil* soil = AddSoil("ZA");
    soil->SetFrictionAngle(32);
    soil->SetUnitWeight(18);
    soil->Save();
    struct TCase {
        const char* field;
        const char* typed;
        const char* shown;
        const char* text;
    };
    // The allowed ranges are: weight above 0 and at most 30, angle from 0 to 60, factor from 0 to
    // 1, both cohesions from 0 to 1000. After a refusal the field shows the soil's value in its
    // own format, for example 18.00 or 32.
    const TCase cases[] = {
        {"WeightEdit", "0", "18.00", "Please enter a Unit Weight above 0 and at most 30 kN/m\u00B3"},
        {"WeightEdit", "0.00", "18.00", "Please enter a Unit Weight above 0 and at most 30 kN/m\u00B3"},
        {"AngleEdit", "61", "32", "Please enter a Friction Angle from 0 to 60"},
        {"AngleEdit", "90", "32", "Please enter a Friction Angle from 0 to 60"},
        // Once dropped to 1 by the field's key filter; now refused as typed.
        {"WeightEdit", "-1", "18.00", "Please enter a Unit Weight above 0 and at most 30 kN/m\u00B3"},
        {"AngleEdit", "-3", "32", "Please enter a Friction Angle from 0 to 60"},
        // Once stored as 0 without a word.
        {"CohesionEdit", "abc", "0.00", "Please enter a valid number for Cohesion"},
        // Once stored as typed: a negative strength, a friction factor past
        // the soil's own friction, a cohesion no soil has.
        {"FactorEdit", "-0.5", "0.00", "Please enter a Friction Factor from 0 to 1"},
        {"FactorEdit", "75", "0.00", "Please enter a Friction Factor from 0 to 1"},
        {"CohesionEdit", "-20", "0.00", "Please enter a Cohesion from 0 to 1000 kN/m\u00B2"},
        {"BSCohesionEdit", "-30", "0.00", "Please enter an Undrained Cohesion from 0 to 1000 kN/m\u00B2"},
        {"BSCohesionEdit", "1000.01", "0.00", "Please enter an Undrained Cohesion from 0 to 1000 kN/m\u00B2"},
    };
    TSoilMaintForm form(nullptr);
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        // ZA is selected again for each case, so the form reloads the soil before the bad value is
        // typed.
        form.ListView()->setCurrentItem(form.ListView()->findItems("ZA", Qt::MatchExactly)[0]);
        Messages.Shown.clear();
        Edit(form, c.field)->setText(c.typed);
        form.SaveClick();
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, c.text);
        EXPECT_EQ(Edit(form, c.field)->text(), c.shown);
        const auto stored = IOMgr->QueryGuid<TSoil>(soil->OID());
        EXPECT_EQ(stored->FrictionAngle(), 32);
        EXPECT_EQ(stored->UnitWeight(), 18.0);
        EXPECT_EQ(soil->FrictionAngle(), 32);
        form.CancelClick();
    }
    // 60 is the top of the angle range and is accepted and stored.
    form.ListView()->setCurrentItem(form.ListView()->findItems("ZA", Qt::MatchExactly)[0]);
    Messages.Shown.clear();
    Edit(form, "AngleEdit")->setText("60");
    form.SaveClick();
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(IOMgr->QueryGuid<TSoil>(soil->OID())->FrictionAngle(), 60);
}

// A bad field once left the catalogue soil half written, and a blank angle
// ended in "Unexpected error encountered: '' is not a valid integer value".
// It is refused naming the field, and nothing is written.
TEST_F(SoilMaint, EmptyAngleIsRefusedNamingItAndLeavesTheSoilInMemoryAndStored) {
    TSoil* soil = AddSoil("ZA");
    TSoilMaintForm form(nullptr);
    form.ListView()->setCurrentItem(form.ListView()->findItems("ZA", Qt::MatchExactly)[0]);
    ASSERT_EQ(form.Soil(), soil);
    const QString angle = Edit(form, "AngleEdit")->text();
    Edit(form, "DescEdit")->setText("half written");
    // Both an empty angle and 1.5 fail the whole-number check. The description change is then
    // applied nowhere: not in memory, not in the store and not in the list's column 1.
    for (const char* typed : {"", "1.5"}) {
        SCOPED_TRACE(typed);
        Messages.Shown.clear();
        Edit(form, "AngleEdit")->setText(typed);
        form.SaveClick();
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, "Please enter a whole number from 0 to 60 for Friction Angle");
        EXPECT_EQ(Edit(form, "AngleEdit")->text(), angle);
        EXPECT_EQ(soil->Description(), "Test ZA");
        EXPECT_EQ(IOMgr->QueryGuid<TSoil>(soil->OID())->Description(), "Test ZA");
        EXPECT_EQ(form.ListView()->currentItem()->text(1), "Test ZA");
    }
}

// The soil used as the reinforced default cannot be deleted. Once every default is cleared, each
// soil can be deleted in turn, and the emptied list disables the edit panel and Delete while New
// stays enabled.
TEST_F(SoilMaint, DefaultSoilIsRefusedAndTheLastDeleteDisablesThePanel) {
    TSoilMaintForm form(nullptr);
    TDefaultSoil* reinforced = SRWGlobalData().DefaultSoilByUse("REINFORCED");
    ASSERT_TRUE(reinforced && reinforced->Soil());
    auto* used = static_cast<TSoil*>(reinforced->Soil());
    form.ListView()->setCurrentItem(
        form.ListView()->findItems(QString::fromStdString(used->Code()), Qt::MatchExactly)[0]);
    ASSERT_EQ(form.Soil(), used);
    const std::size_t before = SRWGlobalData().Soils().size();
    form.DeleteClick();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Soil " + used->Code() + " is a default soil and cannot be deleted.");
    EXPECT_EQ(SRWGlobalData().Soils().size(), before);

    for (const auto& d : SRWGlobalData().DefaultSoils()) d->SetSoil(nullptr);
    // The loop runs until the form shows no soil, queuing a fresh Yes each time because each
    // delete uses one answer.
    while (form.Soil()) {
        Messages.Answers = {mbYes};
        form.DeleteClick();
    }
    EXPECT_EQ(form.ListView()->topLevelItemCount(), 0);
    EXPECT_FALSE(form.findChild<QWidget*>("EditPanel")->isEnabled());
    EXPECT_FALSE(Button(form, "DeleteButton")->isEnabled());
    EXPECT_TRUE(Button(form, "NewButton")->isEnabled());
}

// GWX is listed as "GWX - Test GWX", which does not start with "GW - ", so its absence from the
// pad list shows that the filter matches the code GW exactly, not as a prefix.
TEST_F(SoilMaint, DefaultsOfferOnlyGWForThePadSaveAllAndCancelPutsBack) {
    AddSoil("GWX");
    TSoil* other = AddSoil("ZB");
    TDefaultSoil* reinforced = SRWGlobalData().DefaultSoilByUse("REINFORCED");
    TBaseSoil* old = reinforced->Soil();
    ASSERT_NE(old, nullptr);
    {
        TSystemDefaultsForm form(nullptr);
        QComboBox* pad = form.Combo(TSystemDefaultsForm::gBase);
        ASSERT_GT(pad->count(), 0);
        for (int i = 0; i < pad->count(); ++i)
            EXPECT_TRUE(pad->itemText(i).startsWith("GW - ")) << pad->itemText(i).toStdString();
        EXPECT_EQ(pad->currentIndex(), 0);
        QComboBox* combo = form.Combo(TSystemDefaultsForm::gReinforced);
        // Choose changes the default in memory at once. Reject then puts the old soil back, and
        // the store never held the change.
        form.Choose(TSystemDefaultsForm::gReinforced, combo->findText("ZB - Test ZB"));
        EXPECT_EQ(reinforced->Soil(), other);
        form.reject();
    }
    EXPECT_EQ(reinforced->Soil(), old);
    auto stored = IOMgr->QueryGuid<TDefaultSoil>(reinforced->OID());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->SoilRef(), old->OID());

    {
        // Only the drainage choice is saved here. The reinforced change from the first form was
        // rejected, so the reloaded reinforced default still holds the old soil.
        TSystemDefaultsForm form(nullptr);
        QComboBox* combo = form.Combo(TSystemDefaultsForm::gDrainage);
        form.Choose(TSystemDefaultsForm::gDrainage, combo->findText("ZB - Test ZB"));
        form.SaveClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    TObjectList<TDefaultSoil> reloaded;
    // The defaults are reloaded from the store against the catalogue's soils, so each default's
    // soil can be compared by pointer.
    TDefaultSoil::LoadList(SRWGlobalData().Soils(), reloaded);
    // Five defaults are read back, and each one must still name a soil.
    EXPECT_EQ(reloaded.size(), 5u);
    for (const auto& d : reloaded) {
        EXPECT_NE(d->Soil(), nullptr) << d->UseType();
        if (d->UseType() == "DRAINAGE") {
            EXPECT_EQ(d->Soil(), other);
        }
        if (d->UseType() == "REINFORCED") {
            EXPECT_EQ(d->Soil(), old);
        }
    }
}

// The factory is replaced before RebuildMain, so the main window builds probe pages that count
// InitDisplays and Saves. Running the soil action must save the shown wall page before the dialog
// and display it again after.
TEST_F(SoilMaint, ActionRunsTheDialogAndRefreshesTheWallPageShown) {
    std::vector<TProbePage*> pages;
    WallPageFactory = [&pages](int index, QWidget* parent) -> TWallPage* {
        auto* page = new TProbePage(index, parent);
        pages.push_back(page);
        return page;
    };
    RebuildMain();
    Main->FirstDisplay();
    Main->show();
    NewProject("NCMA3", {"North"});
    SelectContentTab(1);
    ASSERT_FALSE(pages.empty());
    Main->UpdateActions();
    int inits = 0, saves = 0;
    // The counters are summed over all probe pages before and after the action.
    for (auto* p : pages) inits += p->InitDisplays, saves += p->Saves;
    bool opened = false;
    // The zero-delay timer fires inside the modal dialog's event loop and closes it after checking
    // its object name.
    QTimer::singleShot(0, [&] {
        if (auto* w = QApplication::activeModalWidget()) {
            opened = w->objectName() == "SoilMaintForm";
            w->close();
        }
    });
    Main->Action("aEditSoils")->trigger();
    EXPECT_TRUE(opened) << (Messages.Shown.empty() ? std::string("no box") : Messages.Shown[0].Text);
    int initsAfter = 0, savesAfter = 0;
    for (auto* p : pages) initsAfter += p->InitDisplays, savesAfter += p->Saves;
    EXPECT_GT(savesAfter, saves) << "the page is saved before the dialog";
    EXPECT_GT(initsAfter, inits) << "and shown again after it";
    // The factory is reset so later tests build ordinary wall pages.
    WallPageFactory = nullptr;
}

} // namespace soil_maint_form_test
} // namespace kelto::test
