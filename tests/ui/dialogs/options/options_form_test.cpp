// The options dialog on the seeded database: the eight option rows, the
// title image's size check and copy, and the panel schedule file.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "domain/catalogue/option.h"
#include "domain/logging/user_folders.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/layer.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/srw_global_data.h"
#include "domain/project/project.h"
#include "tests/ui/support/full_disk.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/dialogs/options/options_form.h"
#include "ui/logic/options/options_edit.h"

namespace kelto::test {
namespace options_form_test {

using namespace kelto::ui;

// Fixture over the main-window test base with helpers for finding the dialog's named widgets,
// writing test images and reading back the stored option rows.
class OptionsForm : public TMainWindowTest {
protected:
    template <class W>
    W* Find(QWidget& form, const char* name) {
        return form.findChild<W*>(name);
    }
    // Writes a solid image of the given size under the temporary home and returns its path; a
    // failed save is reported but does not stop the test.
    std::string MakeImage(const std::string& name, int w, int h) {
        const std::string path = TempHome.Root() + "/" + name;
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        EXPECT_TRUE(image.save(QString::fromStdString(path)));
        return path;
    }
    // Loads the option rows from the database, not from the global cache, so the test sees what
    // was actually committed.
    std::map<std::string, std::string> StoredOptions() {
        TOptionList list;
        TOption::LoadList(list);
        std::map<std::string, std::string> values;
        for (const auto& o : list) values[o->Key()] = o->Value();
        return values;
    }
};

// Removes every option row first, so OK has to insert all eight rows rather than update existing
// ones.
TEST_F(OptionsForm, OKOnADatabaseWithoutOptionsCreatesTheEightRows) {
    IOMgr->Delete<TOption>({});
    TOptionsForm form(nullptr);
    Find<QCheckBox>(form, "VerticalForcesCheck")->setChecked(true);
    Find<QLineEdit>(form, "WedgesEdit")->setText("25");
    Find<QRadioButton>(form, "Entry10Radio")->setChecked(true);
    // Root, company and address all carry surrounding spaces to show the stored values are
    // trimmed.
    Find<QLineEdit>(form, "RootEdit")->setText("  /srv/walls ");
    Find<QLineEdit>(form, "CompanyEdit")->setText(" Acme ");
    Find<QPlainTextEdit>(form, "AddressMemo")->setPlainText("1 Road\nTown  ");
    form.OKClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // A ticked box is stored as "-1" and an unticked one as "0"; the address keeps its inner
    // newline and loses only its trailing spaces, and ReportImage is empty because no picture was
    // chosen.
    const std::map<std::string, std::string> expected{{"verticalforces", "-1"},
                                                      {"passivepressure", "0"},
                                                      {"wedges", "25"},
                                                      {"entrypoints", "10"},
                                                      {"projectroot", "/srv/walls"},
                                                      {"CompanyName", "Acme"},
                                                      {"CompanyAddress", "1 Road\nTown"},
                                                      {"ReportImage", ""}};
    EXPECT_EQ(StoredOptions(), expected);
    // OK also updates the global data, so the wedges, entry points and vertical forces apply
    // without a reload.
    EXPECT_EQ(SRWGlobalData().ICSWedges(), 25);
    EXPECT_EQ(SRWGlobalData().ICSEntryPoints(), 10);
    EXPECT_TRUE(SRWGlobalData().VerticalForcesOption());
}

// OK with a disk that filled told "Unexpected error ... Please contact
// support". The box names what was not saved, and the dialog stays open on
// the options as stored.
TEST_F(OptionsForm, OKThatCannotBeStoredShowsTheStoredOptionsWithOneBox) {
    // This first OK stores rows, so the later BEFORE UPDATE trigger has rows to fire on, and it
    // fixes the company as "Acme".
    TOptionsForm setup(nullptr);
    Find<QLineEdit>(setup, "CompanyEdit")->setText("Acme");
    setup.OKClick();
    const std::map<std::string, std::string> before = StoredOptions();
    const bool vertical = SRWGlobalData().VerticalForcesOption();
    // Two failure points: TFullDisk on the connection for the commit, or a temporary trigger that
    // aborts each update of an option row with SQLite's disk-full text.
    for (const bool atCommit : {true, false}) {
        SCOPED_TRACE(atCommit ? "the commit refused" : "the option rows refused");
        TOptionsForm form(nullptr);
        form.show();
        Find<QCheckBox>(form, "VerticalForcesCheck")->setChecked(!vertical);
        Find<QLineEdit>(form, "CompanyEdit")->setText("Other Co");
        TSqliteMgr& db = *IOMgr;
        std::optional<TFullDisk> disk;
        if (atCommit)
            disk.emplace(db.Handle());
        else
            db.Execute("CREATE TEMP TRIGGER full_option BEFORE UPDATE ON \"Option\" "
                       "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
        // Clears earlier boxes so the single failure box can be counted.
        Messages.Shown.clear();
        form.OKClick();
        // The disk and the trigger are removed before any check, so StoredOptions can read and the
        // next loop pass starts clean.
        disk.reset();
        db.Execute("DROP TRIGGER IF EXISTS full_option");
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text.rfind("The change to the options was not saved: ", 0), 0u)
            << Messages.Shown[0].Text;
        // Only the trigger's message is known text; the commit failure is checked by its prefix
        // alone.
        if (!atCommit) {
            EXPECT_TRUE(Messages.Shown[0].Text.ends_with("database or disk is full")) << Messages.Shown[0].Text;
        }
        // After the failure the dialog stays open and not accepted, shows the stored values again,
        // and the global data keeps its old values.
        EXPECT_TRUE(form.isVisible());
        EXPECT_NE(form.result(), QDialog::Accepted);
        EXPECT_EQ(StoredOptions(), before);
        EXPECT_EQ(SRWGlobalData().VerticalForcesOption(), vertical);
        EXPECT_EQ(SRWGlobalData().CompanyName(), "Acme");
        EXPECT_EQ(Find<QCheckBox>(form, "VerticalForcesCheck")->isChecked(), vertical);
        EXPECT_EQ(Find<QLineEdit>(form, "CompanyEdit")->text(), "Acme");
        form.close();
    }
}

// OK on the options as they opened wrote the rows an older database lacks,
// and with a full disk failed for a change the user never made.
TEST_F(OptionsForm, OKOnTheOptionsAsTheyOpenedStoresNothing) {
    // No option rows exist and nothing is edited, so OK must not write the defaults even though
    // the rows are missing.
    IOMgr->Delete<TOption>({});
    TOptionsForm form(nullptr);
    // Total changes on the connection before OK; if it is unchanged afterwards, not one row was
    // written.
    const sqlite3_int64 changes = sqlite3_total_changes64(IOMgr->Handle());
    std::optional<TFullDisk> disk(std::in_place, IOMgr->Handle());
    Messages.Shown.clear();
    form.OKClick();
    disk.reset();
    // The streamed text is only evaluated when the expectation fails, so Shown is non-empty
    // whenever it is indexed.
    EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown[0].Text;
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(sqlite3_total_changes64(IOMgr->Handle()), changes);
    EXPECT_TRUE(StoredOptions().empty());
}

// QPlainTextEdit has no length limit of its own; the dialog cuts 600 characters to 512.
TEST_F(OptionsForm, AddressIsCutAt512Characters) {
    TOptionsForm form(nullptr);
    auto* memo = Find<QPlainTextEdit>(form, "AddressMemo");
    memo->setPlainText(QString(600, 'a'));
    EXPECT_EQ(memo->toPlainText().size(), 512);
}

TEST_F(OptionsForm, TooLargeImagesAreReportedAndTheCopyLandsInTheSettingsFolder) {
    struct TCase {
        int W, H;
        bool Message;
    };
    // 800x600 and 600x950 are reported as too large, while 700x900 is accepted without a box.
    for (const TCase c : {TCase{800, 600, true}, TCase{600, 950, true}, TCase{700, 900, false}}) {
        Messages.Shown.clear();
        const std::string file = MakeImage("logo.png", c.W, c.H);
        TOptionsForm form(nullptr);
        FileDialogs.Answers = {file};
        form.ChooseImageClick();
        // A too-large picture is still loaded; the box is only a warning.
        EXPECT_TRUE(form.HasPicture()) << "the picture stays loaded";
        ASSERT_EQ(Messages.Shown.size(), c.Message ? 1u : 0u) << c.W << "x" << c.H;
        if (c.Message) {
            EXPECT_EQ(Messages.Shown[0].Text, kImageTooLarge);
        }
    }
    TOptionsForm form(nullptr);
    const std::string target = AppDataFolder() + "/logo.png";
    // Removes any copy left by earlier runs, so the existence check after OK proves that this OK
    // wrote the copy.
    std::filesystem::remove(target);
    FileDialogs.Answers = {TempHome.Root() + "/logo.png"};
    form.ChooseImageClick();
    // Choosing an image sets the path to its future copy in the data folder, and OK performs the
    // copy and stores that path.
    EXPECT_EQ(form.ImagePath(), target);
    form.OKClick();
    ASSERT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(std::filesystem::file_size(target), std::filesystem::file_size(TempHome.Root() + "/logo.png"));
    EXPECT_EQ(StoredOptions()["ReportImage"], target);

    // Choosing the copy itself must not destroy it.
    const auto size = std::filesystem::file_size(target);
    // A new dialog loads the stored copy, and choosing the same file copies it onto itself; the
    // size and a readable image prove it was not truncated.
    TOptionsForm again(nullptr);
    EXPECT_TRUE(again.HasPicture());
    FileDialogs.Answers = {target};
    again.ChooseImageClick();
    again.OKClick();
    EXPECT_EQ(std::filesystem::file_size(target), size);
    EXPECT_FALSE(QImage(QString::fromStdString(target)).isNull());
}

TEST_F(OptionsForm, MissingStoredImageIsReportedAndTheRestShows) {
    TOptionsForm setup(nullptr);
    Find<QLineEdit>(setup, "CompanyEdit")->setText("Acme");
    setup.OKClick();
    // Points the stored ReportImage option at a file that does not exist and saves it, so the next
    // dialog meets a missing picture.
    TOption* image = SRWGlobalData().FindOption("ReportImage");
    ASSERT_NE(image, nullptr);
    image->SetValue(TempHome.Root() + "/gone.png");
    SRWGlobalData().SaveOptions();
    Messages.Shown.clear();
    TOptionsForm form(nullptr);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    // The missing file gives one "Cannot open file" box, yet the other fields still load and no
    // picture is shown.
    EXPECT_NE(Messages.Shown[0].Text.find("Cannot open file"), std::string::npos);
    EXPECT_EQ(Find<QLineEdit>(form, "CompanyEdit")->text(), "Acme");
    EXPECT_FALSE(form.HasPicture());
}

TEST_F(OptionsForm, PanelScheduleRefusalsAndFile) {
    TOptionsForm form(nullptr);
    // With no current wall the schedule is refused first; then, with a wall set, a code of seven
    // characters after trimming is refused.
    SRWGlobalData().SetCurrentWall(nullptr);
    form.SaveScheduleClick();
    TWall wall;
    SRWGlobalData().SetCurrentWall(&wall);
    Find<QLineEdit>(form, "CodeEdit")->setText(" ABCDEFG ");
    form.SaveScheduleClick();
    ASSERT_EQ(Messages.Shown.size(), 2u);
    EXPECT_EQ(Messages.Shown[0].Text, "No wall is currently on display");
    EXPECT_EQ(Messages.Shown[1].Text, "Please enter a code - must be 8 characters");
    // Neither refusal reaches the save dialog.
    EXPECT_TRUE(FileDialogs.Saves.empty());

    // One panel of top 2.4 with two layers, each 1.5 wide, at elevations 0.2 and 0.8.
    auto* panel = wall.WallPanels().Add(std::make_unique<TWallPanel>());
    panel->SetTop(2.4);
    for (double e : {0.2, 0.8}) {
        auto layer = std::make_unique<TLayer>();
        layer->SetWidth(1.5);
        layer->SetElevation(e);
        panel->Layers().push_back(std::move(layer));
    }
    // The code is exactly eight characters once its spaces are trimmed.
    Find<QLineEdit>(form, "CodeEdit")->setText(" ABCDEFGH ");
    const std::string file = TempHome.Root() + "/schedule.txt";
    FileDialogs.Answers = {file};
    form.SaveScheduleClick();
    // Clears the global pointer before the local wall is destroyed at the end of the test.
    SRWGlobalData().SetCurrentWall(nullptr);
    ASSERT_EQ(FileDialogs.Saves.size(), 1u);
    EXPECT_EQ(FileDialogs.Saves[0].Filters, "text files (*.txt)");
    EXPECT_EQ(FileDialogs.Saves[0].DefaultSuffix, "txt");
    EXPECT_TRUE(FileDialogs.Saves[0].PromptOverwrite);
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // One line holding the trimmed code followed by space-padded fields, ended by CRLF.
    EXPECT_EQ(text.str(), "ABCDEFGH240    4.92      2         0.66      2.62      \r\n");
}

} // namespace options_form_test
} // namespace kelto::test
