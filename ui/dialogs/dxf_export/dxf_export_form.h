#pragma once
// The DXF export dialog: a wall of the revision, the drawings to write, the
// elevation's scale, the panels for sections and the output folder.

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kelto {
class TRevision;
class TWall;
} // namespace kelto

namespace kelto::ui {

class TAutoCADExportForm : public QDialog {
    Q_OBJECT
public:
    explicit TAutoCADExportForm(TRevision& rev, QWidget* parent = nullptr);

    const std::string& Folder() const { return FFolder; }
    TWall* ChosenWall() const { return FWall; }

    void WallComboSelect();
    void ElevationCheckClick();
    void FolderButtonClick();
    void ExportButtonClick();

private:
    TRevision& FRev;
    TWall* FWall = nullptr;
    std::string FFolder;

    QComboBox* FWallCombo = nullptr;
    QCheckBox* FElevationCheck = nullptr;
    QSpinBox* FHEdit = nullptr;
    QSpinBox* FVEdit = nullptr;
    QCheckBox* FSectionCheck = nullptr;
    QListWidget* FPanelList = nullptr;
    QGroupBox* FVornPanel = nullptr;
    QComboBox* FElevationCombo = nullptr;
    QComboBox* FSectionCombo = nullptr;
    QLineEdit* FSizeEdit = nullptr;
    QGroupBox* FImperialUnit = nullptr;
    QRadioButton* FFeet = nullptr;
    QRadioButton* FInches = nullptr;
    QLineEdit* FFolderEdit = nullptr;
    QPushButton* FFolderButton = nullptr;
    QCheckBox* FLaunchCheck = nullptr;
    QPushButton* FExportButton = nullptr;
    QPushButton* FCloseButton = nullptr;
};

// Opens the dialog, modal, for the open project's active revision; nothing
// without one.
void ShowDxfExport(QWidget* parent);

} // namespace kelto::ui
