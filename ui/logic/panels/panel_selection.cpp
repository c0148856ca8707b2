/*
 * Keeps one panel selection in four parts: the drawing's flags, their anchor, the current row and
 * the list's marks. Reset starts a wall, and a list click copies the list's marks into both the
 * marks and the flags. Drawing clicks and steps change the flags through
 * report::ApplySelectionRule and copy them to the marks, except on a Shift step.
 */
#include "ui/logic/panels/panel_selection.h"

namespace kelto::ui {

void TPanelSelectionState::Reset(int count, int remembered) {
    FCount = count > 0 ? count : 0;
    // For example, Reset(3, 5) makes panel 0 current, while Reset(0, x) gives current -1 and empty
    // vectors.
    FCurrent = (remembered >= 0 && remembered < FCount) ? remembered : (FCount > 0 ? 0 : -1);
    FMarks.assign(FCount, false);
    if (FCurrent >= 0) FMarks[FCurrent] = true;
    FFlags = FMarks;
    // On a wall without panels the anchor is -1 as well.
    FAnchor = FCurrent;
}

void TPanelSelectionState::ListClick(int row, const std::vector<bool>& marks) {
    FCurrent = (row >= 0 && row < FCount) ? row : -1;
    FMarks.assign(FCount, false);
    // A marks vector shorter than the count leaves the remaining rows unmarked, and any extra
    // entries are ignored.
    for (int i = 0; i < FCount && i < static_cast<int>(marks.size()); ++i) FMarks[i] = marks[i];
    FFlags = FMarks;
    FAnchor = FCurrent;
}

bool TPanelSelectionState::DrawingClick(int item, const report::TSelectInput& input) {
    if (item < 0 || item >= FCount) return false;
    FCurrent = item;
    report::ApplySelectionRule(FFlags, FAnchor, item, FCount, input);
    FMarks = FFlags;
    return true;
}

bool TPanelSelectionState::Step(int delta, bool ctrl, bool listFocused) {
    if (listFocused || FCount == 0) return false;
    int index = FCurrent + delta;
    // With 4 panels, stepping -1 from 0 or from -1 gives 3, and stepping +1 from 3 gives 0.
    if (delta < 0 && FCurrent <= 0) index = FCount - 1;
    if (delta > 0 && index >= FCount) index = 0;
    FCurrent = index;
    report::ApplySelectionRule(FFlags, FAnchor, index, FCount, report::TSelectInput{!ctrl, ctrl, false});
    // A Shift step widens the drawing's range only; the list keeps its marks
    // until the next Ctrl step or click.
    if (ctrl) FMarks = FFlags;
    return true;
}

void TPanelSelectionState::SelectAll() {
    FFlags.assign(FCount, true);
    FMarks = FFlags;
}

} // namespace kelto::ui
