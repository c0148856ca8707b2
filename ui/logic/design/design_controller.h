#pragma once
// The design page's layout commands over one wall, free of any toolkit: the
// panel, course and grid selection; adding, removing, editing, moving,
// shortening and clearing layers; generating layouts with the wall's layout
// engine; copying designs between panels; block, panel and course edits
// through the panelizer; grid groups; and the page keys that run them.
// Everything the page shows goes through the services, so tests record it.

#include <functional>
#include <string>
#include <vector>

#include "engines/panelize/base_panelize.h"
#include "ui/logic/design/course_selection.h"
#include "ui/logic/message.h"
#include "ui/logic/panels/panel_selection.h"
#include "ui/logic/wall_pages/user_messages.h"

namespace kelto {
class TAnalysisEngine;
class TBaseLayer;
class TReinforceEngine;
class TWall;
class TWallPanel;
} // namespace kelto

namespace kelto::ui {

// Where a command was started. Only the cross-section's own items act on
// the current panel alone; every other origin acts on the marked panels.
enum class TDesignSender { Button, Key, ElevationMenu, CrossMenu, EditMenu };

struct TDesignServices {
    // A message box; returns the button pressed.
    std::function<int(const TMessage&)> Show;
    // A beep alone.
    std::function<void(TBeep)> Beep;
    // The group letter and description; false for Cancel.
    std::function<bool(std::string& group, std::string& desc)> GroupPrompt;
    // A long run over panels: begin, each step (1-based count and panel
    // number), end.
    std::function<void(const std::string& caption, int total)> BeginRun;
    std::function<void(int k, int panel)> StepRun;
    std::function<void()> EndRun;
    // The wall's layout engine, and the current design-code engine (null
    // when the project has none).
    std::function<TReinforceEngine&(TWall&)> Layout;
    std::function<TAnalysisEngine*()> Analysis;
};

// What the page refreshes after a command.
struct TDesignView {
    // The current panel changed: list colours, quick results, both viewers,
    // totals.
    std::function<void()> PanelChanged;
    // The panel at the remembered index becomes current (list, viewers,
    // courses).
    std::function<void()> SelectPanel;
    // The panel list is filled again (panels were split, merged or grouped).
    std::function<void()> DisplayPanels;
    // Both viewers repaint (selections or layers changed).
    std::function<void()> Refresh;
    // The course list is filled again from the current panel.
    std::function<void()> FillCourses;
    // Generate's "Working, please wait" label and wait cursor.
    std::function<void(bool)> Working;
    // A store failed and the wall read back what is stored: everything the
    // page shows is filled again, the wall's products perhaps being new
    // objects; panels: the panel list was read again too, its panels new
    // objects.
    std::function<void(bool panels)> Reread;
};

inline constexpr const char* kSelectCourseText = "Please select a course to add reinforcement to";
inline constexpr const char* kSelectTypeText = "Please select a reinforcement type";
inline constexpr const char* kTopCourseText = "Cannot add reinforcement to top course";
inline constexpr const char* kEditAllText = "All grids on selected panels will be updated, Proceed?";
inline constexpr const char* kAdjustedLengthText = "Grid length(s) adjusted from entered length";
inline constexpr const char* kNoReinCaption = "No reinforcement selected for this wall";
inline constexpr const char* kNoReinText =
    "Please select one or more reinforcement types or turn on Concrete reinforcement";
inline constexpr const char* kReplaceDesignText = "About to replace current reinforcement design.\r\nAre you sure?";
inline constexpr const char* kMinimizeText =
    "About to minimize the reinforcement lengths of the selected panels.\r\nAre you sure?";
inline constexpr const char* kTopLayerText = "Top layer could not be placed at selected course";
inline constexpr const char* kExtendText =
    "This will replace existing reinforcements in other panels.\r\nAre you sure?";
inline constexpr const char* kPasteText =
    "This will replace existing reinforcements in selected panels.\r\nAre you sure?";
inline constexpr const char* kMergeOneText =
    "Please select a single panel to be merged with the panel to its right. Merge cannot operate on more than a "
    "single selection at a time.";
inline constexpr const char* kMergeCoursesText = "Please select only two consecutive courses to merge";
inline constexpr const char* kAutoGroupText = "This will replace any existing groups, Proceed?";
inline constexpr const char* kSelectPanelsText = "Please select one or more panels";
inline constexpr const char* kNoLayoutText = "no layout met every check";

// What a command of the page changes, for the box of a store that failed.
inline constexpr const char* kDesignChange = "the design";
inline constexpr const char* kLayersChange = "the reinforcement layers";
inline constexpr const char* kCoursesChange = "the courses";
inline constexpr const char* kGroupsChange = "the grid groups";

// A length raised to the next multiple of 0.25 ft (imperial) or 0.05 m,
// a length within 0.005 display units above a multiple staying on it.
double RoundUpLength(double metres, bool imperial);
// The keyboard lengthening step: 0.5 ft or 0.2 m.
double LengthStep(bool imperial);

// The block edits at a panel's top or bottom.
enum class TBlockEdit { AddTop, DeleteTop, AddBottom, DeleteBottom };

class TDesignController {
public:
    TDesignController(TWall& wall, TBasePanelizer* panelizer, TDesignServices services, TDesignView view = {});

    TWall& Wall() const { return FWall; }
    bool HasPanelizer() const { return FPanelizer != nullptr; }
    void SetView(TDesignView view) { FView = std::move(view); }

    // Runs one command of the page. Should a store of it fail, the wall and
    // its panels read back what is stored, the page shows them again, and
    // one box says what was not saved and why; false then. A warning passes
    // on as it stands.
    bool Command(const std::function<void()>& command);

    // --- selection -------------------------------------------------------
    TWallPanel* Panel() const { return FPanel; }
    // Makes the panel at index current (none when out of range); drops a
    // copied panel that left the wall.
    void SetPanelIndex(int index);
    TPanelSelectionState& Panels() { return FPanels; }
    const TPanelSelectionState& Panels() const { return FPanels; }
    TCourseSelection& Courses() { return FCourses; }
    const TCourseSelection& Courses() const { return FCourses; }
    int Course() const { return FCourse; }
    // The course list's row; differs from Course() after Shift+Up/Down.
    int CourseRow() const { return FCourseRow; }
    int SelectedGrid() const { return FSelectedGrid; }
    TWallPanel* CopyPanel() const { return FCopyPanel; }
    int StartAt() const { return FStartAt; }
    int PanelPosition(const TWallPanel* panel) const;
    std::vector<TWallPanel*> SelectedPanels() const;

    // The course list's own change: that course alone (row -1: none).
    void CourseRowChange(int row);
    // A cross-section click on item (courses 1..n, then layers); false when
    // the item is neither.
    bool CrossItemSelect(int item, const report::TSelectInput& input);
    // A double click on a course adds or removes on the marked courses.
    void CrossItemDoubleClick(int item, int reinIndex, double width);
    // The first layer at the current course, or null.
    TBaseLayer* CourseLayer() const;
    // The selected grid's layer, or null (also for an index out of range).
    TBaseLayer* SelectedLayer() const;

    // --- layer commands ---------------------------------------------------
    // The length a layer gets for entered on the current panel.
    double AdjustedLength(const TBaseLayer& layer, bool minonly, double entered);
    // The length the layout engine requires at course of panel; the
    // engine's refusal of the panel's inputs is told as such (which panel,
    // why, and command to run once it is mended), never as a failed store.
    double RequiredLength(TWallPanel& panel, int course, bool minonly, std::string_view command);
    // panel's number in the wall's list, from 1, as the boxes name it.
    int PanelNumber(const TWallPanel& panel) const;
    void AddReinforcement(int reinIndex, double width);
    void RemoveReinforcement();
    void EditGrid(bool lengthButton, int reinIndex, double entered);
    void MoveLayers(int direction, TDesignSender sender);
    void MinimizeLengths(TDesignSender sender, bool uniformChecked);
    void ClearLayers(TDesignSender sender);
    void Generate(TDesignSender sender, int bias);
    void GenerateFromSelectedCourse(int bias);
    // Ctrl+Up (+1) and Ctrl+Down (-1): the current course's layer one course
    // up or down.
    void MoveCourseLayer(int direction);
    // Ctrl+numeric-pad + (+1) and - (-1) on the selected grid.
    void StepGridLength(int direction);

    // --- panel commands ---------------------------------------------------
    void CopyFrom(bool left);
    void Extend(bool left);
    // True when there was a neighbour to copy to.
    bool CopyTo(bool left);
    void Copy();
    void Paste(TDesignSender sender);
    void Block(TBlockEdit edit);
    void SplitPanel();
    void MergePanel();
    void ToggleCourseHeight();
    void SplitCourse();
    void MergeCourses();
    void AutoGroup();
    void ClearGroups();
    void AssignGroup();
    void ViewGroups();

    // --- keys ---------------------------------------------------------------
    // Runs the command of a page key or menu code; false for a code this
    // page leaves to others (the analysis keys) or does not know.
    bool Key(int code, TDesignSender sender, int bias, bool listFocused, bool uniformChecked);
    // Ctrl/Shift+Left/Right: the previous or next panel.
    void StepPanel(int delta, bool ctrl, bool listFocused);
    // Shift+Up/Down: the course list's row moves and the marks extend.
    void StepCourseRow(int delta);

private:
    TReinforceEngine& Layout() const;
    TAnalysisEngine* Analysis() const;
    void Message(TMsgKind kind, const std::string& text, TBeep beep, const std::string& title = "Kelto") const;
    bool Confirm(const std::string& text) const;
    bool Ask(const std::string& text) const;
    void Beep(TBeep beep) const;
    void ClearGroupsIfAuto();
    // Says why the wall's panelizer copies no reinforcement, before a copy
    // changes anything; false when it copies.
    bool CopyRefused() const;
    void PanelChanged();
    // Runs a grid edit of the current panel and stores the panel with it in
    // one transaction; should any of it fail, the wall and the panel read
    // back what is stored.
    void StoreGridEdit(const std::function<void()>& edit);
    // Runs edit, which changes panels in memory before it stores them, as
    // one transaction that takes the database first: refused by another
    // program's lock, it fails before anything changed, so the page never
    // shows a layout the database neither took nor can give back.
    void StoreEdit(const std::function<void()>& edit);
    // A course command run on each marked course of the current panel (the
    // course index), stored with the panel, and the course list refreshed.
    void EachMarkedCourse(const std::function<void(int)>& command);
    void RunView(const std::function<void()>& step) const;
    // Names what the running command changes.
    void Changes(const char* what) { FChange = what; }
    std::vector<TWallPanel*> Targets(TDesignSender sender) const;
    void ShiftLayers(TWallPanel& panel, int direction);
    // Says so, and true, when RemoveGrid on the course indexes removed and
    // then AddGrid on added would take the current panel past the layer
    // limit.
    bool LayerLimitRefuses(const std::vector<int>& removed, const std::vector<int>& added);
    void DropStale();
    bool Stored(const TWallPanel* panel) const;

    TWall& FWall;
    TBasePanelizer* FPanelizer;
    TDesignServices FServices;
    TDesignView FView;
    TWallPanel* FPanel = nullptr;
    TWallPanel* FCopyPanel = nullptr;
    TPanelSelectionState FPanels;
    TCourseSelection FCourses;
    int FCourse = 0;
    int FCourseRow = 0;
    int FSelectedGrid = 0;
    int FStartAt = 0;
    const char* FChange = kDesignChange;
    // The running command adds or removes panels.
    bool FPanelListChange = false;
};

} // namespace kelto::ui

namespace kelto::ui {
// The page's 31 key codes, in the order the page array holds them.
const std::vector<int>& DesignShortcuts();
// The three codes that reach the page through its menus only.
inline constexpr int kDesignCtrlA = 16449, kDesignCtrlC = 16451, kDesignCtrlV = 16470;
// The codes the analysis half of the page handles.
bool IsDesignAnalysisKey(int code);
} // namespace kelto::ui
