#pragma once
// Wall editor page 2: the reinforcement products the wall may use, each
// with its factors under the project's standard, its connection and shear
// values and the LTDS the standard's engine gives.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "ui/logic/reinforcement/wall_reinforcement_editor.h"
#include "ui/wall_editor/wall_page.h"
#include "ui/widgets/refusal_guard.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTreeWidget;

namespace kelto::ui {

class TLoadChartView;

class TWallReinFrame : public TWallPage {
public:
    explicit TWallReinFrame(QWidget* parent = nullptr);

    void InitDisplay(TWall* awall) override;
    bool Save(TWall* awall) override;
    void Clear() override;

    TWallReinforcementEditor& Editor() { return FEditor; }
    TWallReinforcement* Current() const { return FCurrent; }
    QGroupBox* Group(const std::string& code) const { return FGroups.at(code).Box; }

    // The commands of the two buttons and the used list.
    void AddSelected();
    void RemoveCurrent();
    void SelectUsed(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TGroup {
        QGroupBox* Box = nullptr;
        QComboBox* Soil = nullptr;
        QLineEdit* Ltds = nullptr;
        std::vector<QLineEdit*> Edits;
    };

    QLineEdit* NumberEdit(const char* name, QWidget* parent);
    QGroupBox* MakeGroup(const std::string& code);
    QGroupBox* MakeFieldGroup(const char* caption, const std::vector<TWallReinField>& fields,
                              std::vector<QLineEdit*>& edits);
    void FillSuppliers();
    void SupplierChosen();
    void FillUsed();
    void ShowReinforcement();
    void ShowLTDS();
    // Marks each field whose stored value its range refuses.
    void MarkStoredOutOfRange();
    void SelectCatalogueEntry();
    // field: the field whose leaving stores, when known.
    bool StoreCurrent(QWidget* field = nullptr);
    // field: the field whose leaving stores, when known.
    bool StorePanelFacing(QWidget* field = nullptr);
    void MultiCreepChosen();
    TFieldValues Read(const std::vector<QLineEdit*>& edits, const std::vector<TWallReinField>& fields) const;
    const TGroup* VisibleGroup() const;

    TWallReinforcementEditor FEditor;
    TWallReinforcement* FCurrent = nullptr;
    std::vector<TReinforcement*> FAvailable;
    bool FDisplaying = false;
    TRefusalGuard FRefusal{this};

    QLabel* FUnitLabel = nullptr;
    QComboBox* FSuppliers = nullptr;
    QTreeWidget* FAvailableList = nullptr;
    QListWidget* FUsed = nullptr;
    QLineEdit* FDescription = nullptr;
    std::map<std::string, TGroup> FGroups;
    QCheckBox* FUseAtBase = nullptr;
    std::vector<QLineEdit*> FConnection;
    std::vector<QLineEdit*> FShear;
    TLoadChartView* FChart = nullptr;
    QGroupBox* FMultiCreep = nullptr;
    QRadioButton* F60 = nullptr;
    QRadioButton* F120 = nullptr;
    QRadioButton* F20 = nullptr;
    QRadioButton* F30 = nullptr;
    QGroupBox* FPanelFacing = nullptr;
    QComboBox* FGridWidth = nullptr;
    QLineEdit* FCoverage = nullptr;
    QLineEdit* FQFactor = nullptr;
};

} // namespace kelto::ui
