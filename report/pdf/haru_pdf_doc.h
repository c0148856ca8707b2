#pragma once
// TPdfDoc over libharu: Letter pages, the four Liberation Sans faces (found
// through fontconfig as "Arial") embedded as UTF-8 TrueType, lossless
// images, a bookmark outline and an atomic save.

#include <memory>

#include "report/pdf/pdf_doc.h"

namespace kelto::report {

class THaruPdfDoc : public TPdfDoc {
public:
    // Loads the fonts; raises TKeltoException when "Arial" resolves to a
    // face other than Liberation Sans or Arial (another face would change
    // every line height and so the pagination).
    THaruPdfDoc();
    ~THaruPdfDoc() override;

    void SetInfo(const std::string& title, const std::string& author, const std::string& subject) override;
    void NewPage() override;
    int PageNumber() override;
    void SuppressPageFrame() override;
    bool PageHasBodyOutput() const override;
    void SetPageFrameHandler(std::function<void()> handler) override;
    void SetFont(const TPdfFont& font) override;
    TPdfFont Font() const override;
    double TextWidth(std::string_view utf8) override;
    double TextHeight() override;
    void Text(double x, double y, std::string_view utf8, TPdfBand band = TPdfBand::Body) override;
    void Rule(double x1, double y1, double x2, double y2, TPdfBand band = TPdfBand::Body) override;
    void DrawImage(double x, double y, const QImage& image, TPdfBand band = TPdfBand::Body) override;
    int AddOutline(const std::string& title, int parent, double y, int page) override;
    void Save(const std::string& path) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The file behind the fontconfig match of "Arial" in the given face, and
// the family found; raises TKeltoException when it is not Liberation Sans
// or Arial.
std::string ArialFontFile(bool bold, bool italic);

} // namespace kelto::report
