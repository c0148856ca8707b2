#pragma once
// "Standard Maintenance": the used values of each standard's design
// criteria, by analysis type, with the defaults beside them.

#include <QDialog>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "ui/logic/criteria/criteria_edit.h"

class QComboBox;
class QListWidget;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace kelto {
class TCriteria;
class TStandard;
} // namespace kelto

namespace kelto::ui {

class TCriteriaMaintForm : public QDialog {
public:
    explicit TCriteriaMaintForm(QWidget* parent);

    QComboBox* StandardsCombo() const { return FStandards; }
    QListWidget* ATypeListBox() const { return FATypes; }
    QTabWidget* PageControl() const { return FTabs; }
    QTableWidget* Grid(TCriteriaGrid grid) const { return FGrids[grid]; }
    QRadioButton* SeismicButton(TCriteriaGrid grid) const {
        return grid == cgLoadResistance ? FLRSeismic : FFactorsSeismic;
    }
    TStandard* Standard() const { return FStandard; }

    // As the user chooses them.
    void ChooseStandard(int index);
    void ChooseAnalysisType(int row);
    void RestoreDefaultsClick();
    // The cell editor's text changed (also called by tests).
    void CellTextChanged(TCriteria* criterion, bool empirical, const QString& text);
    // The cell editor opened on criterion, and closed on it committing its
    // text: a last text out of the criterion's range is refused then, and
    // the used value goes back to what it was when the editor opened.
    void CellEditStarted(TCriteria* criterion);
    void CellEditEnded(TCriteria* criterion, bool empirical);
    // The cell editor closed without committing (Escape): the criterion
    // edited holds what it held when the editor opened.
    void CellEditCancelled();

    void done(int result) override;

private:
    // Stores the standard's criteria; false when the store failed, told
    // once, the criteria shown then being the stored ones.
    bool StoreStandard();
    void PutBackEditStart();
    void ShowStandard();
    void ShowCriteria();
    int AnalysisTypeCode() const;

    TStandard* FStandard = nullptr;
    TCriteria* FEdited = nullptr;
    // What the edited criterion, and the terms that follow it, held when
    // the editor opened.
    std::vector<std::pair<TCriteria*, double>> FEditStart;
    std::string FOutOfRange;
    QComboBox* FStandards = nullptr;
    QListWidget* FATypes = nullptr;
    QTabWidget* FTabs = nullptr;
    std::array<QTableWidget*, kCriteriaGridCount> FGrids{};
    std::array<QWidget*, kCriteriaGridCount> FPages{};
    QRadioButton* FFactorsSeismic = nullptr;
    QRadioButton* FLRSeismic = nullptr;
};

} // namespace kelto::ui
