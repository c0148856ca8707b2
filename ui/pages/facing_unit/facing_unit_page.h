#pragma once
// Wall editor page 1: the wall's facing unit chosen from the catalogue, its
// shear values for this wall, the levelling pad and the coping.

#include <vector>

#include "ui/logic/facing_unit/facing_unit_editor.h"
#include "ui/wall_editor/wall_page.h"
#include "ui/widgets/refusal_guard.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kelto {
class TSRWUnit;
}

namespace kelto::ui {

class TBaseDiagramView;
class TUnitSketchView;

class TWallSRWFrame : public TWallPage {
public:
    explicit TWallSRWFrame(QWidget* parent = nullptr);

    void InitDisplay(TWall* awall) override;
    bool Save(TWall* awall) override;
    void Clear() override;

    TFacingUnitEditor& Editor() { return FEditor; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateUnitEdits();
    QGridLayout* BuildUnitGrid();
    QGroupBox* BuildPadGroup();
    void BuildCopingGroup();
    QLineEdit* AddEdit(const char* name, bool readOnly);
    void FillSuppliers();
    void FillUnits();
    void ShowUnit();
    void SupplierChosen(int index);
    void UnitChosen(int index);
    void CopingChosen();
    // Stores the fields the user may change; false when refused.
    // field: the field whose leaving stores, when known.
    bool StoreFields(QWidget* field = nullptr);
    // Marks each value the wall holds outside its row that the analysis
    // refuses (from an older file or another program): shown as stored
    // until typed over.
    void MarkStoredOutOfRange();
    TFacingUnitFields ReadFields() const;

    TFacingUnitEditor FEditor;
    std::vector<TSRWUnit*> FUnits;
    bool FFilling = false;
    TRefusalGuard FRefusal{this};

    QComboBox* FSuppliers = nullptr;
    QComboBox* FUnitList = nullptr;
    QLabel* FSelected = nullptr;
    QLabel* FVersionDate = nullptr;
    QLineEdit* FHeight = nullptr;
    QLineEdit* FShortHeight = nullptr;
    QLineEdit* FWidth = nullptr;
    QLineEdit* FWidth2 = nullptr;
    QLineEdit* FWidth3 = nullptr;
    QLineEdit* FWidthRatio = nullptr;
    QLineEdit* FWidth2Ratio = nullptr;
    QLineEdit* FWidth3Ratio = nullptr;
    QCheckBox* FFullWidthOnBase = nullptr;
    QLineEdit* FCopingHeight = nullptr;
    QLineEdit* FDepth = nullptr;
    QLineEdit* FMass = nullptr;
    QLineEdit* FWeight = nullptr;
    QLineEdit* FCenterOfGravity = nullptr;
    QLineEdit* FBatter = nullptr;
    QLineEdit* FHollowCore = nullptr;
    QLineEdit* FShearCapacity = nullptr;
    QLineEdit* FShearAngle = nullptr;
    QLineEdit* FMaxShearCapacity = nullptr;
    QLineEdit* FMaxSeparation = nullptr;
    QLineEdit* FBaseWidth = nullptr;
    QLineEdit* FBaseThickness = nullptr;
    QGroupBox* FCoping = nullptr;
    QRadioButton* FBlocks = nullptr;
    QRadioButton* FCastInPlace = nullptr;
    QCheckBox* FIncludeInHeight = nullptr;
    QCheckBox* FOverlap = nullptr;
    QLineEdit* FMinCopingDepth = nullptr;
    QLineEdit* FMaxCopingDepth = nullptr;
    TUnitSketchView* FSketch = nullptr;
    TBaseDiagramView* FDiagram = nullptr;
    std::vector<QLineEdit*> FStoredEdits;
};

} // namespace kelto::ui
