#pragma once
// The panels page: the wall cut into panels, its embedment and base
// settings, and the commands that split, merge and resize panels, beside
// the wall elevation.

#include <functional>
#include <memory>
#include <vector>

#include "report/drawing/panel_drawing.h"
#include "ui/logic/panels/panel_selection.h"
#include "ui/logic/panels/panels_controller.h"
#include "ui/wall_editor/wall_page.h"
#include "ui/widgets/refusal_guard.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;

namespace kelto {
class TWallPanel;
}

namespace kelto::ui {

class TVImageFrame;

class TPanelsFrame : public TWallPage {
public:
    explicit TPanelsFrame(QWidget* parent = nullptr);
    ~TPanelsFrame() override;

    void InitDisplay(TWall* awall) override;
    bool Save(TWall* awall) override;
    void Clear() override;
    void DefineShortcuts(TShortcutArray& scuts) override;
    void AfterShow() override;
    void ShortcutCommand(int code, QObject* sender) override;

    TWallPanel* Panel() const { return FPanel; }
    TPanelsController* Controller() const { return FController.get(); }
    QListWidget* PanelListBox() const { return FPanelList; }
    QLineEdit* FoundationEdit() const { return FFoundation; }
    QLineEdit* MinEmbedCoursesEdit() const { return FMinEmbed; }
    QLineEdit* VertAdjEdit() const { return FVertAdj; }
    QLineEdit* PCEmbedCoursesEdit() const { return FPCEmbed; }
    QLineEdit* WallAreaEdit() const { return FWallArea; }
    QLineEdit* PanelMinEmbedEdit() const { return FPanelMinEmbed; }
    QLineEdit* PanelPCEmbedEdit() const { return FPanelPCEmbed; }
    QGroupBox* PanelSettingsGroup() const { return FPanelGroup; }
    QWidget* BaseSettingsPart() const { return FBasePart; }
    QMenu* PopupMenu() const { return FPopup; }
    TVImageFrame* ImageFrame() const { return FView; }
    const report::TPanelDrawing& Drawing() const { return FDrawing; }
    const TPanelSelectionState& Selection() const { return FSelection; }

    // The commands, also for tests.
    void PanelizeButtonClick();
    void SplitPanelButtonClick();
    void MergePanelButtonClick();
    void ApplyToPanelButtonClick();
    void TopButtonClick(VertAdjust dir);
    void BottomButtonClick(VertAdjust dir);
    void LeftButtonClick(HorzAdjust dir);
    void RightButtonClick(HorzAdjust dir);
    void MarkersButtonClick();
    void PanelListBoxClick();

private:
    // An edge move of the marked panels, stored or told as not saved; the
    // drawing and the wall settings shown again after it.
    void MoveEdges(const std::function<void()>& move);
    void BuildControls();
    QGroupBox* BuildWallGroup();
    QGroupBox* BuildPanelGroup();
    // The drawing's context menu.
    void BuildPopup();
    void ShowWallSettings();
    void DisplayPanels();
    void ShowPanel();
    // Repaints the elevation and the panel list after an edit.
    void RefreshViews();
    void Reload(bool hadPanel);
    void DrawingItemSelect(report::TVirtualImage& image, int item, const report::TSelectInput& input);
    // Copies the selection into the drawing and, unless the list is where
    // it came from, into the list; the current panel follows it.
    void ShowSelection(bool intoList);
    void StepPanel(int delta, bool ctrl);
    const std::vector<bool>& Marks() const { return FSelection.Flags(); }
    // Drops FPanel when a command removed it from the wall.
    void DropStalePanel();

    std::unique_ptr<TPanelsController> FController;
    TWallPanel* FPanel = nullptr;
    TRefusalGuard FRefusal{this};
    report::TPanelDrawing FDrawing;
    TPanelSelectionState FSelection;
    bool FFilling = false;
    // The exact values the wall-setting fields were filled with, read back
    // while the user leaves a field unedited.
    double FMinEmbedShown = 0;
    double FPCEmbedShown = 0;
    double FVertAdjShown = 0;

    QListWidget* FPanelList = nullptr;
    QWidget* FBasePart = nullptr;
    QLineEdit* FFoundation = nullptr;
    QCheckBox* FCoping = nullptr;
    QLineEdit* FMinEmbed = nullptr;
    QLineEdit* FVertAdj = nullptr;
    QLabel* FPCLabel = nullptr;
    QLineEdit* FPCEmbed = nullptr;
    QLineEdit* FWallArea = nullptr;
    QPushButton* FPanelize = nullptr;
    QGroupBox* FPanelGroup = nullptr;
    QLineEdit* FPanelMinEmbed = nullptr;
    QLineEdit* FPanelPCEmbed = nullptr;
    QCheckBox* FShowCourses = nullptr;
    QMenu* FPopup = nullptr;
    TVImageFrame* FView = nullptr;
};

} // namespace kelto::ui
