#pragma once
// Wall editor page 4: the wall's seismic inputs with the engine's kh
// coefficients, or for AS 4678 projects its earthquake design category.

#include "ui/logic/extreme_events/seismic_inputs_editor.h"
#include "ui/wall_editor/wall_page.h"
#include "ui/widgets/refusal_guard.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace kelto::ui {

class TEventsFrame : public TWallPage {
public:
    explicit TEventsFrame(QWidget* parent = nullptr);

    void InitDisplay(TWall* awall) override;
    bool Save(TWall* awall) override;
    void Clear() override;

    TSeismicInputsEditor& Editor() { return FEditor; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Display();
    void ShowCoefficients();
    // Marks the peak acceleration and the deflection the wall holds outside
    // their rows: shown as stored, refused by the analysis until typed over.
    void MarkStoredOutOfRange();
    void ShowDeflectionState();
    TSeismicFields ReadFields() const;
    // field: the field whose leaving stores, when known.
    bool StoreFields(bool fromSave = false, QWidget* field = nullptr);

    TSeismicInputsEditor FEditor;
    bool FDisplaying = false;
    TRefusalGuard FRefusal{this};
    QGroupBox* FSeismic = nullptr;
    QGroupBox* FAusGroup = nullptr;
    QCheckBox* FInclude = nullptr;
    QLineEdit* FPeak = nullptr;
    QCheckBox* FUseDeflection = nullptr;
    QRadioButton* FDefault = nullptr;
    QRadioButton* FVariable = nullptr;
    QLineEdit* FDeflection = nullptr;
    QLineEdit* FKhExt = nullptr;
    QLineEdit* FKhInt = nullptr;
    QCheckBox* FOmega = nullptr;
    QCheckBox* FLiveLoad = nullptr;
    QRadioButton* FCategory[3] = {};
};

} // namespace kelto::ui
