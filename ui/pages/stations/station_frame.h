#pragma once
// The stations page: the wall's stations in a grid beside its elevation.

#include <memory>

#include "report/drawing/panel_drawing.h"
#include "ui/logic/stations/station_table.h"
#include "ui/wall_editor/wall_page.h"
#include "ui/widgets/refusal_guard.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QWidget;

namespace kelto::ui {

class TStationModel;
class TVImageFrame;
class TStationGrid;

// The Alt+V code the page lists.
inline constexpr int kStationPasteKey = 0x8000 | 'V';

class TStationFrame : public TWallPage {
public:
    explicit TStationFrame(QWidget* parent = nullptr);
    ~TStationFrame() override;

    void InitDisplay(TWall* awall) override;
    bool Save(TWall* awall) override;
    void Clear() override;
    void DefineShortcuts(TShortcutArray& scuts) override;
    void AfterShow() override;
    void ShortcutCommand(int code, QObject* sender) override;

    // The rules behind the grid; null while no wall is shown.
    TStationTable* Table() const { return FTable.get(); }
    QTableView* Grid() const;
    const report::TPanelDrawing& Drawing() const { return FDrawing; }
    void ShowStations();
    // The wall's own inputs beside the grid: bench width, crest and toe switches.
    void ShowWallInputs();

    // The button handlers, also for tests.
    void AddClick();
    void DeleteClick();
    void ValidateClick();
    void ClearClick();
    void ImportClick();
    void PasteClick();
    // The hidden type drop-down's path: type 1 corner, 2 slip joint.
    void AddSpecialClick(int stationType);

private:
    QHBoxLayout* BuildGeometryRow();
    void BuildGrid();
    QHBoxLayout* BuildGridButtons();
    // Tab order and signals, once every control exists.
    void WireControls();
    void RefreshGrid();
    void FollowToe();
    void SetEnterAs(TEnterAs enterAs);
    void BenchLeft();
    void FitAndRepaint();
    // The confirmation before stations are replaced; true to go on.
    bool ConfirmImport();
    void ImportText(const std::string& bytes);

    std::unique_ptr<TStationTable> FTable;
    TStationModel* FModel = nullptr;
    TStationGrid* FGrid = nullptr;
    QCheckBox* FCrest = nullptr;
    QCheckBox* FToe = nullptr;
    QRadioButton* FElevation = nullptr;
    QRadioButton* FSlope = nullptr;
    QPushButton* FAdd = nullptr;
    QComboBox* FType = nullptr;
    QPushButton* FDelete = nullptr;
    QPushButton* FValidate = nullptr;
    QCheckBox* FBench = nullptr;
    QLineEdit* FBenchEdit = nullptr;
    QLabel* FGradeLabel = nullptr;
    QPushButton* FImport = nullptr;
    QPushButton* FPaste = nullptr;
    QPushButton* FClear = nullptr;
    // The stations-only elevation of the wall shown, in its viewer.
    report::TPanelDrawing FDrawing;
    TVImageFrame* FView = nullptr;
    QString FBenchShown;
    TRefusalGuard FRefusal{this};
};

} // namespace kelto::ui
