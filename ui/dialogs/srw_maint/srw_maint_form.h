#pragma once
// "Facing Unit Maintenance": the facing unit catalogue by supplier, with
// the selected unit's outline drawn beside the list.

#include <QDialog>

#include <map>
#include <string>

#include "ui/logic/catalogue/catalogue_machine.h"
#include "ui/logic/catalogue/srw_unit_edit.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelto {
class TSRWUnit;
class TBaseSRWPanel;
} // namespace kelto

namespace kelto::ui {

// The outline of the unit (or of one of its panel types) filled in silver.
class TUnitOutline : public QWidget {
public:
    explicit TUnitOutline(QWidget* parent);
    void SetUnit(const TSRWUnit* unit, const TBaseSRWPanel* panel);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TSRWUnit* FUnit = nullptr;
    const TBaseSRWPanel* FPanel = nullptr;
};

class TSRWMaintForm : public QDialog {
public:
    explicit TSRWMaintForm(QWidget* parent);

    QComboBox* SupplierCombo() const { return FSupplier; }
    QTreeWidget* ListView() const { return FList; }
    TUnitOutline* PaintBox() const { return FPaint; }
    QLineEdit* Field(const std::string& name) const { return FFields.at(name); }
    TSRWUnit* Unit() const { return FUnit; }
    TEditState State() const { return FMachine.State(); }

    void ChooseSupplier(int index);
    void NewClick();
    void SaveClick();
    void CancelClick();
    // Esc does what Cancel does while an entry is being edited, and
    // closes the dialog while browsing.
    void reject() override;
    void DeleteClick();

private:
    void ShowList();
    void SelectItem(QTreeWidgetItem* item);
    void ShowTexts(const TSRWUnitTexts& texts);
    TSRWUnitTexts ReadTexts() const;
    void SetButtons(TEditState state);
    void FieldChanged();
    QLineEdit* AddField(QGridLayout* grid, int row, int column, const char* name, mcEnum kind, bool whole);

    TCatalogueMachine FMachine{TCatalogueMember::ReadOnlyRows};
    TSRWUnit* FUnit = nullptr;
    bool FFilling = false;
    int FUnitType = 0;
    QComboBox* FSupplier = nullptr;
    QTreeWidget* FList = nullptr;
    TUnitOutline* FPaint = nullptr;
    QWidget* FEditPanel = nullptr;
    QLineEdit* FName = nullptr;
    QCheckBox* FFullOnBase = nullptr;
    std::map<std::string, QLineEdit*> FFields;
    QPushButton* FNew = nullptr;
    QPushButton* FSave = nullptr;
    QPushButton* FCancel = nullptr;
    QPushButton* FDelete = nullptr;
};

} // namespace kelto::ui
