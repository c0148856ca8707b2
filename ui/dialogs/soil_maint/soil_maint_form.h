#pragma once
// "Soil Maintenance": the soil catalogue edited in place, each soil stored
// through its own Save.

#include <QDialog>

#include "ui/logic/catalogue/catalogue_machine.h"
#include "ui/logic/catalogue/soil_edit.h"

class QGridLayout;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace kelto {
class TSoil;
}

namespace kelto::ui {

class TSoilMaintForm : public QDialog {
public:
    explicit TSoilMaintForm(QWidget* parent);

    QTreeWidget* ListView() const { return FList; }
    TSoil* Soil() const { return FSoil; }
    TEditState State() const { return FMachine.State(); }

    void ShowList();
    void NewClick();
    void SaveClick();
    void CancelClick();
    // Esc does what Cancel does while an entry is being edited, and
    // closes the dialog while browsing.
    void reject() override;
    void DeleteClick();

private:
    void SelectItem(QTreeWidgetItem* item);
    void ShowSoil();
    void ShowTexts(const TSoilTexts& t);
    void SetButtons(TEditState state);
    void FieldChanged();
    QLineEdit* AddField(QGridLayout* grid, int row, const char* label, const char* name);

    TCatalogueMachine FMachine{TCatalogueMember::AllEditable};
    TSoil* FSoil = nullptr;
    bool FFilling = false;
    QTreeWidget* FList = nullptr;
    QWidget* FEditPanel = nullptr;
    QLineEdit* FCode = nullptr;
    QLineEdit* FDesc = nullptr;
    QLineEdit* FAngle = nullptr;
    QLineEdit* FFactor = nullptr;
    QLineEdit* FWeight = nullptr;
    QLineEdit* FCohesion = nullptr;
    QLineEdit* FBSCohesion = nullptr;
    QPushButton* FNew = nullptr;
    QPushButton* FSave = nullptr;
    QPushButton* FCancel = nullptr;
    QPushButton* FDelete = nullptr;
};

} // namespace kelto::ui
