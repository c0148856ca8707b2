#pragma once
// Wall editor page 3: the wall's five soils, their classes and factored
// angles, drainage, the retained fill cut angle and the filter fabric.

#include <array>
#include <vector>

#include "ui/logic/site_conditions/site_conditions_editor.h"
#include "ui/wall_editor/wall_page.h"
#include "ui/widgets/refusal_guard.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QGridLayout;

namespace kelto::ui {

class TSiteConditionsFrame : public TWallPage {
public:
    explicit TSiteConditionsFrame(QWidget* parent = nullptr);

    void InitDisplay(TWall* awall) override;
    bool Save(TWall* awall) override;
    void Clear() override;

    TSiteConditionsEditor& Editor() { return FEditor; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGridLayout* BuildSoilGrid();
    QGroupBox* BuildDrainageGroup();
    struct TRow {
        QComboBox* Soil = nullptr;
        QComboBox* Class = nullptr;
        QLineEdit* Angle = nullptr;
        QLineEdit* Factored = nullptr;
        QLineEdit* Weight = nullptr;
        QLineEdit* Factor = nullptr;
        QLineEdit* Cohesion = nullptr;
        QLineEdit* BSCohesion = nullptr;
        std::vector<QWidget*> ClassColumn, FactoredColumn, BSColumn;
        std::vector<TSoil*> Soils;
    };

    QLineEdit* NumberEdit(const QString& name);
    void MakeRow(QGridLayout* grid, int gridRow, TSoilRole role);
    void FillSoils();
    void ShowSoils();
    void ShowFactored(TSoilRole role);
    void ShowEnables();
    TSiteFields ReadFields() const;
    // field: the field whose leaving stores, when known.
    bool StoreFields(QWidget* field = nullptr);
    // Marks each soil value the wall holds outside its range (from an older
    // file): shown as stored, refused by the analysis until typed over.
    void MarkStoredOutOfRange();
    void CutAngleLeft();
    void PercentChosen();
    void ElevationLeft();

    TSiteConditionsEditor FEditor;
    bool FFilling = false;
    TRefusalGuard FRefusal{this};
    // The soil lists' width beside a classification list.
    int FCombowidth = 0;
    // The soils' grid, whose unit columns of a hidden standard's fields
    // give up their room.
    QGridLayout* FSoilGrid = nullptr;
    std::array<TRow, kSoilRoleCount> FRows;
    QLabel* FAngleNote = nullptr;
    QCheckBox* FShortTerm = nullptr;
    QLineEdit* FCutAngle = nullptr;
    QCheckBox* FInclude = nullptr;
    QCheckBox* FFace = nullptr;
    QCheckBox* FBlanket = nullptr;
    QCheckBox* FChimney = nullptr;
    QLineEdit* FFaceThickness = nullptr;
    QLineEdit* FCapDepth = nullptr;
    QRadioButton* FAtGrade = nullptr;
    QRadioButton* FAtBase = nullptr;
    QLineEdit* FBlanketThickness = nullptr;
    QLineEdit* FChimneyThickness = nullptr;
    QLineEdit* FElevation = nullptr;
    QRadioButton* FAtTop = nullptr;
    QRadioButton* FPercent = nullptr;
    QCheckBox* FFilterFabric = nullptr;
    QLineEdit* FLapWidth = nullptr;
    std::vector<QLineEdit*> FStoredEdits;
};

} // namespace kelto::ui
