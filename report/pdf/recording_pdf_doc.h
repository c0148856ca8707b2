#pragma once
// TPdfDoc that records every call, for layout tests. Fixed metrics: the
// "X" height is that of Liberation Sans (ascent 0.905, descent 0.212 of the
// em: 8 pt gives 0.125 in), and every code point is half an em wide before
// the pixel rounding. Save only records the path and runs the last frame.

#include <string>
#include <vector>

#include "report/pdf/pdf_doc.h"

namespace kelto::report {

class TRecordingPdfDoc : public TPdfDoc {
public:
    static constexpr double Ascent = 0.905;
    static constexpr double Descent = 0.212;

    struct TTextItem {
        int page;
        TPdfBand band;
        double x, y;
        std::string text;
        TPdfFont font;
    };
    struct TRuleItem {
        int page;
        TPdfBand band;
        double x1, y1, x2, y2;
    };
    struct TImageItem {
        int page;
        TPdfBand band;
        TPdfRect rect; // where it lands, inches
        int pixelWidth, pixelHeight;
    };
    struct TOutlineItem {
        std::string title;
        int parent;
        double y;
        int page;
    };

    std::string title, author, subject;
    std::vector<TTextItem> texts;
    std::vector<TRuleItem> rules;
    std::vector<TImageItem> images;
    std::vector<TOutlineItem> outlines;
    int pages = 0;                // pages begun so far
    std::vector<bool> framed;     // per page: the frame handler ran
    std::vector<bool> suppressed; // per page: marked without frame
    std::string savedPath;        // set by Save

    void SetInfo(const std::string& t, const std::string& a, const std::string& s) override;
    void NewPage() override;
    int PageNumber() override;
    void SuppressPageFrame() override;
    bool PageHasBodyOutput() const override { return FBodyOutput; }
    void SetPageFrameHandler(std::function<void()> handler) override;
    void SetFont(const TPdfFont& font) override { FFont = font; }
    TPdfFont Font() const override { return FFont; }
    double TextWidth(std::string_view utf8) override;
    double TextHeight() override;
    void Text(double x, double y, std::string_view utf8, TPdfBand band = TPdfBand::Body) override;
    void Rule(double x1, double y1, double x2, double y2, TPdfBand band = TPdfBand::Body) override;
    void DrawImage(double x, double y, const QImage& image, TPdfBand band = TPdfBand::Body) override;
    int AddOutline(const std::string& title, int parent, double y, int page) override;
    void Save(const std::string& path) override;

    // Texts on one page (any band), in the order written.
    std::vector<TTextItem> TextsOn(int page, TPdfBand band) const;
    // The first text item equal to s, or nullptr.
    const TTextItem* Find(std::string_view s) const;

private:
    void EnsurePage();
    void FinishPage();
    TPdfFont FFont;
    std::function<void()> FHandler;
    bool FInFrame = false;
    bool FBodyOutput = false;
};

} // namespace kelto::report
