#pragma once
// "Soil Defaults": the catalogue soil each use of a new wall starts from.
// A choice takes effect at once in memory; Save stores the five defaults,
// Cancel (or Escape, or closing the window) puts the old choices back.

#include <QDialog>

#include <array>

#include "ui/logic/catalogue/soil_edit.h"

class QComboBox;
class QLineEdit;

namespace kelto {
class TDefaultSoil;
}

namespace kelto::ui {

class TSystemDefaultsForm : public QDialog {
public:
    explicit TSystemDefaultsForm(QWidget* parent);

    enum TGroup { gReinforced, gRetained, gFoundation, gBase, gDrainage, gCount };
    QComboBox* Combo(TGroup group) const { return FGroups[group].Combo; }
    // Chooses the combo entry index as the user would.
    void Choose(TGroup group, int index);
    void SaveClick();

    void reject() override;

private:
    struct TGroupControls {
        QComboBox* Combo = nullptr;
        TDefaultSoil* Default = nullptr;
        QLineEdit* Angle = nullptr;
        QLineEdit* Weight = nullptr;
        QLineEdit* Factor = nullptr;
        QLineEdit* Cohesion = nullptr;
        QLineEdit* BSCohesion = nullptr;
    };
    void ShowValues();

    TDefaultSoilSnapshot FSnapshot;
    std::array<TGroupControls, gCount> FGroups;
};

} // namespace kelto::ui
