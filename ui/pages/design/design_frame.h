#pragma once
// The design page: the wall's panels in a list beside the wall elevation
// and the current panel's cross-section, the course and grid fields, and
// the layout, copy, block, split, merge and grid-group commands. The
// analysis controls sit in AnalysisHost and are wired in through the hooks.

#include <functional>
#include <memory>
#include <optional>

#include "report/drawing/cross_section_drawing.h"
#include "report/drawing/panel_drawing.h"
#include "ui/logic/design/design_controller.h"
#include "ui/wall_editor/wall_page.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSlider;
class QSplitter;
class QVBoxLayout;

namespace kelto {
class TReinforceEngine;
class TReinforceManager;
} // namespace kelto

namespace kelto::ui {

class TVImageFrame;

class TDesignAnalysisView;

class TDesignFrame : public TWallPage {
public:
    explicit TDesignFrame(QWidget* parent = nullptr);
    ~TDesignFrame() override;

    void InitDisplay(TWall* awall) override;
    bool Save(TWall* awall) override;
    void Clear() override;
    void DefineShortcuts(TShortcutArray& scuts) override;
    void AfterShow() override;
    void ShortcutCommand(int code, QObject* sender) override;

    // Page key codes this page leaves to the analysis controls; true when
    // handled.
    std::function<bool(int code)> AnalysisKey;
    // After the current panel changed or was redrawn.
    std::function<void()> PanelShown;
    // Recolours the panel list and redraws both drawings.
    void RefreshAfterAnalysis();
    // The wall's layout engine; the main window's manager unless replaced
    // (tests).
    std::function<TReinforceEngine&(TWall&)> LayoutEngine;
    // The group letter prompt; the dialog unless replaced (tests).
    std::function<bool(std::string& group, std::string& desc)> GroupPrompt;

    TWallPanel* Panel() const { return FController ? FController->Panel() : nullptr; }
    TDesignController* Controller() const { return FController.get(); }
    QListWidget* PanelListBox() const { return FPanelList; }
    QComboBox* CourseCombo() const { return FCourseCombo; }
    QLineEdit* ElevationEdit() const { return FElevation; }
    QComboBox* ReinCombo() const { return FReinCombo; }
    QLineEdit* WidthEdit() const { return FWidth; }
    QCheckBox* UniformCheck() const { return FUniform; }
    QSlider* GridBias() const { return FBias; }
    QLabel* WorkingLabel() const { return FWorking; }
    QWidget* AnalysisHost() const { return FAnalysisHost; }
    TDesignAnalysisView* AnalysisView() const { return FAnalysis; }
    QMenu* ElevationPopupMenu() const { return FPopup; }
    QMenu* CrossPopupMenu() const { return FCrossPopup; }
    TVImageFrame* WallImageFrame() const { return FWallView; }
    TVImageFrame* CrossImageFrame() const { return FCrossView; }
    const report::TPanelDrawing& WallDrawing() const { return FWallDrawing; }
    const report::TCrossSectionDrawing& CrossDrawing() const { return FCrossDrawing; }
    bool Displaying() const { return FDisplaying; }

    // The handlers, also for tests.
    void PanelListBoxClick();
    void CourseComboChange();
    void WallItemSelect(int item, const report::TSelectInput& input);
    void CrossItemSelect(int item, const report::TSelectInput& input);
    void CrossItemDoubleClick(int item);
    // The typed reinforcement length; text that is no number is refused
    // with one box and the field takes the focus.
    std::optional<double> EnteredWidth();
    void AddReinButtonClick();
    void RemoveButtonClick();
    void EditGridButtonClick(bool lengthButton);
    void GenerateButtonClick();

private:
    void BuildControls();
    void BuildCourseRow(QWidget* middle, QVBoxLayout* mid);
    void BuildGridPanel(QWidget* middle, QVBoxLayout* mid);
    void BuildGenerateButtons(QWidget* middle, QVBoxLayout* mid);
    // The elevation over the section and the result lists; the analysis
    // inputs go into mid, under the layout controls.
    QSplitter* BuildDrawings(QVBoxLayout* mid);
    // b runs command on the page's controller.
    void OnCommand(QPushButton* b, std::function<void(TDesignController&)> command);
    void BuildMenus();
    void DisplayPanels();
    void SelectPanel();
    // The wall's products in the reinforcement list, the choice kept by
    // place.
    void FillReinforcements();
    void FillCourses();
    // Fits the cross-section to the section view.
    void FitCross();
    void ShowCourse();
    void PanelChanged();
    void SyncSelection();
    void RefreshViews();
    void Run(const std::function<void(TDesignController&)>& command);
    TDesignSender SenderOf(QObject* sender) const;
    void WireAnalysis();
    void AnalysisMenuCommand(int code, TDesignSender from);
    int Bias() const;
    TReinforceManager& Manager();

    std::unique_ptr<TDesignController> FController;
    std::unique_ptr<TReinforceManager> FOwnManager;
    report::TPanelDrawing FWallDrawing;
    report::TCrossSectionDrawing FCrossDrawing;
    bool FDisplaying = false;
    bool FFilling = false;

    QListWidget* FPanelList = nullptr;
    QComboBox* FCourseCombo = nullptr;
    QLineEdit* FElevation = nullptr;
    QComboBox* FReinCombo = nullptr;
    QLineEdit* FWidth = nullptr;
    QCheckBox* FUniform = nullptr;
    QSlider* FBias = nullptr;
    QLabel* FWorking = nullptr;
    QWidget* FAnalysisHost = nullptr;
    TDesignAnalysisView* FAnalysis = nullptr;
    QWidget* FLayoutButtons = nullptr;
    QMenu* FPopup = nullptr;
    QMenu* FCrossPopup = nullptr;
    TVImageFrame* FWallView = nullptr;
    TVImageFrame* FCrossView = nullptr;
    // Shown for block walls only, or hidden for panel walls.
    std::vector<QWidget*> FNotPanelButtons;
    std::vector<QAction*> FBlockItems;
};

} // namespace kelto::ui
