#pragma once
// "Save Template": saves the current project's choices under a name, or
// applies chosen parts of a stored template to the project's newest wall.

#include <memory>

#include <QDialog>

#include "exchange/templates/project_templates.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelto::ui {

class TTemplateForm : public QDialog {
    Q_OBJECT
public:
    enum TMode { SaveMode, ApplyMode };

    explicit TTemplateForm(TMode m, QWidget* parent = nullptr);
    ~TTemplateForm() override;

    static void Execute(TMode m);

    // OK: stores or applies; a refusal leaves the dialog open.
    void OkClick();
    // Shows the template chosen in the list (apply mode).
    void ShowTemplate(int index);

    QLineEdit* NameEdit() const { return FNameEdit; }
    QComboBox* NameCombo() const { return FNameCombo; }
    QPushButton* OkButton() const { return FOkButton; }

private:
    std::unique_ptr<TTemplateManager> Mgr;
    TMode FMode;
    TTemplateManager::TTemplateRecord tmprec;
    QLabel* FHintLabel = nullptr;
    QLineEdit* FNameEdit = nullptr;
    QComboBox* FNameCombo = nullptr;
    QCheckBox* FMethodology = nullptr;
    QCheckBox* FMeasure = nullptr;
    QCheckBox* FSeismic = nullptr;
    QCheckBox* FWallUnit = nullptr;
    QCheckBox* FReinforcements = nullptr;
    QLabel* FMethodologyLabel = nullptr;
    QLabel* FMeasureLabel = nullptr;
    QLabel* FSeismicLabel = nullptr;
    QLabel* FWallUnitLabel = nullptr;
    QPlainTextEdit* FGridList = nullptr;
    QPushButton* FOkButton = nullptr;
};

} // namespace kelto::ui
