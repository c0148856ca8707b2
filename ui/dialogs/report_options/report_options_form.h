#pragma once
// The report options dialog: a wall of the active revision, its panels, the
// sections of the design report and the file; Save and Print write the
// report to the chosen file, Preview to a temporary file of its own, and each
// leaves the dialog open for the next one.

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "report/sections/report_options.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QWidget;

namespace kelto {
class TProject;
class TWall;
} // namespace kelto

namespace kelto::ui {

class TReportOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TReportOptionsForm(QWidget* parent = nullptr);

    // Fills the lists for aproject (no dialog shown).
    void Load(TProject& aproject);
    // Load, then the dialog, modal.
    void Execute(TProject& aproject);

    TWall* ChosenWall() const { return FWall; }
    const std::string& Folder() const { return FFolder; }
    std::string Path() const;
    report::TReportOptions CollectOptions() const;
    QCheckBox* Check(report::TReportOption o) const { return FChecks[static_cast<std::size_t>(o)]; }

    void SelectWall(int index);
    void PanelCheckChanged();
    void SelectAll(bool checked);
    void FolderButtonClick();
    // Writes the report to the path field; false after a refusal.
    bool SaveReport();
    // Writes the report to a new temporary file and opens that, never the
    // file in the path field.
    void Preview();
    void Print();
    void ReportStatus(const std::string& msg);

    // Prints a written file; replaced in tests. Default: "lp <path>".
    std::function<void(const std::string& path)> PrintFile;

private:
    // The preview's own file, written; nothing after a refusal.
    std::optional<std::string> WritePreview();
    // False, with the user told, when an engine refused a panel's inputs;
    // notWritten says what became of the file.
    bool WriteReport(const std::string& path, const std::string& notWritten);
    void FillPanels();
    bool AnyPanelChecked() const;

    TProject* FProject = nullptr;
    TWall* FWall = nullptr;
    std::string FFolder;
    std::array<QCheckBox*, report::ReportOptionCount> FChecks{};
    QGroupBox* FResultsGroup = nullptr;
    QListWidget* FWallList = nullptr;
    QListWidget* FPanelList = nullptr;
    QLineEdit* FPathEdit = nullptr;
    QWidget* FButtonPanel = nullptr;
    QStatusBar* FStatusBar = nullptr;
};

// Opens the dialog for the open project; nothing without one.
void ShowReportOptions(QWidget* parent);

} // namespace kelto::ui
