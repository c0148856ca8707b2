/*
 * Builds the "View Groups" text, one line per grid-group row led by its group's letter. Every line
 * begins with a line break, so any non-empty result opens with one.
 */
#include "ui/logic/design/grid_group_report.h"

#include "domain/support/srw_const.h"

namespace kelto::ui {

std::string TGridGroupReport::Text(const std::vector<TGridGroupItem>& items, bool autoGroup) {
    if (items.empty()) return kNoGridGroupsText;
    std::string text;
    for (const TGridGroupItem& item : items) {
        // Group 1 gives "A", 2 gives "B" and so on, by character code.
        const std::string letter(1, static_cast<char>(item.Group + 64));
        if (!autoGroup) {
            text += "\r\n" + letter + ":  " + item.Description;
            continue;
        }
        // Layer 0 is tested first, so it reads "All" even when Count is also 0.
        const std::string layer = item.Layer == 0            ? "All"
                                  : item.Layer == item.Count ? "Lower"
                                                             : std::to_string(item.Layer);
        text += "\r\n" + letter + ":  Layer: " + layer + "  Length: " + FormatMeasure(mcmeter, 2, true, item.Width) +
                " " + MeasureUnitLabel(mcmeter, false);
    }
    return text;
}

} // namespace kelto::ui
