#pragma once
// The PDF document as the report sections see it: Letter pages in inches,
// three bands (header, body, footer), text in four Arial-metric faces
// measured as on a 96-ppi canvas, rules, images, wrapped paragraphs and the
// outline. Two implementations: THaruPdfDoc writes a real file through
// libharu; TRecordingPdfDoc records every call with fixed metrics for layout
// tests.
//
// How a section writes (all lengths in inches):
//   - Positions are (x, y) with y DOWN, measured from the top-left corner of
//     the band written in. The body band is PdfBodyWidth (7.5) wide and
//     PdfBodyHeight (10.0) high; it starts 0.5 in below the page top and
//     0.5 in from the left edge. The header band starts 0.25 in below the
//     page top, the footer band 10.5 in below it; both are 0.25 high.
//   - SetFont chooses size, face and colour; Text writes with the text's
//     top-left corner at (x, y); the baseline lies round(em x ascent) pixels
//     lower. TextHeight() is the height of "X" in the current font (8 pt:
//     0.125 in), the step the report advances lines by. TextWidth measures.
//   - Rule draws a thin black line; DrawImage places a QImage at 96 ppi;
//     DrawImageInRect fits it into a rectangle (see FitImageRect).
//   - WriteParagraph wraps a text over the body width less an indent and
//     returns the height left on the (last) page below it.
//   - AddOutline adds a bookmark to y on a page and returns its index, which
//     is the parent argument of its children (-1 for a top-level entry).
//   - NewPage finishes the current page and begins the next one. The page
//     frame handler (SetPageFrameHandler) runs on every page as it is
//     finished, unless SuppressPageFrame marked it; it writes header and
//     footer from the writer's state at that moment.
// Every failure of the underlying library is raised as a TKeltoException
// whose message starts with "PDF error".

#include <QImage>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kelto::report {

// Page geometry of the report, inches.
inline constexpr double PdfPageWidth = 8.5;
inline constexpr double PdfPageHeight = 11.0;
inline constexpr double PdfMarginLeft = 0.5;
inline constexpr double PdfMarginRight = 0.5;
inline constexpr double PdfMarginTop = 0.25;
inline constexpr double PdfMarginBottom = 0.25;
inline constexpr double PdfHeaderHeight = 0.25;
inline constexpr double PdfFooterHeight = 0.25;
// Usable text area of the body band: 7.5 x 10.0.
inline constexpr double PdfBodyWidth = PdfPageWidth - PdfMarginLeft - PdfMarginRight;
inline constexpr double PdfBodyHeight =
    PdfPageHeight - PdfMarginTop - PdfMarginBottom - PdfHeaderHeight - PdfFooterHeight;

// The band a position is measured in.
enum class TPdfBand { Header, Body, Footer };

// Distance of a band's top edge below the page top, inches.
double PdfBandTop(TPdfBand band);

// Colours as 0xRRGGBB.
inline constexpr std::uint32_t PdfBlack = 0x000000;
inline constexpr std::uint32_t PdfNavy = 0x000080;
inline constexpr std::uint32_t PdfTeal = 0x008080;

// The current font: one of the four Arial-metric faces, a size in points
// and a colour.
struct TPdfFont {
    double size = 8;
    bool bold = false;
    bool italic = false;
    std::uint32_t color = PdfBlack;
    bool operator==(const TPdfFont&) const = default;
};

// Text metrics as on a 96-ppi canvas, from a face's ascent and descent
// (fractions of the em) and an advance-width sum (in 1/1000 em).
int PdfEmPixels(double size);
int PdfAscentPixels(double size, double ascent);
double PdfTextHeightInches(double size, double ascent, double descent);
double PdfWidthInches(double size, double advanceThousandths);

// Where an image of w x h pixels goes inside a rectangle: proportions kept,
// anchored top-left, never larger than the image at 96 ppi.
struct TPdfRect {
    double x = 0, y = 0, w = 0, h = 0;
};
TPdfRect FitImageRect(const TPdfRect& box, int pixelWidth, int pixelHeight);

class TPdfDoc {
public:
    virtual ~TPdfDoc() = default;

    // Document information (UTF-8).
    virtual void SetInfo(const std::string& title, const std::string& author, const std::string& subject) = 0;

    // Pages. The first page begins at the first output or NewPage; a
    // document ended without output still gets one page.
    virtual void NewPage() = 0;
    // 1-based number of the current page (begins the first page if none).
    virtual int PageNumber() = 0;
    // Marks the current page (beginning it if none) as written without
    // header and footer: the frame handler is not run when it is finished.
    virtual void SuppressPageFrame() = 0;
    // Whether anything (text, rule or image) was written in the body band
    // of the current page; false before the first page.
    virtual bool PageHasBodyOutput() const = 0;
    // Runs on every page as it is finished (NewPage, Save); an empty
    // function removes it. The handler may write text, rules and images in
    // any band; it must not call NewPage.
    virtual void SetPageFrameHandler(std::function<void()> handler) = 0;

    // Fonts and measurement (current font).
    virtual void SetFont(const TPdfFont& font) = 0;
    virtual TPdfFont Font() const = 0;
    virtual double TextWidth(std::string_view utf8) = 0;
    virtual double TextHeight() = 0;

    // Output on the current page.
    virtual void Text(double x, double y, std::string_view utf8, TPdfBand band = TPdfBand::Body) = 0;
    virtual void Rule(double x1, double y1, double x2, double y2, TPdfBand band = TPdfBand::Body) = 0;
    // The image at 96 ppi with its top-left corner at (x, y).
    virtual void DrawImage(double x, double y, const QImage& image, TPdfBand band = TPdfBand::Body) = 0;
    // The image fitted into the rectangle by FitImageRect.
    void DrawImageInRect(const TPdfRect& rect, const QImage& image, TPdfBand band = TPdfBand::Body);

    // Outline entry to (page, y in the body band); parent -1 for a
    // top-level entry. Returns the entry's index.
    virtual int AddOutline(const std::string& title, int parent, double y, int page) = 0;

    // A paragraph in the current font, wrapped greedily over
    // PdfBodyWidth - indent: "\r\n" reads as "\n" and line breaks are kept;
    // a word wider than the line breaks between characters. The first line
    // is written at y = beforeSpace, each further line one TextHeight lower;
    // a line that would run past the body's bottom goes to the top of a new
    // page (the frame handler runs). Returns PdfBodyHeight minus the bottom
    // of the last line on its page (an empty text uses no line).
    double WriteParagraph(std::string_view utf8, double beforeSpace, double indent);

    // Ends the document and writes it to path: to a temporary file in the
    // same folder first, renamed over path only when complete. On failure
    // the temporary file is removed, an earlier file at path stays as it
    // was, and the error propagates.
    virtual void Save(const std::string& path) = 0;

protected:
    // The image flattened on white as packed 8-bit RGB rows, into out
    // (resized to fit; a caller may reuse one buffer for every image).
    static void PackedRgb(const QImage& image, std::string& out);
};

} // namespace kelto::report
