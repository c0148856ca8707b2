#pragma once
// The GSlope and ReSSA export dialog: chooses a wall, one of its panels and
// the file, and writes the file for that panel. One class serves both files.

#include <QDialog>

#include <string>

#include "ui/logic/slope_export/slope_export_rules.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace kelto {
class TRevision;
class TWall;
class TWallPanel;
} // namespace kelto

namespace kelto::ui {

class TSlopeExportForm : public QDialog {
    Q_OBJECT
public:
    TSlopeExportForm(TRevision& rev, const TSlopeExportKind& kind, QWidget* parent = nullptr);

    const std::string& Folder() const { return FFolder; }
    TWall* ChosenWall() const { return FWall; }

    void WallComboSelect();
    void PanelListClick();
    void FolderButtonClick();
    // Writes the file for the chosen panel, or shows why not.
    void ExportButtonClick();

private:
    TWallPanel* ChosenPanel() const;
    void WriteFile(TWallPanel& panel, const std::string& path);

    TRevision& FRev;
    const TSlopeExportKind& FKind;
    TWall* FWall = nullptr;
    std::string FFolder;

    QComboBox* FWallCombo = nullptr;
    QListWidget* FPanelList = nullptr;
    QLineEdit* FFolderEdit = nullptr;
    QToolButton* FFolderButton = nullptr;
    QCheckBox* FLaunchCheck = nullptr;
    QPushButton* FExportButton = nullptr;
    QPushButton* FCloseButton = nullptr;
};

// Opens the dialog of that kind, modal, for the open project's active
// revision; nothing without one.
void ShowSlopeExport(QWidget* parent, const TSlopeExportKind& kind);

} // namespace kelto::ui
