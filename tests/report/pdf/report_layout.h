#pragma once
// The layout of a whole report, checked from what the recording document
// knows of every text: its band, position, font and (measured as the real
// file measures it) width. One routine serves every section: no two text
// runs overlap, no run leaves its band, no run lies under a picture, and
// no heading is the last thing on a page that has a next one.

#include <string>
#include <vector>

#include "report/pdf/haru_pdf_doc.h"
#include "report/pdf/recording_pdf_doc.h"

namespace kelto::report::testing {

// A recording document whose text widths are those of the fonts the real
// file embeds, so boxes are where a reader sees the text.
class TMeasuredRecordingDoc : public TRecordingPdfDoc {
public:
    double TextWidth(std::string_view utf8) override;
    // The box of a recorded text: x, y of its top-left corner, width, height.
    TPdfRect Box(const TTextItem& t);

private:
    THaruPdfDoc FMetrics;
};

// One line per fault, naming the page and the texts; empty when the layout
// is sound.
std::vector<std::string> LayoutFaults(TMeasuredRecordingDoc& doc);

} // namespace kelto::report::testing
