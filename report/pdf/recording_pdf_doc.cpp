/*
 * Records each drawing call with the page it falls on, instead of producing a file, so tests can
 * check layout. The first call that needs a page opens page 1. When a page is finished by NewPage
 * or Save, the frame handler runs once for it unless the page is suppressed. TextsOn and Find
 * search the recorded texts afterwards.
 */
#include "report/pdf/recording_pdf_doc.h"

#include "domain/support/srw_const.h"

namespace kelto::report {

void TRecordingPdfDoc::SetInfo(const std::string& t, const std::string& a, const std::string& s) {
    title = t;
    author = a;
    subject = s;
}

// The framed and suppressed flags always hold one entry per page.
void TRecordingPdfDoc::EnsurePage() {
    if (pages > 0) return;
    pages = 1;
    framed.push_back(false);
    suppressed.push_back(false);
}

void TRecordingPdfDoc::FinishPage() {
    // FInFrame stops the handler re-entering through its own NewPage. The font is restored so the
    // handler's font changes do not leak, also when it throws.
    if (pages == 0 || suppressed.back() || !FHandler || FInFrame) return;
    const TPdfFont keep = FFont;
    FInFrame = true;
    try {
        FHandler();
    } catch (...) {
        FInFrame = false;
        FFont = keep;
        throw;
    }
    FInFrame = false;
    FFont = keep;
    framed.back() = true;
}

void TRecordingPdfDoc::NewPage() {
    // The first NewPage only opens page 1, so no blank page comes before it.
    if (pages == 0) {
        EnsurePage();
        return;
    }
    FinishPage();
    ++pages;
    FBodyOutput = false;
    framed.push_back(false);
    suppressed.push_back(false);
}

int TRecordingPdfDoc::PageNumber() {
    EnsurePage();
    return pages;
}

void TRecordingPdfDoc::SuppressPageFrame() {
    EnsurePage();
    suppressed.back() = true;
}

void TRecordingPdfDoc::SetPageFrameHandler(std::function<void()> handler) { FHandler = std::move(handler); }

double TRecordingPdfDoc::TextWidth(std::string_view utf8) {
    double n = 0;
    // Counts every byte that is not a UTF-8 continuation byte, so "Δu" counts as 2 code points,
    // each of 500 units.
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) n += 1;
    return PdfWidthInches(FFont.size, n * 500.0);
}

double TRecordingPdfDoc::TextHeight() { return PdfTextHeightInches(FFont.size, Ascent, Descent); }

void TRecordingPdfDoc::Text(double x, double y, std::string_view utf8, TPdfBand band) {
    // Empty text records nothing and opens no page.
    if (utf8.empty()) return;
    EnsurePage();
    texts.push_back({pages, band, x, y, std::string(utf8), FFont});
    if (band == TPdfBand::Body) FBodyOutput = true;
}

void TRecordingPdfDoc::Rule(double x1, double y1, double x2, double y2, TPdfBand band) {
    EnsurePage();
    rules.push_back({pages, band, x1, y1, x2, y2});
    if (band == TPdfBand::Body) FBodyOutput = true;
}

void TRecordingPdfDoc::DrawImage(double x, double y, const QImage& image, TPdfBand band) {
    if (image.isNull()) return;
    EnsurePage();
    // The image is placed at 96 pixels per inch, so 192 pixels wide lands 2 in wide.
    images.push_back({pages, band, {x, y, image.width() / 96.0, image.height() / 96.0}, image.width(), image.height()});
    if (band == TPdfBand::Body) FBodyOutput = true;
}

int TRecordingPdfDoc::AddOutline(const std::string& t, int parent, double y, int page) {
    EnsurePage();
    if (page < 1 || page > pages) throw TKeltoException("PDF error: outline entry \"" + t + "\" names a missing page");
    // Only the upper bound is checked, so any negative parent, such as -1, is accepted.
    if (parent >= static_cast<int>(outlines.size()))
        throw TKeltoException("PDF error: outline entry \"" + t + "\" names an unknown parent");
    outlines.push_back({t, parent, y, page});
    // Returns the new entry's index, which later entries can name as their parent.
    return static_cast<int>(outlines.size()) - 1;
}

void TRecordingPdfDoc::Save(const std::string& path) {
    EnsurePage();
    // Finishing the last page here lets its frame run.
    FinishPage();
    savedPath = path;
}

std::vector<TRecordingPdfDoc::TTextItem> TRecordingPdfDoc::TextsOn(int page, TPdfBand band) const {
    std::vector<TTextItem> out;
    for (const auto& t : texts)
        if (t.page == page && t.band == band) out.push_back(t);
    return out;
}

const TRecordingPdfDoc::TTextItem* TRecordingPdfDoc::Find(std::string_view s) const {
    for (const auto& t : texts)
        if (t.text == s) return &t;
    return nullptr;
}

} // namespace kelto::report
