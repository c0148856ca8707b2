// The design page's keys: the codes its array holds and the commands they
// run.

#include "ui/logic/design/design_controller.h"

#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "ui/logic/key_codes.h"

namespace kelto::ui {

namespace {

// Each code is a virtual key combined with modifier flags by bitwise or, so Ctrl+Left and
// Shift+Left differ only in their flag bits.
constexpr int kCtrlLeft = kCtrlFlag | vk::Left;
constexpr int kCtrlRight = kCtrlFlag | vk::Right;
// F8 and F9 are taken as offsets from F1, which relies on the function keys having consecutive
// codes.
constexpr int kF8 = vk::F1 + 7;
constexpr int kF9 = vk::F1 + 8;
constexpr int kCtrlF9 = kCtrlFlag | kF9;
constexpr int kCtrlR = kCtrlFlag | 'R';
constexpr int kCtrlG = kCtrlFlag | 'G';
constexpr int kCtrlShiftG = kCtrlFlag | kShiftFlag | 'G';
constexpr int kCtrlI = kCtrlFlag | 'I';
constexpr int kShiftDel = kShiftFlag | vk::Delete;
constexpr int kCtrlU = kCtrlFlag | 'U';
constexpr int kCtrlD = kCtrlFlag | 'D';
// Ctrl+L is the File menu's Load Project From on every page.
constexpr int kCtrlShiftL = kCtrlFlag | kShiftFlag | 'L';
constexpr int kShiftQuote = kShiftFlag | vk::Quote;
constexpr int kShiftLeft = kShiftFlag | vk::Left;
constexpr int kShiftRight = kShiftFlag | vk::Right;
constexpr int kCtrlIns = kCtrlFlag | vk::Insert;
constexpr int kCtrlDel = kCtrlFlag | vk::Delete;
constexpr int kCtrlShiftIns = kCtrlFlag | kShiftFlag | vk::Insert;
constexpr int kCtrlShiftDel = kCtrlFlag | kShiftFlag | vk::Delete;
constexpr int kAltLeft = kAltFlag | vk::Left;
constexpr int kAltRight = kAltFlag | vk::Right;
constexpr int kShiftUp = kShiftFlag | vk::Up;
constexpr int kShiftDown = kShiftFlag | vk::Down;
constexpr int kCtrlT = kCtrlFlag | 'T';
constexpr int kCtrlShiftS = kCtrlFlag | kShiftFlag | 'S';
constexpr int kCtrlShiftM = kCtrlFlag | kShiftFlag | 'M';
constexpr int kCtrlUp = kCtrlFlag | vk::Up;
constexpr int kCtrlDown = kCtrlFlag | vk::Down;
constexpr int kCtrlAdd = kCtrlFlag | vk::Add;
constexpr int kCtrlSubtract = kCtrlFlag | vk::Subtract;

} // namespace

// The list is built once, on the first call, and kept for the program's life. Its order must match
// the page's key array. It includes the analysis keys but not the three menu-only codes.
const std::vector<int>& DesignShortcuts() {
    static const std::vector<int> keys = {
        kCtrlLeft, kCtrlRight,  kF8,           kF9,           kCtrlF9,     kCtrlR,      kCtrlG,       kCtrlShiftG,
        kCtrlI,    kShiftDel,   kCtrlU,        kCtrlD,        kCtrlShiftL, kShiftQuote, kShiftLeft,   kShiftRight,
        kCtrlIns,  kCtrlDel,    kCtrlShiftIns, kCtrlShiftDel, kAltLeft,    kAltRight,   kShiftUp,     kShiftDown,
        kCtrlT,    kCtrlShiftS, kCtrlShiftM,   kCtrlUp,       kCtrlDown,   kCtrlAdd,    kCtrlSubtract};
    return keys;
}

// These four codes are in the shortcut list but have no case in Key, so Key returns false for them
// and the analysis half runs them.
bool IsDesignAnalysisKey(int code) { return code == kF9 || code == kCtrlF9 || code == kCtrlR || code == kCtrlI; }

// When the panel selection reports no move, nothing else changes; otherwise the current panel
// follows the selection's new index and the page selects it.
void TDesignController::StepPanel(int delta, bool ctrl, bool listFocused) {
    if (!FPanels.Step(delta, ctrl, listFocused)) return;
    SetPanelIndex(FPanels.Current());
    RunView(FView.SelectPanel);
}

// The row wraps at both ends. With 5 courses, row 4 stepped by +1 goes to 0, and row 0 stepped by
// -1 goes to 4. The marks are then extended to the new row.
void TDesignController::StepCourseRow(int delta) {
    if (!FPanel) return;
    const int total = FPanel->TotalCourses();
    if (total <= 0) return;
    int row = FCourseRow + delta;
    if (delta > 0 && row >= total) row = 0;
    if (delta < 0 && FCourseRow <= 0) row = total - 1;
    FCourseRow = row;
    FCourses.Apply(row, total, report::TSelectInput{true, false, false});
    RunView(FView.Refresh);
}

// Every known code returns true even when its command did nothing; only unknown codes and the
// analysis keys return false.
bool TDesignController::Key(int code, TDesignSender sender, int bias, bool listFocused, bool uniformChecked) {
    switch (code) {
    case kCtrlLeft: StepPanel(-1, true, listFocused); return true;
    case kCtrlRight: StepPanel(+1, true, listFocused); return true;
    case kShiftLeft: StepPanel(-1, false, listFocused); return true;
    case kShiftRight: StepPanel(+1, false, listFocused); return true;
    case kF8: Generate(sender, bias); return true;
    case kCtrlG: AutoGroup(); return true;
    case kCtrlShiftG: ClearGroups(); return true;
    case kShiftDel: ClearLayers(sender); return true;
    case kCtrlU: MoveLayers(+1, sender); return true;
    case kCtrlD: MoveLayers(-1, sender); return true;
    case kCtrlShiftL: MinimizeLengths(sender, uniformChecked); return true;
    case kShiftQuote: GenerateFromSelectedCourse(bias); return true;
    case kCtrlIns: Block(TBlockEdit::AddTop); return true;
    case kCtrlDel: Block(TBlockEdit::DeleteTop); return true;
    case kCtrlShiftIns: Block(TBlockEdit::AddBottom); return true;
    case kCtrlShiftDel: Block(TBlockEdit::DeleteBottom); return true;
    // At the wall's end, or with no current panel, only a beep is given. For example, with 4
    // panels and the current one at index 3, Alt+Right beeps.
    case kAltLeft:
    case kAltRight: {
        const bool left = code == kAltLeft;
        const int i = PanelPosition(FPanel);
        const int n = static_cast<int>(FWall.WallPanels().size());
        if (!FPanel || (left ? i <= 0 : i >= n - 1)) {
            Beep(TBeep::None);
            return true;
        }
        CopyTo(left);
        // The step runs whatever CopyTo returned, so the neighbour becomes current even when the
        // panelizer refused the copy.
        StepPanel(left ? -1 : +1, true, listFocused);
        return true;
    }
    case kShiftUp: StepCourseRow(+1); return true;
    case kShiftDown: StepCourseRow(-1); return true;
    case kCtrlT: ToggleCourseHeight(); return true;
    case kCtrlShiftS: SplitCourse(); return true;
    case kCtrlShiftM: MergeCourses(); return true;
    case kCtrlUp: MoveCourseLayer(+1); return true;
    case kCtrlDown: MoveCourseLayer(-1); return true;
    case kCtrlAdd: StepGridLength(+1); return true;
    case kCtrlSubtract: StepGridLength(-1); return true;
    // Ctrl+A marks every panel and only repaints; the current panel stays as it was.
    case kDesignCtrlA:
        FPanels.SelectAll();
        RunView(FView.Refresh);
        return true;
    case kDesignCtrlC: Copy(); return true;
    case kDesignCtrlV: Paste(sender); return true;
    default: return false;
    }
}

} // namespace kelto::ui
