// The DXF export dialog driven offscreen with the recording services; the
// drawings themselves are proved in the exchange tests.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <filesystem>
#include <set>

#include "domain/project/layer.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/dialogs/dxf_export/dxf_export_form.h"

namespace kelto::test {
namespace dxf_export_form_test {

// Each test gets its own drawings folder under the temporary home. Project fills it with walls and
// panels, Form opens the dialog on the active revision, and Texts and Written reduce what was
// shown and what was written to plain lists, so one assertion can compare a whole sequence.
class DxfExportFormTest : public TMainWindowTest {
protected:
    // The base SetUp runs first so that TempHome exists before Folder is built from it. The folder
    // is created so an export into it passes the folder check.
    void SetUp() override {
        TMainWindowTest::SetUp();
        Folder = TempHome.Root() + "/drawings";
        std::filesystem::create_directories(Folder);
    }

    // A project under NCMA with walls of these titles, each with a facing
    // unit and `panels` panels of 6 m, the last one the tallest.
    TProject& Project(const std::vector<std::string>& walls, int panels) {
        // One wall per title under the NCMA3 standard, all in the project's active revision.
        TProject& project = NewProject("NCMA3", walls);
        // The dialog starts from the project's folder, so FolderEdit is expected to show Folder
        // itself.
        project.SetFolder(Folder);
        for (const auto& wall : project.ActiveRevision()->Walls()) {
            // Every layer of the wall points at this one reinforcement.
            TWallReinforcement* wr = &AddUnitAndGrid(*wall);
            for (int i = 0; i < panels; ++i) {
                TWallPanel& p = *wall->AddPanel();
                // Panel i spans 6i to 6i+6 with top 2+i. With 3 panels the tops are 2, 3 and 4, so
                // row 2 holds the tallest, the one drawn red.
                p.SetLeftSide(6.0 * i);
                p.SetRightSide(6.0 * i + 6.0);
                p.SetTop(2.0 + i);
                p.SetBottomLeftBase(0.0);
                p.SetBottomRightBase(0.0);
                TLayer* layer = p.AddLayer();
                layer->SetElevation(0.4);
                layer->SetWidth(2.2);
                layer->SetWallReinforcement(wr);
            }
        }
        return project;
    }

    // The form is shown so that item rectangles and grab() reflect a real layout.
    std::unique_ptr<ui::TAutoCADExportForm> Form(TProject& project) {
        auto form = std::make_unique<ui::TAutoCADExportForm>(*project.ActiveRevision());
        form->show();
        return form;
    }

    template <class T>
    static T* Child(QWidget& form, const char* name) {
        T* w = form.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // A mouse click goes through the button's clicked signal, as a user's click would.
    static void Export(QWidget& form) { QTest::mouseClick(Child<QPushButton>(form, "ExportButton"), Qt::LeftButton); }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& m : Messages.Shown) texts.push_back(m.Text);
        return texts;
    }

    // Only file names are kept. They are sorted because directory_iterator gives no fixed order.
    std::vector<std::string> Written() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string Folder;
};

TEST_F(DxfExportFormTest, OneWallOpensChosenWithItsPanelsAndTheTallestInRed) {
    TProject& project = Project({"North"}, 3);
    auto form = Form(project);
    EXPECT_EQ(form->windowTitle(), "AutoCad Export");
    EXPECT_EQ(Child<QComboBox>(*form, "WallCombo")->currentIndex(), 0);
    auto* list = Child<QListWidget>(*form, "PanelList");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(Child<QLineEdit>(*form, "FolderEdit")->text().toStdString(), Folder);
    // A deep folder is longer than the field: the tip shows it whole.
    EXPECT_EQ(Child<QLineEdit>(*form, "FolderEdit")->toolTip().toStdString(), Folder);

    // The delegate paints the tallest panel's number red: grab the list and
    // look for red pixels in its last row only.
    list->clearSelection();
    // The grabbed image includes the list's frame, while visualItemRect is in viewport
    // coordinates. The frame width is therefore added to each x and y before reading a pixel.
    const QImage image = list->grab().toImage();
    const auto redIn = [&](int row) {
        const QRect r = list->visualItemRect(list->item(row));
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = image.pixelColor(x + list->frameWidth(), y + list->frameWidth());
                // A pixel counts as red when red is above 180 and green and blue are both below
                // 90.
                if (c.red() > 180 && c.green() < 90 && c.blue() < 90) return true;
            }
        return false;
    };
    EXPECT_FALSE(redIn(0));
    EXPECT_TRUE(redIn(2));
}

// With 7 panels in 5 columns, items 0 to 4 fill the first row and items 5 and 6 start a second
// one. That gives 5 distinct x positions, and item 5 lies under item 0.
TEST_F(DxfExportFormTest, PanelNumbersStandInFiveColumns) {
    TProject& project = Project({"North"}, 7);
    auto form = Form(project);
    Pump();
    auto* list = Child<QListWidget>(*form, "PanelList");
    ASSERT_EQ(list->count(), 7);
    std::set<int> columns;
    for (int i = 0; i < list->count(); ++i) columns.insert(list->visualItemRect(list->item(i)).x());
    EXPECT_EQ(columns.size(), 5u);
    EXPECT_EQ(list->visualItemRect(list->item(5)).x(), list->visualItemRect(list->item(0)).x());
    EXPECT_GT(list->visualItemRect(list->item(5)).y(), list->visualItemRect(list->item(0)).y());
}

TEST_F(DxfExportFormTest, RefusalsSayWhatIsMissingAndWriteNothing) {
    // With two walls none is chosen when the dialog opens, unlike the one-wall case, so the first
    // Export is refused for want of a wall.
    TProject& project = Project({"W", "E"}, 1);
    auto form = Form(project);
    Export(*form); // no wall chosen
    Child<QComboBox>(*form, "WallCombo")->setCurrentIndex(0);
    form->WallComboSelect();
    Export(*form); // sections wanted, no panel chosen
    // The second form reads the project's folder, which now names a directory that does not exist.
    // Export must refuse it and must not create it.
    project.SetFolder(Folder + "/missing");
    auto moved = Form(project);
    Child<QComboBox>(*moved, "WallCombo")->setCurrentIndex(0);
    moved->WallComboSelect();
    Child<QListWidget>(*moved, "PanelList")->item(0)->setSelected(true);
    Export(*moved); // folder not there
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Please select a wall", "Please select one or more panels",
                                                 "Please select a valid folder"}));
    // The two selection refusals use the Question beep and the folder refusal uses Information.
    EXPECT_EQ(Messages.Shown[0].Beep, ui::TBeep::Question);
    EXPECT_EQ(Messages.Shown[1].Beep, ui::TBeep::Question);
    EXPECT_EQ(Messages.Shown[2].Beep, ui::TBeep::Information);
    EXPECT_TRUE(Written().empty());
    EXPECT_FALSE(std::filesystem::exists(Folder + "/missing"));
    EXPECT_TRUE(Desktop.Opened.empty());
    // The button stays enabled after a refusal, so the user can correct the input and export
    // again.
    EXPECT_TRUE(Child<QPushButton>(*moved, "ExportButton")->isEnabled());
}

TEST_F(DxfExportFormTest, WhatIsCheckedIsWrittenAndOpenedOncePerFileOnlyWhenAsked) {
    TProject& project = Project({"North"}, 2);
    auto form = Form(project);
    auto* elevation = Child<QCheckBox>(*form, "ElevationCheck");
    auto* sections = Child<QCheckBox>(*form, "SectionCheck");
    auto* launch = Child<QCheckBox>(*form, "LaunchCheck");

    // Nothing checked: nothing written, nothing shown.
    elevation->setChecked(false);
    sections->setChecked(false);
    Export(*form);
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_TRUE(Written().empty());
    // With both drawings unchecked, the text height spin box and the panel list are disabled.
    EXPECT_FALSE(Child<QSpinBox>(*form, "HEdit")->isEnabled());
    EXPECT_FALSE(Child<QListWidget>(*form, "PanelList")->isEnabled());

    // The elevation alone needs no panel.
    elevation->setChecked(true);
    // Launch is off here, so the file is written but nothing is opened.
    launch->setChecked(false);
    Export(*form);
    EXPECT_TRUE(Messages.Shown.empty()) << (Messages.Shown.empty() ? "" : Messages.Shown[0].Text);
    EXPECT_EQ(Written(), std::vector<std::string>{"North-Elevation.dxf"});
    EXPECT_TRUE(Desktop.Opened.empty());

    // Both, opened afterwards: one call per written file.
    sections->setChecked(true);
    launch->setChecked(true);
    Child<QListWidget>(*form, "PanelList")->item(1)->setSelected(true);
    Export(*form);
    EXPECT_EQ(Written(), (std::vector<std::string>{"North-Elevation.dxf", "North-Sections.dxf"}));
    // One open call is made per written file, with full paths, the elevation first.
    EXPECT_EQ(Desktop.Opened,
              (std::vector<std::string>{Folder + "/North-Elevation.dxf", Folder + "/North-Sections.dxf"}));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(Child<QPushButton>(*form, "ExportButton")->isEnabled());
}

// Without a program for DXF files each written file showed its own box.
TEST_F(DxfExportFormTest, WithoutADxfProgramOneBoxNamesEveryFileOfTheExport) {
    TProject& project = Project({"North"}, 2);
    auto form = Form(project);
    Child<QListWidget>(*form, "PanelList")->item(0)->setSelected(true);
    // Opening is made to fail. Both files are still tried, as Opened shows, but one message lists
    // them all.
    Desktop.Opens = false;
    Export(*form);
    const std::string elevation = Folder + "/North-Elevation.dxf";
    const std::string sections = Folder + "/North-Sections.dxf";
    EXPECT_EQ(Desktop.Opened, (std::vector<std::string>{elevation, sections}));
    ASSERT_EQ(Messages.Shown.size(), 1u);
    // Lines are separated by \r\n, and the message lists each saved path on its own line.
    EXPECT_EQ(Messages.Shown[0].Text,
              "No program is set to open DXF files on this computer, so the files were not opened.\r\n"
              "They are saved as:\r\n" +
                  elevation + "\r\n" + sections +
                  "\r\nInstall a program for DXF files, or open the files from their folder.");
    EXPECT_EQ(Messages.Shown[0].Kind, ui::TMsgKind::Information);
}

TEST_F(DxfExportFormTest, ALetterTypedIntoTheTextSizeHasNoEffect) {
    TProject& project = Project({"North"}, 1);
    auto form = Form(project);
    auto* size = Child<QLineEdit>(*form, "SizeEdit");
    // The cursor is placed after "2.0". "a" is refused and "5" is inserted there, giving "2.05".
    size->setText("2.0");
    size->setCursorPosition(3);
    QTest::keyClicks(size, "a5");
    EXPECT_EQ(size->text(), "2.05");
}

} // namespace dxf_export_form_test
} // namespace kelto::test
