#pragma once
// The project page: the open project's header, standard, units, revisions
// and folder, and the start of wall creation. A thin view over the plain
// decisions in ui/logic/project/proj_info_logic.

#include <QWidget>

#include "ui/widgets/refusal_guard.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace kelto {
class TProject;
class TRevision;
} // namespace kelto

namespace kelto::ui {

class IMainWindowHost;

class TProjInfoFrame : public QWidget {
public:
    // main: the window whose commands the page runs (null in page tests
    // that need none of them).
    explicit TProjInfoFrame(IMainWindowHost* main, QWidget* parent = nullptr);

    // Shows aproj (null: the page is disabled).
    void InitDisplay(TProject* aproj);
    void ShowStandardTip();
    void DisplayProject();
    // Writes every control into the project and stores it; always true.
    bool Save(TProject* aProject);
    // Shows the project's folder again (after the options changed).
    void ShowFolder();

    TProject* Project() const { return FProject; }
    TRevision* SelectedRevision() const { return FSelectedRevision; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    QGroupBox* BuildProjectBox();
    QGroupBox* BuildRevisionsBox();
    QGroupBox* BuildFilesBox();
    QGroupBox* BuildWallsBox();
    // Event filters, signals and the tab order, once every control exists.
    void WireControls();
    void FillRevisions();
    // The project's standard in the combo box.
    void ShowStandard();
    void RevisionSelected();
    void StandardChosen(int index);
    void CopyRevisionClick();
    void ActivateClick();
    void DeleteRevisionClick();
    void ChangeFolderClick();
    void OpenFolderClick();
    void NewWallClick();
    void FollowCopyWallAction();

    IMainWindowHost* FMain = nullptr;
    TProject* FProject = nullptr;
    TRevision* FSelectedRevision = nullptr;
    TRefusalGuard FRefusal{this};

    QComboBox* FClientCombo = nullptr;
    QLineEdit* FProjectNameEdit = nullptr;
    QLineEdit* FSiteEdit = nullptr;
    QLineEdit* FPreparedEdit = nullptr;
    QLineEdit* FProjectNumberEdit = nullptr;
    QComboBox* FStandardCombo = nullptr;
    QRadioButton* FMetricButton = nullptr;
    QRadioButton* FImperialButton = nullptr;
    QPlainTextEdit* FProjectComments = nullptr;
    QTreeWidget* FRevisionsListView = nullptr;
    QPushButton* FNewRevisionButton = nullptr;
    QPushButton* FActivateButton = nullptr;
    QPushButton* FDeleteRevisionButton = nullptr;
    QPlainTextEdit* FRevisionNote = nullptr;
    QLineEdit* FFolderEdit = nullptr;
    QPushButton* FChangeFolderButton = nullptr;
    QPushButton* FOpenFolderButton = nullptr;
    QPushButton* FNewWallButton = nullptr;
    QCheckBox* FCopyWallCheck = nullptr;
    QCheckBox* FTemplateCheck = nullptr;
    QPushButton* FSaveButton = nullptr;
};

} // namespace kelto::ui
