// The "Open Project" dialog on the seeded database: the remembered client,
// the rows, OK with and without a row, and both deletions with the open
// project kept.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "domain/logging/user_folders.h"
#include "domain/persistence/persisted_classes.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/srw_global_data.h"
#include "tests/support/plain_owner_access.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/dialogs/open_project/project_select_form.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::test {
namespace project_select_form_test {

using namespace kelto::ui;

// Fixture over the main-window test base: stores projects straight into the database and reads or
// writes the settings file the dialog uses to remember the last client.
class OpenProjectDialog : public TMainWindowTest {
protected:
    // A stored project with one wall.
    std::unique_ptr<TProject> Stored(const std::string& client, const std::string& name) {
        auto p = std::make_unique<TProject>();
        p->SetClient(client);
        p->SetName(name);
        p->Load();
        p->ActiveRevision()->AddWall("W")->Save();
        return p;
    }
    // The settings file sits in the application data folder; the dialog reads the remembered
    // client from its [LastClient] section.
    std::string IniPath() const { return AppDataFolder() + "/config.ini"; }
    // Reads in binary so line endings come back as written, which lets the tests compare the file
    // byte for byte.
    std::string IniText() const {
        std::ifstream in(IniPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Creates the data folder first, because the fixture's home may not contain it yet; the stream
    // closes at the end of the statement, before the dialog is built.
    void PutIni(const std::string& text) const {
        std::filesystem::create_directories(AppDataFolder());
        std::ofstream(IniPath(), std::ios::binary) << text;
    }
    // Row texts of column 0 in display order; the dialog only lists top-level items.
    static std::vector<std::string> Names(QTreeWidget* list) {
        std::vector<std::string> names;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            names.push_back(list->topLevelItem(i)->text(0).toStdString());
        return names;
    }
    // Row count of every persisted table, keyed by table name, so a whole deletion can be checked
    // table by table.
    std::map<std::string, long long> Counts() const {
        std::map<std::string, long long> counts;
        for (const TTableDef* t : PersistedClasses())
            counts[std::string(t->TableName())] = Count(std::string(t->TableName()));
        return counts;
    }
    // count(*) comes back as a 64-bit integer variant; std::get throws if the manager returns any
    // other type.
    long long Count(const std::string& table) const {
        return std::get<std::int64_t>(
            static_cast<TSqliteMgr*>(IOMgr)->FirstValue("SELECT count(*) FROM \"" + table + "\""));
    }
};

// With no settings file at all, the first dialog has only a project with an empty client: no
// client is selected (index -1), yet that project is still listed.
TEST_F(OpenProjectDialog, WithoutAnIniInhouseIsSelectedWhenItExistsElseNoClient) {
    auto a = Stored("", "Unnamed client");
    {
        TProjectSelectForm form(nullptr, nullptr);
        auto* combo = form.findChild<QComboBox*>("ClientCombo");
        EXPECT_EQ(combo->currentIndex(), -1);
        EXPECT_EQ(Names(form.findChild<QTreeWidget*>("ListView")), std::vector<std::string>{"Unnamed client"});
    }
    // Once an "INHOUSE" project exists, a fresh dialog selects that client and lists only its
    // project.
    auto b = Stored("INHOUSE", "Yard");
    TProjectSelectForm form(nullptr, nullptr);
    EXPECT_EQ(form.findChild<QComboBox*>("ClientCombo")->currentText().toStdString(), "INHOUSE");
    EXPECT_EQ(Names(form.findChild<QTreeWidget*>("ListView")), std::vector<std::string>{"Yard"});
}

// Three Acme projects whose names differ only in case, plus one project of another client, check
// the sort order and the client filter.
TEST_F(OpenProjectDialog, OkWithARowPicksItAndRemembersTheClientKeepingTheRestOfTheIni) {
    auto b1 = Stored("Acme", "b");
    auto b2 = Stored("Acme", "B");
    auto a = Stored("Acme", "a");
    auto other = Stored("Other", "x");
    // The remembered client is "acme" in lower case, and the file has a comment, CRLF endings and
    // another section; only the LastClient value may change.
    const std::string before = "; mine\r\n[options]\r\nwedges=25\r\n[LastClient]\r\noptions=acme\r\n";
    PutIni(before);

    TProjectSelectForm form(nullptr, nullptr);
    auto* list = form.findChild<QTreeWidget*>("ListView");
    // The lower-case "acme" still picks the Acme client, and rows sort by byte value, so "B" comes
    // before "a" and "b".
    EXPECT_EQ(Names(list), (std::vector<std::string>{"B", "a", "b"}));

    // OK without a row: no pick, the INI untouched.
    form.OkClick();
    EXPECT_FALSE(form.Pick().has_value());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(IniText(), before);

    // Switching the client reloads the list, so row 0 is now the one project of "Other".
    auto* combo = form.findChild<QComboBox*>("ClientCombo");
    combo->setCurrentIndex(combo->findText("Other"));
    list->setCurrentItem(list->topLevelItem(0));
    form.OkClick();
    ASSERT_TRUE(form.Pick().has_value());
    EXPECT_EQ(form.Pick()->OID, other->OID());
    // Only the value is rewritten, with the combo's spelling "Other"; the comment, the other
    // section and the CRLF endings stay as they were.
    EXPECT_EQ(IniText(), "; mine\r\n[options]\r\nwedges=25\r\n[LastClient]\r\noptions=Other\r\n");
}

// Remembering the client is a convenience: a settings file the user made
// read-only still lets the project open, with one note, and stays as it was.
TEST_F(OpenProjectDialog, AnUnwritableSettingsFileStillOpensTheProjectWithOneNote) {
    auto dam = Stored("Acme", "Dam");
    const std::string before = "[LastClient]\r\noptions=Acme\r\n";
    PutIni(before);
    // Mode 0444 makes the settings file read-only, so remembering the client fails after the pick
    // has already been made.
    ASSERT_EQ(::chmod(IniPath().c_str(), 0444), 0);
    const TPlainOwnerAccess access;

    TProjectSelectForm form(nullptr, nullptr);
    auto* list = form.findChild<QTreeWidget*>("ListView");
    list->setCurrentItem(list->topLevelItem(0));
    form.OkClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    ASSERT_TRUE(form.Pick().has_value());
    EXPECT_EQ(form.Pick()->OID, dam->OID());
    // Exactly one information box is shown, and its text names the settings file; the pick and the
    // Accepted result are unaffected.
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Kind, TMsgKind::Information);
    EXPECT_NE(Messages.Shown[0].Text.find(IniPath()), std::string::npos) << Messages.Shown[0].Text;
    EXPECT_EQ(IniText(), before);
}

// Passing open.get() as the second constructor argument marks that project as the open one; rows
// sort so "Open one" is row 0 and "Other one" is row 1.
TEST_F(OpenProjectDialog, DeletingTheOpenProjectIsRefusedAndADeclinedDeleteKeepsTheRow) {
    auto open = Stored("Acme", "Open one");
    auto other = Stored("Acme", "Other one");
    PutIni("[LastClient]\noptions=Acme\n");
    TProjectSelectForm form(nullptr, open.get());
    auto* list = form.findChild<QTreeWidget*>("ListView");
    list->setCurrentItem(list->topLevelItem(0));
    // Deleting the open project is refused with one box and no question, and both rows remain.
    form.DeleteClick();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "This project is open and cannot be deleted.");
    EXPECT_EQ(list->topLevelItemCount(), 2);

    list->setCurrentItem(list->topLevelItem(1));
    // The recorded answer mbNo declines the confirmation, so the row stays and OK can still pick
    // it.
    Messages.Answers = {mbNo};
    form.DeleteClick();
    EXPECT_EQ(Messages.Shown.back().Text, "Deleting project Other one. Are you sure (cannot be undone)?");
    EXPECT_EQ(list->topLevelItemCount(), 2);
    form.OkClick();
    EXPECT_EQ(form.Pick()->OID, other->OID());

    // Each Stored project has exactly one wall, so a confirmed delete must lower the Wall count by
    // exactly one.
    const long long walls = Count("Wall");
    list->setCurrentItem(list->topLevelItem(1));
    Messages.Answers = {mbYes};
    form.DeleteClick();
    EXPECT_EQ(Names(list), std::vector<std::string>{"Open one"});
    EXPECT_EQ(Count("Wall"), walls - 1) << "the project's walls go with it";
}

// "ACME" and "acme" count as the same client as "Acme"; "Other" and "Beta" must be left untouched
// by the first delete.
TEST_F(OpenProjectDialog, DeleteForClientKeepsTheOpenProjectAndRemovesEverythingElseOfThatClient) {
    auto open = Stored("Acme", "Open one");
    // counts0 and counts1 bracket the two projects that should go, so counts1 - counts0 is exactly
    // the rows they added in each table.
    const auto counts0 = Counts();
    auto gone1 = Stored("ACME", "Gone 1");
    auto gone2 = Stored("acme", "Gone 2");
    const auto counts1 = Counts();
    auto other = Stored("Other", "Stays");
    auto gone3 = Stored("Beta", "Gone 3");
    PutIni("[LastClient]\noptions=acme\n");

    const auto withAll = Counts();

    TProjectSelectForm form(nullptr, open.get());
    // Declining the question must change no table at all.
    Messages.Answers = {mbNo};
    form.DeleteClientClick();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Title, "Deleting Project(s)");
    EXPECT_EQ(Messages.Shown[0].DefaultButton(), mbNo);
    EXPECT_EQ(Counts(), withAll);

    Messages.Answers = {mbYes};
    form.DeleteClientClick();
    // The second call adds its question and then the note about the open project, giving three
    // boxes in all.
    ASSERT_EQ(Messages.Shown.size(), 3u);
    EXPECT_EQ(Messages.Shown[2].Text, "The open project Open one was not deleted.");
    const auto after = Counts();
    // Each table loses exactly the rows of Gone 1 and Gone 2. With one wall each, Wall goes from
    // withAll to withAll - (counts1 - counts0) = withAll - 2.
    for (const auto& [table, count] : withAll)
        EXPECT_EQ(after.at(table), count - (counts1.at(table) - counts0.at(table))) << table;
    EXPECT_EQ(IOMgr->QueryOne<TProject>(GuidParam("oid", open->OID())) != nullptr, true);
    EXPECT_EQ(IOMgr->QueryOne<TProject>(GuidParam("oid", gone1->OID())), nullptr);
    EXPECT_EQ(IOMgr->QueryOne<TProject>(GuidParam("oid", gone2->OID())), nullptr);
    EXPECT_NE(IOMgr->QueryOne<TProject>(GuidParam("oid", other->OID())), nullptr);
    // The client holding the open project stays on offer.
    auto* combo = form.findChild<QComboBox*>("ClientCombo");
    EXPECT_GE(combo->findText("Acme"), 0);

    // Without an open project of that client the client disappears.
    combo->setCurrentIndex(combo->findText("Beta"));
    Messages.Answers = {mbYes};
    // Beta has no open project, so its last project goes and Beta leaves the combo, with no note
    // added.
    form.DeleteClientClick();
    EXPECT_LT(combo->findText("Beta"), 0);
    EXPECT_EQ(Messages.Shown.size(), 4u) << "only the question: the open project was not Beta's";
    EXPECT_NE(IOMgr->QueryOne<TProject>(GuidParam("oid", other->OID())), nullptr);
}

TEST_F(OpenProjectDialog, TheMainWindowOpensThePickedProject) {
    auto stored = Stored("Acme", "Picked");
    // ChooseProject is replaced so the action receives this selection without showing the dialog.
    Main->ChooseProject = [&] {
        return std::optional<TProjectSelection>(TProjectSelection{stored->OID(), "Picked", "", 0, 0});
    };
    // Refreshes the enabled state first; QAction::trigger does nothing on a disabled action.
    Main->UpdateActions();
    Main->Action("aOpenProject")->trigger();
    ASSERT_NE(Main->CurrentProject(), nullptr);
    EXPECT_EQ(Main->CurrentProject()->OID(), stored->OID());
    // Opening the picked project leaves two tabs in the content tab bar.
    EXPECT_EQ(Main->ContentTab()->count(), 2);
}

} // namespace project_select_form_test
} // namespace kelto::test
