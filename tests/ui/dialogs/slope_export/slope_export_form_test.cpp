// The GSlope and ReSSA export dialog driven offscreen with the recording
// services; the file contents themselves are proved in the exchange tests.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "domain/project/layer.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/dialogs/slope_export/slope_export_form.h"
#include "ui/logic/dxf_export/dxf_export_rules.h"

namespace kelto::test {
namespace slope_export_form_test {

// Each test gets an empty exports folder under the temporary home, and Project points the
// project's folder at it. Proposed file names are compared against that folder, and leftovers in
// it show that a refused export wrote something.
class SlopeExportFormTest : public TMainWindowTest {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        Folder = TempHome.Root() + "/exports";
        std::filesystem::create_directories(Folder);
    }

    // A project under NCMA with walls of these titles, each with a facing
    // unit and `panels` panels of 3 m with two layers of one product.
    TProject& Project(const std::vector<std::string>& walls, int panels) {
        TProject& project = NewProject("NCMA3", walls);
        project.SetFolder(Folder);
        for (const auto& wall : project.ActiveRevision()->Walls()) {
            // Each wall gets one product from AddUnitAndGrid. Every layer of every panel on that
            // wall uses it, so a panel starts with one reinforcement type.
            TWallReinforcement* wr = &AddUnitAndGrid(*wall);
            wr->SetCreep(1.6);
            wr->SetDurability(1.1);
            wr->SetInstallDamage(1.05);
            for (int i = 0; i < panels; ++i) {
                TWallPanel& p = *wall->AddPanel();
                // Panel i spans 6i to 6i + 6, so for example the third panel (i = 2) runs from 12
                // to 18, laid side by side along the wall.
                p.SetLeftSide(6.0 * i);
                p.SetRightSide(6.0 * i + 6.0);
                p.SetTop(3.0);
                p.SetBottomLeftBase(0.4);
                p.SetBottomRightBase(0.4);
                // There are two layers per panel, at 0.4 and 1.6, both of the wall's single
                // product.
                for (double elevation : {0.4, 1.6}) {
                    TLayer* layer = p.AddLayer();
                    layer->SetElevation(elevation);
                    layer->SetWidth(2.2);
                    layer->SetWallReinforcement(wr);
                }
            }
        }
        return project;
    }

    std::unique_ptr<ui::TSlopeExportForm> Form(TProject& project, const ui::TSlopeExportKind& kind) {
        auto form = std::make_unique<ui::TSlopeExportForm>(*project.ActiveRevision(), kind);
        // The form is shown so that visibility checks and QTest mouse clicks act on a live widget.
        form->show();
        return form;
    }

    template <class T>
    static T* Child(QWidget& form, const char* name) {
        T* w = form.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Rows are zero-based, while the proposed file names count panels from 1.
    static void ChoosePanel(QWidget& form, int row) { Child<QListWidget>(form, "PanelList")->setCurrentRow(row); }

    // The click goes through QTest, so the button's own clicked signal fires as it would for a
    // user.
    static void Export(QWidget& form) { QTest::mouseClick(Child<QPushButton>(form, "ExportButton"), Qt::LeftButton); }

    static std::string Edit(QWidget& form) { return Child<QLineEdit>(form, "FolderEdit")->text().toStdString(); }

    // The texts of all shown messages, in order, so a whole sequence of refusals can be compared
    // at once.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& m : Messages.Shown) texts.push_back(m.Text);
        return texts;
    }

    std::string Folder;
};

// The wall title "North: A/B" becomes "North_ A_B" in the file name: the colon and the slash turn
// into underscores and the space is kept. Row 2 proposes Panel3, and the extension comes from the
// kind, gsl or rsa.
TEST_F(SlopeExportFormTest, OpensWithTheOnlyWallAndProposesTheFileOfTheChosenPanel) {
    TProject& project = Project({"North: A/B"}, 3);
    auto form = Form(project, ui::GSlopeExportKind());
    EXPECT_EQ(form->windowTitle(), "GSlope Export");
    EXPECT_EQ(Child<QComboBox>(*form, "WallCombo")->currentIndex(), 0);
    auto* list = Child<QListWidget>(*form, "PanelList");
    ASSERT_EQ(list->count(), 3);
    // No panel is selected at first, so no file is proposed until one is chosen.
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_TRUE(Child<QCheckBox>(*form, "LaunchCheck")->isChecked());
    ChoosePanel(*form, 2);
    EXPECT_EQ(Edit(*form), Folder + "/North_ A_B_Panel3.gsl");
    auto ressa = Form(project, ui::RessaExportKind());
    ChoosePanel(*ressa, 0);
    EXPECT_EQ(Edit(*ressa), Folder + "/North_ A_B_Panel1.rsa");
}

TEST_F(SlopeExportFormTest, AnEmptyProjectFolderProposesANameUnderTheDefaultFolder) {
    TProject& project = Project({"W"}, 1);
    project.SetFolder("");
    auto form = Form(project, ui::GSlopeExportKind());
    ChoosePanel(*form, 0);
    EXPECT_EQ(Edit(*form), project.DefaultFolderPath() + "/W_Panel1.gsl");
    // The proposed path does not begin with "/W_Panel1.gsl", which rules out a bare file name
    // under the emptied folder.
    EXPECT_NE(Edit(*form).rfind("/W_Panel1.gsl"), 0u);
}

// Launch is checked by default, so the GSlope export both writes the file and opens it, once.
TEST_F(SlopeExportFormTest, ExportWritesTheFileAndOpensItOnlyWhenAsked) {
    TProject& project = Project({"W"}, 2);
    auto form = Form(project, ui::GSlopeExportKind());
    ChoosePanel(*form, 1);
    Export(*form);
    const std::string path = Folder + "/W_Panel2.gsl";
    EXPECT_TRUE(Messages.Shown.empty()) << (Messages.Shown.empty() ? "" : Messages.Shown[0].Text);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(Desktop.Opened, std::vector<std::string>{path});
    EXPECT_TRUE(form->isVisible()); // the dialog stays open

    Child<QCheckBox>(*form, "LaunchCheck")->setChecked(false);
    auto ressa = Form(project, ui::RessaExportKind());
    // With Launch unchecked on the ReSSA form, its file is written but not opened, so Opened still
    // holds only the first path.
    Child<QCheckBox>(*ressa, "LaunchCheck")->setChecked(false);
    ChoosePanel(*ressa, 0);
    Export(*ressa);
    EXPECT_TRUE(std::filesystem::exists(Folder + "/W_Panel1.rsa"));
    EXPECT_EQ(Desktop.Opened.size(), 1u);
}

// Each refusal shows one message. The full sequence is checked at the end, together with an
// untouched exports folder and nothing opened.
TEST_F(SlopeExportFormTest, RefusalsSayWhatIsMissingAndWriteNothing) {
    TProject& project = Project({"W", "E"}, 1);
    auto gslope = Form(project, ui::GSlopeExportKind());
    Export(*gslope); // no wall chosen
    Child<QComboBox>(*gslope, "WallCombo")->setCurrentIndex(0);
    // The wall handler is called by the test itself after the index is set.
    gslope->WallComboSelect();
    // GSlope asks for "one or more panels" and ReSSA for "a panel", so the wording of the refusal
    // depends on the kind.
    Export(*gslope); // no panel
    auto ressa = Form(project, ui::RessaExportKind());
    Child<QComboBox>(*ressa, "WallCombo")->setCurrentIndex(1);
    ressa->WallComboSelect();
    Export(*ressa); // no panel
    // The folder does not exist. The export is refused and the folder is not created, as the check
    // near the end confirms.
    project.SetFolder(Folder + "/missing");
    auto moved = Form(project, ui::RessaExportKind());
    Child<QComboBox>(*moved, "WallCombo")->setCurrentIndex(0);
    moved->WallComboSelect();
    ChoosePanel(*moved, 0);
    Export(*moved); // folder not there
    // A wall without panels was met with "select a panel" from an empty list.
    project.ActiveRevision()->Walls()[1]->WallPanels().Clear();
    Child<QComboBox>(*moved, "WallCombo")->setCurrentIndex(1);
    moved->WallComboSelect();
    Export(*moved);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Please select a wall", "Please select one or more panels",
                                                 "Please select a panel", "Please select a valid folder",
                                                 ui::kWallWithoutPanelsText}));
    // The first refusal beeps as a question and the third as information.
    EXPECT_EQ(Messages.Shown[0].Beep, ui::TBeep::Question);
    EXPECT_EQ(Messages.Shown[2].Beep, ui::TBeep::Information);
    EXPECT_TRUE(std::filesystem::is_empty(Folder));
    EXPECT_FALSE(std::filesystem::exists(Folder + "/missing"));
    EXPECT_TRUE(Desktop.Opened.empty());
}

// The file dialog stub has no queued answer, so the first Save dialog comes back cancelled, and
// the edit and Folder keep their proposal.
TEST_F(SlopeExportFormTest, ACancelledSaveDialogChangesNothing) {
    TProject& project = Project({"W"}, 1);
    auto form = Form(project, ui::GSlopeExportKind());
    ChoosePanel(*form, 0);
    form->FolderButtonClick();
    ASSERT_EQ(FileDialogs.Saves.size(), 1u);
    EXPECT_EQ(FileDialogs.Saves[0].Title, "Save GSlope file");
    EXPECT_EQ(FileDialogs.Saves[0].Folder, Folder);
    EXPECT_EQ(FileDialogs.Saves[0].FileName, "W_Panel1.gsl");
    EXPECT_EQ(FileDialogs.Saves[0].DefaultSuffix, "gsl");
    EXPECT_TRUE(FileDialogs.Saves[0].PromptOverwrite);
    EXPECT_EQ(Edit(*form), Folder + "/W_Panel1.gsl");
    EXPECT_EQ(form->Folder(), Folder);

    const std::string other = TempHome.Root() + "/elsewhere";
    std::filesystem::create_directories(other);
    // After a file is chosen, the edit holds the full path and Folder() becomes its directory
    // part.
    FileDialogs.Answers.push_back(other + "/mine.gsl");
    form->FolderButtonClick();
    EXPECT_EQ(Edit(*form), other + "/mine.gsl");
    EXPECT_EQ(form->Folder(), other);
}

// The panel starts with one product in two layers, gains three named grids and then a fifth
// product: five types, which ReSSA accepts. A sixth type is refused.
TEST_F(SlopeExportFormTest, ReSSATakesFiveProductsAndRefusesSix) {
    TProject& project = Project({"W"}, 1);
    TWall& wall = *project.ActiveRevision()->Walls()[0];
    TWallPanel& panel = *wall.WallPanels()[0];
    for (int i = 0; i < 3; ++i) {
        TWallReinforcement* wr = wall.AddReinforcement();
        wr->SetName("Grid " + std::to_string(i));
        wr->SetTult(40);
        TLayer* layer = panel.AddLayer();
        layer->SetElevation(2.0 + 0.2 * i);
        layer->SetWidth(2.2);
        layer->SetWallReinforcement(wr);
    }
    // Two layers of the first product and three more: four products.
    TWallReinforcement* fifth = wall.AddReinforcement();
    fifth->SetTult(40);
    TLayer* layer = panel.AddLayer();
    layer->SetElevation(2.8);
    layer->SetWidth(2.2);
    layer->SetWallReinforcement(fifth);
    auto form = Form(project, ui::RessaExportKind());
    Child<QCheckBox>(*form, "LaunchCheck")->setChecked(false);
    ChoosePanel(*form, 0);
    Export(*form);
    EXPECT_TRUE(Messages.Shown.empty()) << (Messages.Shown.empty() ? "" : Messages.Shown[0].Text);
    EXPECT_TRUE(std::filesystem::exists(Folder + "/W_Panel1.rsa"));
    // The first file is removed so the final check proves that the refused export wrote nothing.
    std::filesystem::remove(Folder + "/W_Panel1.rsa");

    TWallReinforcement* sixth = wall.AddReinforcement();
    sixth->SetTult(40);
    layer = panel.AddLayer();
    layer->SetElevation(2.9);
    layer->SetWidth(2.2);
    layer->SetWallReinforcement(sixth);
    // The same form is exported again, so the limit is checked against layers added after the form
    // opened.
    Export(*form);
    EXPECT_EQ(Texts(),
              std::vector<std::string>{"This panel has more than 5 reinforcement types. ReSSA can accept only 5"});
    EXPECT_FALSE(std::filesystem::exists(Folder + "/W_Panel1.rsa"));
}

// Triggering an action runs its dialog modally and blocks. The zero-delay timer fires inside that
// dialog's event loop, records its title and panel count, and closes it so trigger returns.
TEST_F(SlopeExportFormTest, TheExportActionsOpenTheirDialogModallyOnTheActiveRevision) {
    Project({"W"}, 1);
    for (const auto& [action, caption] :
         {std::pair{"aExportGSlope", "GSlope Export"}, std::pair{"aExportRessa", "ReSSA Export"}}) {
        QString seen;
        int panels = -1;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // With no modal widget, seen and panels keep their starting values and the
            // expectations below fail.
            if (!modal) return;
            seen = modal->windowTitle();
            if (auto* list = modal->findChild<QListWidget*>("PanelList")) panels = list->count();
            modal->close();
        });
        // Actions are updated first, because each action's enabled state is checked before it is
        // triggered.
        Main->UpdateActions();
        ASSERT_TRUE(Main->Action(action)->isEnabled());
        Main->Action(action)->trigger();
        EXPECT_EQ(seen, caption);
        EXPECT_EQ(panels, 1);
    }
}

} // namespace slope_export_form_test
} // namespace kelto::test
