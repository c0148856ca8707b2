// The project page inside the main window on the seeded database: fields
// round-trip, the name filter and exit handlers, the standard change, the
// revision list and its buttons, and the folder buttons.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

#include "domain/catalogue/criteria.h"
#include "domain/catalogue/standard.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/srw_global_data.h"
#include "exchange/xml/kelto_xml.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/app/xml_project_file_step.h"
#include "ui/logic/project/proj_info_logic.h"
#include "ui/logic/project/project_file_step.h"
#include "ui/pages/project/proj_info_frame.h"
#include "ui/widgets/plain_text_field.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::test {
namespace project_page_test {

using namespace kelto::ui;

// Writes a marker file; loads it as the next revision of the stored project.
class TRevisionCopyStep : public IProjectFileStep {
public:
    // Writes only the project's name into the file and records the path, so a test can check
    // afterwards whether the file still exists.
    void WriteProject(TProject& project, const std::string& path) override {
        std::ofstream(path) << project.Name();
        Paths.push_back(path);
    }
    // Reads nothing from the file. It reloads the stored project by its oid, adds the next
    // revision, makes it active, saves, and returns the new object to the caller, who owns it.
    std::unique_ptr<TProject> LoadAsRevision(TProject& project, const std::string& path) override {
        // The file has to exist when loading starts, so the caller must load before it deletes
        // what it wrote.
        EXPECT_TRUE(std::filesystem::exists(path));
        auto stored = IOMgr->QueryOne<TProject>(GuidParam("oid", project.OID()));
        stored->Load();
        // The number is the stored count plus one: a project holding only revision 1 gets revision
        // 2, which the copy test expects.
        TRevision* rev = stored->AddRevision(static_cast<int>(stored->Revisions().size()) + 1);
        stored->SetActiveRevision(rev);
        stored->Save();
        return stored;
    }
    // Every path passed to WriteProject, in call order.
    std::vector<std::string> Paths;
};

// Helpers over the main-window fixture: project-page widgets are reached by object name, and
// stored projects are read back fresh to compare against what the page edited.
class ProjectPage : public TMainWindowTest {
protected:
    TProjInfoFrame* Page() const { return Main->ProjectPage(); }
    template <class T>
    T* Find(const char* name) const {
        // A missing child adds a non-fatal failure that names it and returns null, so the test
        // goes on with a null pointer.
        T* w = Page()->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A fresh project object loaded from the database.
    std::unique_ptr<TProject> Reload(const std::string& oid) {
        // A new object queried by oid and loaded, so checks see what the database holds and not
        // the project the page is editing.
        auto p = IOMgr->QueryOne<TProject>(GuidParam("oid", oid));
        p->Load();
        return p;
    }
    // Every loss of the focus runs the exit handlers, whatever takes it.
    static void LoseFocus(QWidget* w) {
        // sendEvent delivers the FocusOut at once without moving the real focus, so the exit
        // handlers have run before the caller's next check.
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &event);
    }
    // The folder tests compare the default project folders against this root, which lies under
    // HOME.
    std::string Root() const { return std::string(std::getenv("HOME")) + "/Kelto"; }
};

// A paste with an emptied clipboard into a notes field once ended the
// program: every multi-line field of the main window's pages takes only
// the clipboard's text.
TEST_F(ProjectPage, NotesFieldsTakeAPasteOfNoTextUnharmed) {
    NewProject("NCMA3", {});
    // Every plain-text editor in the whole window is collected, not just those on the project
    // page, and at least three are expected.
    const QList<QPlainTextEdit*> fields = Main->findChildren<QPlainTextEdit*>();
    EXPECT_GE(fields.size(), 3);
    for (QPlainTextEdit* field : fields)
        EXPECT_NE(dynamic_cast<TPlainTextField*>(field), nullptr) << field->objectName().toStdString();
    for (const char* name : {"ProjectComments", "RevisionNote"}) {
        SCOPED_TRACE(name);
        auto* field = Find<QPlainTextEdit>(name);
        field->setPlainText("Typed");
        field->moveCursor(QTextCursor::End);
        // The clipboard takes a new QMimeData that carries no formats, so Ctrl+V has no text to
        // insert and the field must still read "Typed".
        QGuiApplication::clipboard()->setMimeData(new QMimeData);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field->toPlainText().toStdString(), "Typed");
    }
    // Emptied so that later tests do not inherit the format-less clipboard.
    QGuiApplication::clipboard()->clear();
}

TEST_F(ProjectPage, FieldsRoundTripThroughSaveAndAReload) {
    TProject& project = NewProject("NCMA3", {});
    EXPECT_TRUE(Page()->isEnabled());
    Find<QComboBox>("ClientCombo")->setEditText("Beta Corp");
    Find<QLineEdit>("ProjectNameEdit")->setText("Harbour");
    Find<QLineEdit>("SiteEdit")->setText("Quay 3");
    Find<QLineEdit>("PreparedEdit")->setText("J. Smith");
    // The stored 42 shows the number is trimmed before it is parsed.
    Find<QLineEdit>("ProjectNumberEdit")->setText("  42 ");
    Find<QRadioButton>("ImperialButton")->setChecked(true);
    Find<QPlainTextEdit>("ProjectComments")->setPlainText("line 1\nline 2");
    Find<QPlainTextEdit>("RevisionNote")->setPlainText("first issue");
    // The global is set false first, so the check after Save shows Save copied the Imperial radio
    // choice into it.
    ImperialUnits = false;
    EXPECT_TRUE(Page()->Save(&project));
    EXPECT_TRUE(ImperialUnits);

    const auto stored = Reload(project.OID());
    EXPECT_EQ(stored->Client(), "Beta Corp");
    EXPECT_EQ(stored->Name(), "Harbour");
    EXPECT_EQ(stored->Site(), "Quay 3");
    EXPECT_EQ(stored->Designer(), "J. Smith");
    EXPECT_EQ(stored->Number(), 42);
    EXPECT_TRUE(stored->Imperial());
    EXPECT_EQ(stored->Comments(), "line 1\nline 2");
    EXPECT_EQ(stored->ActiveRevision()->Note(), "first issue");

    // A number that is no whole number in range was once stored as 0.
    for (const char* typed : {"4x2", "1e9", "-1", ""}) {
        SCOPED_TRACE(typed);
        // Cleared on each pass so that exactly one message per refused save is counted.
        Messages.Shown.clear();
        Find<QLineEdit>("ProjectNumberEdit")->setText(typed);
        EXPECT_FALSE(Page()->Save(&project));
        // Runs queued events before the messages and the restored field text are read.
        QApplication::processEvents();
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, std::string(typed) == "-1"
                                              ? "Please enter a Project Number from 0 to 2147483647"
                                              : "Please enter a whole number from 0 to 2147483647 for Project Number");
        // A refused entry puts the last stored number back into the field and leaves the database
        // unchanged.
        EXPECT_EQ(Find<QLineEdit>("ProjectNumberEdit")->text(), "42");
        EXPECT_EQ(Reload(project.OID())->Number(), 42);
    }

    // With no project the page is disabled.
    Page()->InitDisplay(nullptr);
    EXPECT_FALSE(Page()->isEnabled());
}

TEST_F(ProjectPage, ClientAndNameRefuseColonAndSlashTypedOrPasted) {
    NewProject("NCMA3", {});
    Main->show();
    for (QLineEdit* edit : {Find<QComboBox>("ClientCombo")->lineEdit(), Find<QLineEdit>("ProjectNameEdit")}) {
        edit->clear();
        // A colon or slash is dropped as it is typed, so "a:b/c" becomes "abc". The backspace then
        // shows other editing keys still work.
        QTest::keyClicks(edit, "a:b/c");
        EXPECT_EQ(edit->text().toStdString(), "abc");
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(edit->text().toStdString(), "ab");
        QApplication::clipboard()->setText("x/y");
        // A paste holding a refused character is rejected whole, leaving "ab". A clean paste is
        // appended, giving "abxy".
        edit->paste();
        EXPECT_EQ(edit->text().toStdString(), "ab");
        QApplication::clipboard()->setText("xy");
        edit->paste();
        EXPECT_EQ(edit->text().toStdString(), "abxy");
    }
}

TEST_F(ProjectPage, NameExitMakesTheDefaultFolderAndKeepsAnExistingOne) {
    // Default folders are built under this root.
    SRWGlobalData().SetProjectRoot(Root());
    TProject& project = NewProject("NCMA3", {});
    // An empty folder is what lets the name's exit handler make the default one.
    project.SetFolder("");
    Page()->InitDisplay(&project);
    Main->show();
    auto* name = Find<QLineEdit>("ProjectNameEdit");
    auto* client = Find<QComboBox>("ClientCombo");
    client->setEditText("  Acme ");
    LoseFocus(client->lineEdit());
    EXPECT_EQ(project.Client(), "Acme");
    name->setText(" North Dam ");
    LoseFocus(name);
    EXPECT_EQ(project.Name(), "North Dam");
    EXPECT_EQ(name->text().toStdString(), "North Dam");
    // The folder joins the root, the trimmed client and the trimmed name: "  Acme " and " North
    // Dam " give Root()/Acme/North Dam. It is created and shown in FolderEdit.
    EXPECT_EQ(project.Folder(), Root() + "/Acme/North Dam");
    EXPECT_TRUE(std::filesystem::is_directory(project.Folder()));
    EXPECT_EQ(Find<QLineEdit>("FolderEdit")->text().toStdString(), project.Folder());

    // The project already has a folder, so renaming does not move it.
    name->setText("Other");
    LoseFocus(name);
    EXPECT_EQ(project.Folder(), Root() + "/Acme/North Dam") << "an existing folder is kept";

    // A client of dots makes no folder.
    project.SetFolder("");
    project.SetClient("..");
    // NameExit is called directly: with ".." as client it returns an empty path and creates no
    // folder.
    EXPECT_EQ(NameExit(project, "Dam"), "");
    EXPECT_FALSE(std::filesystem::exists(Root() + "/Dam"));
}

TEST_F(ProjectPage, ChoosingAStandardClearsTheAnalysisAndReplacesTheWallCriteria) {
    TProject& project = NewProject("NCMA3", {"North"});
    TWall* wall = project.ActiveRevision()->Walls()[0];
    TWallPanel* panel = wall->AddPanel();
    // The stored PASS lets the test see the standard change reset it to PEND.
    panel->SetStatus("PASS");
    wall->SavePanels();
    Page()->InitDisplay(&project);
    auto* combo = Find<QComboBox>("StandardCombo");
    int target = -1;
    TStandard* aashto = nullptr;
    for (const auto& s : SRWGlobalData().Standards())
        if (s->Code() == "AASHTO") aashto = s.get();
    ASSERT_NE(aashto, nullptr);
    // The combo items are the StandardItemText strings, and findText returns -1 when there is no
    // match, so the ASSERT catches a missing item.
    target = combo->findText(QString::fromStdString(StandardItemText(*aashto)));
    ASSERT_GE(target, 0);
    EXPECT_EQ(combo->currentText().toStdString(), StandardItemText(*project.Standard()));
    // Filling by code changes nothing.
    EXPECT_EQ(project.Standard()->Code(), "NCMA3");

    // setCurrentIndex does not emit activated, which Qt emits only for user choices, so the test
    // emits it to run the handler as a user's pick would.
    combo->setCurrentIndex(target);
    emit combo->activated(target);
    EXPECT_EQ(project.Standard(), aashto);
    EXPECT_EQ(Reload(project.OID())->Standard(), aashto);
    // The statuses earned under the old standard once stayed in the
    // database: a reopened project showed them.
    wall = project.ActiveRevision()->Walls()[0];
    TWallPanelList stored;
    TWallPanel::LoadList(wall, stored);
    ASSERT_EQ(stored.size(), 1u);
    // The panel's status is reset in the database, not just in memory.
    EXPECT_EQ(stored[0]->Status(), "PEND");
    ASSERT_FALSE(wall->WallCriterias().empty());
    // Each wall criterion now belongs to the new standard and takes that criterion's used value as
    // its test value.
    for (const auto& wc : wall->WallCriterias()) {
        EXPECT_EQ(wc->Criteria()->StandardRef(), aashto->OID());
        EXPECT_EQ(wc->TestValue(), wc->Criteria()->UsedValue());
    }
    // The second status panel shows the active standard's description.
    EXPECT_EQ(Main->StatusPanel(1)->text().toStdString(), aashto->Description());
}

// A project moved to AASHTO kept every panel's dead load without a word,
// though the AASHTO checks count none. The change says so: No keeps the
// standard and the loads, Yes clears them with the change in one store.
TEST_F(ProjectPage, AChangeToAashtoAsksToClearTheDeadLoadsItsChecksDoNotCount) {
    TProject& project = NewProject("NCMA3", {"North"});
    TWall* wall = project.ActiveRevision()->Walls()[0];
    // Two panels, 0–5 m and 5–10 m. Only the first carries a dead load (20, offset 1), so the
    // question counts "1 panel".
    for (int i = 0; i < 2; ++i) {
        TWallPanel* panel = wall->AddPanel();
        panel->SetLeftSide(5.0 * i);
        panel->SetRightSide(5.0 * i + 5.0);
        panel->SetStatus("PASS");
        panel->SetDeadLoad(i == 0 ? 20 : 0);
        panel->SetDeadOffset(i == 0 ? 1 : 0);
    }
    wall->SavePanels();
    Page()->InitDisplay(&project);
    auto* combo = Find<QComboBox>("StandardCombo");
    TStandard* aashto = nullptr;
    TStandard* ncma = project.Standard();
    for (const auto& s : SRWGlobalData().Standards())
        if (s->Code() == "AASHTO") aashto = s.get();
    ASSERT_NE(aashto, nullptr);
    const int target = combo->findText(QString::fromStdString(StandardItemText(*aashto)));
    ASSERT_GE(target, 0);
    // The dead load, offset and status of each panel as stored.
    const auto stored = [&] {
        std::string out;
        TWallPanelList list;
        TWallPanel::LoadList(wall, list);
        for (const auto& p : list)
            out += std::to_string(p->DeadLoad()) + " " + std::to_string(p->DeadOffset()) + " " + p->Status() + ";";
        return out;
    };
    const std::string before = stored();
    const char* const question = "1 panel of this project carries a dead load, which the AASHTO checks do not "
                                 "count.\r\n\r\nYes clears its dead load and changes the methodology to AASHTO; "
                                 "No keeps NCMA3.";
    Messages.Shown.clear();
    Messages.Answers = {mbNo};
    combo->setCurrentIndex(target);
    emit combo->activated(target);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, question);
    EXPECT_EQ(Messages.Shown[0].Default, mbNo);
    // No leaves the standard unchanged in memory, in the database and in the combo, and leaves the
    // panels as they were stored.
    EXPECT_EQ(project.Standard(), ncma);
    EXPECT_EQ(Reload(project.OID())->Standard(), ncma);
    EXPECT_EQ(combo->currentText().toStdString(), StandardItemText(*ncma));
    EXPECT_EQ(stored(), before);

    // Yes, with the last panel's row refused as it is written: neither the
    // cleared loads nor the new standard are stored, and the page and the
    // panels in memory show what is.
    auto& db = dynamic_cast<TSqliteMgr&>(*IOMgr);
    // A temporary SQLite trigger aborts any update of the last panel's row with 'panel refused'.
    // The test then expects none of the change to persist, so the loads and the standard have to
    // roll back together.
    db.Execute("CREATE TEMP TRIGGER refuse_last BEFORE UPDATE ON \"WallPanel\" WHEN NEW.oid = '" +
               wall->WallPanels()[wall->WallPanels().size() - 1]->OID() +
               "' BEGIN SELECT RAISE(ABORT, 'panel refused'); END");
    Messages.Shown.clear();
    Messages.Answers = {mbYes};
    combo->setCurrentIndex(target);
    emit combo->activated(target);
    // Dropped at once so the next attempt can store its change.
    db.Execute("DROP TRIGGER refuse_last");
    // The question comes first, then an error whose text carries the SQLite abort message.
    ASSERT_EQ(Messages.Shown.size(), 2u);
    EXPECT_NE(Messages.Shown[1].Text.find("panel refused"), std::string::npos) << Messages.Shown[1].Text;
    EXPECT_EQ(Reload(project.OID())->Standard(), ncma);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(project.Standard(), ncma);
    EXPECT_EQ(combo->currentText().toStdString(), StandardItemText(*ncma));
    // The in-memory panels get their old load back to match the database, not the cleared value.
    EXPECT_EQ(wall->WallPanels()[0]->DeadLoad(), 20);
    Pump();

    Messages.Shown.clear();
    Messages.Answers = {mbYes};
    combo->setCurrentIndex(target);
    emit combo->activated(target);
    // With no trigger, only the question is shown. Both rows end at zero load and PEND, including
    // the second panel, which had no load but still loses its PASS.
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Reload(project.OID())->Standard(), aashto);
    EXPECT_EQ(stored(), "0.000000 0.000000 PEND;0.000000 0.000000 PEND;");

    // Back to a standard that counts a dead load: nothing to ask.
    Messages.Shown.clear();
    // NCMA3 counts dead loads, so switching back asks nothing.
    const int back = combo->findText(QString::fromStdString(StandardItemText(*ncma)));
    combo->setCurrentIndex(back);
    emit combo->activated(back);
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(Reload(project.OID())->Standard(), ncma);
}

TEST_F(ProjectPage, RevisionsListTheActiveOneAndDeleteRefusesItOrTheOnlyOne) {
    TProject& project = NewProject("NCMA3", {});
    auto* del = Find<QPushButton>("DeleteRevisionButton");
    // With a single revision, delete is refused before any confirmation is asked.
    del->click();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Cannot delete only revision.");

    TRevision* r2 = project.AddRevision(2);
    TRevision* r3 = project.AddRevision(3);
    project.SetActiveRevision(r2);
    project.Save();
    // The page is redisplayed so the list shows all three revisions, with r2 active.
    Page()->InitDisplay(&project);
    auto* list = Find<QTreeWidget>("RevisionsListView");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // The active revision's row is the one selected and the one that carries an icon. Row 0's icon
    // is checked empty.
    EXPECT_EQ(list->selectedItems().value(0), list->topLevelItem(1));
    EXPECT_FALSE(list->topLevelItem(1)->icon(0).isNull());
    EXPECT_TRUE(list->topLevelItem(0)->icon(0).isNull());
    EXPECT_EQ(Page()->SelectedRevision(), r2);

    del->click();
    // Shown is not cleared between steps, so the count grows and each new message is read at the
    // next index.
    ASSERT_EQ(Messages.Shown.size(), 2u);
    EXPECT_EQ(Messages.Shown[1].Text, "This is the active revision, please make another revision active first.");

    // A note typed for row 2 is stored into revision 2 when row 3 is chosen.
    Find<QPlainTextEdit>("RevisionNote")->setPlainText("note two");
    // Moving the selection writes the note field into the revision that was selected before, r2,
    // and then selects r3.
    list->setCurrentItem(list->topLevelItem(2));
    EXPECT_EQ(r2->Note(), "note two");
    EXPECT_EQ(Page()->SelectedRevision(), r3);

    const std::string oid3 = r3->OID();
    // Yes confirms the deletion. The row, the project's revision and the stored row are all
    // removed.
    Messages.Answers = {mbYes};
    del->click();
    ASSERT_EQ(Messages.Shown.size(), 3u);
    EXPECT_EQ(Messages.Shown[2].Text, "Are you sure you want to delete this revision (it cannot be undone)?");
    EXPECT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(project.Revisions().size(), 2u);
    EXPECT_EQ(IOMgr->QueryOne<TRevision>(GuidParam("oid", oid3)), nullptr);
}

TEST_F(ProjectPage, SetAsActiveReopensWithThatRevisionsWalls) {
    TProject& project = NewProject("NCMA3", {"North"});
    TRevision* r2 = project.AddRevision(2);
    project.Save();
    // Revision 2 gets two stored walls of its own, which are different from revision 1's "North".
    r2->AddWall("Second A")->Save();
    r2->AddWall("Second B")->Save();
    Page()->InitDisplay(&project);
    auto* list = Find<QTreeWidget>("RevisionsListView");
    // Row 1 holds revision 2, the same order in which the earlier test found the active r2 in row
    // 1.
    list->setCurrentItem(list->topLevelItem(1));
    Find<QPushButton>("ActivateButton")->click();
    TProject* open = Main->CurrentProject();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->ActiveRevision()->Revision(), 2);
    // Three tabs: the project page followed by revision 2's two walls.
    ASSERT_EQ(Main->ContentTab()->count(), 3);
    EXPECT_EQ(Main->ContentTab()->tabText(1).toStdString(), "Second A");
    EXPECT_EQ(Reload(open->OID())->ActiveRevision()->Revision(), 2);
}

TEST_F(ProjectPage, CopyOpensTheLoadedRevisionAndLeavesNoTemporaryFile) {
    NewProject("NCMA3", {"North"});
    auto* copy = Find<QPushButton>("NewRevisionButton");
    // With no file step bound, the copy button stays disabled.
    EXPECT_FALSE(copy->isEnabled()) << "unbound: no project file to copy through";

    TRevisionCopyStep step;
    Main->SetProjectFileStep(&step);
    ASSERT_TRUE(copy->isEnabled());
    copy->click();
    ASSERT_EQ(step.Paths.size(), 1u);
    // The file written for the copy is deleted once it has been loaded.
    EXPECT_FALSE(std::filesystem::exists(step.Paths[0]));
    TProject* open = Main->CurrentProject();
    // The window takes over the project that LoadAsRevision returned.
    EXPECT_EQ(open, Objects.Project.get());
    EXPECT_EQ(Page()->Project(), open);
    EXPECT_EQ(open->ActiveRevision()->Revision(), 2);
    EXPECT_EQ(Find<QTreeWidget>("RevisionsListView")->topLevelItemCount(), 2);
    // Unbound because the step is a local that goes away when the test ends.
    Main->SetProjectFileStep(nullptr);
}

// The program's own binding: the copy goes through a real project file and
// comes back as the next revision of the stored project.
TEST_F(ProjectPage, CopyThroughTheProjectFileGivesTheNextRevision) {
    TProject& project = NewProject("NCMA3", {"North"});
    const std::string oid = project.OID();
    TXmlProjectFileStep step;
    Main->SetProjectFileStep(&step);
    Find<QPushButton>("NewRevisionButton")->click();
    TProject* open = Main->CurrentProject();
    ASSERT_NE(open, nullptr);
    // The copy is loaded back as the same stored project, under the same oid, with a second
    // revision.
    EXPECT_EQ(open->OID(), oid);
    EXPECT_EQ(open->ActiveRevision()->Revision(), 2);
    ASSERT_EQ(open->ActiveRevision()->Walls().size(), 1u);
    EXPECT_EQ(open->ActiveRevision()->Walls()[0]->Title(), "North");
    EXPECT_EQ(Reload(oid)->Revisions().size(), 2u);
    Main->SetProjectFileStep(nullptr);
}

// Copy once wrote the project without saving the page: what was typed
// since the last save was lost from the original and from the copy.
TEST_F(ProjectPage, CopyStoresTheTypedFieldsFirst) {
    TProject& project = NewProject("NCMA3", {"North"});
    const std::string oid = project.OID();
    TXmlProjectFileStep step;
    Main->SetProjectFileStep(&step);
    Find<QLineEdit>("SiteEdit")->setText("Quay 7");
    Find<QLineEdit>("PreparedEdit")->setText("A. Jones");
    Find<QPlainTextEdit>("RevisionNote")->setPlainText("typed, not saved");
    Find<QPushButton>("NewRevisionButton")->click();
    const auto stored = Reload(oid);
    EXPECT_EQ(stored->Site(), "Quay 7");
    EXPECT_EQ(stored->Designer(), "A. Jones");
    ASSERT_EQ(stored->Revisions().size(), 2u);
    // The note goes into revision 1, the one active while it was typed, so the page is saved
    // before the copy is written.
    EXPECT_EQ(stored->Revisions()[0]->Note(), "typed, not saved");
    EXPECT_EQ(Main->CurrentProject()->Site(), "Quay 7") << "the copy carries them too";
    Main->SetProjectFileStep(nullptr);
}

// New Wall and Copy Wall once rebuilt the tabs over the visible page and
// lost the fields typed on it.
TEST_F(ProjectPage, NewAndCopyWallStoreTheTypedFieldsFirst) {
    TProject& project = NewProject("NCMA3", {"North"});
    const std::string oid = project.OID();
    for (const char* action : {"aNewWall", "aCopyWall"}) {
        SCOPED_TRACE(action);
        const std::string site = std::string("Site of ") + action;
        Find<QLineEdit>("SiteEdit")->setText(QString::fromStdString(site));
        // The prompt's answer becomes the new wall's title.
        Prompts.Answers = {std::string(action)};
        // Refreshes which actions are enabled before the trigger.
        Main->UpdateActions();
        Main->Action(action)->trigger();
        EXPECT_EQ(Reload(oid)->Site(), site);
        EXPECT_EQ(Find<QLineEdit>("SiteEdit")->text().toStdString(), site);
    }
    // The project page, "North" and the two walls the loop added.
    EXPECT_EQ(Main->ContentTab()->count(), 4);
}

// Save As writes a file the loader reads back as a project of its own.
TEST_F(ProjectPage, ASavedProjectFileLoadsBack) {
    TProject& project = NewProject("NCMA3", {"North", "South"});
    const std::string path = std::string(std::getenv("HOME")) + "/copy.klt";
    TXmlProjectFileStep step;
    step.WriteProject(project, path);
    ASSERT_TRUE(std::filesystem::exists(path));
    std::unique_ptr<TProject> loaded = TKeltoXML().LoadProject(path, false);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Name(), project.Name());
    // The project and then its active revision are loaded before its walls are counted.
    loaded->Load();
    ASSERT_NE(loaded->ActiveRevision(), nullptr);
    loaded->ActiveRevision()->Load();
    EXPECT_EQ(loaded->ActiveRevision()->Walls().size(), 2u);
    EXPECT_NE(loaded->OID(), project.OID()) << "a project of its own";
}

TEST_F(ProjectPage, OpenHandsTheFolderToTheDesktopAndReportsAnUncreatableOne) {
    TProject& project = NewProject("NCMA3", {});
    const std::string folder = std::string(std::getenv("HOME")) + "/newfolder";
    // The queued answer stands in for the folder chosen in the dialog.
    FileDialogs.Answers = {folder};
    Find<QPushButton>("ChangeFolderButton")->click();
    EXPECT_EQ(project.Folder(), folder);
    // Opening creates the missing folder first and then passes it to the desktop service.
    Find<QPushButton>("OpenFolderButton")->click();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(Desktop.Opened, std::vector<std::string>{folder});
    // Without a file manager the button once did nothing at all.
    Desktop.Opens = false;
    Find<QPushButton>("OpenFolderButton")->click();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "No program is set to open folders on this computer, so the folder was not "
                                      "opened.\r\nIt is:\r\n" +
                                          folder + "\r\nInstall a file manager, or open the folder from one.");
    Messages.Shown.clear();
    Desktop.Opens = true;
    Desktop.Opened.clear();

    // A path that cannot be created brings the message, and nothing is passed to the desktop.
    FileDialogs.Answers = {std::string("/nonexistent-root-kelto/a/b")};
    Find<QPushButton>("ChangeFolderButton")->click();
    Find<QPushButton>("OpenFolderButton")->click();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Unable to open folder, please check the path");
    EXPECT_TRUE(Desktop.Opened.empty());
}

TEST_F(ProjectPage, CreateWallRunsNewOrCopyWallAndTheCheckFollowsTheCopyAction) {
    NewProject("NCMA3", {});
    auto* check = Find<QCheckBox>("CopyWallCheck");
    // With no wall yet there is nothing to copy, so the check is disabled. The template check is
    // hidden.
    EXPECT_FALSE(check->isEnabled());
    EXPECT_TRUE(Find<QCheckBox>("TemplateCheck")->isHidden());
    Prompts.Answers = {std::string("North")};
    Find<QPushButton>("NewWallButton")->click();
    ASSERT_EQ(Main->ContentTab()->count(), 2);
    EXPECT_TRUE(check->isEnabled());
    check->setChecked(true);
    // The tick only picks the mode. The next button click makes a copy, whose tab takes the
    // prompted title "Copy".
    EXPECT_EQ(Main->ContentTab()->count(), 2) << "ticking runs nothing";
    Prompts.Answers = {std::string("Copy")};
    Find<QPushButton>("NewWallButton")->click();
    ASSERT_EQ(Main->ContentTab()->count(), 3);
    EXPECT_EQ(Main->ContentTab()->tabText(2).toStdString(), "Copy");
}

} // namespace project_page_test
} // namespace kelto::test
