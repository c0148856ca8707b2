#include "report/pdf/recording_pdf_doc.h"

#include "domain/support/srw_const.h"

namespace kelto::report {

void RecordingPdfDoc::SetInfo(const std::string& t, const std::string& a, const std::string& s) {
    title = t;
    author = a;
    subject = s;
}

void RecordingPdfDoc::EnsurePage() {
    if (pages > 0) return;
    pages = 1;
    framed.push_back(false);
    suppressed.push_back(false);
}

void RecordingPdfDoc::FinishPage() {
    if (pages == 0 || suppressed.back() || !handler_ || inFrame_) return;
    const PdfFont keep = font_;
    inFrame_ = true;
    try {
        handler_();
    } catch (...) {
        inFrame_ = false;
        font_ = keep;
        throw;
    }
    inFrame_ = false;
    font_ = keep;
    framed.back() = true;
}

void RecordingPdfDoc::NewPage() {
    if (pages == 0) {
        EnsurePage();
        return;
    }
    FinishPage();
    ++pages;
    bodyOutput_ = false;
    framed.push_back(false);
    suppressed.push_back(false);
}

int RecordingPdfDoc::PageNumber() {
    EnsurePage();
    return pages;
}

void RecordingPdfDoc::SuppressPageFrame() {
    EnsurePage();
    suppressed.back() = true;
}

void RecordingPdfDoc::SetPageFrameHandler(std::function<void()> handler) { handler_ = std::move(handler); }

double RecordingPdfDoc::TextWidth(std::string_view utf8) {
    double n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) n += 1;
    return PdfWidthInches(font_.size, n * 500.0);
}

double RecordingPdfDoc::TextHeight() { return PdfTextHeightInches(font_.size, Ascent, Descent); }

void RecordingPdfDoc::Text(double x, double y, std::string_view utf8, PdfBand band) {
    if (utf8.empty()) return;
    EnsurePage();
    texts.push_back({pages, band, x, y, std::string(utf8), font_});
    if (band == PdfBand::Body) bodyOutput_ = true;
}

void RecordingPdfDoc::Rule(double x1, double y1, double x2, double y2, PdfBand band) {
    EnsurePage();
    rules.push_back({pages, band, x1, y1, x2, y2});
    if (band == PdfBand::Body) bodyOutput_ = true;
}

void RecordingPdfDoc::DrawImage(double x, double y, const QImage& image, PdfBand band) {
    if (image.isNull()) return;
    EnsurePage();
    images.push_back({pages, band, {x, y, image.width() / 96.0, image.height() / 96.0}, image.width(), image.height()});
    if (band == PdfBand::Body) bodyOutput_ = true;
}

int RecordingPdfDoc::AddOutline(const std::string& t, int parent, double y, int page) {
    EnsurePage();
    if (page < 1 || page > pages) throw TKeltoException("PDF error: outline entry \"" + t + "\" names a missing page");
    if (parent >= static_cast<int>(outlines.size()))
        throw TKeltoException("PDF error: outline entry \"" + t + "\" names an unknown parent");
    outlines.push_back({t, parent, y, page});
    return static_cast<int>(outlines.size()) - 1;
}

void RecordingPdfDoc::Save(const std::string& path) {
    EnsurePage();
    FinishPage();
    savedPath = path;
}

std::vector<RecordingPdfDoc::TextItem> RecordingPdfDoc::TextsOn(int page, PdfBand band) const {
    std::vector<TextItem> out;
    for (const auto& t : texts)
        if (t.page == page && t.band == band) out.push_back(t);
    return out;
}

const RecordingPdfDoc::TextItem* RecordingPdfDoc::Find(std::string_view s) const {
    for (const auto& t : texts)
        if (t.text == s) return &t;
    return nullptr;
}

}  // namespace kelto::report
