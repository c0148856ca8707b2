// The report options dialog driven offscreen with the recording services:
// walls and panels, the enabling of the panel results, the refusals, and
// Save, Preview and Print reaching their seams with the written file.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/dialogs/report_options/report_options_form.h"
#include "ui/logic/report_options/preview_files.h"

namespace kelto::test {
namespace report_options_form_test {

using namespace kelto::report;

// Whole file in binary, empty if it cannot be opened; used to compare reports byte for byte.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fixture that builds projects with SRW units and panels for the report options dialog, with
// helpers for its panel list, its buttons and the texts of the shown boxes.
class ReportOptionsFormTest : public TMainWindowTest {
protected:
    // Reports are written to a folder under the temporary home. The first wall gets 2 panels, the
    // second 3, and so on.
    TProject& Project(const std::vector<std::string>& walls) {
        TProject& project = NewProject("NCMA3", walls);
        project.SetFolder(TempHome.Root() + "/reports");
        int n = 2;
        for (const auto& wall : project.ActiveRevision()->Walls()) {
            auto unit = std::make_unique<TWallSRWUnit>();
            unit->SetHeight(0.2);
            unit->SetWidth(0.45);
            unit->SetDepth(0.3);
            wall->SetWallSRWUnit(std::move(unit));
            // Panels are 6.0 wide and sit side by side (0-6, 6-12, ...), each with a top of 2.0.
            for (int i = 0; i < n; ++i) {
                TWallPanel& p = *wall->AddPanel();
                p.SetLeftSide(6.0 * i);
                p.SetRightSide(6.0 * i + 6.0);
                p.SetTop(2.0);
            }
            ++n;
        }
        return project;
    }
    static QListWidget& Panels(ui::TReportOptionsForm& f) { return *f.findChild<QListWidget*>("PanelList"); }
    static void Click(ui::TReportOptionsForm& f, const char* name) { f.findChild<QPushButton*>(name)->click(); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const auto& m : Messages.Shown) t.push_back(m.Text);
        return t;
    }
};

// The second wall name contains slashes, which checks how a wall name becomes a file name.
TEST_F(ReportOptionsFormTest, WallsPanelsAndThePanelResultsGroup) {
    TProject& project = Project({"North", "../x/y"});
    ui::TReportOptionsForm form;
    form.Load(project);
    form.show();
    const std::string folder = TempHome.Root() + "/reports";
    // The default path is the project folder plus the wall name and ".pdf".
    EXPECT_EQ(form.Path(), folder + "/North.pdf");
    ASSERT_EQ(Panels(form).count(), 2);
    // A wall with panels opens the group, so "Factors of Safety Summary"
    // can be ticked with no panel checked; it used to open disabled.
    auto* results = form.findChild<QGroupBox*>("PanelResultsGroup");
    EXPECT_TRUE(results->isEnabled());
    form.Check(rsSafetyFactorSummary)->click();
    EXPECT_TRUE(form.CollectOptions().Has(rsSafetyFactorSummary));
    form.Check(rsSafetyFactorSummary)->click();
    Messages.Shown.clear();

    // With every panel checked the group stays enabled; unchecking one panel of two keeps it
    // enabled and keeps Cross Detail ticked.
    Click(form, "AllButton");
    EXPECT_TRUE(results->isEnabled());
    form.Check(rsCrossDetail)->setChecked(true);
    form.Check(rsSafetyFactorSummary)->setChecked(true);
    EXPECT_TRUE(form.CollectOptions().Has(rsCrossDetail));
    Panels(form).item(0)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(form.Check(rsCrossDetail)->isChecked());
    // None disables the group and clears Cross Detail, but Safety Factor Summary stays ticked.
    Click(form, "NoneButton");
    EXPECT_FALSE(results->isEnabled());
    EXPECT_FALSE(form.Check(rsCrossDetail)->isChecked());
    EXPECT_TRUE(form.Check(rsSafetyFactorSummary)->isChecked());

    // Another wall: its panels, unchecked, and its own file in the folder.
    Panels(form).item(0)->setCheckState(Qt::Checked);
    // Another wall shows its own three panels, all unchecked, and the slashes in "../x/y" become
    // underscores in ".._x_y.pdf".
    form.findChild<QListWidget*>("WallListbox")->setCurrentRow(1);
    ASSERT_EQ(Panels(form).count(), 3);
    EXPECT_EQ(Panels(form).item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(form.Path(), folder + "/.._x_y.pdf");

    Click(form, "AllButton");
    // setChecked(false) first, so the click ticks the box; the expected list holds a single text,
    // so only this click warns about analysing every panel.
    form.Check(rsSafetyFactorSummary)->setChecked(false);
    form.Check(rsSafetyFactorSummary)->click();
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"This option requires all panels to be analyzed\r\nwhich may take some "
                                        "time."}));
}

TEST_F(ReportOptionsFormTest, FitsA768PixelScreenWithThePanelsInThreeColumns) {
    TProject& project = Project({"North"});
    TWall& wall = *project.ActiveRevision()->Walls()[0];
    // Adds five panels to the two the fixture made, seven in all.
    for (int i = 2; i < 7; ++i) {
        TWallPanel& p = *wall.AddPanel();
        p.SetLeftSide(6.0 * i);
        p.SetRightSide(6.0 * i + 6.0);
        p.SetTop(2.0);
    }
    ui::TReportOptionsForm form;
    form.Load(project);
    // Room left for the title bar and the desktop's panel: the dialog was
    // taller than the screen and its buttons fell off it.
    const QSize hint = form.sizeHint();
    // Within a 1024x768 screen, with 80 pixels kept free in height.
    EXPECT_LE(hint.width(), 1024);
    EXPECT_LE(hint.height(), 768 - 80);
    form.resize(hint);
    form.show();
    // Pump lets the shown dialog lay out its list before item positions are read.
    Pump();
    QListWidget& list = Panels(form);
    ASSERT_EQ(list.count(), 7);
    std::set<int> columns;
    for (int i = 0; i < list.count(); ++i) columns.insert(list.visualItemRect(list.item(i)).x());
    // Items flow left to right, three per row, so item 3 starts the second row directly under item
    // 0.
    EXPECT_EQ(columns.size(), 3u);
    EXPECT_EQ(list.visualItemRect(list.item(3)).x(), list.visualItemRect(list.item(0)).x());
    EXPECT_GT(list.visualItemRect(list.item(3)).y(), list.visualItemRect(list.item(0)).y());
}

TEST_F(ReportOptionsFormTest, RefusalsWriteNothing) {
    TProject& project = Project({"North"});
    ui::TReportOptionsForm form;
    form.Load(project);
    // Panel Summary with no panel checked is refused, nothing is written, and the button panel is
    // enabled again afterwards.
    form.Check(rsPanelSummaryReport)->setChecked(true);
    Click(form, "SaveButton");
    EXPECT_EQ(Texts(), std::vector<std::string>{"Please select one or more Panels"});
    EXPECT_FALSE(std::filesystem::exists(form.Path()));
    EXPECT_TRUE(form.findChild<QWidget*>("ButtonPanel")->isEnabled());

    TProject empty;
    // A project with an empty folder gives an empty path, yet the folder falls back to one that is
    // neither empty nor "/".
    empty.SetFolder("");
    ui::TReportOptionsForm none;
    none.Load(empty);
    EXPECT_TRUE(none.Path().empty());
    EXPECT_NE(none.Folder(), "/");
    EXPECT_FALSE(none.Folder().empty());
    Messages.Shown.clear();
    Click(none, "SaveButton");
    EXPECT_EQ(Texts(), std::vector<std::string>{"Please select a path to save the PDF report"});
}

TEST_F(ReportOptionsFormTest, SavePreviewAndPrintReachTheirSeamsWithTheFile) {
    TProject& project = Project({"North"});
    ui::TReportOptionsForm form;
    std::vector<std::string> printed;
    // Printing goes through the PrintFile seam, which records paths instead of printing.
    form.PrintFile = [&](const std::string& p) { printed.push_back(p); };
    form.Load(project);
    form.Check(rsProjectInfo)->setChecked(true);

    FileDialogs.Answers.push_back(TempHome.Root() + "/chosen/Mine.pdf");
    // The folder button opens a save dialog in the project folder with the wall name as the file
    // name, and the chosen file becomes the path.
    Click(form, "FolderButton");
    ASSERT_EQ(FileDialogs.Saves.size(), 1u);
    EXPECT_EQ(FileDialogs.Saves[0].Folder, TempHome.Root() + "/reports");
    EXPECT_EQ(FileDialogs.Saves[0].FileName, "North.pdf");
    const std::string path = TempHome.Root() + "/chosen/Mine.pdf";
    EXPECT_EQ(form.Path(), path);
    // The path field is too narrow for a long path: its tooltip follows the text.
    EXPECT_EQ(form.findChild<QLineEdit*>("PathEdit")->toolTip().toStdString(), path);

    Click(form, "SaveButton");
    EXPECT_TRUE(Messages.Shown.empty()) << (Messages.Shown.empty() ? "" : Messages.Shown[0].Text);
    ASSERT_TRUE(std::filesystem::exists(path));
    Click(form, "PrintButton");
    // Print receives the saved report's path.
    EXPECT_EQ(printed, std::vector<std::string>{path});

    // A preview once wrote over the saved report: a 124-page report became a
    // 2-page preview. It now writes and opens a temporary file of its own.
    const std::string saved = ReadBytes(path);
    // Empties the preview list first, so later it holds exactly the previews of this test.
    ui::RemovePreviewFiles();
    form.Check(rsProjectInfo)->setChecked(false);
    form.Check(rsStandardInfo)->setChecked(true);
    Click(form, "PreviewButton");
    EXPECT_TRUE(Messages.Shown.empty()) << (Messages.Shown.empty() ? "" : Messages.Shown[0].Text);
    ASSERT_EQ(Desktop.Opened.size(), 1u);
    const std::string preview = Desktop.Opened[0];
    EXPECT_NE(preview, path);
    EXPECT_EQ(std::filesystem::path(preview).parent_path(), std::filesystem::temp_directory_path());
    EXPECT_EQ(std::filesystem::path(preview).extension(), ".pdf");
    EXPECT_EQ(ReadBytes(preview).substr(0, 5), "%PDF-");
    // The preview is a separate PDF in the temp folder; its options differ, so its bytes differ
    // from the saved report, which is left unchanged.
    EXPECT_NE(ReadBytes(preview), saved);
    EXPECT_EQ(ReadBytes(path), saved) << "the saved report is left as it was";
    Click(form, "PreviewButton");
    ASSERT_EQ(Desktop.Opened.size(), 2u);
    EXPECT_NE(Desktop.Opened[1], preview) << "each preview has a file of its own";

    // Without a program for PDF files the preview used to do nothing at all.
    Desktop.Opens = false;
    Click(form, "PreviewButton");
    ASSERT_EQ(Messages.Shown.size(), 1u);
    ASSERT_EQ(Desktop.Opened.size(), 3u);
    EXPECT_EQ(Messages.Shown[0].Text, "No program is set to open PDF files on this computer, so the file was not "
                                      "opened.\r\nIt is saved as:\r\n" +
                                          Desktop.Opened[2] +
                                          "\r\nInstall a program for PDF files, or open the file from its folder.");

    // Each preview stays for its viewer while the program runs, and goes
    // when the program ends.
    EXPECT_EQ(ui::PreviewFiles(), Desktop.Opened);
    for (const std::string& p : Desktop.Opened) EXPECT_TRUE(std::filesystem::exists(p)) << p;
    ui::RemovePreviewFiles();
    for (const std::string& p : Desktop.Opened) EXPECT_FALSE(std::filesystem::exists(p)) << p;
    EXPECT_TRUE(ui::PreviewFiles().empty());
}

} // namespace report_options_form_test
} // namespace kelto::test
