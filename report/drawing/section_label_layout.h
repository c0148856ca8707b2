#pragma once
// Where the labels of a section's reinforcement layers stand. Layers closer
// than a text line (precast courses, gabion mid-layers) would put their
// labels on one another. Each label is wanted centred on its line; those
// that would overlap are stacked a line apart around the middle of their
// lines, between a highest and a lowest text top, and joined to their lines
// by leaders. Thinned, where that would take a label out of its band or
// more than kReach pitches from its layer, only every other layer's label
// is shown, then every fourth's, counted from the lowest. Plain arithmetic
// on logical units, y up; the drawing measures the text and paints.

#include <cstddef>
#include <vector>

namespace kelto::report {

class TSectionLabelLayout {
public:
    // The run of the leader to a label moved off its line, the gap between
    // two labels stacked, and their least distance from the drawing's top
    // and bottom edges, logical units.
    static constexpr int kLeader = 30;
    static constexpr int kGap = 2;
    static constexpr int kInset = 20;
    // How far, in label pitches, a label may stand from its layer's line:
    // past it the leaders would cross one another into a band.
    static constexpr int kReach = 2;

    struct TPlacedLabel {
        std::size_t Label; // index into the lines given
        int Top;           // the text's top
        bool Leader;       // drawn off its line, joined to it by a leader
    };

    // lineY: the height of each layer's line. textHeight: one label's
    // height. highest, lowest: the band the text tops keep to. The labels
    // shown, top to bottom.
    static std::vector<TPlacedLabel> Place(const std::vector<int>& lineY, int textHeight, double highest, double lowest,
                                           bool thin);
};

} // namespace kelto::report
