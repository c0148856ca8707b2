#pragma once
// The analysis side of the design page: "Include ICS", "Analyze Panel",
// "Analyze All" and "Full Output"; the AASHTO facing-shear percentage and
// the AS 4678 structure class; the wall's total quantities; the current
// panel's quick results with its lowest ICS results.

#include <QWidget>

#include <functional>
#include <vector>

#include "ui/logic/design/analysis_controller.h"
#include "ui/widgets/refusal_guard.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;

namespace kelto {
class TWall;
class TWallPanel;
} // namespace kelto

namespace kelto::ui {

class TResultList;

class TDesignAnalysisView : public QWidget {
public:
    explicit TDesignAnalysisView(QWidget* parent);

    // On InitDisplay; nullptr on Clear.
    void SetWall(TWall* wall);
    // The current panel's quick results and ICS rows (nullptr: none).
    void ShowPanel(TWallPanel* panel);
    // Indexes of the flagged panels.
    void SetSelectionSource(std::function<std::vector<int>()> selected);
    // F9, Ctrl+F9, Ctrl+R and Ctrl+I; true when handled.
    bool HandleKey(int code);
    // Called after every run, also after one stopped by an exception, and
    // after an edit here that cleared stored results.
    std::function<void()> AnalysisDone;
    // The wall's IncludeICS after it changed here, for the cross-section.
    std::function<void(bool)> IncludeICSChanged;
    // "Seismic" checked or not, for the cross-section's ICS circles.
    std::function<void(bool)> SeismicShown;

    // The menu items' entries; exceptions are reported, never thrown.
    void Analyze(TAnalyzeOrigin origin);
    void FullOutput();
    // The pop-up items' "Include ICS": toggles the box, which runs its handling.
    void ToggleIncludeICS();

    bool IncludeICSChecked() const;
    bool SeismicChecked() const;
    void ShowQuickResults();
    void ShowQuantities();

    // The Analysis, code and Total Quantities boxes: the design page moves
    // them into its middle column, leaving the result lists their height.
    QWidget* InputsPanel() const { return FInputs; }

private:
    QGroupBox* BuildAnalysisBox();
    void BuildStandardBoxes();
    QGroupBox* BuildTotalsBox();
    QHBoxLayout* BuildResultsHeader();
    QSplitter* BuildResultLists();
    // Tab order and signals, once every control exists.
    void WireControls();
    QWidget* FInputs = nullptr;
    TAnalysisController Controller();
    void AfterRun();
    // After a failed store: every setting and result as stored.
    void ShowStored();
    template <class F>
    void Run(F&& f);

    TWall* FWall = nullptr;
    TWallPanel* FPanel = nullptr;
    std::function<std::vector<int>()> FSelected;
    bool FDisplaying = false;
    TRefusalGuard FGuard{this};

    QCheckBox* FICSCheck = nullptr;
    QPushButton* FAnalyzePanelButton = nullptr;
    QPushButton* FAnalyzeAllButton = nullptr;
    QPushButton* FDetailsButton = nullptr;
    QGroupBox* FAashtoBox = nullptr;
    QSpinBox* FShearPercentEdit = nullptr;
    QGroupBox* FAusBox = nullptr;
    QComboBox* FASStructureCombo = nullptr;
    QLabel* FFaceLabel = nullptr;
    QLabel* FReinAreaLabel = nullptr;
    QLabel* FInfillLabel = nullptr;
    QLabel* FSafetyCaption = nullptr;
    QRadioButton* FStatic = nullptr;
    QRadioButton* FSeismic = nullptr;
    TResultList* FSafetyList = nullptr;
    TResultList* FICSList = nullptr;
};

} // namespace kelto::ui
