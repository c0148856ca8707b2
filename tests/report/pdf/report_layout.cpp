#include "tests/report/pdf/report_layout.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace kelto::report::testing {

namespace report_layout {

// Runs touching at an edge (rows one text height apart, columns one gap
// apart) are not an overlap; anything more than this is.
constexpr double kSlack = 0.003;
// The foot of a page: a heading this close to the body's bottom with
// nothing under it has lost what it heads to the next page.
constexpr double kFoot = 1.0;

std::string Where(const TRecordingPdfDoc::TTextItem& t, const TPdfRect& b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, " at (%.3f, %.3f)-(%.3f, %.3f)", b.x, b.y, b.x + b.w, b.y + b.h);
    return "\"" + t.text + "\"" + buf;
}

const char* BandName(TPdfBand band) {
    switch (band) {
    case TPdfBand::Header: return "header";
    case TPdfBand::Footer: return "footer";
    case TPdfBand::Body: return "body";
    }
    return "?";
}

bool Overlap(const TPdfRect& a, const TPdfRect& b) {
    const double w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const double h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > kSlack && h > kSlack;
}

// The report's heading styles: section titles, sub-headings and labels.
bool Heading(const TPdfFont& f) {
    return f.bold && !f.italic &&
           ((f.size == 12 && f.color == PdfBlack) || (f.size == 10 && f.color == PdfTeal) ||
            (f.size == 8 && f.color == PdfNavy));
}

} // namespace report_layout

double TMeasuredRecordingDoc::TextWidth(std::string_view utf8) {
    FMetrics.SetFont(Font());
    return FMetrics.TextWidth(utf8);
}

TPdfRect TMeasuredRecordingDoc::Box(const TTextItem& t) {
    FMetrics.SetFont(t.font);
    return {t.x, t.y, FMetrics.TextWidth(t.text), PdfTextHeightInches(t.font.size, Ascent, Descent)};
}

std::vector<std::string> LayoutFaults(TMeasuredRecordingDoc& doc) {
    using namespace report_layout;
    std::vector<std::string> faults;
    auto fault = [&](int page, const std::string& what) {
        faults.push_back("page " + std::to_string(page) + ": " + what);
    };
    std::map<std::pair<int, TPdfBand>, std::vector<std::pair<TRecordingPdfDoc::TTextItem, TPdfRect>>> runs;
    for (const auto& t : doc.texts) {
        const TPdfRect b = doc.Box(t);
        // Body text stays in the body; the page frame's texts stay on the
        // page (the footer's product line reaches into the bottom margin).
        const double top = t.band == TPdfBand::Body ? 0 : -PdfBandTop(t.band);
        const double bottom = t.band == TPdfBand::Body ? PdfBodyHeight : PdfPageHeight - PdfBandTop(t.band);
        if (b.x < -kSlack || b.y < top - kSlack || b.x + b.w > PdfBodyWidth + kSlack || b.y + b.h > bottom + kSlack)
            fault(t.page, Where(t, b) + " leaves the " + BandName(t.band));
        runs[{t.page, t.band}].emplace_back(t, b);
    }
    for (const auto& [key, list] : runs)
        for (std::size_t i = 0; i < list.size(); ++i)
            for (std::size_t j = i + 1; j < list.size(); ++j)
                if (Overlap(list[i].second, list[j].second))
                    fault(key.first,
                          Where(list[i].first, list[i].second) + " overlaps " + Where(list[j].first, list[j].second));
    for (const auto& img : doc.images) {
        if (img.band != TPdfBand::Body) continue;
        for (const auto& [t, b] : runs[{img.page, TPdfBand::Body}])
            if (Overlap(img.rect, b)) fault(img.page, Where(t, b) + " lies under a picture");
    }
    // A heading ends a page when it is the last text at the page's foot
    // and the report goes on: what it heads went to the next page. (The
    // title page has no headings.)
    for (int page = 1; page < doc.pages; ++page) {
        const auto& list = runs[{page, TPdfBand::Body}];
        if (list.empty() || doc.suppressed[static_cast<std::size_t>(page - 1)]) continue;
        double lowest = 0;
        for (const auto& [t, b] : list) lowest = std::max(lowest, b.y);
        if (lowest < PdfBodyHeight - kFoot) continue;
        // A picture below the heading is what the heading introduces.
        const bool picture = std::any_of(doc.images.begin(), doc.images.end(), [&](const auto& img) {
            return img.page == page && img.band == TPdfBand::Body && img.rect.y >= lowest;
        });
        if (picture) continue;
        bool allHeadings = true;
        std::string last;
        for (const auto& [t, b] : list)
            if (b.y == lowest) {
                // The AS 4678 note closes its panel in a heading's style.
                allHeadings = allHeadings && Heading(t.font) && t.text.rfind("NOTE", 0) != 0;
                last += (last.empty() ? "\"" : ", \"") + t.text + "\"";
            }
        if (allHeadings) fault(page, "the heading " + last + " ends the page");
    }
    return faults;
}

} // namespace kelto::report::testing
