#pragma once
// "Reinforcement Maintenance": reinforcement products by supplier, one tab
// of values per design code and the long-term design strength per soil
// class of the code shown.

#include <QDialog>

#include <array>
#include <map>
#include <string>

#include "ui/logic/catalogue/catalogue_machine.h"
#include "ui/logic/catalogue/reinforcement_fields.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelto {
class TReinforcement;
}

namespace kelto::ui {

class TGeoMaintForm : public QDialog {
public:
    explicit TGeoMaintForm(QWidget* parent);

    QComboBox* SupplierCombo() const { return FSupplier; }
    QTreeWidget* ListView() const { return FList; }
    QTabWidget* PageControl() const { return FTabs; }
    QLineEdit* Field(const std::string& name) const { return FFields.at(name); }
    QLineEdit* LTDSEdit(int i) const { return FLTDS[static_cast<std::size_t>(i)]; }
    TReinforcement* Reinforcement() const { return FRein; }
    TEditState State() const { return FMachine.State(); }

    void ChooseSupplier(int index);
    void NewClick();
    // False when a field was refused or the store failed.
    bool SaveClick();
    void CancelClick();
    // Esc does what Cancel does while an entry is being edited, and
    // closes the dialog while browsing.
    void reject() override;
    void DeleteClick();
    void CopyClick();

private:
    void BuildGeneralPanel();
    void BuildReinforcementTabs();
    QGroupBox* BuildLTDSBox();
    void ShowList();
    void SelectItem(QTreeWidgetItem* item);
    void ShowReinforcement();
    void ShowLTDS();
    TReinTexts ReadTexts() const;
    void SetButtons(TEditState state);
    void FieldChanged();
    void MultiRFcrdClicked();
    void SelectSupplier(const std::string& supplier);

    TCatalogueMachine FMachine{TCatalogueMember::ReadOnlyRows};
    TReinforcement* FRein = nullptr;
    bool FFilling = false;
    QComboBox* FSupplier = nullptr;
    QTreeWidget* FList = nullptr;
    QWidget* FGeneral = nullptr;
    QLineEdit* FCode = nullptr;
    QLineEdit* FDesc = nullptr;
    QDateEdit* FDate = nullptr;
    QPlainTextEdit* FComments = nullptr;
    QTabWidget* FTabs = nullptr;
    std::array<QWidget*, rtCount> FTabPanels{};
    QCheckBox* FMultiRFcrd = nullptr;
    std::map<std::string, QLineEdit*> FFields;
    QWidget* FLTDSBox = nullptr;
    std::array<QLineEdit*, 4> FLTDS{};
    QPushButton* FNew = nullptr;
    QPushButton* FSave = nullptr;
    QPushButton* FCancel = nullptr;
    QPushButton* FDelete = nullptr;
    QPushButton* FCopy = nullptr;
};

} // namespace kelto::ui
