#pragma once
// The selection of panels that the panels, loadings and design pages share:
// the drawing's flags with their anchor, the list's current row and the
// list's marks. The pages copy this state into their list and drawing after
// each event, so list, drawing and keys follow one rule. Commands act on the
// flags.

#include <vector>

#include "report/drawing/selection_rule.h"

namespace kelto::ui {

class TPanelSelectionState {
public:
    // A wall of count panels shown with remembered as the current panel
    // (the first when out of range): that panel alone is marked.
    void Reset(int count, int remembered);

    // The user clicked the list; marks are the list's marks after the click.
    void ListClick(int row, const std::vector<bool>& marks);
    // A click on drawing item; false (nothing changed) when the item is not a
    // panel, such as a marker past the panels.
    bool DrawingClick(int item, const report::TSelectInput& input);
    // Ctrl or Shift with Left (delta -1) or Right (+1): moves the current
    // panel with wrap-around at both ends. With the list focused the list
    // keeps the key to itself and nothing changes. True when it moved.
    bool Step(int delta, bool ctrl, bool listFocused);
    void SelectAll();

    int Count() const { return FCount; }
    // The list's current row; -1 on a wall without panels.
    int Current() const { return FCurrent; }
    int Anchor() const { return FAnchor; }
    const std::vector<bool>& Flags() const { return FFlags; }
    const std::vector<bool>& ListMarks() const { return FMarks; }
    bool IsFlagged(int index) const { return index >= 0 && index < FCount && FFlags[index]; }

private:
    int FCount = 0;
    int FCurrent = -1;
    int FAnchor = 0;
    std::vector<bool> FFlags;
    std::vector<bool> FMarks;
};

} // namespace kelto::ui
