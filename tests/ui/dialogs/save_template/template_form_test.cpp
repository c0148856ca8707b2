/*
 * These tests check the save-template dialog in its save and apply modes. Each test starts from a
 * project set up by the fixture: one wall under NCMA3, given the first catalogue unit, two
 * catalogue reinforcements and seismic turned on, all saved before the test body runs. The
 * save-mode tests check that the summary labels describe that wall, then drive the name check and
 * the overwrite prompt. The apply-mode test saves a template and then applies it to a new wall.
 * Templates() reads the ProjectTemplate row count straight from the database, to show whether a
 * click really wrote anything.
 */
#include "ui/dialogs/save_template/template_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/catalogue/standard.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "tests/ui/support/ui_fixture.h"

namespace kelto {
namespace template_form_test {

// Fixture whose SetUp leaves a current project with one fully equipped wall, kept in Wall for the
// tests to compare against.
class TTemplateFormTest : public test::TMainWindowTest {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        TProject& prj = NewProject("NCMA3", {"North"});
        TSRWGlobalData& data = SRWGlobalData();
        // Fatal asserts here stop SetUp and skip the test body, because the steps below index
        // catalogue units at 0 and reinforcements at 0 and 1.
        ASSERT_FALSE(data.SRWUnits().empty());
        ASSERT_GE(data.Reinforcements().size(), 2u);
        // Walls()[0] is the "North" wall created by NewProject just above.
        Wall = prj.ActiveRevision()->Walls()[0];
        // The wall gets its own TWallSRWUnit filled from the catalogue unit, and the wall takes
        // ownership of it through the move.
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->CopyFrom(*data.SRWUnits()[0]);
        Wall->SetWallSRWUnit(std::move(unit));
        Wall->AddReinforcement()->CopyFrom(*data.Reinforcements()[0]);
        Wall->AddReinforcement()->CopyFrom(*data.Reinforcements()[1]);
        Wall->SetIncludeSeismic(true);
        // Save and SaveReinforcements come after every edit, so the wall and both reinforcements
        // are written before any template is saved from the project.
        Wall->Save();
        Wall->SaveReinforcements();
    }

    // std::get throws if the count query does not come back as a 64-bit integer.
    long long Templates() { return std::get<std::int64_t>(IOMgr->FirstValue("SELECT count(*) FROM ProjectTemplate")); }

    TWall* Wall = nullptr;
};

// In save mode the dialog is filled from the current project, with no template chosen.
TEST_F(TTemplateFormTest, SaveModeShowsTheProjectAndRefusesAnEmptyName) {
    ui::TTemplateForm form(ui::TTemplateForm::SaveMode);
    EXPECT_FALSE(form.NameCombo()->isVisibleTo(&form));
    EXPECT_TRUE(form.NameEdit()->isVisibleTo(&form));
    // Disabled but checked: in save mode the reinforcements are always part of the template.
    EXPECT_FALSE(form.findChild<QCheckBox*>("ReinforcementsCheck")->isEnabled());
    EXPECT_TRUE(form.findChild<QCheckBox*>("ReinforcementsCheck")->isChecked());
    EXPECT_EQ(form.findChild<QLabel*>("MeasureLabel")->text(), "S.I.");
    EXPECT_EQ(form.findChild<QLabel*>("SeismicLabel")->text(), "Yes");
    const TSRWUnit& unit = *SRWGlobalData().SRWUnits()[0];
    EXPECT_EQ(form.findChild<QLabel*>("WallUnitLabel")->text().toStdString(),
              unit.Name() + " (" + unit.Supplier() + ")");
    // The two reinforcements from SetUp give two grid lines, so the text holds exactly one line
    // break.
    EXPECT_EQ(form.findChild<QPlainTextEdit*>("GridList")->toPlainText().count('\n'), 1);

    // A name made only of spaces counts as empty, so it is refused with a message and no row is
    // written.
    form.NameEdit()->setText("   ");
    form.OkButton()->click();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Please enter a name for the template");
    EXPECT_EQ(Templates(), 0);

    // The name is trimmed, and the trimmed text is put back in the edit before the template is
    // saved and the dialog accepted.
    form.NameEdit()->setText("  Standard ");
    form.OkButton()->click();
    EXPECT_EQ(form.NameEdit()->text(), "Standard");
    EXPECT_EQ(Templates(), 1);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// Answering No to the overwrite prompt keeps the dialog open. Answering Yes accepts it, and the
// row count stays at 1, so the old template is replaced rather than joined by a second row.
TEST_F(TTemplateFormTest, AnExactNameIsOnlyReplacedAfterYes) {
    { TTemplateManager().SaveTemplate("Standard", *SRWGlobalData().CurrentProject()); }
    // The template list is reloaded so the new form sees "Standard" as an existing name.
    TProjectTemplate::LoadList(SRWGlobalData().Templates());
    ui::TTemplateForm form(ui::TTemplateForm::SaveMode);
    form.NameEdit()->setText("Standard");
    // The recording message service uses the queued answers in order, one for each prompt shown.
    Messages.Answers.push_back(ui::mbNo);
    form.OkButton()->click();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Will overwrite existing template with this name. Proceed?");
    EXPECT_NE(form.result(), QDialog::Accepted);
    Messages.Answers.push_back(ui::mbYes);
    form.OkButton()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(Templates(), 1);
}

// The template is saved from the current project, and then a new wall with no unit or
// reinforcements is added to take it.
TEST_F(TTemplateFormTest, ApplyModeShowsTheChosenTemplateAndAppliesTheCheckedItems) {
    TTemplateManager().SaveTemplate("Standard", *SRWGlobalData().CurrentProject());
    TProjectTemplate::LoadList(SRWGlobalData().Templates());
    TWall* fresh = SRWGlobalData().CurrentProject()->ActiveRevision()->AddWall("South");
    ui::TTemplateForm form(ui::TTemplateForm::ApplyMode);
    EXPECT_FALSE(form.NameEdit()->isVisibleTo(&form));
    // No template is chosen at first, so the summary labels stay empty until a row of the combo is
    // picked.
    EXPECT_EQ(form.NameCombo()->currentIndex(), -1);
    EXPECT_TRUE(form.findChild<QLabel*>("WallUnitLabel")->text().isEmpty());
    form.NameCombo()->setCurrentIndex(0);
    EXPECT_EQ(form.findChild<QLabel*>("SeismicLabel")->text(), "Yes");
    EXPECT_FALSE(form.findChild<QLabel*>("WallUnitLabel")->text().isEmpty());
    EXPECT_EQ(form.findChild<QPlainTextEdit*>("GridList")->toPlainText().count('\n'), 1);
    // With reinforcements unchecked, the new wall gets the unit and the seismic flag but no
    // reinforcements.
    form.findChild<QCheckBox*>("ReinforcementsCheck")->setChecked(false);
    form.OkButton()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    ASSERT_TRUE(fresh->WallSRWUnit());
    EXPECT_EQ(fresh->WallSRWUnit()->Name(), Wall->WallSRWUnit()->Name());
    EXPECT_TRUE(fresh->WallReinforcements().empty());
    EXPECT_TRUE(fresh->IncludeSeismic());
}

} // namespace template_form_test
} // namespace kelto
