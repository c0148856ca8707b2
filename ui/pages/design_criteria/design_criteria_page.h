/*
 * Declares the design-criteria wall page. The page owns its criteria editor and the widgets it
 * builds, and it gives access to the editor, to each grid's view and model, and to the tabs.
 */
#pragma once
// Wall editor page 0: the wall's values of its standard's criteria, by
// analysis type, with the note on the standard's source.

#include <array>

#include "ui/logic/criteria/criteria_editor.h"
#include "ui/wall_editor/wall_page.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace kelto::ui {

class TCriteriaGridModel;

class TWallCriteriaFrame : public TWallPage {
public:
    explicit TWallCriteriaFrame(QWidget* parent = nullptr);

    void InitDisplay(TWall* awall) override;
    bool Save(TWall* awall) override;
    void Clear() override;

    TCriteriaEditor& Editor() { return FEditor; }
    QTableView* Grid(TCriteriaGrid grid) const { return FGrids[grid]; }
    TCriteriaGridModel* Model(TCriteriaGrid grid) const { return FModels[grid]; }
    QTabWidget* Tabs() const { return FTabs; }

private:
    QTableView* MakeGrid(TCriteriaGrid grid);
    void ShowCriteria();

    // Every grid model holds a reference to this editor.
    TCriteriaEditor FEditor;
    QLabel* FStandardLabel = nullptr;
    QListWidget* FAnalysisTypes = nullptr;
    QTabWidget* FTabs = nullptr;
    QPlainTextEdit* FNotes = nullptr;
    // The Seismic buttons of the factors and load-resistance tabs; ShowCriteria reads them to
    // choose between Static and Seismic rows.
    QRadioButton* FFactorsSeismic = nullptr;
    QRadioButton* FLRSeismic = nullptr;
    // Indexed by TCriteriaGrid and filled by MakeGrid in the constructor.
    std::array<QTableView*, kCriteriaGridCount> FGrids{};
    std::array<TCriteriaGridModel*, kCriteriaGridCount> FModels{};
    // Set while InitDisplay refills the analysis list, so the list's row changes do not refresh
    // the grids.
    bool FFilling = false;
};

} // namespace kelto::ui
